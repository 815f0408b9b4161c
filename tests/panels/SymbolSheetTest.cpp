// The Symbols sheet and Go to Symbol on the running program, with the real tags program and
// real keys and clicks.
#include "EditControl.h"
#include "GoToSymbolPopup.h"
#include "PanelTestSupport.h"
#include "ResStrings.h"
#include "SymbolListModel.h"
#include "SymbolScan.h"
#include "SymbolSheet.h"
#include "SymbolTracker.h"
#include "WaitUntil.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTableView>

namespace {
const char *kSource = "struct point { int x; };\n"            // 1
                      "\n"                                      // 2
                      "static int area(int w, int h)\n"         // 3
                      "{\n"                                     // 4
                      "    return w * h;\n"                     // 5
                      "}\n"                                     // 6
                      "\n"                                      // 7
                      "int beta_value(void)\n"                  // 8
                      "{\n"                                     // 9
                      "    return 2;\n"                         // 10
                      "}\n";                                    // 11

class SymbolSheetTest : public PanelProgram
{
protected:
    void SetUp() override
    {
        if (CtagsProgram().isEmpty())
            GTEST_SKIP() << "ctags is not installed";
        PanelProgram::SetUp();
        SymbolTracker::PauseMs = 50;
        start();
        doc = documents().first();
        doc->SetLanguage(QStringLiteral("C"));
        doc->txtText->SetText(QString::fromLatin1(kSource));
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        doc->txtText->setFocus();
        settle();
    }
    void TearDown() override
    {
        SymbolTracker::PauseMs = 400;
        PanelProgram::TearDown();
    }
    SymbolTracker *tracker() const { return w->findChild<SymbolTracker *>(QStringLiteral("symbolTracker")); }
    QStringList shown(const QAbstractItemModel *m) const
    {
        QStringList names;
        for (int r = 0; r < m->rowCount(); ++r)
            names << m->index(r, 0).data().toString();
        return names;
    }
    int caretLine() const { return doc->txtText->GetSel(true).EndLineNo + 1; }
    void type(QWidget *expectedFocus, const QString &text)
    {
        ASSERT_TRUE(WaitUntil([&] { return QApplication::focusWidget() == expectedFocus; }, 10000));
        QTest::keyClicks(QApplication::focusWidget(), text);
        settle();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(QApplication::focusWidget(), k, mods);
        settle();
    }
    frmProgramming *doc = nullptr;
};
} // namespace

// The sheet is made when it is first shown, lists the active document, and follows its edits.
TEST_F(SymbolSheetTest, ListsTheActiveDocumentAndFollowsEdits)
{
    QWidget *page = panel()->SheetPage(SymbolTracker::kSheet);
    ASSERT_TRUE(page);
    EXPECT_EQ(tracker()->Sheet(), nullptr);
    EXPECT_EQ(panel()->SelectorMenu()->actions()[SymbolTracker::kSheet]->text(), ResString(340));
    panel()->ShowSheet(SymbolTracker::kSheet);
    SymbolSheet *sheet = tracker()->Sheet();
    ASSERT_TRUE(sheet);
    QAbstractItemModel *m = sheet->List()->model();
    ASSERT_TRUE(WaitUntil([&] { return m->rowCount() == 3; }, 15000)) << shown(m).join(',').toStdString();
    EXPECT_EQ(shown(m), (QStringList{"point", "area", "beta_value"}));
    EXPECT_EQ(m->index(1, SymbolListModel::LineColumn).data().toInt(), 3);

    // Typing at the end of the unsaved text adds a function once typing pauses.
    doc->txtText->setFocus();
    doc->txtText->SetSel({11, 0, 11, 0}, true);
    key(Qt::Key_Return);
    type(doc->txtText, QStringLiteral("void added(void) {}"));
    ASSERT_TRUE(WaitUntil([&] { return shown(m).contains(QStringLiteral("added")); }, 15000))
        << doc->txtText->Text().toStdString() << "|" << sheet->Status().toStdString() << "|" << tracker()->ReadsDone();

    // Sorted by name.
    sheet->SortBox()->click();
    EXPECT_EQ(shown(m), (QStringList{"added", "area", "beta_value", "point"}));

    // Another language, chosen while the focus is away from the text (as from the Language
    // menu), is read when it comes back; one without symbols says so.
    sheet->FilterBox()->setFocus();
    doc->SetLanguage(QString());
    doc->txtText->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return sheet->Status() == ResString(347); }, 15000));
    EXPECT_EQ(m->rowCount(), 0);
}

// The filter box with real keys: typing filters, Enter goes to the first match, a click goes
// to the clicked symbol.
TEST_F(SymbolSheetTest, FilterBoxAndClickGoToTheSymbol)
{
    panel()->ShowSheet(SymbolTracker::kSheet);
    SymbolSheet *sheet = tracker()->Sheet();
    ASSERT_TRUE(sheet);
    QTableView *list = sheet->List();
    ASSERT_TRUE(WaitUntil([&] { return list->model()->rowCount() == 3; }, 15000));
    QTest::mouseClick(sheet->FilterBox(), Qt::LeftButton);
    type(sheet->FilterBox(), QStringLiteral("BETA"));
    EXPECT_EQ(shown(list->model()), QStringList{"beta_value"});
    key(Qt::Key_Return);
    EXPECT_EQ(caretLine(), 8);
    EXPECT_EQ(QApplication::focusWidget(), doc->txtText);

    sheet->FilterBox()->clear();
    settle();
    ASSERT_EQ(list->model()->rowCount(), 3);
    const QRect row = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(caretLine(), 3);
}

// Ctrl+Shift+O in the document opens the popup with the focus in its filter line, even when the
// sheet was never shown; Down picks the next match, Enter goes there, Escape just closes.
TEST_F(SymbolSheetTest, GoToSymbolWithTheKeyboard)
{
    key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    GoToSymbolPopup *popup = tracker()->Popup();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(WaitUntil([&] { return popup->isVisible() && popup->Model()->rowCount() == 3; }, 15000));
    type(popup->FilterLine(), QStringLiteral("a"));
    EXPECT_EQ(shown(popup->Model()), (QStringList{"area", "beta_value"}));
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(caretLine(), 8);

    doc->txtText->setFocus();
    key(Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(WaitUntil([&] { return popup->isVisible(); }, 5000));
    type(popup->FilterLine(), QStringLiteral("point"));
    key(Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(caretLine(), 8);
    EXPECT_EQ(tracker()->Sheet(), nullptr); // the sheet is still not made
}
