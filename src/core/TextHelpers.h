#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The program's own text splitter and token reader. The interface string files and the command
// line depend on their exact rules. All comparisons are case-sensitive.

// The fields between occurrences of `delimiter` (never empty). "a;;b" gives a, "", b; ";a" gives
// "", a; "a;" gives a alone; "" gives no fields. Linear in the length of `text`.
QStringList SplitText(QStringView text, QStringView delimiter);
// 1-based position of the last occurrence of `find` that starts strictly before position
// `before` (1-based; -1 means the length of `text`); 0 when there is none.
qsizetype FindLast(const QString &text, const QString &find, qsizetype before = -1);
// Token `index` (from 0) of `text`: tokens are separated by single spaces, double quotes group,
// a quoted token loses its first and last character and "$space" becomes a space. Without any
// double quote in `text` this is plain splitting. Empty optional when there is no such token.
std::optional<QString> GetParameter(const QString &text, int index);
// Element `index` of SplitText(text, " "), or empty optional.
std::optional<QString> GetParameterQuick(const QString &text, int index);
// The first token of `line` by the rules of GetParameter.
std::optional<QString> FirstParameter(const QString &line);
// Removes and returns the text before the first CR LF of `buffer` (dropping the CR LF); without
// one, returns the whole buffer and leaves it empty.
QString TakeLine(QString &buffer);

// `text` in lower case, character by character (the simple one-to-one mapping), so every
// position in the copy is the same position in `text`. Unlike case folding it keeps "ſ" apart
// from "s" and the micro sign apart from the Greek mu; "İ" (U+0130) becomes "i".
QString LowerCaseKeepingPositions(QStringView text);

// Reads a text line by line at CR LF without copying the rest each time (what a loop over
// TakeLine does, in linear time).
class LineReader
{
public:
    explicit LineReader(QStringView text) : m_text(text) {}
    bool atEnd() const { return m_pos >= m_text.size(); }
    QStringView next();

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

// Element ((i - 1) mod n) + 1 of a list indexed from 1 to n (n at least 1), as an index from 0.
qsizetype CyclicIndex(qsizetype i, qsizetype n);
template <typename List>
const auto &CyclicElement(qsizetype i, const List &list)
{
    return list[CyclicIndex(i, list.size())];
}
