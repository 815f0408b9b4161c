#pragma once
#include <QString>
#include <QVector>

// The explorer's name pattern: "*" any run of characters, "?" any one character, "#" one digit,
// "[abc]" / "[a-z]" one character of the list or range, "[!..]" one character not in it. The
// comparison is case-sensitive. A pattern is compiled once and matched against many names.
class Wildcard
{
public:
    explicit Wildcard(const QString &pattern = QString());
    bool Matches(const QString &name) const;
    QString Pattern() const { return m_pattern; }

private:
    struct Token {
        enum Kind { Literal, Any, One, Digit, Set } kind;
        QChar ch;
        bool negated = false;
        QVector<std::pair<QChar, QChar>> ranges;
    };
    bool matchSet(const Token &t, QChar c) const;
    QString m_pattern;
    QVector<Token> m_tokens;
};
