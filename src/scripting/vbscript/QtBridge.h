#pragma once
#include "Objects.h"
#include <QObject>
#include <QPointer>

namespace vbs {

// A QObject seen by scripts: its Q_PROPERTYs and Q_INVOKABLE methods are members, names are
// case-insensitive, Q_CLASSINFO("DefaultMember", "name") names the default member. A property
// or method given arguments it does not take applies them to the default member of its result,
// so `Buttons(3).Caption` works both for a method Buttons(int) and a collection property.
class QtObject : public Object
{
public:
    explicit QtObject(QObject *o);
    ~QtObject() override;
    // The one wrapper of a QObject while any script holds it, so that Is compares objects.
    static QtObject *wrap(QObject *o);
    QString typeName() const override;
    const void *classKey() const override;
    int dispId(const QString &lname) override;
    Value invoke(Interp &in, int id, int kind, Value *args, int argc) override;
    bool enumerate(Interp &in, std::vector<Value> &out) override;
    QObject *object() const { return obj.data(); }

    // Errors a host method asked for with Engine::raiseError.
    static void setPending(int number, const QString &description);

private:
    struct Table;
    const Table &table() const;
    QPointer<QObject> obj;
    QObject *key; // the address it was wrapped under, kept after the object dies
    const QMetaObject *meta;
};

} // namespace vbs
