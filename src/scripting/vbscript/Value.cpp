/*
 * Implements the script's value semantics: conversions between tags, parsing and formatting of
 * numbers and dates under the running interpreter's locale, release of shared payloads, array
 * subscripts, and the arithmetic, logical and comparison operators. Objects enter conversions and
 * operators through prim, which replaces them with their default value. Dates are doubles counting
 * days from 1899-12-30, with the time of day as the fraction. Null passes through arithmetic and
 * logic as Null, while conversions raise invalid use of Null.
 */
#include "Value.h"
#include "Errors.h"
#include "Interp.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vbs {

// By default an object cannot be walked with For Each.
bool Object::enumerate(Interp &, std::vector<Value> &) { return false; }

namespace {
// Rows are found by their lcid field; the first row is the fallback.
const LocaleConv kLocales[] = {
    {1033, "en_US", '.', ',', false, '/', true, "$", false},
    {2057, "en_GB", '.', ',', true, '/', false, "\u00a3", false},
    {1031, "de_DE", ',', '.', true, '.', false, "\u20ac", true},
    {3079, "de_AT", ',', '.', true, '.', false, "\u20ac", true},
    {2055, "de_CH", '.', '\'', true, '.', false, "Fr.", false},
    {1036, "fr_FR", ',', ' ', true, '/', false, "\u20ac", true},
    {1040, "it_IT", ',', '.', true, '/', false, "\u20ac", true},
    {3082, "es_ES", ',', '.', true, '/', false, "\u20ac", true},
    {1043, "nl_NL", ',', '.', true, '-', false, "\u20ac", false},
};
} // namespace

const LocaleConv *findLocale(int lcid)
{
    for (const LocaleConv &l : kLocales)
        if (l.lcid == lcid) return &l;
    return nullptr;
}

const LocaleConv &localeConv()
{
    // Without a running interpreter, or for an lcid with no row, the first row applies.
    Interp *in = Interp::current();
    const LocaleConv *l = in ? findLocale(in->lcid) : nullptr;
    return l ? *l : kLocales[0];
}

Value Value::array(ArrayData *a)
{
    Value v;
    v.tag = Tag::Arr;
    v.a = a;
    return v;
}

// The element reference holds one count and one lock on the array, and releaseSlow gives both
// back.
Value Value::refElem(ArrayData *a, int32_t index)
{
    Value v;
    v.tag = Tag::RefElem;
    v.a = a;
    v.aux = index;
    ++a->rc;
    ++a->locks;
    return v;
}

// Returns the narrowest whole type that holds n: 100 is Integer, 40000 Long, 3000000000 Double.
Value Value::whole(int64_t n)
{
    if (n >= -32768 && n <= 32767) return integer(int16_t(n));
    if (n >= INT32_MIN && n <= INT32_MAX) return lng(int32_t(n));
    return dbl(double(n));
}

// Drops this value's share of a string, object or array and leaves the value Empty. A string or
// array is freed when its count reaches zero; an object gets lastRelease instead.
void Value::releaseSlow()
{
    switch (tag) {
    case Tag::Str: if (--s->rc == 0) delete s; break;
    case Tag::Obj: if (o && --o->rc == 0) o->lastRelease(); break;
    case Tag::RefElem: --a->locks; [[fallthrough]];
    case Tag::Arr: if (--a->rc == 0) delete a; break;
    default: break;
    }
    tag = Tag::Empty;
}

// Subscript count or range errors raise subscript out of range. With bounds 0..2 and 0..3 (counts
// 3 and 4) and subscripts (1, 2), k = 1 gives 2 and k = 0 gives 2 * 3 + 1 = 7.
int64_t ArrayData::flatIndex(const Value *subs, int n, Interp &) const
{
    if (n != int(dims.size())) throwError(E_Subscript);
    // column-major like the classic engine: the first subscript varies fastest, so For Each
    // order matches and ReDim Preserve of the last dimension keeps every element in place
    int64_t idx = 0;
    for (int k = n - 1; k >= 0; --k) {
        const Value &sv = subs[k].deref();
        // Integer and Long subscripts skip conversion; other values are rounded by toLong, so 1.5
        // addresses element 2.
        int32_t sub = (sv.tag == Tag::Int) ? sv.i : (sv.tag == Tag::Long ? sv.l : toLong(sv));
        int64_t off = int64_t(sub) - dims[size_t(k)].lbound;
        if (off < 0 || off >= dims[size_t(k)].count) throwError(E_Subscript);
        idx = idx * dims[size_t(k)].count + off;
    }
    return idx;
}

// Objects take part in expressions through their default member.
static const Value &prim(const Value &v, Value &tmp)
{
    // When v holds an object the result refers to tmp, so the caller's tmp must outlive every use
    // of the result.
    const Value &d = v.deref();
    if (d.tag == Tag::Obj) {
        tmp = Interp::defaultValue(d);
        return tmp;
    }
    return d;
}

