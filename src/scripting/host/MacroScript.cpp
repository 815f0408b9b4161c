/*
 * Collects a macro step by step and prints it as VBScript. Type, Move and Key merge into the
 * previous step when it has the same kind, and for moves and keys the same name and flag, so runs
 * collapse into one step. Command always appends, and Select replaces a Select directly before it.
 * Text writes one statement per step inside "Sub Main", with CRLF line ends, and Literal quotes
 * the values.
 */
#include "MacroScript.h"

#include <QStringList>

void MacroScript::Type(const QString &text)
{
    // Empty text adds no step.
    if (text.isEmpty())
        return;
    // Example: typing "a" then "b" gives one step "ab"; a key pressed in between splits them into
    // two.
    if (!m_steps.isEmpty() && m_steps.back().kind == Kind::Type)
        m_steps.back().name += text;
    else
        m_steps.append({Kind::Type, text, {}});
}

void MacroScript::Move(const QString &unit, bool extend)
{
    // Three WordLeft moves in a row become one step with count 3; a change of extend starts a new
    // step.
    if (!m_steps.isEmpty() && m_steps.back().kind == Kind::Move && m_steps.back().name == unit
        && m_steps.back().extend == extend)
        ++m_steps.back().count;
    else
        m_steps.append({Kind::Move, unit, {}, extend});
}

void MacroScript::Key(const QString &name)
{
    if (!m_steps.isEmpty() && m_steps.back().kind == Kind::Key && m_steps.back().name == name)
        ++m_steps.back().count;
    else
        m_steps.append({Kind::Key, name, {}});
}

void MacroScript::Command(const QString &name, const QVariantList &args)
{
    m_steps.append({Kind::Command, name, args});
}

void MacroScript::Select(int anchorLine, int anchorColumn, int caretLine, int caretColumn)
{
    if (!m_steps.isEmpty() && m_steps.back().kind == Kind::Select)
        m_steps.removeLast();
    // Coordinates are kept in args as anchor line, anchor column, caret line, caret column;
    // statement reads them back by index.
    m_steps.append({Kind::Select, QString(), {anchorLine, anchorColumn, caretLine, caretColumn}});
}

QString MacroScript::Literal(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Numbers are written unquoted in their QVariant string form.
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Double)
        return value.toString();
    const QString text = value.toString();
    QStringList parts;
    QString run;
    auto endRun = [&] {
        if (!run.isEmpty())
            parts << QLatin1Char('"') + run + QLatin1Char('"');
        run.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            // A quote inside a string is doubled, VBScript's escape for it.
            run += QStringLiteral("\"\"");
        } else if (c.unicode() < 32 || c.unicode() == 127) {
            endRun();
            // CR followed by LF becomes one vbCrLf and skips the LF.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
                parts << QStringLiteral("vbCrLf");
                ++i;
            } else if (c == QLatin1Char('\n')) {
                parts << QStringLiteral("vbLf");
            } else if (c == QLatin1Char('\r')) {
                parts << QStringLiteral("vbCr");
            } else if (c == QLatin1Char('\t')) {
                parts << QStringLiteral("vbTab");
            } else {
                // Example: character 7 gives ChrW(7).
                parts << QStringLiteral("ChrW(%1)").arg(c.unicode());
            }
        } else {
            run += c;
        }
    }
    endRun();
    // Example: "a", tab, "b" gives "a" & vbTab & "b"; an empty string gives "".
    return parts.isEmpty() ? QStringLiteral("\"\"") : parts.join(QStringLiteral(" & "));
}

QString MacroScript::statement(const Step &s) const
{
    switch (s.kind) {
    case Kind::Type:
        return QStringLiteral("Scrivolant.SetSelText ") + Literal(s.name);
    case Kind::Move: {
        QString line = QStringLiteral("Scrivolant.MoveCaret ") + Literal(s.name);
        // The count is written when above 1 or whenever extend is set, since True is the third
        // argument. Example: one extending Right gives MoveCaret "Right", 1, True.
        if (s.count > 1 || s.extend)
            line += QStringLiteral(", ") + QString::number(s.count);
        if (s.extend)
            line += QStringLiteral(", True ' extends the selection");
        return line;
    }
    case Kind::Key:
        return QStringLiteral("Scrivolant.EditKey ") + Literal(s.name)
               + (s.count > 1 ? QStringLiteral(", ") + QString::number(s.count) : QString());
    case Kind::Command: {
        QString line = QStringLiteral("Scrivolant.RunCommand ") + Literal(s.name);
        for (const QVariant &a : s.args)
            line += QStringLiteral(", ") + Literal(a);
        return line;
    }
    case Kind::Select: {
        const QString al = s.args[0].toString(), ac = s.args[1].toString();
        const QString cl = s.args[2].toString(), cc = s.args[3].toString();
        // Anchor equal to caret means no selection, written as SetCaret.
        if (al == cl && ac == cc)
            return QStringLiteral("Scrivolant.SetCaret %1, %2 ' line, column").arg(cl, cc);
        return QStringLiteral("Scrivolant.SetSelection %1, %2, %3, %4 ' from line %1, column %2 to line %3, column %4")
            .arg(al, ac, cl, cc);
    }
    }
    return QString();
}

QString MacroScript::Text() const
{
    QString text = QStringLiteral("Sub Main()\r\n");
    for (const Step &s : m_steps)
        text += QStringLiteral("    ") + statement(s) + QStringLiteral("\r\n");
    return text + QStringLiteral("End Sub\r\n");
}
