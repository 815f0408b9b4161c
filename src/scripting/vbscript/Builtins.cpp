/*
 * Implements the language's built-in functions and named constants over vbs::Value. Each function
 * receives the interpreter, a pointer to its arguments and their count, reads arguments through A
 * so that references resolve to their values, and either returns a new Value or leaves through
 * throwError with a run-time error. builtins() collects the functions in a static table,
 * findBuiltin maps a lower-case name to its index there, and builtinConstants() builds the vb
 * constants keyed in lower case. The date functions share one representation, days since
 * 1899-12-30 as a double with the time of day as the fraction, converted by dateOf, secondsOf and
 * makeDate.
 */
#include "Interp.h"
#include "Objects.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <cmath>

// The built-in functions of the language, called with their arguments on the machine's stack.
namespace vbs {

namespace {

// Arguments may arrive as references to variables; deref gives the value behind them, and the
// built-ins read their arguments through this helper.
inline const Value &A(Value *args, int i) { return args[i].deref(); }
// An argument counts as given only when it is present and not Empty, so passing Empty is the same
// as leaving it out: Replace(s, f, r, Empty) starts at 1.
inline bool has(Value *args, int argc, int i) { return i < argc && !A(args, i).isEmpty(); }
inline bool anyNull(Value *args, int argc)
{
    for (int i = 0; i < argc; ++i)
        if (A(args, i).isNull()) return true;
    return false;
}
Value S(QString s) { return Value::str(std::move(s)); }
// Larger strings fail with "Out of string space" instead of exhausting memory.
const int32_t kMaxString = 1 << 28;
// Reads the optional compare argument at index i; when omitted it is 0, binary. The mode decides
// both the case sensitivity and whether searchText lower-cases.
int compareMode(Value *args, int argc, int i)
{
    int m = has(args, argc, i) ? toLong(A(args, i)) : 0;
    if (m < 0 || m > 2) throwError(E_InvalidCall); // binary, text or database comparison
    return m;
}
// Returns 1 to 7; 0, the system's choice, is taken as Sunday.
int firstDay(Value *args, int argc, int i)
{
    int d = has(args, argc, i) ? toLong(A(args, i)) : 1;
    if (d < 0 || d > 7) throwError(E_InvalidCall); // vbUseSystemDayOfWeek or vbSunday..vbSaturday
    return d == 0 ? 1 : d;
}
// Modes 1 and 2 both compare without regard to case.
Qt::CaseSensitivity cs(int mode) { return mode == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive; }
// Lower case one character for one, as LCase has it: "İ" (U+0130) is "i", not "i" with a dot
// above, so positions in the copy are positions in the text.
QString lcase(const QString &s)
{
    if (!s.contains(QChar(0x130))) return s.toLower();
    QString t = s;
    t.replace(QChar(0x130), QLatin1Char('i'));
    return t.toLower();
}
// What a text comparison (mode 1) searches in: the lower-cased text.
QString searchText(const QString &s, int mode) { return mode == 0 ? s : lcase(s); }

// Day 0 of the date serial: a Date value counts days from here and keeps the time of day as the
// fraction.
const QDate kEpoch(1899, 12, 30);

// Before the epoch the whole part is truncated rather than floored, because there the fraction is
// a time added to the day's magnitude: -1.25 is 1899-12-29 at 06:00, and both -1 and -1.25 give
// day -1.
QDate dateOf(double d) { return kEpoch.addDays(qint64(std::floor(d >= 0 ? d : std::ceil(d) == d ? d : std::trunc(d)))); }
// Rounds the fraction's magnitude to whole seconds; a fraction that rounds up to a full day is
// held at 23:59:59 rather than rolling into the next day.
int secondsOf(double d)
{
    double frac = std::fabs(d - std::trunc(d));
    int s = int(std::lround(frac * 86400.0));
    return s >= 86400 ? 86399 : s;
}
// Inverse of dateOf and secondsOf: before the epoch the time is subtracted, so day -1 with 21600
// seconds gives -1.25 and round-trips.
double makeDate(const QDate &date, int secs)
{
    double days = double(kEpoch.daysTo(date));
    double t = secs / 86400.0;
    return days >= 0 ? days + t : days - t;
}
double dateArg(Value *args, int i) { return toDate(A(args, i)); }

// ---- strings ----
Value fLen(Interp &, Value *a, int)
{
    // Len of Null is Null; otherwise it counts UTF-16 code units after toStr.
    const Value &v = A(a, 0);
    if (v.isNull()) return Value::null();
    return Value::lng(int32_t(toStr(v).size()));
}
Value fLeft(Interp &, Value *a, int)
{
    if (A(a, 0).isNull()) return Value::null();
    // A count above the length gives the whole string, as QString::left does.
    int32_t n = toLong(A(a, 1));
    if (n < 0) throwError(E_InvalidCall);
    return S(toStr(A(a, 0)).left(n));
}
Value fRight(Interp &, Value *a, int)
{
    if (A(a, 0).isNull()) return Value::null();
    int32_t n = toLong(A(a, 1));
    if (n < 0) throwError(E_InvalidCall);
    return S(toStr(A(a, 0)).right(n));
}
// Start is 1-based; a start past the end gives an empty string, and a missing or Empty length
// takes the rest: Mid("abcdef", 3, 2) is "cd".
Value fMid(Interp &, Value *a, int n)
{
    if (A(a, 0).isNull()) return Value::null();
    int32_t start = toLong(A(a, 1));
    if (start < 1) throwError(E_InvalidCall);
    QString s = toStr(A(a, 0));
    if (n > 2 && !A(a, 2).isEmpty()) {
        int32_t len = toLong(A(a, 2));
        if (len < 0) throwError(E_InvalidCall);
        return S(s.mid(start - 1, len));
    }
    return S(s.mid(start - 1));
}
// The Mid statement, Mid(s, start[, length]) = text: overwrites in place, never changes the length.
Value fMidStatement(Interp &, Value *a, int)
{
    // Null in the text or the replacement is an error here, while the Mid function returns Null.
    if (A(a, 0).isNull() || A(a, 3).isNull()) throwError(E_InvalidNull);
    QString s = toStr(A(a, 0)), r = toStr(A(a, 3));
    int32_t start = toLong(A(a, 1));
    // The start must fall inside the string, since past the end there is nothing to overwrite.
    if (start < 1 || start > s.size()) throwError(E_InvalidCall);
    // At most as many characters as the replacement has and as fit before the end: Mid(s, 2, 3) =
    // "XYZW" on "abcdef" gives n = min(4, 5) = 4, then min(4, 3) = 3, so "aXYZef".
    qsizetype n = std::min<qsizetype>(r.size(), s.size() - start + 1);
    if (!A(a, 2).isEmpty()) {
        int32_t len = toLong(A(a, 2));
        if (len < 0) throwError(E_InvalidCall);
        n = std::min<qsizetype>(n, len);
    }
    s.replace(start - 1, n, r.left(n));
    return S(s);
}
Value fInStr(Interp &, Value *a, int n)
{
    int i = 0;
    int32_t start = 1;
    // With three or more arguments the first is the start position and the strings move to indices
    // 1 and 2; the compare mode is read at index 3 only, so it takes effect only with four
    // arguments.
    if (n >= 3) {
        if (A(a, 0).isNull()) throwError(E_InvalidNull);
        start = toLong(A(a, 0));
        if (start < 1) throwError(E_InvalidCall);
        i = 1;
    }
    // Null strings give Null, while a Null start is an error.
    if (A(a, i).isNull() || A(a, i + 1).isNull()) return Value::null();
    int mode = compareMode(a, n, 3);
    QString s = searchText(toStr(A(a, i)), mode), f = searchText(toStr(A(a, i + 1)), mode);
    // Checked before the empty-search case, so InStr(10, "abc", "") is 0 while InStr(2, "abc", "")
    // is 2.
    if (start > s.size()) return Value::lng(0);
    if (f.isEmpty()) return Value::lng(start);
    // indexOf gives -1 when nothing is found, so the +1 makes that 0 and any hit its 1-based
    // position; positions in the lower-cased copy are valid in the original because lcase changes
    // no lengths.
    return Value::lng(int32_t(s.indexOf(f, start - 1, cs(mode)) + 1));
}
Value fInStrRev(Interp &, Value *a, int n)
{
    if (A(a, 0).isNull() || A(a, 1).isNull()) return Value::null();
    int mode = compareMode(a, n, 3);
    QString s = searchText(toStr(A(a, 0)), mode), f = searchText(toStr(A(a, 1)), mode);
    // The start is the optional third argument; -1 means the end of the string.
    int32_t start = n > 2 ? toLong(A(a, 2)) : -1;
    if (start == 0 || start < -1) throwError(E_InvalidCall);
    if (start == -1) start = int32_t(s.size());
    if (start > s.size()) return Value::lng(0);
    if (f.isEmpty()) return Value::lng(start);
    // lastIndexOf takes the index where a match may begin, and the last one that still ends by
    // position start is start - f.size(): InStrRev("abcabc", "bc") searches from 4, finds 4 and
    // returns 5.
    qsizetype from = start - f.size();
    if (from < 0) return Value::lng(0);
    return Value::lng(int32_t(s.lastIndexOf(f, from, cs(mode)) + 1));
}
Value fReplace(Interp &, Value *a, int n)
{
    if (A(a, 0).isNull() || A(a, 1).isNull() || A(a, 2).isNull()) throwError(E_InvalidNull);
    QString s = toStr(A(a, 0)), f = toStr(A(a, 1)), r = toStr(A(a, 2));
    int32_t start = has(a, n, 3) ? toLong(A(a, 3)) : 1;
    int32_t count = has(a, n, 4) ? toLong(A(a, 4)) : -1;
    int mode = compareMode(a, n, 5);
    if (start < 1 || count < -1) throwError(E_InvalidCall);
    // The result begins at the start position and drops what lies before it: Replace("abcabc",
    // "b", "x", 3) returns "caxc".
    s = s.mid(start - 1);
    if (f.isEmpty() || count == 0) return S(s);
    // Matches are found in hay, but the pieces are copied from s; the positions agree because
    // searchText keeps each character in its place.
    const QString hay = searchText(s, mode), needle = searchText(f, mode);
    QString out;
    out.reserve(s.size());
    qsizetype pos = 0;
    int done = 0;
    for (;;) {
        qsizetype hit = hay.indexOf(needle, pos, cs(mode));
        // A count of -1 replaces every match; otherwise the loop stops after count replacements.
        if (hit < 0 || (count >= 0 && done >= count)) break;
        out += QStringView(s).mid(pos, hit - pos);
        out += r;
        // The search resumes after the whole match, so overlapping matches are not replaced:
        // Replace("aaa", "aa", "x") gives "xa".
        pos = hit + f.size();
        ++done;
    }
    out += QStringView(s).mid(pos);
    return S(out);
}
Value fSplit(Interp &, Value *a, int n)
{
    if (A(a, 0).isNull()) throwError(E_InvalidNull);
    QString s = toStr(A(a, 0));
    QString d = n > 1 ? toStr(A(a, 1)) : QStringLiteral(" ");
    int32_t limit = has(a, n, 2) ? toLong(A(a, 2)) : -1;
    if (limit < -1) throwError(E_InvalidCall);
    int mode = compareMode(a, n, 3);
    std::vector<Value> items;
    // An empty string splits into an empty array, and an empty delimiter returns the whole string
    // as the only element.
    if (s.isEmpty()) return makeArray({});
    if (d.isEmpty()) return makeArray({S(s)});
    // count first: an array too large fails at once instead of after filling memory
    size_t fields = size_t(s.count(d, cs(mode))) + 1;
    // With a limit, at most limit fields are counted and reserved.
    if (limit >= 0) fields = std::min(fields, size_t(limit));
    if (fields > kMaxElements) throwError(E_OutOfMemory);
    try {
        items.reserve(fields);
    } catch (const std::bad_alloc &) {
        throwError(E_OutOfMemory);
    }
    qsizetype pos = 0;
    for (;;) {
        // With a positive limit the loop stops one field short, so the final push takes the rest
        // unsplit: Split("a,b,c", ",", 2) gives "a" and "b,c".
        if (limit >= 0 && int32_t(items.size()) == limit - 1) break;
        qsizetype hit = s.indexOf(d, pos, cs(mode));
        if (hit < 0) break;
        // an array as large as ReDim allows at most; beyond it, out of memory before trying
        if (items.size() >= kMaxElements) throwError(E_OutOfMemory);
        items.push_back(S(s.mid(pos, hit - pos)));
        pos = hit + d.size();
    }
    if (limit != 0) items.push_back(S(s.mid(pos)));
    return makeArray(std::move(items));
}
Value fJoin(Interp &, Value *a, int n)
{
    const Value &v = A(a, 0);
    if (v.isNull()) throwError(E_InvalidNull);
    // Only one-dimensional arrays can be joined; anything else, a plain string included, is a type
    // mismatch.
    if (!v.isArr() || v.a->dims.size() > 1) throwError(E_TypeMismatch);
    QString d = n > 1 ? toStr(A(a, 1)) : QStringLiteral(" ");
    QString out;
    bool first = true;
    for (const Value &x : v.a->v) {
        if (!first) out += d;
        first = false;
        // Null elements add nothing, but their delimiters still appear: Array("a", Null, "b")
        // joined with "-" gives "a--b".
        if (!x.isNull()) out += toStr(x);
    }
    return S(out);
}
Value fFilter(Interp &, Value *a, int n)
{
    const Value &v = A(a, 0);
    if (v.isNull()) throwError(E_InvalidNull);
    if (!v.isArr()) throwError(E_TypeMismatch);
    QString f = toStr(A(a, 1));
    // Include defaults to True; False keeps the elements that do not contain f.
    bool include = n > 2 ? toBool(A(a, 2)) : true;
    int mode = compareMode(a, n, 3);
    std::vector<Value> items;
    for (const Value &x : v.a->v) {
        QString s = toStr(x);
        // A match is the filter text anywhere in the element, compared without case for modes 1
        // and 2.
        if (s.contains(f, cs(mode)) == include) items.push_back(S(s));
    }
    return makeArray(std::move(items));
}
// Shared by the one-argument string functions: Null passes through as Null, anything else is
// converted with toStr first.
Value strMap(Value *a, QString (*fn)(const QString &))
{
    if (A(a, 0).isNull()) return Value::null();
    return S(fn(toStr(A(a, 0))));
}
Value fLCase(Interp &, Value *a, int) { return strMap(a, lcase); }
Value fUCase(Interp &, Value *a, int) { return strMap(a, [](const QString &s) { return s.toUpper(); }); }
// Only the space character is trimmed; tabs and line breaks stay.
QString ltrim(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' ')) ++i;
    return s.mid(i);
}
QString rtrim(const QString &s)
{
    qsizetype i = s.size();
    while (i > 0 && s[i - 1] == QLatin1Char(' ')) --i;
    return s.left(i);
}
Value fTrim(Interp &, Value *a, int) { return strMap(a, [](const QString &s) { return ltrim(rtrim(s)); }); }
Value fLTrim(Interp &, Value *a, int) { return strMap(a, ltrim); }
Value fRTrim(Interp &, Value *a, int) { return strMap(a, rtrim); }
Value fStrReverse(Interp &, Value *a, int)
{
    return strMap(a, [](const QString &s) { QString r = s; std::reverse(r.begin(), r.end()); return r; });
}
Value fSpace(Interp &, Value *a, int)
{
    int32_t n = toLong(A(a, 0));
    if (n < 0) throwError(E_InvalidCall);
    // A count above kMaxString fails before any memory is allocated.
    if (n > kMaxString) throwError(14);
    return S(QString(n, QLatin1Char(' ')));
}
QChar charFromCode(int32_t c);
Value fString(Interp &, Value *a, int)
{
    if (A(a, 1).isNull()) return Value::null();
    int32_t n = toLong(A(a, 0));
    if (n < 0) throwError(E_InvalidCall);
    if (n > kMaxString) throwError(14);
    QChar ch;
    // A string gives its first character; a number is taken modulo 256 and mapped as Chr maps it,
    // so String(3, 65) and String(3, "ABC") both give "AAA".
    if (A(a, 1).isStr()) {
        if (A(a, 1).strRef().isEmpty()) throwError(E_InvalidCall);
        ch = A(a, 1).strRef()[0];
    } else {
        ch = charFromCode(toLong(A(a, 1)) & 0xFF);
    }
    return S(QString(n, ch));
}
Value fStrComp(Interp &, Value *a, int n)
{
    if (A(a, 0).isNull() || A(a, 1).isNull()) return Value::null();
    const int mode = compareMode(a, n, 2);
    // Compares UTF-16 code units in the chosen case mode and reduces the result to -1, 0 or 1 as
    // an Integer.
    int c = searchText(toStr(A(a, 0)), mode).compare(searchText(toStr(A(a, 1)), mode), cs(mode));
    return Value::integer(int16_t(c < 0 ? -1 : (c > 0 ? 1 : 0)));
}

