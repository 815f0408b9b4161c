/*
 * Splits a command line into words by POSIX shell quoting rules without running a shell, and
 * quotes a single word so that the splitter returns it unchanged. SplitShellWords makes one pass
 * over the line, switching between three quote modes, and QuoteShellWord reverses it for one word.
 */
#include "ShellWords.h"

namespace {
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}
}

QStringList SplitShellWords(const QString &line)
{
    QStringList words;
    QString cur;
    bool inWord = false; // a word has begun, even if it is still empty ('')
    // While a quote is open, each character is handled by that quote's case, and `continue` skips
    // the blank and escape handling below; only Quote::None falls through to it.
    enum class Quote { None, Single, Double } quote = Quote::None;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        switch (quote) {
        case Quote::Single:
            if (c == QLatin1Char('\''))
                quote = Quote::None;
            else
                cur += c;
            continue;
        case Quote::Double:
            if (c == QLatin1Char('"')) {
                quote = Quote::None;
            } else if (c == QLatin1Char('\\') && i + 1 < line.size()
                       && QStringLiteral("$`\"\\\n").contains(line[i + 1])) {
                // Here ++i consumes the escaped character. A backslash before any other character
                // fails the test above, so the else branch keeps it as text.
                if (line[++i] != QLatin1Char('\n'))
                    cur += line[i];
            } else {
                cur += c;
            }
            continue;
        case Quote::None:
            break;
        }
        // Runs of blanks end at most one word, because inWord is already false after the first
        // one: "a   b" gives a and b, with no empty words between them.
        if (isBlank(c)) {
            if (inWord)
                words.append(cur);
            cur.clear();
            inWord = false;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 >= line.size()) {
                cur += c; // nothing to escape: the backslash stays
                inWord = true;
            } else if (line[++i] != QLatin1Char('\n')) {
                cur += line[i];
                inWord = true;
            }
        } else if (c == QLatin1Char('\'')) {
            // Setting inWord on the opening quote is what makes '' give an empty word even though
            // nothing is added to `cur`.
            quote = Quote::Single;
            inWord = true;
        } else if (c == QLatin1Char('"')) {
            quote = Quote::Double;
            inWord = true;
        } else {
            cur += c;
            inWord = true;
        }
    }
    if (inWord)
        words.append(cur);
    return words;
}

QString QuoteShellWord(const QString &word)
{
    static const QString plain = QStringLiteral("%+-./:=@_,");
    // An empty word is never treated as plain, so it comes back as '' instead of vanishing from
    // the split line.
    bool safe = !word.isEmpty();
    for (const QChar c : word)
        safe = safe && (c.isLetterOrNumber() || plain.contains(c));
    if (safe)
        return word;
    QString inner = word;
    // Nothing escapes inside single quotes, so each ' closes the quote, adds an escaped quote and
    // reopens it: it's becomes 'it'\''s'.
    inner.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}
