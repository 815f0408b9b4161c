/*
 * Exposes QObjects to scripts. Each QMetaObject gets a member table, built on first use and
 * cached, that maps lower-case names to ids from 1; each id holds a readable property index, a
 * list of public method overloads, or both. wrap keeps one QtObject per live QObject in a
 * thread-local map, and the destructor removes only its own entry. invoke turns id 0 into the
 * DefaultMember, then reads or writes the property or calls the best overload. It converts
 * arguments with toParam and results with fromVariant, then throws any error a host method
 * recorded with setPending.
 */
#include "QtBridge.h"
#include "Engine.h"

#include <QDateTime>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QStringList>

namespace vbs {

namespace {
// At most one recorded error waits here; a second setPending before throwPending replaces the
// first.
struct Pending {
    bool set = false;
    int number = 0;
    QString description;
};
// Thread-local, so an error a host method records on one thread is thrown only by the script call
// running on that thread.
thread_local Pending g_pending;

void throwPending()
{
    if (!g_pending.set) return;
    // Copied and reset before throwing, so the same error cannot surface again from a later call.
    Pending p = g_pending;
    g_pending = Pending();
    VbsError e;
    e.number = p.number;
    // An empty description falls back to the standard text for the number.
    e.description = p.description.isEmpty() ? errorText(p.number) : p.description;
    e.source = QStringLiteral("Microsoft VBScript runtime error");
    throw e;
}
} // namespace

void QtObject::setPending(int number, const QString &description)
{
    g_pending.set = true;
    g_pending.number = number;
    g_pending.description = description;
}

// members[id - 1] is the member with dispatch id id. defaultId stays -1 when the class names no
// default member, or names one that is not in ids.
struct QtObject::Table {
    struct Member {
        int prop = -1;
        std::vector<int> methods;
    };
    std::vector<Member> members;
    QHash<QString, int> ids;
    int defaultId = -1;
};

const QtObject::Table &QtObject::table() const
{
    // Built once per class and kept for the life of the program; every wrapper of the same class
    // shares one table, whose address then serves as the classKey.
    static QHash<const QMetaObject *, Table *> tables;
    auto it = tables.find(meta);
    if (it != tables.end()) return **it;
    auto *t = new Table;
    // A property and methods whose names match case-insensitively share one id, so one name can be
    // read as a property or called as a method.
    auto memberFor = [&](const QString &lname) -> Table::Member & {
        auto f = t->ids.find(lname);
        if (f != t->ids.end()) return t->members[size_t(*f - 1)];
        t->members.emplace_back();
        t->ids.insert(lname, int(t->members.size()));
        return t->members.back();
    };
    // Only what the program's own classes declare: the members Qt's base classes bring (a
    // widget's x, y, pos, font, close, update ...) would capture a script's undeclared variables
    // and its calls of global names. A Qt class bridged as it is keeps all of its members.
    auto isQtClass = [](const QMetaObject *m) {
        // A class counts as Qt's own when its name is 'Q' followed by an upper-case letter.
        const char *n = m->className();
        return n[0] == 'Q' && n[1] >= 'A' && n[1] <= 'Z';
    };
    const QMetaObject *qtBase = meta;
    while (qtBase && !isQtClass(qtBase)) qtBase = qtBase->superClass();
    // own is true for a program class with a Qt ancestor, and then only members added below that
    // ancestor are listed. For a bridged Qt class every property is kept, and methods start after
    // QObject's.
    const bool own = qtBase && qtBase != meta;
    const int firstProp = own ? qtBase->propertyCount() : 0;
    for (int i = firstProp; i < meta->propertyCount(); ++i) {
        QMetaProperty p = meta->property(i);
        // Write-only properties get no member.
        if (p.isReadable()) memberFor(QString::fromLatin1(p.name()).toLower()).prop = i;
    }
    int firstOwn = own ? qtBase->methodCount() : QObject::staticMetaObject.methodCount();
    for (int i = firstOwn; i < meta->methodCount(); ++i) {
        QMetaMethod m = meta->method(i);
        // Non-public methods, signals and constructors are skipped.
        if (m.access() != QMetaMethod::Public) continue;
        if (m.methodType() != QMetaMethod::Method && m.methodType() != QMetaMethod::Slot) continue;
        memberFor(QString::fromLatin1(m.name()).toLower()).methods.push_back(i);
    }
    int ci = meta->indexOfClassInfo("DefaultMember");
    // The class info value is matched case-insensitively against the names collected above.
    if (ci >= 0) t->defaultId = t->ids.value(QString::fromLatin1(meta->classInfo(ci).value()).toLower(), -1);
    tables.insert(meta, t);
    return *t;
}

namespace {
thread_local QHash<QObject *, QtObject *> g_wrappers;
}

// A null QObject still gets a meta object, so typeName and the table work; invoke then raises
// object required.
QtObject::QtObject(QObject *o) : obj(o), key(o), meta(o ? o->metaObject() : &QObject::staticMetaObject) {}

QtObject::~QtObject()
{
    auto it = g_wrappers.find(key);
    // Only our own entry is erased: a later wrapper may have replaced it after the QObject at this
    // address died.
    if (it != g_wrappers.end() && *it == this) g_wrappers.erase(it);
}

QtObject *QtObject::wrap(QObject *o)
{
    // an entry whose QObject died may name a new object at the same address: check the pointer
    auto it = g_wrappers.find(o);
    // A stale entry is overwritten by the insert below. The old wrapper lives on for scripts still
    // holding it, and its destructor leaves the new entry alone.
    if (it != g_wrappers.end() && (*it)->obj.data() == o) return *it;
    auto *w = new QtObject(o);
    g_wrappers.insert(o, w);
    return w;
}

QString QtObject::typeName() const { return QString::fromLatin1(meta->className()); }
const void *QtObject::classKey() const { return &table(); }

int QtObject::dispId(const QString &lname)
{
    // An empty name asks for the default member, id 0.
    if (lname.isEmpty()) return 0;
    return table().ids.value(lname, -1);
}

namespace {

// Converts a script argument to the exact type a Qt parameter or property declares. Int goes
// through toLong, so it rounds and raises overflow outside the 32-bit range. A Null string
// argument becomes a null QString. Other types are converted from toVariant's result and raise
// type mismatch when QVariant cannot convert them.
QVariant toParam(const Value &x, QMetaType t)
{
    const Value &v = x.deref();
    switch (t.id()) {
    case QMetaType::QVariant: return toVariant(v);
    case QMetaType::QString: return v.isNull() ? QString() : toStr(v);
    case QMetaType::Int: return QVariant(int(toLong(v)));
    case QMetaType::Short: return QVariant::fromValue(short(toInt(v)));
    case QMetaType::UInt: return QVariant(uint(toDouble(v)));
    case QMetaType::LongLong: return QVariant(qlonglong(toDouble(v)));
    case QMetaType::Bool: return QVariant(toBool(v));
    case QMetaType::Double: return QVariant(toDouble(v));
    case QMetaType::Float: return QVariant(float(toDouble(v)));
    default: break;
    }
    if (t.flags() & QMetaType::PointerToQObject) {
        QObject *o = nullptr;
        // Nothing passes a null pointer. An object that is not a QtObject is a type mismatch, and
        // a non-object is object required.
        if (v.tag == Tag::Obj && v.o) {
            auto *q = dynamic_cast<QtObject *>(v.o);
            if (!q) throwError(E_TypeMismatch);
            o = q->object();
        } else if (v.tag != Tag::Obj) {
            throwError(E_ObjRequired);
        }
        // Builds a variant of the declared pointer type holding the pointer's value.
        return QVariant(t, &o);
    }
    QVariant g = toVariant(v);
    if (!g.convert(t)) throwError(E_TypeMismatch);
    return g;
}

} // namespace

// Picks property or method for one member. For Buttons(3), a method taking one int is called with
// 3, while a collection property is read and then indexed with 3.
Value QtObject::invoke(Interp &in, int id, int kind, Value *args, int argc)
{
    QObject *o = obj.data();
    if (!o) throwError(E_ObjRequired);
    const Table &t = table();
    if (id == 0) {
        if (t.defaultId < 0) throwError(E_NoMember);
        id = t.defaultId;
    }
    if (id < 1 || id > int(t.members.size())) throwError(E_NoMember);
    const Table::Member &m = t.members[size_t(id - 1)];
    bool put = kind & (Object::Let | Object::Set);
    // The property is used for a write with exactly one argument, for a read without arguments, or
    // for a read with arguments when no method shares the name; otherwise the methods are tried.
    if (m.prop >= 0 && (put ? argc == 1 : (argc == 0 || m.methods.empty()))) {
        QMetaProperty p = meta->property(m.prop);
        if (put) {
            if (!p.isWritable()) throwError(E_NoMember);
            // QVariant-typed properties take the plain toVariant conversion instead of toParam.
            QVariant v = p.metaType().id() == QMetaType::QVariant ? toVariant(args[0].deref()) : toParam(args[0], p.metaType());
            if (!p.write(o, v)) throwError(E_TypeMismatch);
            // A setter may have called Engine::raiseError, and its error is thrown before the
            // assignment counts as done.
            throwPending();
            return Value();
        }
        Value r = fromVariant(p.read(o));
        throwPending();
        if (argc == 0) return r;
        // Arguments on a property read index its value, as in Items(2) on a collection property.
        return in.indexValue(r, args, argc);
    }
    // Reached when a property gets the wrong number of arguments and has no method to fall back
    // to; writes to methods are refused as well.
    if (m.methods.empty()) throwError(E_WrongArgs);
    if (put) throwError(E_WrongArgs);
    // the overload taking exactly these arguments, else the shortest that takes fewer
    int chosen = -1, fewer = -1;
    // An exact parameter count wins, the last such overload if there are several. Otherwise the
    // overload with the most parameters below argc is taken. With overloads of 0 and 2 parameters
    // and three arguments, the 2-parameter one runs and the third argument indexes its result.
    for (int mi : m.methods) {
        int pc = meta->method(mi).parameterCount();
        if (pc == argc) chosen = mi;
        else if (pc < argc && (fewer < 0 || pc > meta->method(fewer).parameterCount())) fewer = mi;
    }
    int extra = 0;
    if (chosen < 0) {
        if (fewer < 0) throwError(E_WrongArgs);
        chosen = fewer;
        extra = argc - meta->method(fewer).parameterCount();
    }
    QMetaMethod mm = meta->method(chosen);
    int pc = mm.parameterCount();
    // QMetaMethod::invoke passes at most ten arguments.
    if (pc > 10) throwError(E_WrongArgs);
    // store keeps the converted arguments alive through the call, since ga only points into them;
    // unused ga slots stay empty and are not passed.
    QVariant store[10];
    QGenericArgument ga[10];
    for (int i = 0; i < pc; ++i) {
        store[i] = toParam(args[i], mm.parameterMetaType(i));
        // A QVariant parameter receives the QVariant itself; any other parameter receives the
        // variant's payload under its declared type name.
        ga[i] = mm.parameterMetaType(i).id() == QMetaType::QVariant ? QGenericArgument("QVariant", &store[i])
                                                                    : QGenericArgument(mm.parameterTypeName(i).constData(), store[i].constData());
    }
    QMetaType rt = mm.returnMetaType();
    QVariant ret;
    bool ok;
    if (rt.id() == QMetaType::Void || !rt.isValid()) {
        ok = mm.invoke(o, Qt::DirectConnection, ga[0], ga[1], ga[2], ga[3], ga[4], ga[5], ga[6], ga[7], ga[8], ga[9]);
    } else if (rt.id() == QMetaType::QVariant) {
        ok = mm.invoke(o, Qt::DirectConnection, QGenericReturnArgument("QVariant", &ret), ga[0], ga[1], ga[2], ga[3], ga[4],
                       ga[5], ga[6], ga[7], ga[8], ga[9]);
    } else {
        // Preallocated with the return type so invoke writes the result into storage of that type.
        ret = QVariant(rt);
        ok = mm.invoke(o, Qt::DirectConnection, QGenericReturnArgument(mm.typeName(), ret.data()), ga[0], ga[1], ga[2],
                       ga[3], ga[4], ga[5], ga[6], ga[7], ga[8], ga[9]);
    }
    // A pending host error is thrown before a failed call is reported, so it takes precedence.
    throwPending();
    if (!ok) throwError(E_InvalidCall);
    Value r = fromVariant(ret);
    if (extra) {
        // more arguments than the method takes index its result, as in Items(1)
        if (r.tag != Tag::Obj && r.tag != Tag::Arr) throwError(E_WrongArgs);
        return in.indexValue(r, args + pc, extra);
    }
    return r;
}

// For Each over a wrapped object needs both a Count member and a default member. Items are fetched
// through the default member with indices 0 to Count - 1, and a Count of zero or less gives an
// empty loop.
bool QtObject::enumerate(Interp &in, std::vector<Value> &out)
{
    int countId = dispId(QStringLiteral("count"));
    if (countId < 0 || table().defaultId < 0) return false;
    int32_t n = toLong(invoke(in, countId, Object::Get, nullptr, 0));
    for (int32_t i = 0; i < n; ++i) {
        Value idx = Value::lng(i);
        out.push_back(invoke(in, 0, Object::Get, &idx, 1));
    }
    return true;
}

// Dates are day counts from 1899-12-30 with the time as fraction. floor keeps the fraction
// positive, so 2.5 is 1900-01-01 12:00 and -0.25 is 1899-12-29 18:00. Currency is scaled back from
// ten-thousandths, arrays become nested lists, and objects other than wrapped QObjects become an
// invalid variant.
QVariant toVariant(const Value &x)
{
    const Value &v = x.deref();
    switch (v.tag) {
    case Tag::Empty: return QVariant();
    case Tag::Null: return QVariant::fromValue(nullptr);
    case Tag::Bool: return QVariant(v.b);
    case Tag::Byte: return QVariant(int(v.by));
    case Tag::Int: return QVariant(int(v.i));
    case Tag::Long: return QVariant(int(v.l));
    case Tag::Single: return QVariant(v.f);
    case Tag::Double: return QVariant(v.d);
    case Tag::Cur: return QVariant(double(v.cy) / 10000.0);
    case Tag::Date: {
        double whole = std::floor(v.d);
        QDateTime t(QDate(1899, 12, 30).addDays(qint64(whole)), QTime(0, 0));
        return QVariant(t.addMSecs(qint64(std::llround((v.d - whole) * 86400000.0))));
    }
    case Tag::Str: return QVariant(v.strRef());
    case Tag::Err: return QVariant(int(v.l));
    case Tag::Arr: {
        QVariantList l;
        for (const Value &e : v.a->v) l.push_back(toVariant(e));
        return l;
    }
    case Tag::Obj:
        if (auto *q = dynamic_cast<QtObject *>(v.o)) return QVariant::fromValue(q->object());
        return QVariant();
    default: return QVariant();
    }
}

Value fromVariant(const QVariant &v)
{
    // An invalid variant becomes Empty.
    if (!v.isValid()) return Value();
    QMetaType t = v.metaType();
    switch (t.id()) {
    case QMetaType::Nullptr: return Value::null();
    case QMetaType::Bool: return Value::boolean(v.toBool());
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::LongLong: case QMetaType::ULongLong: {
        qlonglong n = v.toLongLong();
        // Signed 32- and 64-bit integers become Long when they fit and Double otherwise. Short
        // signed types in range become Integer. Every other integer type takes the smallest of
        // Integer, Long and Double that holds it, so a UInt 40000 gives Long.
        if (t.id() == QMetaType::Int || t.id() == QMetaType::Long || t.id() == QMetaType::LongLong)
            return n >= INT32_MIN && n <= INT32_MAX ? Value::lng(int32_t(n)) : Value::dbl(double(n));
        return n >= -32768 && n <= 32767 && (t.id() == QMetaType::Short || t.id() == QMetaType::Char || t.id() == QMetaType::SChar)
                   ? Value::integer(int16_t(n)) : Value::whole(n);
    }
    case QMetaType::Float: return Value::single(v.toFloat());
    case QMetaType::Double: return Value::dbl(v.toDouble());
    case QMetaType::QString: return Value::str(v.toString());
    // Byte arrays are decoded as UTF-8.
    case QMetaType::QByteArray: return Value::str(QString::fromUtf8(v.toByteArray()));
    case QMetaType::QChar: return Value::str(QString(v.toChar()));
    case QMetaType::QDate: case QMetaType::QDateTime: {
        QDateTime d = v.toDateTime();
        // The reverse of toVariant's date conversion: 1900-01-01 12:00 gives 2.5.
        return Value::date(double(QDate(1899, 12, 30).daysTo(d.date())) + d.time().msecsSinceStartOfDay() / 86400000.0);
    }
    case QMetaType::QStringList: case QMetaType::QVariantList: {
        std::vector<Value> items;
        for (const QVariant &e : v.toList()) items.push_back(fromVariant(e));
        return makeArray(std::move(items));
    }
    default: break;
    }
    if (t.flags() & QMetaType::PointerToQObject) {
        QObject *o = v.value<QObject *>();
        // A QObject comes back through wrap, so the same object gives the same script object; a
        // null pointer gives Nothing.
        return o ? Value::object(QtObject::wrap(o)) : Value::nothing();
    }
    // Any other type that converts to a string arrives as a string; anything else is Empty.
    if (v.canConvert<QString>()) return Value::str(v.toString());
    return Value();
}

} // namespace vbs