// Windows-1252 for the byte range of Chr and Asc.
const ushort kHigh[32] = {0x20AC, 0x81, 0x201A, 0x192, 0x201E, 0x2026, 0x2020, 0x2021, 0x2C6, 0x2030, 0x160,
                          0x2039, 0x152, 0x8D, 0x17D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                          0x2013, 0x2014, 0x2DC, 0x2122, 0x161, 0x203A, 0x153, 0x9D, 0x17E, 0x178};
// Codes 128 to 159 are looked up in kHigh; any other code maps to the character with the same
// number.
QChar charFromCode(int32_t c) { return (c >= 128 && c < 160) ? QChar(kHigh[c - 128]) : QChar(ushort(c)); }
Value fAsc(Interp &, Value *a, int)
{
    if (A(a, 0).isNull()) throwError(E_InvalidNull);
    QString s = toStr(A(a, 0));
    if (s.isEmpty()) throwError(E_InvalidCall);
    // Characters below 256 return their own code, others are searched in kHigh for their byte, and
    // a character found in neither gives 63, the question mark.
    ushort u = s[0].unicode();
    if (u < 256) return Value::integer(int16_t(u));
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u) return Value::integer(int16_t(128 + i));
    return Value::integer(63);
}
Value fAscW(Interp &, Value *a, int)
{
    QString s = toStr(A(a, 0));
    if (s.isEmpty()) throwError(E_InvalidCall);
    // The int16_t cast makes code units above 32767 negative: AscW(ChrW(65535)) is -1.
    return Value::integer(int16_t(s[0].unicode()));
}
Value fChr(Interp &, Value *a, int)
{
    int32_t c = toLong(A(a, 0));
    if (c < 0 || c > 255) throwError(E_InvalidCall);
    return S(QString(charFromCode(c)));
}
Value fChrW(Interp &, Value *a, int)
{
    int32_t c = toLong(A(a, 0));
    // Negative codes down to -32768 are accepted and wrap through the mask, so ChrW(-1) is U+FFFF.
    if (c < -32768 || c > 65535) throwError(E_InvalidCall);
    return S(QString(QChar(ushort(c & 0xFFFF))));
}
Value radix(Value *a, int base)
{
    const Value &v = A(a, 0);
    if (v.isNull()) return Value::null();
    if (v.isEmpty()) return S(QStringLiteral("0"));
    int32_t n = toLong(v);
    // Negative Integer, Byte and Boolean values are shown as 16-bit two's complement and Longs as
    // 32-bit: Hex(-1) is "FFFF" for an Integer and "FFFFFFFF" for a Long. Empty gives "0".
    uint32_t u = (v.tag == Tag::Int || v.tag == Tag::Byte || (v.tag == Tag::Bool)) && n < 0 ? uint32_t(uint16_t(n)) : uint32_t(n);
    return S(QString::number(u, base).toUpper());
}
Value fHex(Interp &, Value *a, int) { return radix(a, 16); }
Value fOct(Interp &, Value *a, int) { return radix(a, 8); }

