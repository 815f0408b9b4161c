/*
 * Turns script source into a flat vector of tokens in one left-to-right pass of tokenize, the only
 * entry point the parser needs. Identifiers are looked up in the keywords() table by their
 * lower-case form, and isReserved tells which of those keywords may still serve as names. Each
 * token records its line, its 1-based column and whether a blank came before it. Comments and line
 * continuations yield no token. Any lexical error is thrown through throwCompileError at the line
 * and column where the offending token starts.
 */
#include "Lexer.h"
#include "Errors.h"
#include <QHash>

namespace vbs {

// Built once on first use; keys are lower case, so callers look up the lower-cased word, and a
// miss yields K_None.
static const QHash<QString, Kw> &keywords()
{
    static const QHash<QString, Kw> k = {
        {"and", K_And}, {"byref", K_ByRef}, {"byval", K_ByVal}, {"call", K_Call}, {"case", K_Case},
        {"class", K_Class}, {"const", K_Const}, {"default", K_Default}, {"dim", K_Dim}, {"do", K_Do},
        {"each", K_Each}, {"else", K_Else}, {"elseif", K_ElseIf}, {"empty", K_Empty}, {"end", K_End},
        {"eqv", K_Eqv}, {"erase", K_Erase}, {"error", K_Error}, {"exit", K_Exit},
        {"explicit", K_Explicit}, {"false", K_False}, {"for", K_For}, {"function", K_Function},
        {"get", K_Get}, {"goto", K_GoTo}, {"if", K_If}, {"imp", K_Imp}, {"in", K_In}, {"is", K_Is},
        {"let", K_Let}, {"loop", K_Loop}, {"me", K_Me}, {"mod", K_Mod}, {"new", K_New},
        {"next", K_Next}, {"not", K_Not}, {"nothing", K_Nothing}, {"null", K_Null}, {"on", K_On},
        {"option", K_Option}, {"or", K_Or}, {"preserve", K_Preserve}, {"private", K_Private},
        {"property", K_Property}, {"public", K_Public}, {"redim", K_ReDim}, {"resume", K_Resume},
        {"select", K_Select}, {"set", K_Set}, {"step", K_Step}, {"stop", K_Stop}, {"sub", K_Sub},
        {"then", K_Then}, {"to", K_To}, {"true", K_True}, {"until", K_Until}, {"wend", K_Wend},
        {"while", K_While}, {"with", K_With}, {"xor", K_Xor}};
    return k;
}

// Contextual words such as Default, Error, Get, Property, Step and Preserve return false, so they
// can still name variables or procedures; every other keyword returns true.
bool isReserved(Kw k)
{
    switch (k) {
    case K_None: case K_Default: case K_Error: case K_Explicit: case K_Get: case K_Property:
    case K_Step: case K_Resume: case K_Let: case K_Preserve:
        return false;
    default:
        return true;
    }
}

// A name cannot start with an underscore, because a leading underscore is taken as a line
// continuation below.
static bool identStart(QChar c) { return c.isLetter(); }
static bool identPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

std::vector<Token> tokenize(const QString &src, int firstLine)
{
    std::vector<Token> out;
    // Rough guess of one token per four characters, plus slack for short sources.
    out.reserve(size_t(src.size() / 4 + 16));
    const QChar *p = src.constData();
    const int n = int(src.size());
    // Lines count from firstLine so that code added later reports its own numbering; lineStart is
    // the index of the current line's first character and gives the column.
    int i = 0, line = firstLine, lineStart = 0;
    // Starts true so that the first token counts as preceded by a blank.
    bool space = true;
    bool continued = false;
    // push stamps line and column, then clears space and continued so that both flags only ever
    // describe the gap before the next token.
    auto push = [&](Tok t, int start) -> Token & {
        out.emplace_back();
        Token &tk = out.back();
        tk.type = t;
        tk.line = line;
        tk.col = start - lineStart + 1;
        // "o.R() _" / ".R()": a dot after a continuation still chains
        tk.spaceBefore = space && !(continued && t == Tok::Dot);
        space = false;
        continued = false;
        return tk;
    };
    while (i < n) {
        QChar c = p[i];
        ushort u = c.unicode();
        if (u == ' ' || u == '\t' || u == 0xA0 || u == 0xFEFF) { ++i; space = true; continue; } // 0xFEFF: a byte-order mark
        // Every line end yields a Newline token; CR LF is consumed as a single line end.
        if (u == '\r' || u == '\n') {
            push(Tok::Newline, i);
            if (u == '\r' && i + 1 < n && p[i + 1] == QLatin1Char('\n')) ++i;
            ++i;
            ++line;
            lineStart = i;
            space = true;
            continue;
        }
        // The comment runs up to but not including the line end, so the Newline token is still
        // emitted.
        if (u == '\'') {
            while (i < n && p[i] != QLatin1Char('\r') && p[i] != QLatin1Char('\n')) ++i;
            continue;
        }
        if (u == '_') {
            // line continuation: underscore, optional blanks, end of line
            int j = i + 1;
            while (j < n && (p[j] == QLatin1Char(' ') || p[j] == QLatin1Char('\t'))) ++j;
            // The line break is swallowed, so no Newline token appears, but the line count still
            // advances and the next token's column is measured on the new line.
            if (j >= n || p[j] == QLatin1Char('\r') || p[j] == QLatin1Char('\n')) {
                if (j < n && p[j] == QLatin1Char('\r') && j + 1 < n && p[j + 1] == QLatin1Char('\n')) ++j;
                i = j + 1;
                ++line;
                lineStart = i;
                space = true;
                continued = true;
                continue;
            }
            // An underscore that is not followed by blanks and then a line end cannot start
            // anything.
            throwCompileError(1032, line, i - lineStart + 1);
        }
        int start = i;
        if (identStart(c)) {
            while (i < n && identPart(p[i])) ++i;
            QString word(p + start, i - start);
            QString lower = word.toLower();
            // After a dot, "rem" is a member name (x.Rem), not the start of a comment.
            bool member = !out.empty() && out.back().type == Tok::Dot;
            if (lower == QLatin1String("rem") && !member && (i >= n || !identPart(p[i]))) {
                while (i < n && p[i] != QLatin1Char('\r') && p[i] != QLatin1Char('\n')) ++i;
                continue;
            }
            // Names longer than 255 characters are rejected at the column where they start.
            if (i - start > 255) throwCompileError(1030, line, start - lineStart + 1);
            Token &t = push(Tok::Ident, start);
            t.kw = keywords().value(lower, K_None);
            t.text = std::move(word);
            t.lower = std::move(lower);
            continue;
        }
        // A bracketed name takes any text up to ']' on the same line and gets no keyword lookup,
        // so kw stays K_None; "[end]" or "[my var]" become ordinary identifiers.
        if (u == '[') {
            int j = i + 1;
            while (j < n && p[j] != QLatin1Char(']') && p[j] != QLatin1Char('\r') && p[j] != QLatin1Char('\n')) ++j;
            if (j >= n || p[j] != QLatin1Char(']')) throwCompileError(1007, line, start - lineStart + 1);
            Token &t = push(Tok::Ident, start);
            t.text = QString(p + i + 1, j - i - 1);
            t.lower = t.text.toLower();
            t.bracketed = true;
            i = j + 1;
            continue;
        }
        // A doubled quote stands for one quote character: "a""b" yields a"b. A line end before the
        // closing quote is an error reported at the opening quote.
        if (u == '"') {
            QString s;
            ++i;
            for (;;) {
                if (i >= n || p[i] == QLatin1Char('\r') || p[i] == QLatin1Char('\n'))
                    throwCompileError(1033, line, start - lineStart + 1);
                if (p[i] == QLatin1Char('"')) {
                    if (i + 1 < n && p[i + 1] == QLatin1Char('"')) { s += QLatin1Char('"'); i += 2; continue; }
                    ++i;
                    break;
                }
                s += p[i++];
            }
            Token &t = push(Tok::String, start);
            t.text = std::move(s);
            continue;
        }
        // A date literal is the text between two # signs on one line. It must pass parseDate,
        // otherwise it is a compile error.
        if (u == '#') {
            int j = i + 1;
            while (j < n && p[j] != QLatin1Char('#') && p[j] != QLatin1Char('\r') && p[j] != QLatin1Char('\n')) ++j;
            double d;
            if (j >= n || p[j] != QLatin1Char('#') || !parseDate(QString(p + i + 1, j - i - 1), d, false))
                throwCompileError(1032, line, start - lineStart + 1);
            Token &t = push(Tok::Date, start);
            t.value = Value::date(d);
            i = j + 1;
            continue;
        }
        // A dot followed by a digit starts a number like ".5", unless it directly follows a name
        // or ')' with no blank between them; there it is a member dot.
        bool dotNumber = u == '.' && i + 1 < n && p[i + 1].isDigit()
                         && !(!out.empty() && !space && (out.back().type == Tok::Ident || out.back().type == Tok::RParen));
        if (c.isDigit() || dotNumber) {
            while (i < n && p[i].isDigit()) ++i;
            bool isFloat = false;
            if (i < n && p[i] == QLatin1Char('.')) {
                isFloat = true;
                ++i;
                while (i < n && p[i].isDigit()) ++i;
            }
            // An exponent needs digits. When 'e' is directly followed by a letter, the number ends
            // before it ("2Else" gives 2 and then Else). Otherwise, as in "1e+", it is an error.
            if (i < n && (p[i] == QLatin1Char('e') || p[i] == QLatin1Char('E'))) {
                int j = i + 1;
                if (j < n && (p[j] == QLatin1Char('+') || p[j] == QLatin1Char('-'))) ++j;
                if (j < n && p[j].isDigit()) {
                    isFloat = true;
                    i = j;
                    while (i < n && p[i].isDigit()) ++i;
                } else if (!(j == i + 1 && j < n && identPart(p[j]))) {
                    throwCompileError(1031, line, start - lineStart + 1);
                }
                // "2Else": the number ends before a word that is not its exponent
            }
            // a number ends at its first character that cannot continue it: "For j=2To 4", "1Then"
            QString txt(p + start, i - start);
            Token &t = push(Tok::Number, start);
            double d = txt.toDouble();
            // A literal with no fraction or exponent that is at most 2147483647 becomes a whole
            // number; "2147483648" becomes a double, and a value that overflows to infinity, such
            // as "1e999", is an error.
            if (!isFloat && d <= 2147483647.0) t.value = Value::whole(int64_t(d));
            else {
                if (std::isinf(d)) throwCompileError(1031, line, start - lineStart + 1);
                t.value = Value::dbl(d);
            }
            continue;
        }
        // After '&', an H, an O or a digit may begin a hex or octal literal; otherwise '&' is the
        // concatenation operator.
        if (u == '&' && i + 1 < n && (p[i + 1] == QLatin1Char('h') || p[i + 1] == QLatin1Char('H')
                                     || p[i + 1] == QLatin1Char('o') || p[i + 1] == QLatin1Char('O') || p[i + 1].isDigit())) {
            // k is the index of the first digit: for "&17" it is i+1, and for "&H1F" it is i+2.
            int k = i + 1 + (p[i + 1].isDigit() ? 0 : 1);
            // Only ASCII hex digits count, so full-width digits do not extend a hex literal.
            bool digits = k < n && (p[i + 1] == QLatin1Char('h') || p[i + 1] == QLatin1Char('H')
                                        ? isxdigit(p[k].unicode()) && p[k].unicode() < 128
                                        : p[k] >= QLatin1Char('0') && p[k] <= QLatin1Char('7'));
            if (!digits) {
                // "x" &hi: the operator, then the name
                ++i;
                push(Tok::Amp, start);
                continue;
            }
            // '&' followed directly by a digit is octal, like "&O".
            int base = p[i + 1].isDigit() ? 8 : ((p[i + 1] == QLatin1Char('h') || p[i + 1] == QLatin1Char('H')) ? 16 : 8);
            i += p[i + 1].isDigit() ? 1 : 2;
            int ds = i;
            while (i < n && (base == 16 ? isxdigit(p[i].unicode()) && p[i].unicode() < 128 : (p[i] >= QLatin1Char('0') && p[i] <= QLatin1Char('7')))) ++i;
            if (i == ds) throwCompileError(1031, line, start - lineStart + 1);
            bool ok = false;
            qulonglong v = QString(p + ds, i - ds).toULongLong(&ok, base);
            // Values wider than 32 bits are rejected.
            if (!ok || v > 0xFFFFFFFFull) throwCompileError(1031, line, start - lineStart + 1);
            // A trailing '&' forces a Long: &HFFFF gives Integer -1, &HFFFF& gives Long 65535, and
            // &H10000 gives Long 65536.
            bool forceLong = i < n && p[i] == QLatin1Char('&');
            if (forceLong) ++i;
            Token &t = push(Tok::Number, start);
            // up to four hex digits make an Integer (&HFFFF is -1), except &H8000, a Long
            if (!forceLong && v <= 0xFFFF && v != 0x8000) t.value = Value::integer(int16_t(uint16_t(v)));
            else t.value = Value::lng(int32_t(uint32_t(v)));
            continue;
        }
        // i already points past the character, so the two-character operators look at p[i] for
        // their second character.
        Tok t;
        ++i;
        switch (u) {
        case ':': t = Tok::Colon; break;
        case ',': t = Tok::Comma; break;
        case '.': t = Tok::Dot; break;
        case '(': t = Tok::LParen; break;
        case ')': t = Tok::RParen; break;
        case '+': t = Tok::Plus; break;
        case '-': t = Tok::Minus; break;
        case '*': t = Tok::Star; break;
        case '/': t = Tok::Slash; break;
        case '\\': t = Tok::Backslash; break;
        case '^': t = Tok::Caret; break;
        case '&': t = Tok::Amp; break;
        // "=<" and "=>" are read as <= and >=, and "><" as <>, besides the usual spellings.
        case '=':
            if (i < n && p[i] == QLatin1Char('<')) { ++i; t = Tok::Le; }
            else if (i < n && p[i] == QLatin1Char('>')) { ++i; t = Tok::Ge; }
            else t = Tok::Eq;
            break;
        case '<':
            if (i < n && p[i] == QLatin1Char('=')) { ++i; t = Tok::Le; }
            else if (i < n && p[i] == QLatin1Char('>')) { ++i; t = Tok::Ne; }
            else t = Tok::Lt;
            break;
        case '>':
            if (i < n && p[i] == QLatin1Char('=')) { ++i; t = Tok::Ge; }
            else if (i < n && p[i] == QLatin1Char('<')) { ++i; t = Tok::Ne; }
            else t = Tok::Gt;
            break;
        // Any other character is an error at its own column.
        default:
            throwCompileError(1032, line, start - lineStart + 1);
        }
        push(t, start);
    }
    // A final Newline always ends the last statement, even without a trailing line break, and Eof
    // follows it; both sit at the column just past the end.
    Token &nl = push(Tok::Newline, i);
    (void)nl;
    push(Tok::Eof, i);
    return out;
}

} // namespace vbs
