#pragma once
#include "Interp.h"

namespace vbs {

// A small helper for native objects: members by lower-case name, numbered from 1.
class NativeObject : public Object
{
public:
    int dispId(const QString &lname) override;
    const void *classKey() const override { return &members(); }
    virtual const QHash<QString, int> &members() const = 0;
};

// The Err object.
class ErrObject : public NativeObject
{
public:
    QString typeName() const override { return QStringLiteral("ErrObject"); }
    const QHash<QString, int> &members() const override;
    Value invoke(Interp &in, int id, int kind, Value *args, int argc) override;
    void clear() { number = 0; description.clear(); source.clear(); helpFile.clear(); helpContext = 0; }
    int number = 0;
    QString description, source, helpFile;
    int helpContext = 0;
};

// An instance of a script class.
class ClassInstance : public Object
{
public:
    ClassInstance(ClassDef *c, Interp *i);
    QString typeName() const override { return cls->name; }
    const void *classKey() const override { return cls; }
    int dispId(const QString &lname) override;
    Value invoke(Interp &in, int id, int kind, Value *args, int argc) override;
    void lastRelease() override;
    // Also reaches private members (calls through Me).
    Value invokeMember(Interp &in, int id, int kind, Value *args, int argc);
    ClassDef *cls;
    Interp *interp;
    std::vector<Value> fields;
};

// What GetRef returns: calling it runs the procedure.
class ProcRef : public Object
{
public:
    explicit ProcRef(Proc *p) : proc(p) {}
    QString typeName() const override { return QStringLiteral("Object"); }
    int dispId(const QString &) override { return -1; }
    Value invoke(Interp &in, int id, int kind, Value *args, int argc) override;
    Proc *proc;
};

// What Me is outside classes: the script itself, whose members are its global variables,
// constants and procedures.
class GlobalObject : public Object
{
public:
    explicit GlobalObject(Interp *i) : interp(i) {}
    QString typeName() const override { return QStringLiteral("Object"); }
    int dispId(const QString &lname) override;
    Value invoke(Interp &in, int id, int kind, Value *args, int argc) override;
    Interp *interp; // cleared when the script goes
};

// The Debug object: Write and WriteLine hand their text to the host's debugOutput hook, or
// nowhere when it has none.
class DebugObject : public NativeObject
{
public:
    QString typeName() const override { return QStringLiteral("Object"); }
    const QHash<QString, int> &members() const override;
    Value invoke(Interp &in, int id, int kind, Value *args, int argc) override;
};

Object *newDictionary();
Object *newRegExp();
Object *newFileSystemObject();
bool isRegExp(const Value &v);

// Arrays built by built-ins.
Value makeArray(std::vector<Value> items);

} // namespace vbs