// ---- conversions ----
Value fCStr(Interp &, Value *a, int) { return S(toStr(A(a, 0))); }
Value fCInt(Interp &, Value *a, int) { return Value::integer(toInt(A(a, 0))); }
Value fCLng(Interp &, Value *a, int) { return Value::lng(toLong(A(a, 0))); }
Value fCDbl(Interp &, Value *a, int)
{
    if (A(a, 0).isNull()) throwError(E_InvalidNull);
    return Value::dbl(toDouble(A(a, 0)));
}
Value fCSng(Interp &, Value *a, int)
{
    double d = toDouble(A(a, 0));
    // Values beyond the largest finite float overflow instead of becoming infinity.
    if (std::fabs(d) > 3.402823466e38) throwError(E_Overflow);
    return Value::single(float(d));
}
Value fCBool(Interp &, Value *a, int) { return Value::boolean(toBool(A(a, 0))); }
Value fCByte(Interp &, Value *a, int)
{
    if (A(a, 0).tag == Tag::Bool) return Value::byte(A(a, 0).b ? 255 : 0); // True is all bits set
    double d = roundEven(toDouble(A(a, 0)));
    // The range check applies to the rounded value.
    if (d < 0 || d > 255) throwError(E_Overflow);
    return Value::byte(uint8_t(d));
}
Value fCCur(Interp &, Value *a, int) { return Value::currency(toCurrency(A(a, 0))); }
Value fCDate(Interp &, Value *a, int)
{
    if (A(a, 0).isNull()) throwError(E_InvalidNull);
    return Value::date(toDate(A(a, 0)));
}

