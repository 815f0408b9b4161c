// Folding, several carets and split views in the running program: menu keys typed into the
// focused view, the Edit menu's line commands on folded blocks and with several carets.
#include "CommandWindow.h"
#include "LoadSettings.h"
#include "Settings.h"
#include "WaitUntil.h"

#include <QTest>

namespace {
using SB = QsciScintillaBase;

class NavigationWindowTest : public CommandWindowTest
{
protected:
    void SetUp() override
    {
        CommandWindowTest::SetUp();
        RegisterLanguages();
        doc->SetLanguage(QStringLiteral("C"));
        setText(QStringLiteral("int f() {\n  if (x) {\n    a();\n  }\n}\nint g;\n"));
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        doc->txtText->setFocus();
        // Any EditControl will do, since press sends keys to whichever widget has the focus.
        ASSERT_TRUE(WaitUntil([] { return qobject_cast<EditControl *>(QApplication::focusWidget()) != nullptr; }, 5000));
    }
    // Splits the key from its modifiers and clicks it on the focused widget, then settles so the
    // command has run before the checks.
    void press(QKeyCombination key)
    {
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
        settle();
    }
    // Scintilla hides the lines inside a closed fold, so false means the line lies in one.
    bool visible(EditControl *c, int line) { return c->SendScintilla(SB::SCI_GETLINEVISIBLE, line) != 0; }
};
} // namespace

TEST_F(NavigationWindowTest, FoldingKeysReachTheFocusedView)
{
    press(Qt::ALT | Qt::Key_0);
    EXPECT_FALSE(visible(doc->txtText, 1));
    press(Qt::CTRL | Qt::ALT | Qt::Key_0);
    EXPECT_TRUE(visible(doc->txtText, 2));
    press(Qt::ALT | Qt::Key_2);
    EXPECT_TRUE(visible(doc->txtText, 1));
    EXPECT_FALSE(visible(doc->txtText, 2));
}

// View > Folding > Code Folding: off for the open views and new documents, remembered; the
// folding keys then do nothing.
TEST_F(NavigationWindowTest, CodeFoldingSwitchesOffEverywhereAndIsRemembered)
{
    // Margin 2 is wide while folding is on. The width is kept to check that switching back
    // restores it.
    const long width = doc->txtText->SendScintilla(SB::SCI_GETMARGINWIDTHN, 2);
    ASSERT_GT(width, 0);
    QAction *toggle = w->actionNamed(QStringLiteral("mnuViewCodeFolding"));
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isCheckable() && toggle->isChecked());
    trigger("mnuViewSplitHorizontally");
    EditControl *second = doc->SecondView();
    ASSERT_NE(second, nullptr);
    press(Qt::ALT | Qt::Key_0); // folded in the second view, which has the focus
    ASSERT_FALSE(visible(second, 1));

    // Switching off stores "0" under Editor/CodeFolding, zeroes margin 2 in both views, and opens
    // the fold the second view had closed.
    trigger("mnuViewCodeFolding");
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_EQ(GetSetting(AppName::T, QStringLiteral("Editor"), QStringLiteral("CodeFolding"), QString()), QStringLiteral("0"));
    for (EditControl *c : {doc->txtText, second}) {
        EXPECT_EQ(c->SendScintilla(SB::SCI_GETMARGINWIDTHN, 2), 0);
        EXPECT_TRUE(visible(c, 1) && visible(c, 2)) << "everything unfolded";
    }
    press(Qt::ALT | Qt::Key_0);
    EXPECT_TRUE(visible(second, 1)) << "the folding keys do nothing";
    trigger("mnuFileNewText");
    frmProgramming *fresh = w->ActiveDocument();
    ASSERT_TRUE(fresh && fresh != doc);
    fresh->SetLanguage(QStringLiteral("C"));
    EXPECT_EQ(fresh->txtText->SendScintilla(SB::SCI_GETMARGINWIDTHN, 2), 0) << "new documents too";

    // Switching on again sets Vars::CodeFolding and gives margin 2 its old width, both in the
    // first document and in the one made while folding was off.
    trigger("mnuViewCodeFolding");
    EXPECT_TRUE(Vars::CodeFolding);
    EXPECT_EQ(fresh->txtText->SendScintilla(SB::SCI_GETMARGINWIDTHN, 2), width);
    EXPECT_EQ(doc->txtText->SendScintilla(SB::SCI_GETMARGINWIDTHN, 2), width);
}

TEST_F(NavigationWindowTest, LineCommandsTakeTheWholeFoldedBlock)
{
    doc->txtText->FoldAll(true);
    select(0, 0, 0, 0);
    trigger("mnuProgComment");
    EXPECT_EQ(text(), QStringLiteral("//int f() {\n//  if (x) {\n//    a();\n//  }\n//}\nint g;\n"));
}

