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
#include <QFile>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>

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

// Until the sheet is first shown nothing of it exists and no document is read, whatever the
// documents do; once shown it fills; hidden again it reads nothing, and on showing again it
// catches up with the edits made meanwhile.
TEST_F(SymbolSheetTest, NothingIsMadeOrReadUntilTheSheetIsShown)
{
    QWidget *page = panel()->SheetPage(SymbolTracker::kSheet);
    ASSERT_TRUE(page);
    type(doc->txtText, QStringLiteral("/* edited */"));
    panel()->ShowSheet(0);
    doc->txtText->setFocus();
    settle();
    QTest::qWait(SymbolTracker::PauseMs * 4); // time for a read that must not happen
    EXPECT_TRUE(page->findChildren<QWidget *>().isEmpty());
    EXPECT_EQ(w->findChild<SymbolSheet *>(), nullptr);
    EXPECT_EQ(w->findChild<QTableView *>(QStringLiteral("lvSymbols")), nullptr);
    EXPECT_EQ(tracker()->ReadsDone(), 0);

    panel()->ShowSheet(SymbolTracker::kSheet);
    ASSERT_TRUE(tracker()->Sheet());
    EXPECT_EQ(page->findChild<QTableView *>(QStringLiteral("lvSymbols")), tracker()->Sheet()->List());
    QAbstractItemModel *m = tracker()->Sheet()->List()->model();
    ASSERT_TRUE(WaitUntil([&] { return m->rowCount() == 3; }, 15000));
    const int reads = tracker()->ReadsDone();

    panel()->ShowSheet(0);
    doc->txtText->setFocus();
    doc->txtText->SetSel({11, 0, 11, 0}, true);
    type(doc->txtText, QStringLiteral("int later(void) { return 3; }"));
    QTest::qWait(SymbolTracker::PauseMs * 4);
    EXPECT_EQ(tracker()->ReadsDone(), reads);
    panel()->ShowSheet(SymbolTracker::kSheet);
    ASSERT_TRUE(WaitUntil([&] { return shown(m).contains(QStringLiteral("later")); }, 15000));
}

// A fresh read keeps the selected entry selected and the entry at the top of the view at the
// top, both when only lines moved and when an entry was added above them.
TEST_F(SymbolSheetTest, KeepsItsPlaceWhenTheListIsReadAgain)
{
    QString text;
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("int f%1(void) { return %1; }\n").arg(i, 3, 10, QLatin1Char('0'));
    doc->txtText->SetText(text);
    panel()->ShowSheet(SymbolTracker::kSheet);
    QTableView *list = tracker()->Sheet()->List();
    QAbstractItemModel *m = list->model();
    ASSERT_TRUE(WaitUntil([&] { return m->rowCount() == 300; }, 15000));
    list->scrollTo(m->index(100, 0), QAbstractItemView::PositionAtTop);
    settle();
    const QModelIndex picked = m->index(102, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(picked).center());
    doc->txtText->setFocus();
    // A line typed above them (Enter at the end): an empty one, then one with a new function.
    const struct { const char *typed; int rows; } edits[] = {{"", 300}, {"int added(void) { return 0; }", 301}};
    for (const auto &e : edits) {
        SCOPED_TRACE(e.typed);
        const int reads = tracker()->ReadsDone();
        doc->txtText->SetSel({0, 0, 0, 0}, true);
        type(doc->txtText, QString::fromLatin1(e.typed));
        key(Qt::Key_Return);
        ASSERT_TRUE(WaitUntil([&] { return tracker()->ReadsDone() > reads && m->rowCount() == e.rows; }, 15000));
        settle();
        EXPECT_EQ(list->currentIndex().data().toString(), QStringLiteral("f102"));
        EXPECT_EQ(list->indexAt(QPoint(1, 1)).data().toString(), QStringLiteral("f100"));
    }
    // The click still goes to the moved line.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(list->currentIndex()).center());
    EXPECT_EQ(caretLine(), 105);
}

// A tags program that is missing, fails or hangs leaves a message in the sheet; a hanging one
// is stopped at the time limit while the window goes on answering.
TEST_F(SymbolSheetTest, SaysWhenTheTagsProgramFailsOrHangs)
{
    QTemporaryDir dir;
    auto script = [&](const char *name, const char *body) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray("#!/bin/sh\n") + body);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return f.fileName();
    };
    SymbolTracker::TimeLimitMs = 3000;
    const struct { QString program; QString message; } cases[] = {
        {dir.filePath(QStringLiteral("missing")), ResString(351)},
        {script("failing", "echo 'ctags: bad input' >&2\nexit 1\n"), ResStringFormat(352, QStringLiteral("ctags: bad input"))},
        {script("hanging", "exec sleep 60\n"), ResStringFormat(380, QStringLiteral("3"))},
    };
    panel()->ShowSheet(SymbolTracker::kSheet);
    SymbolSheet *sheet = tracker()->Sheet();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(WaitUntil([&] { return sheet->List()->model()->rowCount() == 3; }, 15000));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        qputenv("SCRIVOLANT_CTAGS", c.program.toUtf8());
        doc->txtText->setFocus();
        type(doc->txtText, QStringLiteral(" "));
        // The window keeps answering: a 10 ms timer never waits long for its turn.
        QElapsedTimer gap;
        qint64 longest = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longest = std::max(longest, gap.restart());
        });
        gap.start();
        tick.start(10);
        const bool said = WaitUntil([&] { return sheet->Status() == c.message; }, 20000);
        tick.stop();
        qunsetenv("SCRIVOLANT_CTAGS");
        ASSERT_TRUE(said) << sheet->Status().toStdString();
        EXPECT_LT(longest, 2000); // waiting for ctags would stall it for the whole 3 s
        EXPECT_EQ(sheet->List()->model()->rowCount(), 3); // the last list stays
    }
    SymbolTracker::TimeLimitMs = 30000;
}