// ---- math ----
Value keepWhole(const Value &v, double d)
{
    // Gives the computed number back in the argument's own type where it can: whole-number types
    // come back unchanged, Boolean becomes an Integer -1 or 0, Empty becomes 0, Currency is scaled
    // by 10000 into its stored form, and strings and other types give a Double.
    if (v.tag == Tag::Int || v.tag == Tag::Long || v.tag == Tag::Byte) return v;
    if (v.tag == Tag::Bool) return Value::integer(v.b ? -1 : 0);
    if (v.tag == Tag::Empty) return Value::integer(0);
    if (v.tag == Tag::Single) return Value::single(float(d));
    if (v.tag == Tag::Cur) return Value::currency(int64_t(d * 10000));
    if (v.tag == Tag::Date) return Value::date(d);
    return Value::dbl(d);
}
Value fInt(Interp &, Value *a, int)
{
    const Value &v = A(a, 0);
    if (v.isNull()) return Value::null();
    // Int floors and Fix truncates: Int(-2.5) is -3, Fix(-2.5) is -2.
    return keepWhole(v, std::floor(toDouble(v)));
}
Value fFix(Interp &, Value *a, int)
{
    const Value &v = A(a, 0);
    if (v.isNull()) return Value::null();
    return keepWhole(v, std::trunc(toDouble(v)));
}
Value fAbs(Interp &, Value *a, int)
{
    const Value &v = A(a, 0);
    switch (v.tag) {
    case Tag::Null: return Value::null();
    case Tag::Empty: return Value::integer(0);
    // Widened to 64 bits before negating, so the most negative Integer or Long has a positive
    // counterpart.
    case Tag::Int: return Value::whole(std::abs(int64_t(v.i)));
    case Tag::Long: return Value::whole(std::abs(int64_t(v.l)));
    case Tag::Byte: return v;
    case Tag::Bool: return Value::integer(v.b ? 1 : 0);
    case Tag::Single: return Value::single(std::fabs(v.f));
    case Tag::Cur: return Value::currency(v.cy < 0 ? -v.cy : v.cy);
    default: return Value::dbl(std::fabs(toDouble(v)));
    }
}
Value fSgn(Interp &, Value *a, int)
{
    if (A(a, 0).isNull()) throwError(E_InvalidNull);
    double d = toDouble(A(a, 0));
    return Value::integer(int16_t(d > 0 ? 1 : (d < 0 ? -1 : 0)));
}
Value math1(Value *a, double (*fn)(double), bool positive = false, bool nonNegative = false)
{
    if (A(a, 0).isNull()) return Value::null();
    double d = toDouble(A(a, 0));
    // positive is Log's domain, above 0, and nonNegative is Sqr's, 0 or more; outside them the
    // call is invalid.
    if ((positive && d <= 0) || (nonNegative && d < 0)) throwError(E_InvalidCall);
    double r = fn(d);
    // Infinite or not-a-number results become an overflow error, as with Exp(1000).
    if (std::isinf(r) || std::isnan(r)) throwError(E_Overflow);
    return Value::dbl(r);
}
Value fSqr(Interp &, Value *a, int) { return math1(a, [](double d) { return std::sqrt(d); }, false, true); }
Value fExp(Interp &, Value *a, int) { return math1(a, [](double d) { return std::exp(d); }); }
Value fLog(Interp &, Value *a, int) { return math1(a, [](double d) { return std::log(d); }, true); }
Value fSin(Interp &, Value *a, int) { return math1(a, [](double d) { return std::sin(d); }); }
Value fCos(Interp &, Value *a, int) { return math1(a, [](double d) { return std::cos(d); }); }
Value fTan(Interp &, Value *a, int) { return math1(a, [](double d) { return std::tan(d); }); }
Value fAtn(Interp &, Value *a, int) { return math1(a, [](double d) { return std::atan(d); }); }
Value fRound(Interp &, Value *a, int n)
{
    const Value &v = A(a, 0);
    if (v.isNull()) return Value::null();
    int32_t places = n > 1 ? toLong(A(a, 1)) : 0;
    if (places < 0) throwError(E_InvalidCall);
    // Whole-number types are already rounded and come back as they are.
    if (v.tag == Tag::Int || v.tag == Tag::Long || v.tag == Tag::Byte || v.tag == Tag::Bool) return v;
    double d = toDouble(v);
    double scale = std::pow(10.0, places);
    // nearbyint follows the current rounding mode, which by default sends halves to the even
    // neighbour: Round(2.5) is 2 and Round(3.5) is 4. With places the value is scaled first:
    // Round(1.25, 1) is nearbyint(12.5) / 10 = 1.2.
    double r = places ? std::nearbyint(d * scale) / scale : std::nearbyint(d);
    // A string argument gives a Double, not a string.
    return keepWhole(v.tag == Tag::Str ? Value::dbl(0) : v, r);
}
double nextRnd(Interp &in)
{
    // The generator's state stays within 24 bits, and each result is the state divided by 2^24, so
    // results lie in [0, 1).
    in.rndSeed = (in.rndSeed * 1140671485u + 12820163u) & 0xFFFFFF;
    in.lastRnd = double(in.rndSeed) / 16777216.0;
    return in.lastRnd;
}
Value fRnd(Interp &in, Value *a, int n)
{
    if (n > 0 && !A(a, 0).isEmpty()) {
        double x = toDouble(A(a, 0));
        // Rnd(0) repeats the last value without advancing the state.
        if (x == 0) return Value::single(float(in.lastRnd));
        // A negative argument reseeds from the bits of its single-precision form, so the same
        // negative number restarts the same sequence.
        if (x < 0) {
            float f = float(x);
            uint32_t bits;
            std::memcpy(&bits, &f, 4);
            in.rndSeed = (bits + (bits >> 24)) & 0xFFFFFF;
        }
    }
    return Value::single(float(nextRnd(in)));
}
Value fRandomize(Interp &in, Value *a, int n)
{
    // Without a seed the seconds since midnight are used.
    double seed = n > 0 && !A(a, 0).isEmpty() ? toDouble(A(a, 0)) : double(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0;
    float f = float(seed);
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    // The float's two 16-bit halves are folded together with XOR into the state's middle 16 bits,
    // while the old low 8 bits are kept.
    uint32_t mixed = ((bits & 0xFFFF) ^ (bits >> 16)) << 8;
    in.rndSeed = (in.rndSeed & 0xFF) | (mixed & 0xFFFF00);
    return Value();
}

// ---- inspection ----
Value fIsArray(Interp &, Value *a, int) { return Value::boolean(A(a, 0).isArr()); }
Value fIsEmpty(Interp &, Value *a, int) { return Value::boolean(A(a, 0).isEmpty()); }
Value fIsNull(Interp &, Value *a, int) { return Value::boolean(A(a, 0).isNull()); }
Value fIsObject(Interp &, Value *a, int) { return Value::boolean(A(a, 0).isObj()); }
Value fIsNumeric(Interp &, Value *a, int) { return Value::boolean(isNumericValue(A(a, 0))); }
Value fIsDate(Interp &, Value *a, int)
{
    const Value &v = A(a, 0);
    double d;
    // True for Date values and for strings that parseDate accepts; numbers are not dates here.
    return Value::boolean(v.tag == Tag::Date || (v.isStr() && parseDate(v.strRef(), d)));
}
Value fTypeName(Interp &, Value *a, int) { return S(typeName(A(a, 0))); }
Value fVarType(Interp &, Value *a, int) { return Value::integer(int16_t(varType(A(a, 0)))); }
Value bound(Value *a, int n, bool upper)
{
    Value held = A(a, 0);
    if (held.isObj()) {
        // an object whose default member returns an array
        if (!held.o) throwError(E_ObjNotSet);
        Interp *in = Interp::current();
        // keep holds the object while held is overwritten by the call's result.
        Value keep = held;
        held = keep.o->invoke(*in, 0, Object::Get, nullptr, 0);
    }
    const Value &v = held;
    if (!v.isArr()) throwError(E_TypeMismatch);
    int32_t dim = n > 1 ? toLong(A(a, 1)) : 1;
    // Dimensions are 1-based; asking for one the array does not have is a subscript error.
    if (dim < 1 || dim > int32_t(v.a->dims.size())) throwError(E_Subscript);
    const ArrayData::Dim &d = v.a->dims[size_t(dim - 1)];
    // The upper bound is lbound + count - 1: a dimension starting at 0 with 3 elements gives 2,
    // and one with no elements gives -1.
    return Value::lng(upper ? d.lbound + d.count - 1 : d.lbound);
}
Value fUBound(Interp &, Value *a, int n) { return bound(a, n, true); }
Value fLBound(Interp &, Value *a, int n) { return bound(a, n, false); }
Value fArray(Interp &, Value *a, int n)
{
    std::vector<Value> items;
    items.reserve(size_t(n));
    for (int i = 0; i < n; ++i) items.push_back(A(a, i));
    return makeArray(std::move(items));
}

// ---- dates ----
double nowDate()
{
    // The integer division drops milliseconds, so Now carries whole seconds.
    QDateTime now = QDateTime::currentDateTime();
    return makeDate(now.date(), now.time().msecsSinceStartOfDay() / 1000);
}
Value fNow(Interp &, Value *, int) { return Value::date(nowDate()); }
Value fDate(Interp &, Value *, int) { return Value::date(std::floor(nowDate())); }
// Time keeps only the fraction, so its date part is day 0.
Value fTime(Interp &, Value *, int) { double d = nowDate(); return Value::date(d - std::floor(d)); }
// Timer keeps milliseconds, unlike Now.
Value fTimer(Interp &, Value *, int) { return Value::single(float(QTime::currentTime().msecsSinceStartOfDay() / 1000.0)); }
// Two-digit years 0 to 29 become 2000 to 2029 and 30 to 99 become 1930 to 1999; negative and
// larger years stay as they are.
int fullYear(int y) { return y < 0 ? y : (y < 30 ? 2000 + y : (y < 100 ? 1900 + y : y)); }
Value fDateSerial(Interp &, Value *a, int)
{
    int y = fullYear(toInt(A(a, 0))), m = toInt(A(a, 1)), d = toInt(A(a, 2));
    // Month and day are added as offsets from January 1, so out-of-range parts roll over:
    // DateSerial(2020, 13, 0) is 2021-01-01 less one day, 2020-12-31.
    QDate date = QDate(y, 1, 1).addMonths(m - 1).addDays(d - 1);
    // Results outside the years 100 to 9999 are an invalid call.
    if (!date.isValid() || date.year() < 100 || date.year() > 9999) throwError(E_InvalidCall);
    return Value::date(makeDate(date, 0));
}
Value fTimeSerial(Interp &, Value *a, int)
{
    // The parts are summed as seconds in 64 bits with no wrap into a single day: TimeSerial(25, 0,
    // 0) is about 1.0417, one day and an hour.
    int64_t secs = int64_t(toInt(A(a, 0))) * 3600 + int64_t(toInt(A(a, 1))) * 60 + toInt(A(a, 2));
    return Value::date(double(secs) / 86400.0);
}
Value fDateValue(Interp &, Value *a, int) { return Value::date(std::trunc(toDate(A(a, 0)))); }
// The fraction's magnitude, so a time on a date before the epoch comes out as the same positive
// time.
Value fTimeValue(Interp &, Value *a, int) { double d = toDate(A(a, 0)); return Value::date(std::fabs(d - std::trunc(d))); }
Value datePartOf(Value *a, int which)
{
    if (A(a, 0).isNull()) return Value::null();
    double d = dateArg(a, 0);
    QDate date = dateOf(d);
    int s = secondsOf(d);
    switch (which) {
    case 0: return Value::integer(int16_t(date.year()));
    case 1: return Value::integer(int16_t(date.month()));
    case 2: return Value::integer(int16_t(date.day()));
    case 3: return Value::integer(int16_t(s / 3600));
    case 4: return Value::integer(int16_t((s / 60) % 60));
    default: return Value::integer(int16_t(s % 60));
    }
}
Value fYear(Interp &, Value *a, int) { return datePartOf(a, 0); }
Value fMonth(Interp &, Value *a, int) { return datePartOf(a, 1); }
Value fDay(Interp &, Value *a, int) { return datePartOf(a, 2); }
Value fHour(Interp &, Value *a, int) { return datePartOf(a, 3); }
Value fMinute(Interp &, Value *a, int) { return datePartOf(a, 4); }
Value fSecond(Interp &, Value *a, int) { return datePartOf(a, 5); }
int weekdayOf(const QDate &d, int first)
{
    // QDate numbers Monday 1 to Sunday 7; the modulo turns that into Sunday 1 to Saturday 7, and
    // the result is then counted from first: a Monday is 1 with first = 2 and 2 with first = 1.
    int w = d.dayOfWeek() % 7 + 1; // Sunday 1
    if (first == 0) first = 1;
    return (w - first + 7) % 7 + 1;
}
Value fWeekday(Interp &, Value *a, int n)
{
    if (A(a, 0).isNull()) return Value::null();
    int first = has(a, n, 1) ? toLong(A(a, 1)) : 1;
    if (first < 0 || first > 7) throwError(E_InvalidCall);
    return Value::integer(int16_t(weekdayOf(dateOf(dateArg(a, 0)), first)));
}
const char *kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char *kMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                         "August", "September", "October", "November", "December"};
Value fWeekdayName(Interp &, Value *a, int n)
{
    int w = toLong(A(a, 0));
    bool abbr = n > 1 && !A(a, 1).isEmpty() && toBool(A(a, 1));
    int first = has(a, n, 2) ? toLong(A(a, 2)) : 1;
    if (w < 1 || w > 7 || first < 0 || first > 7) throwError(E_InvalidCall);
    if (first == 0) first = 1;
    // 0 is Sunday: WeekdayName(1, , 2) names day 1, Monday.
    int day = (w - 1 + first - 1) % 7; // 0 Sunday
    // Any locale other than 1033 asks QLocale, whose dayName counts Monday 1 to Sunday 7, hence 7
    // for Sunday.
    if (localeConv().lcid != 1033) {
        QLocale loc(QString::fromLatin1(localeConv().name));
        return S(loc.dayName(day == 0 ? 7 : day, abbr ? QLocale::ShortFormat : QLocale::LongFormat));
    }
    QString name = QString::fromLatin1(kDays[day]);
    // The English short form is the first three letters.
    return S(abbr ? name.left(3) : name);
}
Value fMonthName(Interp &, Value *a, int n)
{
    int m = toLong(A(a, 0));
    if (m < 1 || m > 12) throwError(E_InvalidCall);
    bool abbr = n > 1 && toBool(A(a, 1));
    if (localeConv().lcid != 1033) {
        QLocale loc(QString::fromLatin1(localeConv().name));
        return S(loc.monthName(m, abbr ? QLocale::ShortFormat : QLocale::LongFormat));
    }
    QString name = QString::fromLatin1(kMonths[m - 1]);
    return S(abbr ? name.left(3) : name);
}
double addInterval(const QString &iv, double n, double d)
{
    QDate date = dateOf(d);
    int s = secondsOf(d);
    // Interval names ignore case, and only the whole part of the count is used, so DateAdd("d",
    // 1.9, x) adds one day.
    QString k = iv.toLower();
    int whole = int(std::trunc(n));
    if (k == QLatin1String("yyyy")) return makeDate(date.addYears(whole), s);
    if (k == QLatin1String("q")) return makeDate(date.addMonths(whole * 3), s);
    if (k == QLatin1String("m")) return makeDate(date.addMonths(whole), s);
    // y, d and w all add days and ww adds weeks; intervals counted in days or longer keep the time
    // of day.
    if (k == QLatin1String("y") || k == QLatin1String("d") || k == QLatin1String("w")) return makeDate(date.addDays(whole), s);
    if (k == QLatin1String("ww")) return makeDate(date.addDays(whole * 7), s);
    int64_t secs = 0;
    if (k == QLatin1String("h")) secs = int64_t(whole) * 3600;
    else if (k == QLatin1String("n")) secs = int64_t(whole) * 60;
    else if (k == QLatin1String("s")) secs = whole;
    else throwError(E_InvalidCall);
    // Time intervals are added in seconds since the epoch and then split back into day and time
    // with floor division, so negative totals land on the earlier day: a total of -1 gives day -1
    // and 86399 seconds, 1899-12-29 23:59:59.
    int64_t total = int64_t(kEpoch.daysTo(date)) * 86400 + s + secs;
    int64_t days = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
    return makeDate(kEpoch.addDays(days), int(total - days * 86400));
}
Value fDateAdd(Interp &, Value *a, int)
{
    if (A(a, 1).isNull() || A(a, 2).isNull()) return Value::null();
    return Value::date(addInterval(toStr(A(a, 0)), toDouble(A(a, 1)), dateArg(a, 2)));
}
Value fDateDiff(Interp &, Value *a, int n)
{
    if (A(a, 1).isNull() || A(a, 2).isNull()) return Value::null();
    QString k = toStr(A(a, 0)).toLower();
    double d1 = dateArg(a, 1), d2 = dateArg(a, 2);
    QDate a1 = dateOf(d1), a2 = dateOf(d2);
    // Seconds since the epoch, time included, used by h, n and s.
    auto abs = [](double d) { return double(kEpoch.daysTo(dateOf(d))) * 86400.0 + secondsOf(d); };
    double r;
    // yyyy, q and m compare calendar fields only, so December 31 to January 1 of the next year is
    // 1 year; w counts whole 7-day spans.
    if (k == QLatin1String("yyyy")) r = a2.year() - a1.year();
    else if (k == QLatin1String("q")) r = (a2.year() * 4 + (a2.month() - 1) / 3) - (a1.year() * 4 + (a1.month() - 1) / 3);
    else if (k == QLatin1String("m")) r = (a2.year() * 12 + a2.month()) - (a1.year() * 12 + a1.month());
    else if (k == QLatin1String("y") || k == QLatin1String("d")) r = a1.daysTo(a2);
    else if (k == QLatin1String("w")) r = a1.daysTo(a2) / 7;
    else if (k == QLatin1String("ww")) {
        int first = firstDay(a, n, 3);
        // ww moves both dates back to the first day of their week, so the difference is a whole
        // number of weeks: with Sunday first, a Saturday to the next day is 1.
        QDate s1 = a1.addDays(-(weekdayOf(a1, first) - 1)), s2 = a2.addDays(-(weekdayOf(a2, first) - 1));
        r = s1.daysTo(s2) / 7;
    } else if (k == QLatin1String("h")) r = std::floor(abs(d2) / 3600) - std::floor(abs(d1) / 3600);
    else if (k == QLatin1String("n")) r = std::floor(abs(d2) / 60) - std::floor(abs(d1) / 60);
    else if (k == QLatin1String("s")) r = abs(d2) - abs(d1);
    else throwError(E_InvalidCall);
    // Results beyond the Long range are returned as a Double.
    if (std::fabs(r) > 2147483647.0) return Value::dbl(r);
    return Value::lng(int32_t(r));
}
Value fDatePart(Interp &, Value *a, int n)
{
    if (A(a, 1).isNull()) return Value::null();
    QString k = toStr(A(a, 0)).toLower();
    double d = dateArg(a, 1);
    QDate date = dateOf(d);
    int s = secondsOf(d);
    // The first-day argument is checked for every interval, so an invalid one fails even where it
    // is not used.
    int first = firstDay(a, n, 2);
    if (k == QLatin1String("yyyy")) return Value::integer(int16_t(date.year()));
    if (k == QLatin1String("q")) return Value::integer(int16_t((date.month() - 1) / 3 + 1));
    if (k == QLatin1String("m")) return Value::integer(int16_t(date.month()));
    if (k == QLatin1String("y")) return Value::integer(int16_t(date.dayOfYear()));
    if (k == QLatin1String("d")) return Value::integer(int16_t(date.day()));
    if (k == QLatin1String("w")) return Value::integer(int16_t(weekdayOf(date, first)));
    if (k == QLatin1String("ww")) {
        QDate jan1(date.year(), 1, 1);
        int offset = weekdayOf(jan1, first) - 1;
        // Week 1 is the one holding January 1, and offset is how far January 1 lies into its week:
        // with Sunday first and January 1 a Tuesday, offset is 2, so January 5, a Saturday, is (4
        // + 2) / 7 + 1 = 1 and January 6 is week 2.
        return Value::integer(int16_t((date.dayOfYear() - 1 + offset) / 7 + 1));
    }
    if (k == QLatin1String("h")) return Value::integer(int16_t(s / 3600));
    if (k == QLatin1String("n")) return Value::integer(int16_t((s / 60) % 60));
    if (k == QLatin1String("s")) return Value::integer(int16_t(s % 60));
    throwError(E_InvalidCall);
}

