// A document with a line too long to show in one piece, in the real window: a bar says so,
// the status bar, Go To and Find count the file's own lines, and the text edits and saves.
#include "CommandWindow.h"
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
