/*
 * Implements the RegExp object and its Match, MatchCollection and SubMatches results. Setting
 * Pattern, IgnoreCase or Multiline marks the compiled expression stale, and regex() recompiles it
 * on the next Test, Execute or Replace. The recompile translates the pattern with toPcre and turns
 * a compile error into a script error. Execute builds Match objects, each holding its SubMatches,
 * while Replace walks the matches itself so it can expand $ tokens. Global only matters to Execute
 * and Replace, which stop after the first match when it is false.
 */
#include "Objects.h"

#include <QRegularExpression>

// The RegExp object. Patterns use the script language's (ECMAScript-style) syntax; they are
// translated where PCRE differs: "$" without Multiline matches only at the very end, with it
// "^" and "$" know every line terminator, "." never matches a line terminator, and \uXXXX escapes.
namespace vbs {

namespace {

QString toPcre(const QString &p, bool multiline)
{
    QString out;
    out.reserve(p.size() + 16);
    bool inClass = false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        QChar c = p[i];
        if (c == QLatin1Char('\\') && i + 1 < p.size()) {
            QChar n = p[i + 1];
            if (n == QLatin1Char('u') && i + 5 < p.size() + 0) {
                bool ok = false;
                uint code = p.mid(i + 2, 4).toUInt(&ok, 16);
                if (ok) {
                    out += QStringLiteral("\\x{%1}").arg(code, 0, 16);
                    i += 5;
                    continue;
                }
            }
            out += c;
            out += n;
            ++i;
            continue;
        }
        if (inClass) {
            if (c == QLatin1Char(']')) inClass = false;
            out += c;
            continue;
        }
        if (c == QLatin1Char('[')) {
            inClass = true;
            out += c;
            // A ']' right after '[' or '[^' is escaped so it counts as a class member rather than
            // the class end: "[]a]" becomes "[\]a]".
            if (i + 1 < p.size() && p[i + 1] == QLatin1Char('^')) { out += p[++i]; }
            if (i + 1 < p.size() && p[i + 1] == QLatin1Char(']')) { out += QStringLiteral("\\]"); ++i; }
            continue;
        }
        if (c == QLatin1Char('.')) { out += QStringLiteral("[^\\n\\r\\x{2028}\\x{2029}]"); continue; }
        // The lookahead asserts that no character follows, so unlike PCRE's $ it does not match
        // before a final newline.
        if (c == QLatin1Char('$') && !multiline) { out += QStringLiteral("(?![\\s\\S])"); continue; }
        // Multiline line ends are CR, LF, CR LF (one end: nothing lies between its two) and
        // U+2028/2029; PCRE's own ^ and $ know only LF.
        if (c == QLatin1Char('^') && multiline) { out += QStringLiteral("(?<![^\\n\\r\\x{2028}\\x{2029}])(?!(?<=\\r)\\n)"); continue; }
        // Matches where the next character is a line terminator or where there is no next
        // character.
        if (c == QLatin1Char('$') && multiline) { out += QStringLiteral("(?![^\\n\\r\\x{2028}\\x{2029}])(?!(?<=\\r)\\n)"); continue; }
        out += c;
    }
    return out;
}

// Maps PCRE's error text to a script error number by case-insensitive substring tests;
// unrecognised messages give 5017.
int errorNumber(const QString &msg)
{
    QString m = msg.toLower();
    if (m.contains(QLatin1String("missing terminating ]"))) return 5019;
    if (m.contains(QLatin1String("missing closing parenthesis")) || m.contains(QLatin1String("missing )"))) return 5020;
    if (m.contains(QLatin1String("quantifier does not follow")) || m.contains(QLatin1String("nothing to repeat"))) return 5018;
    if (m.contains(QLatin1String("range out of order"))) return 5021;
    return 5017;
}

// Item takes a zero-based index. Id 0 and Item both read an item, Count is id 1, and nothing can
// be assigned.
class SubMatches : public NativeObject
{
public:
    std::vector<Value> items;
    QString typeName() const override { return QStringLiteral("SubMatches"); }
    const QHash<QString, int> &members() const override
    {
        static const QHash<QString, int> m = {{"count", 1}, {"item", 2}};
        return m;
    }
    Value invoke(Interp &, int id, int kind, Value *args, int argc) override
    {
        if (kind & (Let | Set)) throwError(E_NoMember);
        if (id == 1) return Value::lng(int32_t(items.size()));
        if (argc != 1) throwError(E_WrongArgs);
        int32_t i = toLong(args[0]);
        // An index outside 0 to Count - 1 is an invalid call.
        if (i < 0 || size_t(i) >= items.size()) throwError(E_InvalidCall);
        return items[size_t(i)];
    }
    bool enumerate(Interp &, std::vector<Value> &out) override { out = items; return true; }
};

class Match : public NativeObject
{
public:
    QString value;
    int32_t index = 0;
    Value subs;
    QString typeName() const override { return QStringLiteral("Match"); }
    const QHash<QString, int> &members() const override
    {
        static const QHash<QString, int> m = {{"value", 1}, {"firstindex", 2}, {"length", 3}, {"submatches", 4}};
        return m;
    }
    Value invoke(Interp &in, int id, int kind, Value *args, int argc) override
    {
        // Arguments on SubMatches index the collection, so m.SubMatches(0) is the first group.
        if (id == 4 && argc && !(kind & (Let | Set))) return in.indexValue(subs, args, argc);
        // Value, the default member, given arguments raises wrong arguments. Other members given
        // arguments, and any assignment, raise no member.
        if ((kind & (Let | Set)) || argc) throwError(id == 0 || id == 1 ? E_WrongArgs : E_NoMember);
        switch (id) {
        case 0: case 1: return Value::str(value);
        case 2: return Value::lng(index);
        // Length is the matched text's length in UTF-16 units.
        case 3: return Value::lng(int32_t(value.size()));
        default: return subs;
        }
    }
};

// Differs from SubMatches only in its type name, so it has the same zero-based Item, Count and For
// Each.
class Matches : public SubMatches
{
public:
    QString typeName() const override { return QStringLiteral("MatchCollection"); }
};

class RegExpObject : public NativeObject
{
public:
    QString pattern;
    bool ignoreCase = false, global = false, multiline = false;