// ---- formatting ----
QString groupDigits(const QString &digits)
{
    QString out;
    int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        // A separator goes before each digit that begins a block of three counted from the right:
        // "1234567" becomes "1,234,567" with a comma as separator.
        if (i && (n - i) % 3 == 0) out += QLatin1Char(localeConv().group);
        out += digits[i];
    }
    return out;
}
QString formatNum(Value *a, int n, int firstOpt, double scale)
{
    if (A(a, 0).isNull()) throwError(E_TypeMismatch);
    double d = toDouble(A(a, 0)) * scale;
    // Decimal places default to 2, and -1 means the same.
    int places = has(a, n, firstOpt) ? toLong(A(a, firstOpt)) : 2;
    if (places == -1) places = 2;
    if (places < -1) throwError(E_InvalidCall);
    // -2 marks an option left at its default; grouping is turned off only by an explicit 0, the
    // leading zero is dropped only for 0, and parentheses need -1, True.
    int lead = has(a, n, firstOpt + 1) ? toLong(A(a, firstOpt + 1)) : -2;
    int parens = has(a, n, firstOpt + 2) ? toLong(A(a, firstOpt + 2)) : -2;
    int group = has(a, n, firstOpt + 3) ? toLong(A(a, firstOpt + 3)) : -2;
    double scaleP = std::pow(10.0, places);
    // The magnitude is rounded half away from zero and the sign is added back afterwards.
    double r = std::round(std::fabs(d) * scaleP) / scaleP;
    QString txt = QString::number(r, 'f', places);
    QString intPart = txt.section(QLatin1Char('.'), 0, 0), frac = txt.section(QLatin1Char('.'), 1);
    if (group != 0) intPart = groupDigits(intPart);
    // FormatNumber(0.5, 2, 0) gives ".50".
    if (intPart == QLatin1String("0") && lead == 0 && places > 0) intPart.clear();
    QString out = frac.isEmpty() ? intPart : intPart + QLatin1Char(localeConv().decimal) + frac;
    // The sign appears only when the rounded value is not zero, so -0.001 with 2 places gives
    // "0.00".
    bool neg = d < 0 && r != 0;
    if (neg) out = parens == -1 ? QLatin1Char('(') + out + QLatin1Char(')') : QLatin1Char('-') + out;
    return out;
}
Value fFormatNumber(Interp &, Value *a, int n) { return S(formatNum(a, n, 1, 1)); }
Value fFormatPercent(Interp &, Value *a, int n) { return S(formatNum(a, n, 1, 100) + QLatin1Char('%')); }
Value fFormatCurrency(Interp &, Value *a, int n)
{
    QString s = formatNum(a, n, 1, 1);
    const LocaleConv &lc = localeConv();
    const QString sym = QString::fromUtf8(lc.currency);
    // A symbol placed after the number goes inside a closing parenthesis; one placed before goes
    // after the minus sign or opening parenthesis, so -5 becomes "-", the symbol, then "5.00".
    if (lc.currencyAfter) {
        if (s.startsWith(QLatin1Char('('))) return S(s.chopped(1) + QLatin1Char(' ') + sym + QLatin1Char(')'));
        return S(s + QLatin1Char(' ') + sym);
    }
    if (s.startsWith(QLatin1Char('-'))) return S(QLatin1Char('-') + sym + s.mid(1));
    if (s.startsWith(QLatin1Char('('))) return S(QLatin1Char('(') + sym + s.mid(1));
    return S(sym + s);
}
Value fFormatDateTime(Interp &, Value *a, int n)
{
    if (A(a, 0).isNull()) throwError(E_TypeMismatch);
    double d = dateArg(a, 0);
    int fmt = n > 1 ? toLong(A(a, 1)) : 0;
    QDate date = dateOf(d);
    int s = secondsOf(d);
    switch (fmt) {
    case 0: return S(formatDate(d));
    // The long date is always in English: dayOfWeek % 7 turns Sunday into index 0 of kDays.
    case 1: return S(QStringLiteral("%1, %2 %3, %4").arg(QString::fromLatin1(kDays[date.dayOfWeek() % 7]),
                                                       QString::fromLatin1(kMonths[date.month() - 1]))
                         .arg(date.day()).arg(date.year()));
    // The short date is month/day/year without leading zeros.
    case 2: return S(QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year()));
    case 3: return S(formatDate(s / 86400.0 == 0 ? 1e-9 : s / 86400.0).trimmed());
    // The short time is hh:mm with leading zeros, taken from the time part only.
    case 4: return S(QStringLiteral("%1:%2").arg(s / 3600, 2, 10, QLatin1Char('0')).arg((s / 60) % 60, 2, 10, QLatin1Char('0')));
    default: throwError(E_InvalidCall);
    }
}

