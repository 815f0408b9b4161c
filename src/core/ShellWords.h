#pragma once
#include <QString>
#include <QStringList>

// Command lines of external programs are split the way a POSIX shell splits words, but no shell
// ever runs: there is no expansion of variables, commands, "~" or wildcards.
//  - blanks (space, tab, line end) separate words outside quotes;
//  - a backslash outside quotes keeps the next character as it is (backslash + line end vanishes);
//  - single quotes keep everything up to the next single quote;
//  - double quotes keep everything, except that a backslash before $ ` " \ or a line end escapes it;
//  - '' and "" make an empty word. A quote left open runs to the end of the line.
QStringList SplitShellWords(const QString &line);
// Quotes one word so that SplitShellWords (and a shell) gives it back unchanged.
QString QuoteShellWord(const QString &word);
