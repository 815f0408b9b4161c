#pragma once
#include <QDateTime>
#include <QList>
#include <QString>

// One matching line: its number (from 1), its text (without the line end, cut after kMaxLineText
// characters) and where the matches are in it (UTF-16 columns).
struct LineHit {
    int line = 0;
    QString text;
    struct Span {
        int start = 0;
        int length = 0;
    };
    QList<Span> spans;
};

// The matches of one file (or open document), and how the file looked when it was searched, so a
// replacement can tell that it changed since.
struct FileHit {
    QString path;
    bool openDocument = false; // searched from the text of an open document
    qint64 size = -1;
    QDateTime modified;
    QList<LineHit> lines;
    int matchCount() const
    {
        int n = 0;
        for (const LineHit &l : lines)
            n += int(l.spans.size());
        return n;
    }
};

// Lines longer than this are shown cut (a minified file can have a line of megabytes).
constexpr int kMaxLineText = 400;