TEST_F(NavigationWindowTest, SeveralCaretsRefuseSingleSelectionCommands)
{
    setText(QStringLiteral("b\na\n"));
    select(0, 0, 0, 0);
    // Ctrl+Alt+Down adds a second caret on the line below.
    press(Qt::CTRL | Qt::ALT | Qt::Key_Down);
    ASSERT_EQ(doc->txtText->SelectionCount(), 2);
    // Sorting refuses to run with two carets: the text stays as it was and status panel 1 shows
    // resource string 66.
    trigger("mnuEditSortLines");
    EXPECT_EQ(text(), QStringLiteral("b\na\n"));
    EXPECT_EQ(w->StatusPanelText(1), ResString(66));
    press(Qt::ALT | Qt::Key_J); // the word at the main caret
    press(Qt::Key_Escape);
    EXPECT_EQ(doc->txtText->SelectionCount(), 1);
}

TEST_F(NavigationWindowTest, SplitViewsShareTextUndoAndMarks)
{
    trigger("mnuViewSplitHorizontally");
    EditControl *second = doc->SecondView();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == second; }, 5000));
    // Equal document pointers mean both views edit one Scintilla document. That is why text, undo
    // history and bookmarks are shared below, while folding stays per view.
    EXPECT_EQ(second->SendScintilla(SB::SCI_GETDOCPOINTER), doc->txtText->SendScintilla(SB::SCI_GETDOCPOINTER));
    EXPECT_EQ(doc->ActiveView(), second);

    second->SetSel({5, 0, 5, 0}, false);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("static "));
    settle();
    EXPECT_EQ(doc->txtText->GetLine(5), QStringLiteral("static int g;"));
    EXPECT_TRUE(doc->Changed());
    press(Qt::ALT | Qt::Key_0); // folds in the focused view only
    EXPECT_FALSE(visible(second, 1));
    EXPECT_TRUE(visible(doc->txtText, 1));

    doc->txtText->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == doc->txtText; }, 5000));
    // Undo is pressed in the first view for an edit typed in the second.
    press(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(second->GetLine(5), QStringLiteral("int g;")) << "one undo history";
    doc->txtText->SetSel({4, 0, 4, 0}, false);
    doc->txtText->ExecuteCmd(204); // bookmark
    EXPECT_TRUE(second->HasBookmark(4));

    // Closing leaves the text SetUp gave, so the one undo took back all of "static ".
    trigger("mnuViewSplitClose");
    EXPECT_EQ(doc->SecondView(), nullptr);
    EXPECT_EQ(text(), QStringLiteral("int f() {\n  if (x) {\n    a();\n  }\n}\nint g;\n"));
}

// Keys the document window handles itself reach it from the second view too, at that view's
// caret: ">" closes the tag there, Ctrl+Left moves by words.
TEST_F(NavigationWindowTest, WindowKeysWorkInTheSecondView)
{
    doc->SetLanguage(QStringLiteral("XML"));
    setText(QStringLiteral("<a>\n\n</a>\n"));
    select(0, 0, 0, 0);
    trigger("mnuViewSplitHorizontally");
    EditControl *second = doc->SecondView();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == second; }, 5000));
    second->SetSel({1, 0, 1, 0}, false);
    // Typing ">" after "<b" makes the window insert "</b>" after the caret, so "x" lands between
    // the tags and the caret ends at column 4.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("<b>x"));
    settle();
    EXPECT_EQ(text(), QStringLiteral("<a>\n<b>x</b>\n</a>\n"));
    EXPECT_EQ(second->GetSel(true), (SelRange{1, 4, 1, 4}));
    press(Qt::CTRL | Qt::Key_Left);
    EXPECT_EQ(second->GetSel(true).EndLineNo, 1);
    EXPECT_LT(second->GetSel(true).EndColNo, 4);
    EXPECT_EQ(doc->txtText->GetSel(true), (SelRange{0, 0, 0, 0})) << "the first view's caret stays";
}

// Alt+click switches the column selection of the view clicked, in either view.
TEST_F(NavigationWindowTest, AltClickSwitchesColumnSelectionInTheViewClicked)
{
    trigger("mnuViewSplitHorizontally");
    EditControl *second = doc->SecondView();
    ASSERT_NE(second, nullptr);
    // Each view is clicked in turn, the second one first. Only the clicked view's column selection
    // may flip; the other keeps its state from before that click.
    for (EditControl *clicked : {second, doc->txtText}) {
        EditControl *other = clicked == second ? doc->txtText : second;
        const bool before = clicked->ColumnSelect(), otherBefore = other->ColumnSelect();
        // The click goes to the viewport, the widget of a QAbstractScrollArea that receives the
        // mouse, with Alt held.
        QTest::mouseClick(clicked->viewport(), Qt::LeftButton, Qt::AltModifier, QPoint(40, 5));
        settle();
        EXPECT_NE(clicked->ColumnSelect(), before) << (clicked == second ? "second view" : "first view");
        EXPECT_EQ(other->ColumnSelect(), otherBefore);
    }
}