// ---- host and objects ----
Value fMsgBox(Interp &in, Value *a, int n)
{
    QString prompt = toStr(A(a, 0));
    int buttons = has(a, n, 1) ? toLong(A(a, 1)) : 0;
    QString title = has(a, n, 2) ? toStr(A(a, 2)) : QStringLiteral("VBScript");
    // Without a host hook MsgBox returns 1, vbOK, at once.
    if (!in.hooks->msgBox) return Value::integer(1);
    return Value::integer(int16_t(in.hooks->msgBox(prompt, buttons, title)));
}
Value fInputBox(Interp &in, Value *a, int n)
{
    QString prompt = toStr(A(a, 0));
    QString title = has(a, n, 1) ? toStr(A(a, 1)) : QStringLiteral("VBScript");
    QString def = has(a, n, 2) ? toStr(A(a, 2)) : QString();
    // Without a hook the default text is returned as if accepted.
    if (!in.hooks->inputBox) return S(def);
    bool cancelled = false;
    QString r = in.hooks->inputBox(prompt, title, def, cancelled);
    return cancelled ? S(QString()) : S(r); // Cancel gives a zero-length string
}
Value fGetRef(Interp &in, Value *a, int)
{
    if (!A(a, 0).isStr()) throwError(E_TypeMismatch);
    // Procedures are found by lower-case name, so GetRef("MyProc") and GetRef("myproc") find the
    // same one.
    QString name = toStr(A(a, 0)).toLower();
    int g = in.findGlobal(name);
    // Only a procedure will do; any other global name is an invalid call.
    if (g < 0 || in.global(g).kind != Global::Proc) throwError(E_InvalidCall);
    return Value::object(new ProcRef(in.global(g).proc));
}
Value fRGB(Interp &, Value *a, int)
{
    auto c = [&](int i) { int32_t v = toLong(A(a, i)); if (v < 0) throwError(E_InvalidCall); return std::min(v, 255); };
    // Red is the low byte: RGB(255, 0, 0) is 255, the value of vbRed; components above 255 are
    // clamped.
    return Value::lng(c(0) + c(1) * 256 + c(2) * 65536);
}
Value fScriptEngine(Interp &, Value *, int) { return S(QStringLiteral("VBScript")); }
Value fMajor(Interp &, Value *, int) { return Value::lng(5); }
Value fMinor(Interp &, Value *, int) { return Value::lng(8); }
Value fBuild(Interp &, Value *, int) { return Value::lng(16384); }
Value fCreateObject(Interp &in, Value *a, int) { return in.createObject(toStr(A(a, 0))); }
// GetObject always fails with E_CantCreate.
Value fGetObject(Interp &, Value *, int) { throwError(E_CantCreate); }
Value fErr(Interp &in, Value *, int) { return Value::object(&in.err()); }
Value fDebug(Interp &in, Value *, int) { return in.debugObject(); }
Value fGetLocale(Interp &in, Value *, int) { return Value::lng(in.lcid); }
Value fSetLocale(Interp &in, Value *a, int n)
{
    // the locale by number or by name ("de-de", "en-us"); 0 or nothing is the default
    int old = in.lcid;
    // SetLocale falls back to 1033 with no argument or with 0.
    int lcid = 1033;
    if (n > 0 && !A(a, 0).isEmpty()) {
        const Value &v = A(a, 0);
        if (v.isStr()) {
            static const QHash<QString, int> names = {{"en-us", 1033}, {"en-gb", 2057}, {"de-de", 1031}, {"de", 1031},
                                                      {"de-at", 3079}, {"de-ch", 2055}, {"fr-fr", 1036}, {"fr", 1036},
                                                      {"it-it", 1040}, {"es-es", 3082}, {"nl-nl", 1043}, {"en", 1033}};
            // Names are matched after trimming, lower-casing and turning underscores into hyphens,
            // so "DE_de" finds "de-de"; a numeric string is taken as the number.
            QString key = v.strRef().trimmed().toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
            double num;
            if (names.contains(key)) lcid = names.value(key);
            else if (parseNumber(key, num)) lcid = int(num);
            else throwError(E_InvalidCall);
        } else {
            lcid = toLong(v);
        }
        if (lcid == 0) lcid = 1033;
    }
    // A number, whether given directly or found by name, must be one that findLocale knows.
    if (!findLocale(lcid)) throwError(E_InvalidCall);
    in.lcid = lcid;
    // The result is the locale in effect before the call.
    return Value::lng(old);
}