    QString typeName() const override { return QStringLiteral("IRegExp2"); }
    const QHash<QString, int> &members() const override
    {
        static const QHash<QString, int> m = {{"pattern", 1}, {"ignorecase", 2}, {"global", 3}, {"multiline", 4},
                                              {"test", 5}, {"execute", 6}, {"replace", 7}};
        return m;
    }

    Value invoke(Interp &, int id, int kind, Value *args, int argc) override
    {
        if (kind & (Let | Set)) {
            if (argc != 1) throwError(E_WrongArgs);
            const Value &v = args[0].deref();
            switch (id) {
            case 1: pattern = toStr(v); dirty = true; return Value();
            case 2: ignoreCase = toBool(v); dirty = true; return Value();
            // Global does not mark the expression stale, because the compiled pattern does not
            // depend on it.
            case 3: global = toBool(v); return Value();
            case 4: multiline = toBool(v); dirty = true; return Value();
            default: throwError(E_NoMember);
            }
        }
        switch (id) {
        case 0: case 1: return Value::str(pattern);
        case 2: return Value::boolean(ignoreCase);
        case 3: return Value::boolean(global);
        case 4: return Value::boolean(multiline);
        case 5: {
            if (argc != 1) throwError(E_WrongArgs);
            // Test succeeds on the first match anywhere, whatever Global says.
            return Value::boolean(regex().match(toStr(args[0])).hasMatch());
        }
        case 6: {
            if (argc != 1) throwError(E_WrongArgs);
            return execute(toStr(args[0]));
        }
        case 7: {
            if (argc != 2) throwError(E_WrongArgs);
            {
                // the replacement is converted as a number would be: True gives "-1"
                const Value &with = args[1].deref();
                return Value::str(replace(toStr(args[0]), with.tag == Tag::Bool ? QString::number(with.b ? -1 : 0) : toStr(with)));
            }
        }
        }
        throwError(E_NoMember);
    }

private:
    // On a compile error dirty stays set, so every later use recompiles and raises the error again
    // until a property changes.
    const QRegularExpression &regex()
    {
        if (dirty) {
            QRegularExpression::PatternOptions o = QRegularExpression::NoPatternOption;
            if (ignoreCase) o |= QRegularExpression::CaseInsensitiveOption;
            if (multiline) o |= QRegularExpression::MultilineOption;
            re = QRegularExpression(toPcre(pattern, multiline), o);
            if (!re.isValid()) throwError(errorNumber(re.errorString()));
            re.optimize();
            dirty = false;
        }
        return re;
    }

