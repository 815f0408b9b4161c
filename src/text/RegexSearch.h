#pragma once
#include <QDeadlineTimer>
#include <QList>
#include <QRegularExpression>
#include <QString>

// Regular-expression search for the find commands. Matches never cross a line end: every line
// is searched on its own, so "^" and "$" are its start and end. The engine (PCRE2) gives up on a
// runaway pattern instead of crashing on long lines or running forever, and every search has a
// time limit.
class RegexSearch
{
public:
    struct Match
    {
        qsizetype start = -1; // UTF-16 index in the text
        qsizetype length = 0;
        QStringList groups;   // \0 (the whole match) to the last group
        bool found() const { return start >= 0; }
        qsizetype end() const { return start + length; }
    };

    RegexSearch(const QString &pattern, bool caseSensitive, bool wholeWord,
                QDeadlineTimer deadline = QDeadlineTimer(3000));
    bool isValid() const { return m_re.isValid(); }
    QString errorString() const { return m_re.errorString(); }
    // True when a search stopped at its time limit (its result is then "not found").
    bool timedOut() const { return m_timedOut; }

    // The first match that starts at or after `from` and ends at or before `to`.
    Match next(QStringView text, qsizetype from, qsizetype to);
    // The last match that starts before `before` and at or after `from`.
    Match previous(QStringView text, qsizetype before, qsizetype from = 0);
    // The matches in [from, to), left to right, not overlapping; an empty match is followed by
    // a search one character further on.
    QList<Match> all(QStringView text, qsizetype from, qsizetype to);

    // The replacement for a match: \0 to \9 are the groups, \\ a backslash, \n \r \t line feed,
    // carriage return and tab; any other character stands for itself.
    static QString Substitute(QStringView replacement, const Match &m);

private:
    // Calls `take` with the matches of one line from `offset` (line-relative) that end at or
    // before `limit`, left to right, until it returns false.
    template <typename F>
    void eachInLine(QStringView text, qsizetype lineStart, qsizetype lineEnd, qsizetype offset, qsizetype limit,
                    F &&take);
    bool expired();

    QRegularExpression m_re;
    bool m_wholeWord;
    QDeadlineTimer m_deadline;
    bool m_timedOut = false;
};
