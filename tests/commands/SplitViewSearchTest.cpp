// Find, replace, go to and the quick search in a split document, driven by keys typed into the
// focused widget: they act in the second view when it has the focus, and the first view keeps
// its caret and its scrolling.
#include "CommandWindow.h"
#include "WaitUntil.h"
#include "frmFind.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
using SB = QsciScintillaBase;

class SplitViewSearchTest : public CommandWindowTest
{
protected:
    void SetUp() override
    {
        CommandWindowTest::SetUp();
        QString t;
        for (int i = 0; i < 300; ++i)
            t += i == 40 || i == 250 ? QStringLiteral("a needle here\n") : QStringLiteral("line %1\n").arg(i);
        setText(t);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        select(3, 0, 3, 0);
        trigger("mnuViewSplitHorizontally");
        second = doc->SecondView();
        ASSERT_NE(second, nullptr);
        ASSERT_TRUE(focusOn(second));
        firstTop = doc->txtText->SendScintilla(SB::SCI_GETFIRSTVISIBLELINE);
        second->SetSel({200, 0, 200, 0}, true);
    }
    static bool focusOn(QWidget *widget)
    {
        return WaitUntil([widget] { return QApplication::focusWidget() == widget; }, 5000);
    }
    // The user closed the find dialog and clicked into the second view.
    bool backInSecondView()
    {
        cmds->FindDialog()->hide();
        w->activateWindow();
        second->setFocus();
        return QTest::qWaitForWindowActive(w.get()) && focusOn(second);
    }
    static void press(QKeyCombination key)
    {
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
        settle();
    }
    static void type(const QString &text)
    {
        QTest::keyClicks(QApplication::focusWidget(), text);
        settle();
    }
    // Opens a page of the find dialog with its key in the second view and waits for the
    // dialog's focus.
    void openDialog(QKeyCombination key)
    {
        press(key);
        frmFind *f = cmds->FindDialog();
        ASSERT_TRUE(WaitUntil([f] { return f->isActiveWindow() && f->isAncestorOf(QApplication::focusWidget()); }, 5000));
        if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            edit->selectAll(); // typing replaces what the box held
    }
    static long caretLine(EditControl *view)
    {
        return view->SendScintilla(SB::SCI_LINEFROMPOSITION, view->SendScintilla(SB::SCI_GETCURRENTPOS));
    }
    static bool shows(EditControl *view, long line)
    {
        const long top = view->SendScintilla(SB::SCI_GETFIRSTVISIBLELINE);
        return line >= top && line < top + view->SendScintilla(SB::SCI_LINESONSCREEN);
    }
    // The first view was not touched.
    void expectFirstViewKept()
    {
        EXPECT_EQ(caretLine(doc->txtText), 3);
        EXPECT_EQ(doc->txtText->SelLength(), 0);
        EXPECT_EQ(doc->txtText->SendScintilla(SB::SCI_GETFIRSTVISIBLELINE), firstTop);
    }
    EditControl *second = nullptr;
    long firstTop = 0;
};

TEST_F(SplitViewSearchTest, SearchCommandsActAtTheSecondViewsCaret)
{
    // Each row starts with the second view's caret on line 200 and the focus in it.
    const struct {
        const char *what;
        std::function<void()> run;
        long line; // where the second view's caret ends, shown in it
        QString selected;
    } rows[] = {
        {"Ctrl+F, type, Enter",
         [this] {
             openDialog(Qt::CTRL | Qt::Key_F);
             type(QStringLiteral("needle"));
             press(Qt::Key_Return);
         },
         250, QStringLiteral("needle")},
        {"F3 goes on from this view's caret", [] { press(Qt::Key_F3); }, 250, QStringLiteral("needle")},
        {"Shift+F3 searches back from it", [] { press(Qt::SHIFT | Qt::Key_F3); }, 40, QStringLiteral("needle")},
        {"Ctrl+G, type, Enter",
         [this] {
             openDialog(Qt::CTRL | Qt::Key_G);
             type(QStringLiteral("120"));
             press(Qt::Key_Return);
         },
         119, QString()},
        {"Ctrl+I, type in the quick search box",
         [] {
             press(Qt::CTRL | Qt::Key_I);
             type(QStringLiteral("needle"));
             press(Qt::Key_Return); // the next match after it, wrapping round
         },
         40, QStringLiteral("needle")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(backInSecondView());
        second->SetSel({200, 0, 200, 0}, true);
        row.run();
        EXPECT_EQ(caretLine(second), row.line);
        EXPECT_EQ(second->SelText(), row.selected);
        EXPECT_TRUE(shows(second, row.line)) << "scrolled to it";
        expectFirstViewKept();
    }
}

TEST_F(SplitViewSearchTest, ReplaceAndReplaceAllWorkInTheSecondViewAsOneUndoStep)
{
    openDialog(Qt::CTRL | Qt::Key_H);
    type(QStringLiteral("needle"));
    auto *with = cmds->FindDialog()->findChild<QComboBox *>(QStringLiteral("cboReplace"));
    ASSERT_NE(with, nullptr);
    with->setEditText(QStringLiteral("pin"));
    press(Qt::Key_Return); // Replace: the next match from the second view's caret
    EXPECT_EQ(doc->txtText->GetLine(250), QStringLiteral("a pin here"));
    EXPECT_EQ(doc->txtText->GetLine(40), QStringLiteral("a needle here"));
    expectFirstViewKept();

    with->setEditText(QStringLiteral("thread"));
    cmds->FindDialog()->findChild<QPushButton *>(QStringLiteral("cmdReplAll"))->click();
    settle();
    EXPECT_EQ(doc->txtText->GetLine(40), QStringLiteral("a thread here"));
    EXPECT_EQ(w->StatusPanelText(1), ResStringFormat(720, QStringLiteral("1")));
    expectFirstViewKept();

    ASSERT_TRUE(backInSecondView());
    press(Qt::CTRL | Qt::Key_Z);
    EXPECT_EQ(doc->txtText->GetLine(40), QStringLiteral("a needle here")) << "Replace All is one step";
    EXPECT_EQ(doc->txtText->GetLine(250), QStringLiteral("a pin here"));
}

TEST_F(SplitViewSearchTest, ScrollCommandsScrollTheSecondView)
{
    second->SetSel({0, 0, 0, 0}, true);
    trigger("mnuViewScrollCenter"); // shows the middle of the text, the caret stays
    EXPECT_TRUE(shows(second, 150));
    EXPECT_EQ(caretLine(second), 0);
    expectFirstViewKept();
    trigger("mnuViewScrollPageDown");
    EXPECT_GT(caretLine(second), 1);
    EXPECT_TRUE(shows(second, caretLine(second)));
    expectFirstViewKept();
}
} // namespace
