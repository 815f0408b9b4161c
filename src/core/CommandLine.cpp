#include "CommandLine.h"

#include "TextHelpers.h"

QStringList ParseCommandLine(const QString &input)
{
    // 1. Quoted names, with their quotes; an unpaired last quote stays in the text.
    QStringList quoted;
    qsizetype open = -1;
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (input[i] != QLatin1Char('"'))
            continue;
        if (open < 0) {
            open = i;
        } else {
            quoted.append(input.mid(open, i - open + 1));
            open = -1;
        }
    }
    // 2. Remove every occurrence of every quoted name.
    QString text = input;
    for (const QString &q : quoted)
        text.replace(q, QString());
    // 3. Three spaces to one, then two to one (each one left-to-right pass), then trim spaces.
    text.replace(QLatin1String("   "), QLatin1String(" "));
    text.replace(QLatin1String("  "), QLatin1String(" "));
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == QLatin1Char(' ')) ++b;
    while (e > b && text[e - 1] == QLatin1Char(' ')) --e;
    text = text.mid(b, e - b);
    // 4./5. Quoted names without their quotes, then the unquoted words.
    QStringList names;
    for (const QString &q : quoted)
        names.append(q.mid(1, q.size() - 2));
    names.append(SplitText(text, QStringLiteral(" ")));
    return names;
}

QString JoinArguments(const QStringList &args)
{
    QStringList parts;
    for (const QString &a : args)
        parts.append(a.contains(QLatin1Char(' ')) ? QLatin1Char('"') + a + QLatin1Char('"') : a);
    return parts.join(QLatin1Char(' '));
}