// ---- byte functions: the string's UTF-16 code units as little-endian bytes ----
QByteArray bytesOf(const QString &s) { return QByteArray(reinterpret_cast<const char *>(s.utf16()), s.size() * 2); }
// An odd byte count keeps its last byte as a character of its own.
QString fromBytes(QByteArray b)
{
    // LeftB("ab", 3) keeps the bytes 61 00 62, padded to 62 00, and so gives "ab".
    if (b.size() % 2) b.append('\0');
    return QString(reinterpret_cast<const QChar *>(b.constData()), b.size() / 2);
}
Value fLenB(Interp &, Value *a, int)
{
    if (A(a, 0).isNull()) return Value::null();
    // LenB counts two bytes per UTF-16 code unit.
    return Value::lng(int32_t(toStr(A(a, 0)).size() * 2));
}
Value fLeftB(Interp &, Value *a, int)
{
    if (A(a, 0).isNull()) return Value::null();
    int32_t n = toLong(A(a, 1));
    if (n < 0) throwError(E_InvalidCall);
    return S(fromBytes(bytesOf(toStr(A(a, 0))).left(n)));
}
Value fRightB(Interp &, Value *a, int)
{
    if (A(a, 0).isNull()) return Value::null();
    int32_t n = toLong(A(a, 1));
    if (n < 0) throwError(E_InvalidCall);
    return S(fromBytes(bytesOf(toStr(A(a, 0))).right(n)));
}
Value fMidB(Interp &, Value *a, int n)
{
    if (A(a, 0).isNull()) return Value::null();
    // Byte positions are 1-based, as in Mid.
    int32_t start = toLong(A(a, 1));
    if (start < 1) throwError(E_InvalidCall);
    QByteArray b = bytesOf(toStr(A(a, 0)));
    if (n > 2 && !A(a, 2).isEmpty()) {
        int32_t len = toLong(A(a, 2));
        if (len < 0) throwError(E_InvalidCall);
        return S(fromBytes(b.mid(start - 1, len)));
    }
    return S(fromBytes(b.mid(start - 1)));
}
Value fInStrB(Interp &, Value *a, int n)
{
    int i = 0;
    int32_t start = 1;
    if (n >= 3) {
        if (A(a, 0).isNull()) throwError(E_InvalidNull);
        start = toLong(A(a, 0));
        if (start < 1) throwError(E_InvalidCall);
        i = 1;
    }
    if (A(a, i).isNull() || A(a, i + 1).isNull()) return Value::null();
    // Called only to check the compare argument; the search itself always compares bytes.
    compareMode(a, n, 3);
    QByteArray s = bytesOf(toStr(A(a, i))), f = bytesOf(toStr(A(a, i + 1)));
    if (start > s.size()) return Value::lng(0);
    if (f.isEmpty()) return Value::lng(start);
    // The result is a byte position: InStrB("ab", "b") is 3.
    return Value::lng(int32_t(s.indexOf(f, start - 1) + 1));
}
Value fAscB(Interp &, Value *a, int)
{
    if (A(a, 0).isNull()) throwError(E_InvalidNull);
    QString s = toStr(A(a, 0));
    if (s.isEmpty()) throwError(E_InvalidCall);
    // The low byte of the first code unit.
    return Value::byte(uint8_t(s[0].unicode() & 0xFF));
}
Value fChrB(Interp &, Value *a, int)
{
    int32_t c = toLong(A(a, 0));
    if (c < 0 || c > 255) throwError(E_InvalidCall);
    // One byte is padded into one character with that code, so ChrB(65) is "A" with a LenB of 2.
    return S(fromBytes(QByteArray(1, char(c))));
}
Value fEscape(Interp &, Value *a, int)
{
    QString s = toStr(A(a, 0)), out;
    for (QChar c : s) {
        ushort u = c.unicode();
        // Letters, digits and @*_+-./ pass through; other code units below 256 become %XX and the
        // rest %uXXXX, in upper-case hex, so "a b" becomes "a%20b".
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || QStringLiteral("@*_+-./").contains(c))
            out += c;
        else if (u < 256) out += QLatin1Char('%') + QStringLiteral("%1").arg(u, 2, 16, QLatin1Char('0')).toUpper();
        else out += QStringLiteral("%u") + QStringLiteral("%1").arg(u, 4, 16, QLatin1Char('0')).toUpper();
    }
    return S(out);
}
Value fUnescape(Interp &, Value *a, int)
{
    QString s = toStr(A(a, 0)), out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        bool ok = false;
        // %uXXXX needs four characters after the u; when they are not hex the %XX form is tried,
        // and failing that the % stays as a literal.
        if (s[i] == QLatin1Char('%') && i + 5 < s.size() + 0 && s[i + 1] == QLatin1Char('u')) {
            ushort u = ushort(s.mid(i + 2, 4).toUInt(&ok, 16));
            if (ok) { out += QChar(u); i += 5; continue; }
        }
        if (s[i] == QLatin1Char('%') && i + 2 < s.size() + 0) {
            ushort u = ushort(s.mid(i + 1, 2).toUInt(&ok, 16));
            if (ok) { out += QChar(u); i += 2; continue; }
        }
        out += s[i];
    }
    return S(out);
}

// Used as Array's entry in the table.
const int kMany = 1 << 20;

} // namespace

