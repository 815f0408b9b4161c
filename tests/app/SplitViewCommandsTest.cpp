// A split document in the running program: the menus' commands, typed as keys into the second
// view, act at that view's caret, and the first view keeps its own caret and scrolling.
#include "Documents.h"
#include "EditControl.h"
#include "ResStrings.h"
#include "RunningProgram.h"
#include "WaitUntil.h"

#include "Settings.h"
#include "TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QSplitter>
#include <QTest>

namespace {
using SB = QsciScintillaBase;

class SplitViewCommandsTest : public RunningProgram
{
protected:
    static void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, mods);
        settle();
    }
    static long line(EditControl *view)
    {
        return view->SendScintilla(SB::SCI_LINEFROMPOSITION, view->SendScintilla(SB::SCI_GETCURRENTPOS));
    }
};

TEST_F(SplitViewCommandsTest, MenuKeysActAtTheFocusedViewsCaret)
{
    start();
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    frmProgramming *doc = w->docs().LoadNewProgrammingDoc(QString());
    ASSERT_NE(doc, nullptr);
    doc->txtText->SetText(text);
    doc->txtText->SendScintilla(SB::SCI_GOTOLINE, 3L);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));

    w->findChild<QAction *>(QStringLiteral("mnuViewSplitHorizontally"))->trigger();
    EditControl *second = doc->SecondView();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == second; }, 5000));
    second->SendScintilla(SB::SCI_GOTOLINE, 150L);
    const long firstTop = doc->txtText->SendScintilla(SB::SCI_GETFIRSTVISIBLELINE);

    press(Qt::Key_D, Qt::ControlModifier); // Delete Line
    EXPECT_EQ(doc->txtText->GetLine(150), QStringLiteral("line 151"));
    EXPECT_EQ(doc->txtText->GetLine(3), QStringLiteral("line 3")) << "not the first view's line";

    EXPECT_EQ(QApplication::focusWidget(), second) << "after Delete Line";
    press(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), second) << "after Shift+End";
    w->findChild<QAction *>(QStringLiteral("mnuUCase"))->trigger(); // Edit > Uppercase
    EXPECT_EQ(doc->txtText->GetLine(150), QStringLiteral("LINE 151"));
    EXPECT_EQ(doc->txtText->GetLine(3), QStringLiteral("line 3"));
    EXPECT_EQ(line(second), 150);
    EXPECT_EQ(w->StatusPanelText(2), ResStringFormat(220, QStringLiteral("151"), QStringLiteral("9")))
        << "the status bar shows the focused view's caret";

    // The first view kept its caret line and its scrolling throughout.
    EXPECT_EQ(line(doc->txtText), 3);
    EXPECT_EQ(doc->txtText->SendScintilla(SB::SCI_GETFIRSTVISIBLELINE), firstTop);
    EXPECT_EQ(QApplication::focusWidget(), second);

    // Back in the first view, the commands act there.
    doc->txtText->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == doc->txtText; }, 5000));
    doc->txtText->SendScintilla(SB::SCI_GOTOLINE, 3L);
    press(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(doc->txtText->GetLine(3), QStringLiteral("line 4"));
    EXPECT_EQ(line(second), 149) << "the second view's caret moved with the text above it";
}

// Closing the program with a split document and restoring the session shows the split again,
// beside or below, with the second view's top line and caret; the first view is as a document
// opens.
TEST_F(SplitViewCommandsTest, TheSessionBringsTheSplitBack)
{
    QByteArray text;
    for (int i = 0; i < 400; ++i)
        text += "line " + QByteArray::number(i) + '\n';
    const QString path = file("split.txt", text);
    const struct { const char *menu; Qt::Orientation orientation; } cases[] = {
        {"mnuViewSplitVertically", Qt::Horizontal},
        {"mnuViewSplitHorizontally", Qt::Vertical},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.menu);
        start();
        frmProgramming *doc = w->docs().OpenNewFile(path);
        ASSERT_NE(doc, nullptr);
        w->findChild<QAction *>(QLatin1String(c.menu))->trigger();
        ASSERT_NE(doc->SecondView(), nullptr);
        doc->SecondView()->SetSel({250, 4, 250, 4}, false);
        doc->SecondView()->SetTopLine(240);
        settle();
        w->close();
        ASSERT_TRUE(w->Ended());

        SaveSetting(AppName::E, "StartupActions", "RestorePrevSession", "1");
        start();
        frmProgramming *restored = nullptr;
        for (frmProgramming *d : documents())
            if (d->CurFilename() == path)
                restored = d;
        ASSERT_NE(restored, nullptr);
        EditControl *second = restored->SecondView();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(restored->findChild<QSplitter *>(QStringLiteral("splitViews"))->orientation(), c.orientation);
        EXPECT_EQ(second->GetSel(false), (SelRange{250, 4, 250, 4}));
        EXPECT_EQ(second->TopLine(), 240);
        EXPECT_EQ(line(restored->txtText), 0);
        SaveSetting(AppName::E, "StartupActions", "RestorePrevSession", "0");
        w->close();
        ASSERT_TRUE(w->Ended());
    }
}
} // namespace
