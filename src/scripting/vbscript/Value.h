#pragma once
#include <QString>
#include <cstdint>
#include <vector>

// The Variant value of the language. 16 bytes: a tag, an auxiliary 32-bit field and an 8-byte
// payload. Numbers are stored inline; strings, arrays and objects are reference counted
// (single-threaded, so plain int counts).
namespace vbs {

class Interp;
class Object;
struct ArrayData;
struct Value;

enum class Tag : uint8_t {
    Empty, Null, Bool, Byte, Int, Long, Single, Double, Cur, Date, Err,
    // from here on the payload owns a reference (Obj only when non-null)
    Str, Obj, Arr, RefElem,
    // a non-owning pointer to a variable, used for ByRef arguments
    Ref
};

struct StrBox {
    int rc = 1;
    QString s;
    explicit StrBox(QString t) : s(std::move(t)) {}
};

class Object
{
public:
    enum Kind { Get = 1, Let = 2, Set = 4 };
    virtual ~Object() = default;
    virtual QString typeName() const = 0;
    // Identifies the member layout for call-site caches: equal keys mean equal dispIds.
    virtual const void *classKey() const { return this; }
    // 0 is the default member; -1 means no such member. lname is lower case.
    virtual int dispId(const QString &lname) = 0;
    // args may hold Ref values; a Let/Set passes the new value as the last argument.
    virtual Value invoke(Interp &in, int id, int kind, Value *args, int argc) = 0;
    // Items for For Each; false when the object is not a collection.
    virtual bool enumerate(Interp &in, std::vector<Value> &out);
    // Called when the last reference goes.
    virtual void lastRelease() { delete this; }
    int rc = 0;
};

struct Value {
    Tag tag = Tag::Empty;
    uint8_t flags = 0;
    uint16_t pad = 0;
    int32_t aux = 0;
    union {
        bool b;
        uint8_t by;
        int16_t i;
        int32_t l;
        float f;
        double d;
        int64_t cy; // currency scaled by 10000
        StrBox *s;
        Object *o;
        ArrayData *a;
        Value *r;
        int64_t raw;
    };

    Value() : raw(0) {}
    ~Value() { if (tag >= Tag::Str && tag < Tag::Ref) release(); }
    Value(const Value &v) : tag(v.tag), aux(v.aux), raw(v.raw) { if (tag >= Tag::Str && tag < Tag::Ref) addRef(); }
    Value(Value &&v) noexcept : tag(v.tag), aux(v.aux), raw(v.raw) { v.tag = Tag::Empty; }
    Value &operator=(const Value &v)
    {
        if (this != &v) {
            if (v.tag >= Tag::Str && v.tag < Tag::Ref) const_cast<Value &>(v).addRef();
            if (tag >= Tag::Str && tag < Tag::Ref) release();
            tag = v.tag; aux = v.aux; raw = v.raw;
        }
        return *this;
    }
    Value &operator=(Value &&v) noexcept
    {
        if (this != &v) {
            if (tag >= Tag::Str && tag < Tag::Ref) release();
            tag = v.tag; aux = v.aux; raw = v.raw; v.tag = Tag::Empty;
        }
        return *this;
    }

    static Value null() { Value v; v.tag = Tag::Null; return v; }
    static Value boolean(bool x) { Value v; v.tag = Tag::Bool; v.raw = x; return v; }
    static Value byte(uint8_t x) { Value v; v.tag = Tag::Byte; v.raw = x; return v; }
    static Value integer(int16_t x) { Value v; v.tag = Tag::Int; v.raw = x; return v; }
    static Value lng(int32_t x) { Value v; v.tag = Tag::Long; v.raw = x; return v; }
    static Value single(float x) { Value v; v.tag = Tag::Single; v.f = x; return v; }
    static Value dbl(double x) { Value v; v.tag = Tag::Double; v.d = x; return v; }
    static Value currency(int64_t scaled) { Value v; v.tag = Tag::Cur; v.cy = scaled; return v; }
    static Value date(double x) { Value v; v.tag = Tag::Date; v.d = x; return v; }
    static Value error(int32_t code) { Value v; v.tag = Tag::Err; v.l = code; return v; }
    // Zero-length strings share one box, so an array of them costs its slots only.
    static Value str(QString s)
    {
        Value v;
        v.tag = Tag::Str;
        v.s = s.isEmpty() ? emptyBox() : new StrBox(std::move(s));
        return v;
    }
    static StrBox *emptyBox();
    static Value object(Object *o) { Value v; v.tag = Tag::Obj; v.o = o; if (o) ++o->rc; return v; }
    static Value nothing() { return object(nullptr); }
    static Value array(ArrayData *a); // takes a new reference
    static Value ref(Value *p) { Value v; v.tag = Tag::Ref; v.r = p; return v; }
    static Value refElem(ArrayData *a, int32_t index);
    // Whole number: Integer when it fits, else Long, else Double.
    static Value whole(int64_t n);