const std::vector<Builtin> &builtins()
{
    // Each row's index is what findBuiltin returns, so moving rows changes those numbers; names
    // are lower case because lookups use lower-cased names.
    static const std::vector<Builtin> b = {
        {"len", fLen, 1, 1}, {"left", fLeft, 2, 2}, {"right", fRight, 2, 2}, {"mid", fMid, 2, 3},
        {"instr", fInStr, 2, 4}, {"instrrev", fInStrRev, 2, 4}, {"replace", fReplace, 3, 6},
        {"split", fSplit, 1, 4}, {"join", fJoin, 1, 2}, {"filter", fFilter, 2, 4},
        {"lcase", fLCase, 1, 1}, {"ucase", fUCase, 1, 1}, {"trim", fTrim, 1, 1}, {"ltrim", fLTrim, 1, 1},
        {"rtrim", fRTrim, 1, 1}, {"space", fSpace, 1, 1}, {"string", fString, 2, 2},
        {"strreverse", fStrReverse, 1, 1}, {"strcomp", fStrComp, 2, 3}, {"asc", fAsc, 1, 1},
        {"ascw", fAscW, 1, 1}, {"chr", fChr, 1, 1}, {"chrw", fChrW, 1, 1}, {"hex", fHex, 1, 1},
        {"oct", fOct, 1, 1}, {"cstr", fCStr, 1, 1}, {"cint", fCInt, 1, 1}, {"clng", fCLng, 1, 1},
        {"cdbl", fCDbl, 1, 1}, {"csng", fCSng, 1, 1}, {"cbool", fCBool, 1, 1}, {"cbyte", fCByte, 1, 1},
        {"ccur", fCCur, 1, 1}, {"cdate", fCDate, 1, 1}, {"int", fInt, 1, 1}, {"fix", fFix, 1, 1},
        {"abs", fAbs, 1, 1}, {"sgn", fSgn, 1, 1}, {"sqr", fSqr, 1, 1}, {"exp", fExp, 1, 1},
        {"log", fLog, 1, 1}, {"sin", fSin, 1, 1}, {"cos", fCos, 1, 1}, {"tan", fTan, 1, 1},
        {"atn", fAtn, 1, 1}, {"round", fRound, 1, 2}, {"rnd", fRnd, 0, 1}, {"randomize", fRandomize, 0, 1},
        {"isarray", fIsArray, 1, 1}, {"isdate", fIsDate, 1, 1}, {"isempty", fIsEmpty, 1, 1},
        {"isnull", fIsNull, 1, 1}, {"isnumeric", fIsNumeric, 1, 1}, {"isobject", fIsObject, 1, 1},
        {"typename", fTypeName, 1, 1}, {"vartype", fVarType, 1, 1}, {"ubound", fUBound, 1, 2},
        {"lbound", fLBound, 1, 2}, {"array", fArray, 0, kMany}, {"now", fNow, 0, 0}, {"date", fDate, 0, 0},
        {"time", fTime, 0, 0}, {"timer", fTimer, 0, 0}, {"dateserial", fDateSerial, 3, 3},
        {"timeserial", fTimeSerial, 3, 3}, {"datevalue", fDateValue, 1, 1}, {"timevalue", fTimeValue, 1, 1},
        {"dateadd", fDateAdd, 3, 3}, {"datediff", fDateDiff, 3, 5}, {"datepart", fDatePart, 2, 4},
        {"year", fYear, 1, 1}, {"month", fMonth, 1, 1}, {"day", fDay, 1, 1}, {"hour", fHour, 1, 1},
        {"minute", fMinute, 1, 1}, {"second", fSecond, 1, 1}, {"weekday", fWeekday, 1, 2},
        {"weekdayname", fWeekdayName, 1, 3}, {"monthname", fMonthName, 1, 2},
        {"formatnumber", fFormatNumber, 1, 5}, {"formatcurrency", fFormatCurrency, 1, 5},
        {"formatpercent", fFormatPercent, 1, 5}, {"formatdatetime", fFormatDateTime, 1, 2},
        {"msgbox", fMsgBox, 1, 5}, {"inputbox", fInputBox, 1, 7}, {"getref", fGetRef, 1, 1},
        {"rgb", fRGB, 3, 3}, {"scriptengine", fScriptEngine, 0, 0},
        {"scriptenginemajorversion", fMajor, 0, 0}, {"scriptengineminorversion", fMinor, 0, 0},
        {"scriptenginebuildversion", fBuild, 0, 0}, {"createobject", fCreateObject, 1, 2},
        {"getobject", fGetObject, 0, 2}, {"err", fErr, 0, 0}, {"debug", fDebug, 0, 0}, {"getlocale", fGetLocale, 0, 0},
        {"setlocale", fSetLocale, 0, 1}, {"lenb", fLenB, 1, 1}, {"leftb", fLeftB, 2, 2}, {"rightb", fRightB, 2, 2},
        {"midb", fMidB, 2, 3}, {"instrb", fInStrB, 2, 4}, {"ascb", fAscB, 1, 1}, {"chrb", fChrB, 1, 1}, {"escape", fEscape, 1, 1}, {"unescape", fUnescape, 1, 1},
        {"mid statement", fMidStatement, 4, 4}, // no identifier can name it
    };
    return b;
}

int findBuiltin(const QString &lname)
{
    // Built once, on the first call, from the table in its order.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const auto &b = builtins();
        for (size_t i = 0; i < b.size(); ++i) h.insert(QString::fromLatin1(b[i].name), int(i));
        return h;
    }();
    // The key must already be lower case; an unknown name gives -1.
    return index.value(lname, -1);
}

const QHash<QString, Value> &builtinConstants()
{
    static const QHash<QString, Value> c = [] {
        QHash<QString, Value> h;
        // Keys are lower-cased so that a constant matches however a script spells it, as long as
        // the name looked up is lower-cased too.
        auto str = [&](const char *n, QString v) { h.insert(QString::fromLatin1(n).toLower(), Value::str(std::move(v))); };
        auto num = [&](const char *n, int64_t v) { h.insert(QString::fromLatin1(n).toLower(), Value::whole(v)); };
        str("vbCrLf", QStringLiteral("\r\n")); str("vbNewLine", QStringLiteral("\r\n")); str("vbCr", QStringLiteral("\r"));
        // vbNullString is a null QString.
        str("vbLf", QStringLiteral("\n")); str("vbTab", QStringLiteral("\t")); str("vbNullString", QString());
        str("vbNullChar", QString(QChar(0))); str("vbFormFeed", QStringLiteral("\f")); str("vbVerticalTab", QStringLiteral("\v"));
        str("vbBack", QStringLiteral("\b"));
        num("vbBinaryCompare", 0); num("vbTextCompare", 1); num("vbDatabaseCompare", 2);
        const char *days[] = {"vbSunday", "vbMonday", "vbTuesday", "vbWednesday", "vbThursday", "vbFriday", "vbSaturday"};
        // vbSunday to vbSaturday are 1 to 7, the numbering weekdayOf returns.
        for (int i = 0; i < 7; ++i) num(days[i], i + 1);
        num("vbUseSystemDayOfWeek", 0); num("vbFirstJan1", 1); num("vbFirstFourDays", 2); num("vbFirstFullWeek", 3);
        num("vbGeneralDate", 0); num("vbLongDate", 1); num("vbShortDate", 2); num("vbLongTime", 3); num("vbShortTime", 4);
        num("vbOKOnly", 0); num("vbOKCancel", 1); num("vbAbortRetryIgnore", 2); num("vbYesNoCancel", 3);
        num("vbYesNo", 4); num("vbRetryCancel", 5); num("vbCritical", 16); num("vbQuestion", 32);
        num("vbExclamation", 48); num("vbInformation", 64); num("vbDefaultButton1", 0); num("vbDefaultButton2", 256);
        num("vbDefaultButton3", 512); num("vbDefaultButton4", 768); num("vbApplicationModal", 0); num("vbSystemModal", 4096);
        num("vbOK", 1); num("vbCancel", 2); num("vbAbort", 3); num("vbRetry", 4); num("vbIgnore", 5); num("vbYes", 6); num("vbNo", 7);
        num("vbEmpty", 0); num("vbNull", 1); num("vbInteger", 2); num("vbLong", 3); num("vbSingle", 4); num("vbDouble", 5);
        num("vbCurrency", 6); num("vbDate", 7); num("vbString", 8); num("vbObject", 9); num("vbError", 10);
        num("vbBoolean", 11); num("vbVariant", 12); num("vbDataObject", 13); num("vbDecimal", 14); num("vbByte", 17);
        // vbTrue is -1, True with all bits set.
        num("vbArray", 8192); num("vbTrue", -1); num("vbFalse", 0); num("vbUseDefault", -2);
        num("vbObjectError", -2147221504);
        // colours are Longs whatever their size
        auto lng = [&](const char *n, int32_t v) { h.insert(QString::fromLatin1(n).toLower(), Value::lng(v)); };
        lng("vbBlack", 0); lng("vbRed", 0xFF); lng("vbGreen", 0xFF00); lng("vbYellow", 0xFFFF); lng("vbBlue", 0xFF0000);
        lng("vbMagenta", 0xFF00FF); lng("vbCyan", 0xFFFF00); lng("vbWhite", 0xFFFFFF);
        num("vbUseSystem", 0); num("vbMsgBoxHelpButton", 16384); lng("vbMsgBoxSetForeground", 65536);
        lng("vbMsgBoxRight", 524288); lng("vbMsgBoxRtlReading", 1048576);
        return h;
    }();
    return c;
}

} // namespace vbs