int varType(const Value &x)
{
    const Value &v = x.deref();
    switch (v.tag) {
    case Tag::Empty: return 0;
    case Tag::Null: return 1;
    case Tag::Int: return 2;
    case Tag::Long: return 3;
    case Tag::Single: return 4;
    case Tag::Double: return 5;
    case Tag::Cur: return 6;
    case Tag::Date: return 7;
    case Tag::Str: return 8;
    case Tag::Obj: return 9;
    case Tag::Err: return 10;
    case Tag::Bool: return 11;
    case Tag::Byte: return 17;
    // Every array reports the same code whatever its elements hold.
    case Tag::Arr: return 8192 + 12;
    default: return 0;
    }
}

QString typeName(const Value &x)
{
    const Value &v = x.deref();
    switch (v.tag) {
    case Tag::Empty: return QStringLiteral("Empty");
    case Tag::Null: return QStringLiteral("Null");
    case Tag::Int: return QStringLiteral("Integer");
    case Tag::Long: return QStringLiteral("Long");
    case Tag::Single: return QStringLiteral("Single");
    case Tag::Double: return QStringLiteral("Double");
    case Tag::Cur: return QStringLiteral("Currency");
    case Tag::Date: return QStringLiteral("Date");
    case Tag::Str: return QStringLiteral("String");
    // A null object reference is named Nothing.
    case Tag::Obj: return v.o ? v.o->typeName() : QStringLiteral("Nothing");
    case Tag::Err: return QStringLiteral("Error");
    case Tag::Bool: return QStringLiteral("Boolean");
    case Tag::Byte: return QStringLiteral("Byte");
    case Tag::Arr: return QStringLiteral("Variant()");
    default: return QStringLiteral("Unknown");
    }
}

// Under the default rounding mode, halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
double roundEven(double d) { return std::nearbyint(d); }

// Accepts decimal numbers with an optional sign, fraction and exponent (E or D), and &H or &O
// integers. Surrounding blanks are ignored, and nothing else is allowed.
bool parseNumber(const QString &str, double &out)
{
    QString s = str.trimmed();
    const LocaleConv &lc = localeConv();
    // Group marks are removed only under a locale whose decimal mark is not a point; under a
    // point-decimal locale "1,000" fails.
    if (lc.decimal != '.') {
        // "1.234,5" in German: group separators go, the decimal comma becomes a point
        if (s.contains(QLatin1Char('.')) && lc.group != '.') return false;
        s.remove(QLatin1Char(lc.group));
        s.replace(QLatin1Char(lc.decimal), QLatin1Char('.'));
    }
    if (s.isEmpty()) return false;
    if (s.size() > 2 && s[0] == QLatin1Char('&')) {
        QChar k = s[1].toUpper();
        int base = k == QLatin1Char('H') ? 16 : (k == QLatin1Char('O') ? 8 : 0);
        if (!base) return false;
        bool ok = false;
        qulonglong n = s.mid(2).toULongLong(&ok, base);
        if (!ok || n > 0xFFFFFFFFull) return false;
        // Hex of up to four digits, or octal up to &O177777, is a signed 16-bit Integer: "&HFFFF"
        // is -1, while "&H0FFFF" has five digits and is 65535. Larger values up to 32 bits wrap as
        // Long, so "&HFFFFFFFF" is -1.
        if (n <= 0xFFFF && (base == 16 ? s.size() - 2 <= 4 : n <= 0xFFFF)) out = double(int16_t(uint16_t(n)));
        else out = double(int32_t(uint32_t(n)));
        return true;
    }
    // digits with an optional sign, point and exponent; nothing else
    int i = 0, n = int(s.size());
    if (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')) ++i;
    bool digits = false;
    while (i < n && s[i].isDigit()) { ++i; digits = true; }
    if (i < n && s[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && s[i].isDigit()) { ++i; digits = true; }
    }
    // A lone sign or point with no digit fails.
    if (!digits) return false;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E') || s[i] == QLatin1Char('d') || s[i] == QLatin1Char('D'))) {
        ++i;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) ++i;
        bool ed = false;
        while (i < n && s[i].isDigit()) { ++i; ed = true; }
        if (!ed) return false;
    }
    if (i != n) return false;
    QString t = s;
    // D marks an exponent too: "1.5D3" is read as 1500.
    t.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    bool ok = false;
    out = t.toDouble(&ok);
    return ok;
}

bool isNumericValue(const Value &x)
{
    Value tmp;
    const Value &v = x.deref();
    // Strings count as numeric only when parseNumber reads them; date strings do not.
    if (v.tag == Tag::Str) { double d; return parseNumber(v.s->s, d); }
    if (v.tag == Tag::Date) return false;
    // Empty is numeric; otherwise the tag must lie in the Bool to Cur range of Tag's order.
    return v.tag == Tag::Empty || (v.tag >= Tag::Bool && v.tag <= Tag::Cur);
}

static double strToDouble(const QString &s)
{
    double d;
    // Tried as a number first, then as a date, so "1/2/2000" converts to its date serial.
    if (parseNumber(s, d)) return d;
    double dt;
    if (parseDate(s, dt)) return dt;
    throwError(E_TypeMismatch); // "True" is no number: only CBool reads it

}