    bool isEmpty() const { return tag == Tag::Empty; }
    bool isNull() const { return tag == Tag::Null; }
    bool isStr() const { return tag == Tag::Str; }
    bool isObj() const { return tag == Tag::Obj; }
    bool isArr() const { return tag == Tag::Arr; }
    bool isNumeric() const { return tag >= Tag::Bool && tag <= Tag::Date; }
    const QString &strRef() const { return s->s; }

    // The variable a Ref/RefElem designates, or this value.
    const Value &deref() const;
    Value &derefMut();

    inline void addRef();
    // Drops the reference; the last one frees (out of line, so the common case stays small).
    inline void release();
    void releaseSlow();
    // Empties the value; the common non-counted case stays inline.
    void drop()
    {
        if (tag >= Tag::Str && tag < Tag::Ref) release();
        else tag = Tag::Empty;
    }
};

// The most elements an array may have; larger requests fail with "Out of memory".
constexpr size_t kMaxElements = size_t(1) << 26;

struct ArrayData {
    int rc = 1;
    int locks = 0;
    bool fixed = false;
    struct Dim { int32_t lbound; int32_t count; };
    std::vector<Dim> dims;
    std::vector<Value> v;
    // Flat index of the given subscripts or -1 when out of range.
    int64_t flatIndex(const Value *subs, int n, Interp &in) const;
};

inline void Value::addRef()
{
    switch (tag) {
    case Tag::Str: ++s->rc; break;
    case Tag::Obj: if (o) ++o->rc; break;
    case Tag::Arr: ++a->rc; break;
    case Tag::RefElem: ++a->rc; ++a->locks; break;
    default: break;
    }
}

inline StrBox *Value::emptyBox()
{
    // never freed: its count starts far above anything the references could take away
    static StrBox *const box = [] { auto *b = new StrBox(QString()); b->rc = 1 << 30; return b; }();
    ++box->rc;
    return box;
}

inline void Value::release()
{
    // a count that stays above zero is the common case
    if (tag == Tag::Str && s->rc > 1) { --s->rc; tag = Tag::Empty; return; }
    if (tag == Tag::Obj && (!o || o->rc > 1)) { if (o) --o->rc; tag = Tag::Empty; return; }
    releaseSlow();
}

inline const Value &Value::deref() const
{
    if (tag == Tag::Ref) return *r;
    if (tag == Tag::RefElem) return a->v[size_t(aux)];
    return *this;
}
inline Value &Value::derefMut()
{
    if (tag == Tag::Ref) return *r;
    if (tag == Tag::RefElem) return a->v[size_t(aux)];
    return *this;
}

// The conventions of the locale SetLocale chose, which conversions and formats follow.
struct LocaleConv {
    int lcid;
    const char *name;  // for Qt's month and day names
    char decimal, group;
    bool dayFirst;     // 13.12.2026 rather than 12/13/2026
    char dateSep;
    bool clock12;      // 1:05:00 PM rather than 13:05:00
    const char *currency;
    bool currencyAfter; // "1.234,50 €"
};
const LocaleConv &localeConv(); // of the running interpreter; en-US without one
const LocaleConv *findLocale(int lcid);

// Conversions following the language's rules; they throw VbsError on failure.
int varType(const Value &v);
QString typeName(const Value &v);
bool toBool(const Value &v);
double toDouble(const Value &v);
int32_t toLong(const Value &v);   // banker's rounding, error 6 when out of range
int16_t toInt(const Value &v);
int64_t toCurrency(const Value &v);
double toDate(const Value &v);
QString toStr(const Value &v);
// Parses a numeric string as the language does ("&H1F", " 1.5e3 "); false when not numeric.
bool parseNumber(const QString &s, double &out);
bool isNumericValue(const Value &v);
QString formatDouble(double d, int digits = 15);
QString formatDate(double d);
// Date text to an OLE date; false when not a date.
// Source literals (#1/2/2000#) are always month first; text follows the locale.
bool parseDate(const QString &s, double &out, bool localeOrder = true);
double roundEven(double d);

// Operators. All propagate Null where the language does.
Value opAdd(const Value &a, const Value &b);
Value opSub(const Value &a, const Value &b);
Value opMul(const Value &a, const Value &b);
Value opDiv(const Value &a, const Value &b);
Value opIDiv(const Value &a, const Value &b);
Value opMod(const Value &a, const Value &b);
Value opPow(const Value &a, const Value &b);
Value opNeg(const Value &a);
Value opConcat(const Value &a, const Value &b);
Value opNot(const Value &a);
Value opAnd(const Value &a, const Value &b);
Value opOr(const Value &a, const Value &b);
Value opXor(const Value &a, const Value &b);
Value opEqv(const Value &a, const Value &b);
Value opImp(const Value &a, const Value &b);
// -1, 0, 1, or 2 for Null.
// literal: 1 when a, 2 when b is a number written as a literal in the source: a string compared
// with it is converted to a number. Any other number is less than any string; a Boolean meets a
// string as "True" or "False".
int compareValues(const Value &a, const Value &b, bool textCompare = false, int literal = 0);

} // namespace vbs
