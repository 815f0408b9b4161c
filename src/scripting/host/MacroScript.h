#pragma once
#include <QList>
#include <QString>
#include <QVariantList>

// A recorded macro as it grows, step by step, and its text: a "Sub Main" of readable VBScript,
// one statement per action. Runs of the same action become one statement: typed characters one
// SetSelText, the same caret move or editing key one statement with a count.
class MacroScript
{
public:
    void Type(const QString &text);
    void Move(const QString &unit, bool extend);
    void Key(const QString &name);
    void Command(const QString &name, const QVariantList &args = {});
    // The caret (and anchor) as the mouse left them; lines and columns from 1. Replaces a
    // selection recorded directly before, as a drag ends where it ends.
    void Select(int anchorLine, int anchorColumn, int caretLine, int caretColumn);

    int Count() const { return int(m_steps.size()); }
    bool IsEmpty() const { return m_steps.isEmpty(); }
    void Clear() { m_steps.clear(); }
    QString Text() const;
    // A value as a VBScript literal: strings quoted, line ends and tabs as vbCrLf, vbLf, vbCr,
    // vbTab, other control characters as ChrW(n).
    static QString Literal(const QVariant &value);

private:
    enum class Kind { Type, Move, Key, Command, Select };
    struct Step {
        Kind kind;
        QString name;
        QVariantList args;
        bool extend = false;
        int count = 1;
    };
    QString statement(const Step &s) const;
    QList<Step> m_steps;
};
