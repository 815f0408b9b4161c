// Running macros as a user does: one undo step per run, the running macro in the status bar
// with its ways to stop it, error messages that say where, and the shipped macros' speed and
// language.
#include "Documents.h"
#include "Macros.h"
#include "ResStrings.h"
#include "ScriptHostFixture.h"
#include "ScriptControl.h"
#include "ScriptForm.h"
#include "ScriptTools.h"
#include "Settings.h"
#include "WaitUntil.h"
#include "frmScriptManagement.h"

#include <cstdio>
#include <functional>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

class MacroRun : public ScriptHostFixture
{
protected:
    void TearDown() override
    {
        for (const QString &name : created)
            QFile::remove(Macros::Folder() + name + QStringLiteral(".svm"));
        ScriptHostFixture::TearDown();
    }
    void macro(const QString &name, const QByteArray &text)
    {
        created << name;
        TestEnv::writeFile(Macros::Folder() + name + QStringLiteral(".svm"), text);
    }
    // Chooses the macro in Tools > Macros, as the user does; returns when its run ended.
    void runFromMenu(const QString &name)
    {
        emit w->menuNamed(QStringLiteral("mnuSpecials"))->aboutToShow();
        for (QAction *a : w->menuNamed(QStringLiteral("mnuToolsMacros"))->actions())
            if (a->text() == name) {
                a->trigger();
                return;
            }
        ADD_FAILURE() << "no menu entry " << name.toStdString();
    }
    void focusDocument()
    {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        edit()->setFocus();
        ASSERT_TRUE(WaitUntil([] { return QApplication::focusWidget() != nullptr; }, 5000));
    }
    QStringList created;
};

// The engine costs start-up time and memory: a start that runs no macro must not make it, not
// even for the recorder's commands or the status bar's sections.
TEST_F(MacroRun, AStartThatRunsNoMacroMakesNoEngine)
{
    EXPECT_EQ(w->findChild<QWidget *>(QStringLiteral("sbMacroRunning")), nullptr);
    w->Scripts();
    EXPECT_NE(w->findChild<QWidget *>(QStringLiteral("sbMacroRunning")), nullptr);
}

TEST_F(MacroRun, OneRunIsOneUndoStep)
{
    macro(QStringLiteral("five edits"), "Sub Main\r\n For i = 1 To 5\r\n  SetSelText \"x\"\r\n Next\r\n"
                                        " SetText GetText() & \"!\"\r\n SetSelText \"y\"\r\nEnd Sub\r\n");
    edit()->SetText(QStringLiteral("base"));
    edit()->SetSelStart(4);
    runFromMenu(QStringLiteral("five edits"));
    ASSERT_EQ(edit()->Text().size(), 11) << edit()->Text().toStdString();
    focusDocument();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit()->Text(), QStringLiteral("base"));
    edit()->SendScintilla(QsciScintillaBase::SCI_REDO);
    EXPECT_EQ(edit()->Text().size(), 11); // and one redo brings the run back
}

TEST_F(MacroRun, ErrorsNameTheMacroLineAndColumn)
{
    macro(QStringLiteral("bad one"), "Sub Main\r\n x = 1\r\n y = \"a\" * 2\r\nEnd Sub\r\n");
    macro(QStringLiteral("loads twice"), "Sub Main\r\n LoadButton 1, \"\"\r\n LoadButton 1, \"\"\r\nEnd Sub\r\n");
    const struct { const char *name; const char *line; const char *error; } cases[] = {
        {"bad one", "3", "Type mismatch (ID 13)"},
        {"loads twice", "3", "Object already loaded (ID 360)"},
    };
    for (const auto &c : cases) {
        prompts.messages.clear();
        runFromMenu(QLatin1String(c.name));
        ASSERT_EQ(prompts.messages.size(), 1) << c.name;
        const QString text = prompts.messages[0].text;
        const ScriptFailure &f = w->Scripts().lastFailure();
        EXPECT_GT(f.column, 0) << c.name;
        EXPECT_EQ(text, ResStringFormat(980, QLatin1String(c.name)) + "\n"
                            + ResStringFormat(981, QLatin1String(c.line), QString::number(f.column)) + QLatin1String(c.error))
            << text.toStdString();
    }
    // The start-up macro's errors say the same.
    SaveSetting(AppName::E, QStringLiteral("StartupActions"), QStringLiteral("StartupMacro"), QStringLiteral("bad one"));
    prompts.messages.clear();
    w->scriptTools().RunStartupMacro();
    SaveSetting(AppName::E, QStringLiteral("StartupActions"), QStringLiteral("StartupMacro"), QString());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.startsWith(ResStringFormat(980, "bad one") + "\n"));
    EXPECT_TRUE(prompts.messages[0].text.endsWith(ResStringFormat(981, "3", QString::number(w->Scripts().lastFailure().column))
                                                  + "Type mismatch (ID 13)"))
        << prompts.messages[0].text.toStdString();
}

