#include "CommandLine.h"

#include "TextHelpers.h"

QStringList ParseCommandLine(const QString &input)
{
    // 1./2. Quoted names, and the text with each of them cut out where it stands, in one pass:
    // a quote opens a name and the next one closes it; an unpaired last quote stays in the text.
    // Text between the closing quote of one name and the opening quote of the next is not a
    // name and stays. (Removing the names one after another would scan the line once per name.)
    QStringList names;
    QString text;
    text.reserve(input.size());
    const QStringView in(input);
    qsizetype done = 0; // copied up to here
    for (;;) {
        const qsizetype open = in.indexOf(QLatin1Char('"'), done);
        const qsizetype close = open < 0 ? -1 : in.indexOf(QLatin1Char('"'), open + 1);
        if (close < 0)
            break;
        names.append(in.sliced(open + 1, close - open - 1).toString());
        text.append(in.sliced(done, open - done));
        done = close + 1;
    }
    text.append(in.sliced(done));
    // 3. Three spaces to one, then two to one (each one left-to-right pass), then trim spaces.
    text.replace(QLatin1String("   "), QLatin1String(" "));
    text.replace(QLatin1String("  "), QLatin1String(" "));
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == QLatin1Char(' ')) ++b;
    while (e > b && text[e - 1] == QLatin1Char(' ')) --e;
    text = text.mid(b, e - b);
    // 4./5. The quoted names without their quotes, then the unquoted words.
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