// Boolean True is -1, Empty 0, and Currency is scaled back from ten-thousandths; Null raises
// invalid use of Null.
double toDouble(const Value &x)
{
    Value tmp;
    const Value &v = prim(x, tmp);
    switch (v.tag) {
    case Tag::Empty: return 0;
    case Tag::Null: throwError(E_InvalidNull);
    case Tag::Bool: return v.b ? -1 : 0;
    case Tag::Byte: return v.by;
    case Tag::Int: return v.i;
    case Tag::Long: return v.l;
    case Tag::Single: return v.f;
    case Tag::Double: case Tag::Date: return v.d;
    case Tag::Cur: return double(v.cy) / 10000.0;
    case Tag::Str: return strToDouble(v.s->s);
    default: throwError(E_TypeMismatch);
    }
}

int32_t toLong(const Value &x)
{
    // Whole tags return directly; other values are rounded half to even, so 2.5 gives 2 and 3.5
    // gives 4.
    const Value &v = x.deref();
    switch (v.tag) {
    case Tag::Int: return v.i;
    case Tag::Long: return v.l;
    case Tag::Byte: return v.by;
    case Tag::Bool: return v.b ? -1 : 0;
    case Tag::Empty: return 0;
    default: break;
    }
    double d = roundEven(toDouble(v));
    // The negated test also catches NaN. 2147483647.5 rounds to 2147483648 and overflows.
    if (!(d >= -2147483648.0 && d <= 2147483647.0)) throwError(E_Overflow);
    return int32_t(d);
}

int16_t toInt(const Value &v)
{
    // Same rounding as toLong, within -32768 to 32767, so 32767.5 overflows.
    double d = roundEven(toDouble(v));
    if (!(d >= -32768.0 && d <= 32767.0)) throwError(E_Overflow);
    return int16_t(d);
}

int64_t toCurrency(const Value &x)
{
    const Value &v = x.deref();
    if (v.tag == Tag::Cur) return v.cy;
    // Stored in ten-thousandths with rounding: 1.23456 becomes 12346, that is 1.2346.
    double d = std::nearbyint(toDouble(v) * 10000.0);
    if (!(std::fabs(d) < 9.2e18)) throwError(E_Overflow);
    return int64_t(d);
}

double toDate(const Value &x)
{
    Value tmp;
    const Value &v = prim(x, tmp);
    if (v.tag == Tag::Date) return v.d;
    if (v.tag == Tag::Str) {
        double d;
        if (parseDate(v.s->s, d)) return d;
        if (parseNumber(v.s->s, d)) return d;
        throwError(E_TypeMismatch);
    }
    return toDouble(v);
}

bool toBool(const Value &x)
{
    const Value &v = x.deref();
    switch (v.tag) {
    case Tag::Bool: return v.b;
    case Tag::Int: return v.i != 0;
    case Tag::Long: return v.l != 0;
    case Tag::Empty: return false;
    case Tag::Null: throwError(E_InvalidNull);
    case Tag::Str: {
        const QString t = v.s->s.trimmed();
        // "True", "False" and the forms "#TRUE#", "#FALSE#" that CStr of a Boolean gives elsewhere
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
        if (t.compare(QLatin1String("#true#"), Qt::CaseInsensitive) == 0) return true;
        if (t.compare(QLatin1String("#false#"), Qt::CaseInsensitive) == 0) return false;
        double d;
        // Numeric strings give True when non-zero: "0" is False and "2.5" is True. Any other text
        // is a type mismatch.
        if (parseNumber(t, d)) return d != 0;
        throwError(E_TypeMismatch);
    }
    default: return toDouble(v) != 0;
    }
}

QString formatDouble(double d, int digits)
{
    // Minus zero also prints as "0".
    if (d == 0) return QStringLiteral("0");
    if (std::isnan(d)) return QStringLiteral("NaN");
    if (std::isinf(d)) return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char buf[64];
    // %G with the given number of significant digits, 15 for Double and 7 for Single: 0.1 + 0.2
    // prints "0.3", and 1e20 prints "1E+20".
    std::snprintf(buf, sizeof buf, "%.*G", digits, d);
    QString s = QString::fromLatin1(buf);
    const char dec = localeConv().decimal;
    // The locale's decimal mark replaces the point.
    if (dec != '.') s.replace(QLatin1Char('.'), QLatin1Char(dec));
    return s;
}

