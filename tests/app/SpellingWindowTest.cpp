// Spelling in the running program, with real keys and mouse clicks: the underline after a
// pause in typing, the context menu's suggestion, "Add to Dictionary" and "Ignore All", the
// Tools menu switch remembered per kind of document, the language chosen in the status bar,
// and the one message when no dictionary is installed.
#include "Documents.h"
#include "EditControl.h"
#include "FileHelpers.h"
#include "ResStrings.h"
#include "RunningProgram.h"
#include "SpellCheckView.h"
#include "SpellChecker.h"
#include "WaitUntil.h"
#include "frmTooltip.h"

#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
class SpellingWindowTest : public RunningProgram
{
protected:
    void SetUp() override
    {
        RunningProgram::SetUp();
        for (const char *name : {"en_XX", "de_XX"}) {
            TestEnv::writeFile(dicts.path() + "/" + name + ".aff", "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\n");
            TestEnv::writeFile(dicts.path() + "/" + name + ".dic",
                               name[0] == 'e' ? "6\nthe\nquick\nbrown\nfox\nworld\nhello\n" : "3\nder\nschnelle\nfuchs\n");
        }
        Spelling::instance().SetFolders({dicts.path()});
        Spelling::instance().Reset();
        QFile::remove(Spelling::PersonalListPath());
    }
    void TearDown() override
    {
        RunningProgram::TearDown();
        Spelling::instance().SetFolders({});
        Spelling::instance().Reset();
    }
    // A new document with that text typed into it through the focused widget.
    frmProgramming *typed(const QString &text, const QString &language = QString())
    {
        frmProgramming *doc = w->docs().LoadNewProgrammingDoc(language);
        doc->txtText->setFocus();
        settle();
        EXPECT_TRUE(WaitUntil([] { return QApplication::focusWidget() != nullptr; }, 5000));
        QTest::keyClicks(QApplication::focusWidget(), text);
        return doc;
    }
    static QStringList marked(frmProgramming *doc)
    {
        QStringList out;
        const QByteArray bytes = doc->txtText->Text().toUtf8();
        for (const auto &[from, to] : SpellCheckView::Of(doc->txtText)->MarkedRanges())
            out << QString::fromUtf8(bytes.mid(from, to - from));
        return out;
    }
    // Right-clicks the byte `pos` of the text (in `view`, else the first view) and waits for a
    // menu.
    static QMenu *rightClick(frmProgramming *doc, long pos, EditControl *view = nullptr)
    {
        EditControl *c = view ? view : doc->txtText;
        const QPoint at(int(c->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0, pos)) + 3,
                        int(c->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0, pos))
                            + int(c->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0)) / 2);
        // Through the window, as the window system delivers it: the press also brings the
        // context-menu event.
        QWidget *top = c->window();
        QTest::mouseClick(top->windowHandle(), Qt::RightButton, {}, c->viewport()->mapTo(top, at));
        QMenu *menu = nullptr;
        WaitUntil([&] {
            menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            return menu != nullptr;
        }, 5000);
        return menu;
    }
    static QStringList entries(const QMenu *menu)
    {
        QStringList out;
        for (const QAction *a : menu->actions())
            out << a->objectName();
        return out;
    }
    // Chooses an entry of an open menu with the keyboard, as a user would.
    static void choose(QMenu *menu, const QString &objectName)
    {
        QAction *a = nullptr;
        for (QAction *entry : menu->actions())
            if (entry->objectName() == objectName)
                a = entry;
        ASSERT_NE(a, nullptr) << objectName.toStdString();
        menu->setActiveAction(a);
        QTest::keyClick(menu, Qt::Key_Return);
        WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }, 5000);
    }
    QTemporaryDir dicts;
};
} // namespace

TEST_F(SpellingWindowTest, UnderlineAndContextMenu)
{
    start();
    frmProgramming *doc = typed("the quikc brown fox jumpz");
    ASSERT_TRUE(WaitUntil([&] { return marked(doc) == QStringList({"quikc", "jumpz"}); }, 10000)) << marked(doc).join(",").toStdString();

    // The suggestion replaces the word, as one step that Undo takes back.
    QMenu *menu = rightClick(doc, 6);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "mnuSpelling");
    EXPECT_EQ(entries(menu).first(), "mnuSpellSuggestion0");
    EXPECT_EQ(menu->actions().first()->text(), "quick");
    EXPECT_TRUE(entries(menu).contains("mnuSpellAdd"));
    EXPECT_TRUE(entries(menu).contains("mnuSpellIgnore"));
    // The Edit menu's entries follow.
    EXPECT_TRUE(entries(menu).contains("mnuEditCopy"));
    choose(menu, "mnuSpellSuggestion0");
    EXPECT_EQ(doc->txtText->Text(), "the quick brown fox jumpz");
    ASSERT_TRUE(WaitUntil([&] { return marked(doc) == QStringList({"jumpz"}); }, 10000));

    // Add to Dictionary: the personal list in the application folder, for every document.
    menu = rightClick(doc, 22);
    ASSERT_NE(menu, nullptr);
    choose(menu, "mnuSpellAdd");
    ASSERT_TRUE(WaitUntil([&] { return marked(doc).isEmpty(); }, 10000));
    EXPECT_EQ(ReadWholeFileBytes(Spelling::PersonalListPath()).value_or(""), "jumpz\n");

    // Ignore All: every document of this run, no file.
    frmProgramming *other = typed("hello wrold and wrold");
    ASSERT_TRUE(WaitUntil([&] { return marked(other).size() == 3; }, 10000)) << marked(other).join(",").toStdString();
    menu = rightClick(other, 8);
    ASSERT_NE(menu, nullptr);
    choose(menu, "mnuSpellIgnore");
    ASSERT_TRUE(WaitUntil([&] { return marked(other) == QStringList({"and"}); }, 10000));
    EXPECT_EQ(ReadWholeFileBytes(Spelling::PersonalListPath()).value_or(""), "jumpz\n");

    // A click beside the misspelled words opens the Edit menu as before.
    menu = rightClick(other, 1);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "mnuEdit");
    menu->close();
}