// Each way of stopping, tried on an endless macro started from the Macros menu: the status bar
// names it while it runs, and the stop ends it quietly.
TEST_F(MacroRun, ARunningMacroShowsInTheStatusBarAndStopsFromWhereItStarted)
{
    macro(QStringLiteral("Endless"), "Sub Main\r\n Do\r\n  n = n + 1\r\n Loop\r\nEnd Sub\r\n");
    w->Scripts(); // the host (and its status-bar section) is made at its first use
    auto *section = w->findChild<QWidget *>(QStringLiteral("sbMacroRunning"));
    auto *label = w->findChild<QLabel *>(QStringLiteral("lblMacroRunning"));
    auto *button = w->findChild<QToolButton *>(QStringLiteral("cmdStopMacro"));
    ASSERT_TRUE(section && label && button);
    EXPECT_FALSE(section->isVisible());
    focusDocument();
    const std::vector<std::pair<const char *, std::function<void()>>> ways = {
        {"status bar button", [&] { QTest::mouseClick(button, Qt::LeftButton); }},
        {"Escape", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"Macros menu", [&] {
             QMenu *macros = w->menuNamed(QStringLiteral("mnuToolsMacros"));
             emit w->menuNamed(QStringLiteral("mnuSpecials"))->aboutToShow();
             QAction *stop = w->findChild<QAction *>(QStringLiteral("mnuToolsMacrosStop"));
             ASSERT_TRUE(stop && macros);
             EXPECT_TRUE(stop->isVisible());
             EXPECT_EQ(macros->actions().first(), stop);
             stop->trigger();
         }},
        {"script library", [&] {
             w->actionNamed(QStringLiteral("mnuToolsScript"))->trigger();
             frmScriptManagement *lib = w->scriptTools().Library();
             ASSERT_TRUE(lib);
             EXPECT_TRUE(lib->cmdStop->isVisible());
             lib->cmdStop->click();
             lib->close();
         }},
    };
    for (const auto &[way, stop] : ways) {
        bool seen = false;
        QTimer::singleShot(300, w.get(), [&, stop = stop] {
            seen = section->isVisible() && label->text() == ResStringFormat(982, "Endless");
            stop();
        });
        prompts.messages.clear();
        QElapsedTimer clock;
        clock.start();
        runFromMenu(QStringLiteral("Endless"));
        EXPECT_LT(clock.elapsed(), 5000) << way;
        EXPECT_TRUE(seen) << way << ": " << label->text().toStdString();
        EXPECT_FALSE(section->isVisible()) << way;
        EXPECT_TRUE(prompts.messages.isEmpty()) << way;
        EXPECT_FALSE(w->Scripts().isRunning()) << way;
    }
    // Without a run, the menu has no Stop entry and Escape is the editor's again.
    emit w->menuNamed(QStringLiteral("mnuSpecials"))->aboutToShow();
    EXPECT_FALSE(w->findChild<QAction *>(QStringLiteral("mnuToolsMacrosStop"))->isVisible());
}