static QString formatCurrency(int64_t cy)
{
    QString s = QString::number(cy / 10000);
    int64_t frac = cy % 10000;
    // The whole part of -0.5 is 0, which prints without a sign, so "-0" is set by hand.
    if (cy < 0 && cy / 10000 == 0) s = QStringLiteral("-0");
    if (frac) {
        // The fraction is padded to four digits and stripped of trailing zeros: 15000 prints "1.5"
        // and 12345 prints "1.2345".
        QString f = QString::number(frac < 0 ? -frac : frac).rightJustified(4, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0'))) f.chop(1);
        s += QLatin1Char(localeConv().decimal) + f;
    }
    return s;
}

// Day 0 of the date serial.
static const QDate kEpoch(1899, 12, 30);

QString formatDate(double d)
{
    // trunc and fabs make a negative serial's fraction count forward from midnight: -1.25 is
    // 1899-12-29 06:00.
    double whole = std::trunc(d);
    double frac = std::fabs(d - whole);
    QString out;
    const LocaleConv &lc = localeConv();
    // A pure time (whole part 0) prints without a date, and midnight prints without a time.
    if (whole != 0 || frac == 0) {
        QDate date = kEpoch.addDays(qint64(whole));
        // Month-first locales print unpadded, as "1/2/2000"; day-first locales pad day and month
        // to two digits and use the locale's separator.
        if (!lc.dayFirst) out = QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year());
        else
            out = QString::number(date.day()).rightJustified(2, QLatin1Char('0')) + QLatin1Char(lc.dateSep)
                  + QString::number(date.month()).rightJustified(2, QLatin1Char('0')) + QLatin1Char(lc.dateSep)
                  + QString::number(date.year());
    }
    if (frac != 0) {
        int secs = int(std::lround(frac * 86400.0));
        // Rounding can reach a full day, which is held at 23:59:59 instead of printing 24:00:00.
        if (secs >= 86400) secs = 86399;
        int h = secs / 3600, m = (secs / 60) % 60, s = secs % 60;
        // On a 12-hour clock, hours 0 and 12 print as 12, with AM before noon.
        QString t = lc.clock12 ? QStringLiteral("%1:%2:%3 %4").arg(h % 12 == 0 ? 12 : h % 12).arg(m, 2, 10, QLatin1Char('0'))
                                     .arg(s, 2, 10, QLatin1Char('0')).arg(h < 12 ? QStringLiteral("AM") : QStringLiteral("PM"))
                               : QStringLiteral("%1:%2:%3").arg(h, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'))
                                     .arg(s, 2, 10, QLatin1Char('0'));
        out = out.isEmpty() ? t : out + QLatin1Char(' ') + t;
    }
    return out;
}

// Reads a date, a time, or both. Date forms are numbers joined by one repeated separator
// ("1/2/2000", "2000-01-02", "2.1.2000"), day, month name, year ("2 Jan 2000"), and month name,
// day, year ("Jan 2, 2000"). The time is h:mm or h:mm:ss with an optional AM/PM.
bool parseDate(const QString &text, double &out, bool localeOrder)
{
    static const QRegularExpression re(QStringLiteral(
        "^\\s*(?:(\\d{1,4})([-/.])(\\d{1,2})\\2(\\d{1,4})|(\\d{1,2})[-/ ]([A-Za-z]{3,9})[-/ ,]+(\\d{2,4})|([A-Za-z]{3,9})\\s+(\\d{1,2}),?\\s+(\\d{2,4}))?"
        "\\s*(?:(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([AaPp][Mm])?)?\\s*$"));
    auto m = re.match(text);
    // Every part of the pattern is optional, so blank text matches and must be refused here.
    if (!m.hasMatch() || text.trimmed().isEmpty()) return false;
    bool hasDate = m.capturedLength(1) || m.capturedLength(5) || m.capturedLength(8);
    bool hasTime = m.capturedLength(11);
    if (!hasDate && !hasTime) return false;
    static const char *months[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    auto monthOf = [](const QString &name) {
        for (int i = 0; i < 12; ++i)
            if (name.left(3).toLower() == QLatin1String(months[i])) return i + 1;
        return 0;
    };
    double days = 0;
    if (hasDate) {
        int y, mo, d;
        if (m.capturedLength(1)) {
            int a = m.captured(1).toInt(), b = m.captured(3).toInt(), c = m.captured(4).toInt();
            // A first number of three or more digits is the year (year-month-day). A point
            // separator, or localeOrder under a day-first locale, gives day-month-year; anything
            // else is month-day-year.
            if (m.capturedLength(1) >= 3) { y = a; mo = b; d = c; }
            else if (m.captured(2) == QLatin1String(".") || (localeOrder && localeConv().dayFirst)) { d = a; mo = b; y = c; }
            else { mo = a; d = b; y = c; }
            // Years of one or two digits below 30 become 20xx and the others 19xx: "1/2/29" is
            // 2029 and "1/2/30" is 1930.
            if (m.capturedLength(4) <= 2 && m.capturedLength(1) < 3) y += y < 30 ? 2000 : 1900;
        } else if (m.capturedLength(5)) {
            d = m.captured(5).toInt(); mo = monthOf(m.captured(6)); y = m.captured(7).toInt();
            if (y < 100) y += y < 30 ? 2000 : 1900;
        } else {
            mo = monthOf(m.captured(8)); d = m.captured(9).toInt(); y = m.captured(10).toInt();
            if (y < 100) y += y < 30 ? 2000 : 1900;
        }
        QDate date(y, mo, d);
        if (!date.isValid()) return false;
        days = double(kEpoch.daysTo(date));
    }
    double t = 0;
    if (hasTime) {
        int h = m.captured(11).toInt(), mi = m.captured(12).toInt(), s = m.captured(13).toInt();
        QString ap = m.captured(14).toLower();
        if (!ap.isEmpty()) {
            // With AM/PM the hour must be 1 to 12; 12 AM becomes 0 and 12 PM stays 12.
            if (h < 1 || h > 12) return false;
            if (ap == QLatin1String("pm") && h != 12) h += 12;
            if (ap == QLatin1String("am") && h == 12) h = 0;
        }
        if (h > 23 || mi > 59 || s > 59) return false;
        t = (h * 3600 + mi * 60 + s) / 86400.0;
    }
    // Before the epoch the time is subtracted, matching formatDate's reading: 1899-12-29 06:00
    // gives -1.25.
    out = days >= 0 ? days + t : days - t;
    return true;
}

// Empty gives the empty string. Single keeps 7 significant digits and Double 15, and an error
// value reads "Error" followed by its number.
QString toStr(const Value &x)
{
    Value tmp;
    const Value &v = prim(x, tmp);
    switch (v.tag) {
    case Tag::Str: return v.s->s;
    case Tag::Empty: return QString();
    case Tag::Null: throwError(E_InvalidNull);
    case Tag::Bool: return v.b ? QStringLiteral("True") : QStringLiteral("False");
    case Tag::Byte: return QString::number(v.by);
    case Tag::Int: return QString::number(v.i);
    case Tag::Long: return QString::number(v.l);
    case Tag::Single: return formatDouble(v.f, 7);
    case Tag::Double: return formatDouble(v.d, 15);
    case Tag::Cur: return formatCurrency(v.cy);
    case Tag::Date: return formatDate(v.d);
    case Tag::Err: return QStringLiteral("Error ") + QString::number(v.l);
    default: throwError(E_TypeMismatch);
    }
}

// ---- arithmetic ----------------------------------------------------------------------------

namespace {
// Ranks for result types of + - *: 0 Byte, 1 Integer, 2 Long, 3 Single, 4 Double, 5 Currency, 6 Date
int rank(const Value &v)
{
    // Empty and Boolean rank with Integer, and a string ranks with Double. Other tags, such as
    // arrays, are a type mismatch.
    switch (v.tag) {
    case Tag::Byte: return 0;
    case Tag::Empty: case Tag::Bool: case Tag::Int: return 1;
    case Tag::Long: return 2;
    case Tag::Single: return 3;
    case Tag::Double: case Tag::Str: return 4;
    case Tag::Cur: return 5;
    case Tag::Date: return 6;
    default: throwError(E_TypeMismatch);
    }
}

int64_t asInt64(const Value &v)
{
    switch (v.tag) {
    case Tag::Byte: return v.by;
    case Tag::Bool: return v.b ? -1 : 0;
    case Tag::Int: return v.i;
    case Tag::Long: return v.l;
    // Called only when both ranks are whole; Empty falls to 0 here.
    default: return 0;
    }
}

// Keeps the wider operand's whole type when the result fits and widens it otherwise: Integer 30000
// + 30000 gives Long 60000, Byte 200 + 100 gives Integer 300, and a Long overflow gives Double.
Value wholeOfRank(int64_t n, int r)
{
    if (r == 0 && n >= 0 && n <= 255) return Value::byte(uint8_t(n));
    if (r <= 1 && n >= -32768 && n <= 32767) return Value::integer(int16_t(n));
    if (n >= INT32_MIN && n <= INT32_MAX) return Value::lng(int32_t(n));
    return Value::dbl(double(n));
}

Value floatOfRank(double d, int r)
{
    // Infinite or NaN results overflow.
    if (std::isinf(d) || std::isnan(d)) throwError(E_Overflow);
    if (r == 3) {
        // A Single result too large for float is returned as a Double.
        if (std::fabs(d) > 3.402823466e38) return Value::dbl(d);
        return Value::single(float(d));
    }
    if (r == 5) {
        // Currency beyond about 9.2e14 overflows before it is scaled to ten-thousandths.
        if (std::fabs(d) >= 922337203685477.0) throwError(E_Overflow);
        return Value::currency(int64_t(std::nearbyint(d * 10000.0)));
    }
    if (r == 6) return Value::date(d);
    return Value::dbl(d);
}

int floatRank(int ra, int rb)
{
    int r = std::max(ra, rb);
    // Long with Single gives Double, and Currency with Single, Double or a string also gives
    // Double. Date outranks Currency, so Date + Currency is a Date.
    if (r == 3 && (ra == 2 || rb == 2)) return 4; // Long with Single gives Double
    if (r >= 5 && (ra == 3 || ra == 4 || rb == 3 || rb == 4) && r == 5) return 4;
    return r;
}

template <typename IntOp, typename FloatOp>
Value arith(const Value &x, const Value &y, IntOp iop, FloatOp fop)
{
    Value t1, t2;
    const Value &a = prim(x, t1), &b = prim(y, t2);
    if (a.tag == Tag::Null || b.tag == Tag::Null) return Value::null();
    int ra = rank(a), rb = rank(b);
    // With both operands whole, the 64-bit result cannot overflow for operands up to Long, and
    // wholeOfRank narrows it afterwards.
    if (ra <= 2 && rb <= 2) return wholeOfRank(iop(asInt64(a), asInt64(b)), std::max(ra, rb));
    // "5" + Empty or "5" - Empty gives Double 5.
    if (a.tag == Tag::Str && b.tag == Tag::Empty) return Value::dbl(toDouble(a));
    // Integer 2 + Single 1.5 ranks as Single and gives Single 3.5; Date + Integer stays a Date.
    return floatOfRank(fop(toDouble(a), toDouble(b)), floatRank(ra, rb));
}
} // namespace

Value opAdd(const Value &x, const Value &y)
{
    const Value &a = x.deref(), &b = y.deref();
    if (a.tag == Tag::Int && b.tag == Tag::Int) return wholeOfRank(int64_t(a.i) + b.i, 1);
    if (a.tag == Tag::Long && b.tag == Tag::Long) return wholeOfRank(int64_t(a.l) + b.l, 2);
    if (a.tag == Tag::Double && b.tag == Tag::Double) return Value::dbl(a.d + b.d);
    // Strings concatenate with strings or Empty. A string with a number, as in "2" + 3, falls
    // through to arith and adds as Double 5.
    if (a.tag == Tag::Str && (b.tag == Tag::Str || b.tag == Tag::Empty)) return Value::str(a.s->s + toStr(b));
    if (a.tag == Tag::Empty && b.tag == Tag::Str) return b;
    // Empty + Empty is Integer 0.
    if (a.tag == Tag::Empty && b.tag == Tag::Empty) return Value::integer(0);
    return arith(a, b, [](int64_t p, int64_t q) { return p + q; }, [](double p, double q) { return p + q; });
}

Value opSub(const Value &x, const Value &y)
{
    const Value &a = x.deref(), &b = y.deref();
    if (a.tag == Tag::Int && b.tag == Tag::Int) return wholeOfRank(int64_t(a.i) - b.i, 1);
    if (a.tag == Tag::Long && b.tag == Tag::Long) return wholeOfRank(int64_t(a.l) - b.l, 2);
    if (a.tag == Tag::Double && b.tag == Tag::Double) return Value::dbl(a.d - b.d);
    // The difference of two dates is a Double count of days.
    if (a.tag == Tag::Date && b.tag == Tag::Date) return Value::dbl(a.d - b.d);
    return arith(a, b, [](int64_t p, int64_t q) { return p - q; }, [](double p, double q) { return p - q; });
}

Value opMul(const Value &x, const Value &y)
{
    const Value &a = x.deref(), &b = y.deref();
    if (a.tag == Tag::Int && b.tag == Tag::Int) return wholeOfRank(int64_t(a.i) * b.i, 1);
    if (a.tag == Tag::Double && b.tag == Tag::Double) return Value::dbl(a.d * b.d);
    Value r = arith(a, b, [](int64_t p, int64_t q) { return p * q; }, [](double p, double q) { return p * q; });
    // A product involving a Date is reported as a Double.
    if (r.tag == Tag::Date) r.tag = Tag::Double;
    return r;
}

Value opDiv(const Value &x, const Value &y)
{
    Value t1, t2;
    const Value &a = prim(x, t1), &b = prim(y, t2);
    if (a.tag == Tag::Null || b.tag == Tag::Null) return Value::null();
    double p = toDouble(a), q = toDouble(b);
    // 0 / 0 raises overflow; any other number divided by 0 raises division by zero.
    if (q == 0) throwError(p == 0 ? E_Overflow : E_DivZero);
    double r = p / q;
    if (std::isinf(r)) throwError(E_Overflow);
    auto small = [](Tag t) { return t == Tag::Single || t == Tag::Int || t == Tag::Byte || t == Tag::Bool || t == Tag::Empty; };
    // The result is Single only when a Single meets Single, Integer, Byte, Boolean or Empty, so
    // Long / Single gives Double.
    if ((a.tag == Tag::Single || b.tag == Tag::Single) && small(a.tag) && small(b.tag)) return Value::single(float(r));
    return Value::dbl(r);
}

static Value intDivMod(const Value &x, const Value &y, bool mod)
{
    Value t1, t2;
    const Value &a = prim(x, t1), &b = prim(y, t2);
    if (a.tag == Tag::Null || b.tag == Tag::Null) return Value::null();
    int64_t p = toLong(a), q = toLong(b);
    if (q == 0) throwError(E_DivZero);
    // The remainder takes the dividend's sign: -7 Mod 3 is -1.
    int64_t r = mod ? p % q : p / q;
    bool small = (a.tag == Tag::Int || a.tag == Tag::Byte || a.tag == Tag::Bool || a.tag == Tag::Empty)
                 && (b.tag == Tag::Int || b.tag == Tag::Byte || b.tag == Tag::Bool || b.tag == Tag::Empty);
    if (a.tag == Tag::Byte && b.tag == Tag::Byte) return Value::byte(uint8_t(r));
    if (small && r >= -32768 && r <= 32767) return Value::integer(int16_t(r));
    if (r > INT32_MAX || r < INT32_MIN) throwError(E_Overflow);
    return Value::lng(int32_t(r));
}

Value opIDiv(const Value &a, const Value &b) { return intDivMod(a, b, false); }
Value opMod(const Value &a, const Value &b) { return intDivMod(a, b, true); }

Value opPow(const Value &x, const Value &y)
{
    Value t1, t2;
    const Value &a = prim(x, t1), &b = prim(y, t2);
    if (a.tag == Tag::Null || b.tag == Tag::Null) return Value::null();
    double p = toDouble(a), q = toDouble(b);
    // Zero to a negative power and a negative base to a fractional power are invalid calls.
    // Results are always Double.
    if (p == 0 && q < 0) throwError(E_InvalidCall);
    if (p < 0 && q != std::trunc(q)) throwError(E_InvalidCall);
    double r = std::pow(p, q);
    if (std::isinf(r) || std::isnan(r)) throwError(E_Overflow);
    return Value::dbl(r);
}

Value opNeg(const Value &x)
{
    Value t1;
    const Value &a = prim(x, t1);
    switch (a.tag) {
    case Tag::Null: return Value::null();
    case Tag::Empty: return Value::integer(0);
    // True is -1, so -True is Integer 1.
    case Tag::Bool: return Value::integer(a.b ? 1 : 0);
    case Tag::Byte: return Value::integer(int16_t(-int(a.by)));
    // -(-32768) no longer fits an Integer and becomes Long 32768 through whole.
    case Tag::Int: return Value::whole(-int64_t(a.i));
    // The most negative Long has no positive Long counterpart, so its negation is a Double.
    case Tag::Long: return a.l == INT32_MIN ? Value::dbl(2147483648.0) : Value::lng(-a.l);
    case Tag::Single: return Value::single(-a.f);
    case Tag::Double: return Value::dbl(-a.d);
    case Tag::Cur: return Value::currency(-a.cy);
    case Tag::Date: return Value::date(-a.d);
    case Tag::Str: return Value::dbl(-toDouble(a));
    default: throwError(E_TypeMismatch);
    }
}

Value opConcat(const Value &x, const Value &y)
{
    Value t1, t2;
    const Value &a = prim(x, t1), &b = prim(y, t2);
    // Null concatenates as an empty string unless both sides are Null.
    if (a.tag == Tag::Null && b.tag == Tag::Null) return Value::null();
    QString r = a.tag == Tag::Null ? QString() : toStr(a);
    if (b.tag != Tag::Null) r += toStr(b);
    // Results longer than 2^28 characters raise error 14.
    if (r.size() > (1 << 28)) throwError(14);
    return Value::str(std::move(r));
}

namespace {
// Operand class for logical operators: 0 Boolean, 1 Byte, 2 Integer, 3 Long.
int logicRank(const Value &v)
{
    // Empty counts as Integer; every tag not listed, strings included, counts as Long.
    switch (v.tag) {
    case Tag::Bool: return 0;
    case Tag::Byte: return 1;
    case Tag::Empty: case Tag::Int: return 2;
    default: return 3;
    }
}

// n is cut to the rank's width: 256 as a Byte is 0, and -1 as a Byte is 255.
Value logicResult(int64_t n, int r)
{
    if (r == 0) return Value::boolean(n != 0);
    if (r == 1) return Value::byte(uint8_t(n));
    if (r == 2) return Value::integer(int16_t(n));
    return Value::lng(int32_t(n));
}

int64_t logicBits(const Value &v)
{
    if (v.tag == Tag::Str) {
        const QString t = v.s->s.trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return -1;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return 0;
    }
    // Other values go through toLong, so 2.5 gives 2 and out-of-range numbers overflow.
    return toLong(v);
}

// op: 0 And, 1 Or, 2 Xor, 3 Eqv, 4 Imp
Value logic(const Value &x, const Value &y, int op)
{
    Value t1, t2;
    const Value &a = prim(x, t1), &b = prim(y, t2);
    bool an = a.tag == Tag::Null, bn = b.tag == Tag::Null;
    // False And Null is False and True Or Null is True; other pairs give Null. Xor and Eqv with
    // Null always give Null.
    if (an || bn) {
        // Null combines like an unknown bit pattern: results that do not depend on it survive.
        if (op == 0) {
            if (!an && logicBits(a) == 0) return logicResult(0, logicRank(a));
            if (!bn && logicBits(b) == 0) return logicResult(0, logicRank(b));
        } else if (op == 1) {
            if (!an && logicBits(a) == -1) return logicResult(-1, logicRank(a));
            if (!bn && logicBits(b) == -1) return logicResult(-1, logicRank(b));
        } else if (op == 4) {
            // a Imp Null: the bits where a is 0 are set, the others unknown
            if (!an) {
                // False Imp Null is True. True Imp Null gives 0 here, so it falls through to the
                // check of b and ends as Null.
                Value r = logicResult(~logicBits(a), logicRank(a));
                if (toLong(r) != 0) return r;
            }
            if (!bn && logicBits(b) == -1) return logicResult(-1, logicRank(b));
        }
        return Value::null();
    }
    int64_t p = logicBits(a), q = logicBits(b);
    int64_t r = 0;
    switch (op) {
    case 0: r = p & q; break;
    case 1: r = p | q; break;
    case 2: r = p ^ q; break;
    case 3: r = ~(p ^ q); break;
    default: r = (~p) | q; break;
    }
    int ra = logicRank(a), rb = logicRank(b);
    // Equal ranks keep their type, and mixed ranks become at least Integer: Boolean And Byte is
    // Integer, Byte And Long is Long.
    int rr = (ra == rb) ? ra : std::max(std::max(ra, rb), 2);
    if (a.tag == Tag::Empty && b.tag == Tag::Empty) rr = 3; // Empty And Empty is a Long
    if (a.tag == Tag::Str || b.tag == Tag::Str) rr = 3;
    return logicResult(r, rr);
}
} // namespace

Value opNot(const Value &x)
{
    Value t1;
    const Value &a = prim(x, t1);
    if (a.tag == Tag::Null) return Value::null();
    if (a.tag == Tag::Bool) return Value::boolean(!a.b);
    // Not 0 is -1 and Not of a Byte 0 is 255; a string operand yields a Long.
    return logicResult(~logicBits(a), a.tag == Tag::Str ? 3 : logicRank(a));
}

Value opAnd(const Value &a, const Value &b) { return logic(a, b, 0); }
Value opOr(const Value &a, const Value &b) { return logic(a, b, 1); }
Value opXor(const Value &a, const Value &b) { return logic(a, b, 2); }
Value opEqv(const Value &a, const Value &b) { return logic(a, b, 3); }
Value opImp(const Value &a, const Value &b) { return logic(a, b, 4); }

// Returns -1, 0 or 1, or 2 when either side is Null; text makes string comparison ignore case. Bit
// 1 of literal marks the left operand as written as a literal, and bit 2 the right one.
int compareValues(const Value &x, const Value &y, bool text, int literal)
{
    Value t1, t2;
    const Value &a = prim(x, t1), &b = prim(y, t2);
    if (a.tag == Tag::Null || b.tag == Tag::Null) return 2;
    bool as = a.tag == Tag::Str, bs = b.tag == Tag::Str;
    auto compareText = [text](const QString &p, const QString &q) {
        int c = text ? p.compare(q, Qt::CaseInsensitive) : p.compare(q);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    };
    if (as && bs) return compareText(a.s->s, b.s->s);
    if (as || bs) {
        const Value &other = as ? b : a;
        const QString &s = as ? a.s->s : b.s->s;
        if (other.tag == Tag::Empty) {
            // Empty equals the empty string and is less than any other string.
            int c = s.isEmpty() ? 0 : 1;
            return as ? c : -c;
        }
        if (other.tag == Tag::Bool) {
            // a Boolean meets a string as its name: True = "True", "true" <> True
            const QString name = other.b ? QStringLiteral("True") : QStringLiteral("False");
            return as ? compareText(s, name) : compareText(name, s);
        }
        // Only tags from Bool to Date in Tag's order compare with strings; any other tag is a type
        // mismatch.
        if (!(other.tag >= Tag::Bool && other.tag <= Tag::Date)) throwError(E_TypeMismatch);
        if (literal & (as ? 2 : 1)) {
            // "42" = 42: against a number written as a literal the string is read as a number
            double n;
            if (!parseNumber(s, n)) throwError(E_TypeMismatch);
            double o = toDouble(other);
            double p = as ? n : o, q = as ? o : n;
            return p < q ? -1 : (p > q ? 1 : 0);
        }
        return as ? 1 : -1; // any other number is less than any string
    }
    // Integer and Long compare exactly as whole numbers, and two Currency values compare their
    // ten-thousandths exactly.
    if ((a.tag == Tag::Int || a.tag == Tag::Long) && (b.tag == Tag::Int || b.tag == Tag::Long)) {
        int64_t p = asInt64(a), q = asInt64(b);
        return p < q ? -1 : (p > q ? 1 : 0);
    }
    if (a.tag == Tag::Cur && b.tag == Tag::Cur) return a.cy < b.cy ? -1 : (a.cy > b.cy ? 1 : 0);
    // Everything else, Dates and Booleans included, compares as Double.
    double p = toDouble(a), q = toDouble(b);
    if ((a.tag == Tag::Single) != (b.tag == Tag::Single) && (a.tag == Tag::Double || b.tag == Tag::Double)) {
        // CSng(0.1) = 0.1: a Single against a Double compares at the Single's precision
        p = float(p);
        q = float(q);
    }
    return p < q ? -1 : (p > q ? 1 : 0);
}

} // namespace vbs
