// A document with a line too long to show in one piece, in the real window: a bar says so,
// the status bar, Go To and Find count the file's own lines, and the text edits and saves.
#include "CommandWindow.h"
#include "WaitUntil.h"
#include "frmFind.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {
QByteArray longLine()
{
    QByteArray line;
    for (int i = 0; i < 60000; ++i) line += 'w' + QByteArray::number(i) + ' ';
    return line;
}
}

class LongLineWindowTest : public CommandWindowTest
{
};

TEST_F(LongLineWindowTest, StatusGoToAndFindCountTheFilesLinesAndABarSaysHowTheyAreShown)
{
    const QByteArray bytes = "one\n" + longLine() + "\nthree";
    const QString path = file("long.txt", bytes);
    frmProgramming *d = w->docs().OpenNewFile(path);
    ASSERT_NE(d, nullptr);
    settle();
    ASSERT_EQ(w->ActiveDocument(), d);
    auto *bar = d->findChild<QLabel *>(QStringLiteral("lblLongLines"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisibleTo(d));
    EXPECT_EQ(bar->text(), ResString(808));
    EXPECT_FALSE(d->txtText->isReadOnly());

    d->txtText->SetSel({1, 300000, 1, 300000}, true);
    settle();
    EXPECT_EQ(w->StatusPanelText(2), ResStringFormat(220, "2", "300001"));

    // Go To: three lines to choose from; line 3 is the last one.
    trigger("mnuGotoLine");
    frmFind *f = cmds->FindDialog();
    f->UpdateUpDown();
    EXPECT_EQ(f->findChild<QRadioButton *>(QStringLiteral("optGotoWhat0"))->text(), ResString(421) + " (1-3)");
    f->findChild<QLineEdit *>(QStringLiteral("txtGoto"))->setText("3");
    f->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
    settle();
    EXPECT_EQ(d->txtText->GetSel(true).EndLineNo, 2);
    EXPECT_EQ(w->StatusPanelText(2), ResStringFormat(220, "3", "1"));

    // Typing in the long line and saving: the file gets exactly what was typed.
    d->txtText->SetSel({1, 123456, 1, 123456}, true);
    QTest::keyClicks(d->txtText, "typed");
    ASSERT_TRUE(d->Save());
    QByteArray expected = bytes;
    expected.insert(4 + 123456, "typed");
    EXPECT_EQ(TestEnv::readFile(path), expected);

    // A file without long lines has no bar.
    frmProgramming *plain = w->docs().OpenNewFile(file("plain.txt", "a\nb"));
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->findChild<QLabel *>(QStringLiteral("lblLongLines"))->isVisibleTo(plain));
}

// The second view of a split keeps the display pieces in step with the first: keys typed into
// it land at the text's column, edits in either view move the other's pieces, and the saved
// file has exactly the typed characters, no piece breaks.
TEST_F(LongLineWindowTest, EditsInTheSecondViewOfALongLineSaveWithoutBreaks)
{
    const QByteArray bytes = "one\n" + longLine() + "\nthree";
    const QString path = file("split-long.txt", bytes);
    frmProgramming *d = w->docs().OpenNewFile(path);
    ASSERT_NE(d, nullptr);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ASSERT_TRUE(d->txtText->HasDisplayBreaks());
    trigger("mnuViewSplitVertically");
    EditControl *second = d->SecondView();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(WaitUntil([second] { return QApplication::focusWidget() == second; }, 5000));
    EXPECT_TRUE(second->HasDisplayBreaks());

    auto typeAt = [](EditControl *view, int column, const char *keys) {
        view->setFocus();
        ASSERT_TRUE(WaitUntil([view] { return QApplication::focusWidget() == view; }, 5000));
        view->SetSel({1, column, 1, column}, true);
        QTest::keyClicks(QApplication::focusWidget(), QLatin1String(keys));
        settle();
    };
    QByteArray expected = bytes;
    typeAt(second, 300000, "typed");
    expected.insert(4 + 300000, "typed");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    expected.remove(4 + 300004, 1);
    typeAt(d->txtText, 5000, "first");
    expected.insert(4 + 5000, "first");
    typeAt(second, 250000, "second");
    expected.insert(4 + 250000, "second");
    EXPECT_EQ(second->GetSel(true).EndColNo, 250006);
    EXPECT_EQ(w->StatusPanelText(2), ResStringFormat(220, "2", "250007")) << "the second view's caret";

    EXPECT_EQ(second->LineCount(), 3);
    EXPECT_EQ(second->GetLine(1), d->txtText->GetLine(1));
    EXPECT_EQ(second->GetLine(1).toUtf8(), expected.mid(4, expected.lastIndexOf('\n') - 4));
    ASSERT_TRUE(d->Save());
    EXPECT_EQ(TestEnv::readFile(path), expected);
}