// The script window stays above the main window (a tool window of it) and on the screen, even
// when a script makes it larger than the screen or places it below.
TEST_F(MacroRun, ScriptWindowIsAToolWindowOfTheMainWindowAndStaysOnScreen)
{
    ASSERT_TRUE(run(QStringLiteral("Sub Main\n Width = 40000: Height = 40000\n Move 2000, 30000\n"
                                   " LoadButton 1, \"Clicked\"\n Show\nEnd Sub\nSub Clicked\n SetSelText \"c\"\nEnd Sub")));
    ScriptForm *f = w->Scripts().scriptForm();
    ASSERT_TRUE(f->isVisible());
    EXPECT_EQ(f->parentWidget(), w.get());
    EXPECT_EQ(f->windowType(), Qt::Tool);
    const QRect free = f->screen()->availableGeometry();
    EXPECT_TRUE(WaitUntil([&] { return free.contains(f->frameGeometry()); }, 5000))
        << f->frameGeometry().top() << "+" << f->frameGeometry().height() << " in " << free.top() << "+" << free.height();
    EXPECT_TRUE(free.contains(f->geometry()));
    qobject_cast<QPushButton *>(f->control(ScriptForm::kButton, 1)->widget())->click();
    settle();
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(free.contains(f->frameGeometry()));
}

// The shipped Word frequency macro on 50,000 lines with 30,000 different words, and its texts
// in both interface languages.
TEST_F(MacroRun, WordFrequencyIsFastAndSpeaksTheInterfaceLanguage)
{
    QStringList lines;
    for (int i = 0; i < 50000; ++i) {
        QString line;
        for (int k = 0; k < 4; ++k)
            line += QStringLiteral("w%1 ").arg((i * 7 + k * 13) % 30000, 4, 36, QLatin1Char('0'));
        lines << line;
    }
    edit()->SetText(lines.join(QStringLiteral("\r\n")));
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(run(Macros::Text(QStringLiteral("Word frequency.svm"))));
    const qint64 ms = clock.elapsed();
    std::printf("Word frequency on 50,000 lines, 30,000 words: %lld ms\n", ms);
    // About 1 s on an idle machine (the earlier sort took 55 s); room for a loaded one.
    EXPECT_LT(ms, 8000);
    const QStringList out = edit()->Text().split(QStringLiteral("\r\n"));
    ASSERT_GE(out.size(), 30002);
    EXPECT_EQ(out[0], QStringLiteral("Word frequency: 200000 words, 30000 different"));
    // Most frequent first, then alphabetical.
    for (int i = 3; i < 30002; ++i) {
        const int a = out[i - 1].section('\t', 0, 0).toInt(), b = out[i].section('\t', 0, 0).toInt();
        ASSERT_TRUE(a > b || (a == b && out[i - 1].section('\t', 1) < out[i].section('\t', 1))) << i;
    }

    const struct { const char *language; const char *header; } languages[] = {
        {"English", "Word frequency: 7 words, 4 different"}, {"Deutsch", "Worthäufigkeit: 7 Wörter, 4 verschiedene"}};
    for (const auto &l : languages) {
        SaveSetting(AppName::E, QStringLiteral("Konfig"), QStringLiteral("Language"), QLatin1String(l.language));
        w->docs().LoadNewDoc();
        edit()->SetText(QStringLiteral("Der Bär und der Hund. Der Bär!"));
        ASSERT_TRUE(run(Macros::Text(QStringLiteral("Word frequency.svm"))));
        EXPECT_EQ(edit()->Text(), QString::fromUtf8(l.header) + QStringLiteral("\r\n\r\n3\tder\r\n2\tbär\r\n1\thund\r\n1\tund\r\n"));
        edit()->SetText(QStringLiteral("..."));
        prompts.messages.clear();
        ASSERT_TRUE(run(Macros::Text(QStringLiteral("Word frequency.svm"))));
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_EQ(prompts.messages[0].title, QString::fromUtf8(*l.language == 'E' ? "Word Frequency" : "Worthäufigkeit"));
    }
}