// In the second view of a split document the menu is about the word under the mouse there,
// while the first view shows another word at the same height; words that only the second view
// shows are marked too.
TEST_F(SpellingWindowTest, SecondViewOfASplitMarksAndOffersItsOwnWords)
{
    start();
    frmProgramming *doc = typed("the");
    doc->txtText->SetText("quikc\nwrold\nthe\nfox" + QString("\nthe").repeated(300) + "\nbrwn");
    ASSERT_TRUE(WaitUntil([&] { return marked(doc) == QStringList({"quikc", "wrold"}); }, 10000)) << marked(doc).join(",").toStdString();
    w->actionNamed("mnuViewSplitVertically")->trigger();
    EditControl *second = doc->SecondView();
    ASSERT_NE(second, nullptr);
    doc->txtText->setFirstVisibleLine(0);
    second->setFirstVisibleLine(1);
    settle();
    QMenu *menu = rightClick(doc, 6, second); // "wrold", on the second view's top row
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "mnuSpelling");
    EXPECT_EQ(menu->actions().first()->text(), "world");
    choose(menu, "mnuSpellSuggestion0");
    EXPECT_TRUE(doc->txtText->Text().startsWith("quikc\nworld\nthe\nfox\n"));

    second->setFirstVisibleLine(295);
    EXPECT_TRUE(WaitUntil([&] { return marked(doc) == QStringList({"quikc", "brwn"}); }, 10000)) << marked(doc).join(",").toStdString();
}

TEST_F(SpellingWindowTest, SwitchRememberedPerKindAndLanguageChosenInStatusBar)
{
    start();
    QAction *toggle = w->actionNamed("mnuToolsSpelling");
    ASSERT_NE(toggle, nullptr);
    auto *section = w->findChild<QToolButton *>("sbSpelling");
    ASSERT_NE(section, nullptr);

    // Source code: off by default; comments are checked once switched on.
    frmProgramming *code = typed("int wrng = 1; // a commnet", "C++");
    SpellCheckView::Of(code->txtText)->CheckNow();
    EXPECT_TRUE(marked(code).isEmpty());
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_EQ(section->text(), ResString(448));
    toggle->trigger();
    EXPECT_TRUE(toggle->isChecked());
    ASSERT_TRUE(WaitUntil([&] { return marked(code) == QStringList({"commnet"}); }, 10000)) << marked(code).join(",").toStdString();

    // The next source document follows the choice; text stays on.
    frmProgramming *code2 = typed("// anothr", "C++");
    ASSERT_TRUE(WaitUntil([&] { return marked(code2) == QStringList({"anothr"}); }, 10000));
    frmProgramming *text = typed("the fuchs");
    ASSERT_TRUE(WaitUntil([&] { return marked(text) == QStringList({"fuchs"}); }, 10000));
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(section->text(), SpellCheckView::Of(text->txtText)->DictionaryName());

    // The status bar's menu chooses the document's language (a click opens it and waits).
    QStringList shown;
    QTimer::singleShot(0, [&] {
        WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }, 5000);
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            shown = entries(menu);
            choose(menu, "mnuSpellingLanguage_de_XX");
        }
    });
    QTest::mouseClick(section, Qt::LeftButton);
    EXPECT_EQ(shown, QStringList({"mnuToolsSpelling", "", "mnuSpellingLanguage_de_XX", "mnuSpellingLanguage_en_XX"}));
    EXPECT_EQ(section->text(), "de_XX");
    ASSERT_TRUE(WaitUntil([&] { return marked(text) == QStringList({"the"}); }, 10000)) << marked(text).join(",").toStdString();
    // Other documents keep theirs.
    EXPECT_NE(SpellCheckView::Of(code2->txtText)->DictionaryName(), "de_XX");

    // Switched off for text: the marks go, and the choice is kept for the next start.
    toggle->trigger();
    EXPECT_TRUE(marked(text).isEmpty());
    EXPECT_EQ(GetSetting(AppName::T, "Spelling", "Text"), "False");
    EXPECT_EQ(GetSetting(AppName::T, "Spelling", "Source"), "True");
}

TEST_F(SpellingWindowTest, NoDictionarySaidOnceAndLeftOff)
{
    QTemporaryDir empty;
    Spelling::instance().SetFolders({empty.path()});
    start();
    frmProgramming *doc = typed("the quikc");
    ASSERT_TRUE(WaitUntil([&] { return w->TipBox() && w->TipBox()->isVisible(); }, 10000));
    EXPECT_EQ(w->TipBox()->Headline(), ResString(440));
    w->TipBox()->hide();
    EXPECT_FALSE(SpellCheckView::Of(doc->txtText)->IsOn());
    EXPECT_FALSE(w->actionNamed("mnuToolsSpelling")->isChecked());
    // A second document says nothing more.
    frmProgramming *second = typed("more wrods");
    SpellCheckView::Of(second->txtText)->CheckNow();
    settle();
    EXPECT_FALSE(w->TipBox()->isVisible());
}