    Value execute(const QString &s)
    {
        auto *all = new Matches;
        // keep and mv hold references while the collection is filled, so the objects are released
        // if regex() throws.
        Value keep = Value::object(all);
        auto it = regex().globalMatch(s);
        while (it.hasNext()) {
            QRegularExpressionMatch m = it.next();
            auto *mo = new Match;
            Value mv = Value::object(mo);
            mo->value = m.captured(0);
            mo->index = int32_t(m.capturedStart(0));
            auto *subs = new SubMatches;
            mo->subs = Value::object(subs);
            for (int g = 1; g <= re.captureCount(); ++g)
                subs->items.push_back(m.capturedStart(g) < 0 ? Value() : Value::str(m.captured(g)));
            all->items.push_back(mv);
            if (!global) break;
        }
        return keep;
    }

    // Builds the result from the text between matches plus the expanded replacement. $$ gives $,
    // $& the match, $` the text before it, $' the text after it, and $n or $nn a group; any other
    // $ is copied as is.
    QString replace(const QString &s, const QString &with)
    {
        const QRegularExpression &r = regex();
        QString out;
        out.reserve(s.size());
        qsizetype last = 0;
        auto it = r.globalMatch(s);
        while (it.hasNext()) {
            QRegularExpressionMatch m = it.next();
            out += QStringView(s).mid(last, m.capturedStart(0) - last);
            for (qsizetype i = 0; i < with.size(); ++i) {
                QChar c = with[i];
                if (c != QLatin1Char('$') || i + 1 >= with.size()) { out += c; continue; }
                QChar n = with[i + 1];
                if (n == QLatin1Char('$')) { out += QLatin1Char('$'); ++i; }
                else if (n == QLatin1Char('&')) { out += m.captured(0); ++i; }
                else if (n == QLatin1Char('`')) { out += QStringView(s).left(m.capturedStart(0)); ++i; }
                else if (n == QLatin1Char('\'')) { out += QStringView(s).mid(m.capturedEnd(0)); ++i; }
                else if (n.isDigit()) {
                    int g = n.digitValue();
                    int used = 1;
                    // A second digit is used only when the two-digit number names a group: with
                    // three groups, "$12" gives group 1 followed by "2". A number that names no
                    // group, such as $0, leaves "$" and its digits as text.
                    if (i + 2 < with.size() && with[i + 2].isDigit() && g * 10 + with[i + 2].digitValue() <= r.captureCount()) {
                        g = g * 10 + with[i + 2].digitValue();
                        used = 2;
                    }
                    if (g >= 1 && g <= r.captureCount()) { out += m.captured(g); i += used; }
                    else out += c;
                } else out += c;
            }
            // The next gap starts where this match ended, and the text after the last match is
            // appended once the loop ends.
            last = m.capturedEnd(0);
            if (!global) break;
        }
        out += QStringView(s).mid(last);
        return out;
    }

    QRegularExpression re;
    bool dirty = true;
};

} // namespace

Object *newRegExp() { return new RegExpObject; }
// True only for objects made by newRegExp.
bool isRegExp(const Value &v) { return v.tag == Tag::Obj && dynamic_cast<RegExpObject *>(v.o); }

} // namespace vbs
