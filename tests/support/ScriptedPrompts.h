#pragma once
#include "Prompts.h"

#include <QList>
#include <QStringList>

// Prompts that answer from a script and record what was asked. Installed for the lifetime of
// the object.
class ScriptedPrompts : public Prompts
{
public:
    struct Message { QString text; int style; QString title; };

    ScriptedPrompts() { Prompts::setInstance(this); }
    ~ScriptedPrompts() override { Prompts::setInstance(nullptr); }

    QList<Message> messages;
    QList<int> messageAnswers;     // taken in order; Ok / first button when empty
    QList<int> choiceAnswers;      // button indexes
    QStringList inputAnswers;      // a null QString means "cancelled"
    QList<QStringList> openAnswers;
    QStringList saveAnswers;       // "" means cancelled
    QList<QStringList> choiceButtons; // the buttons of each choice asked
    QStringList saveSuggested;     // the name each save dialog suggested (with its folder)
    int openAsked = 0, saveAsked = 0;
    QStringList saveTitles;        // the title of every save dialog asked for

    int message(QWidget *, const QString &text, int style, const QString &title) override
    {
        messages.append({text, style, title});
        return messageAnswers.isEmpty() ? MsgResult::Ok : messageAnswers.takeFirst();
    }
    int choice(QWidget *, const QString &text, const QString &title, const QStringList &buttons, int) override
    {
        messages.append({text, -1, title});
        choiceButtons.append(buttons);
        return choiceAnswers.isEmpty() ? 0 : choiceAnswers.takeFirst();
    }
    QString input(QWidget *, const QString &prompt, const QString &title, const QString &, bool *ok) override
    {
        messages.append({prompt, -2, title});
        const QString a = inputAnswers.isEmpty() ? QString() : inputAnswers.takeFirst();
        if (ok) *ok = !a.isNull();
        return a;
    }
    QStringList openFiles(QWidget *, const QString &, const QString &, const QString &, bool) override
    {
        ++openAsked;
        return openAnswers.isEmpty() ? QStringList() : openAnswers.takeFirst();
    }
    QString saveFile(QWidget *, const QString &title, const QString &suggested, const QString &) override
    {
        ++saveAsked;
        saveTitles.append(title);
        saveSuggested.append(suggested);
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
};
