// The find dialog, the Search menu, the quick search box, bookmarks and the jump to a file.
#include "CommandWindow.h"
#include "frmFind.h"
#include "frmProps.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

namespace {
// A missing widget is recorded as a failure that names it, and null is returned.
template <typename T>
T *child(QWidget *parent, const char *name)
{
    T *c = parent->findChild<T *>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}
} // namespace

class FindTest : public CommandWindowTest
{
protected:
    void SetUp() override
    {
        CommandWindowTest::SetUp();
        // Opening the dialog through its menu entry in SetUp gives every test the same dialog in
        // f.
        trigger("mnuEditFind");
        f = cmds->FindDialog();
    }
    // The click is followed by settle, so the search or replacement has run before the checks.
    void click(const char *name) { child<QPushButton>(f, name)->click(); settle(); }
    void check(const char *name, bool on) { child<QCheckBox>(f, name)->setChecked(on); }
    void setCombo(const char *name, const QString &t) { child<QComboBox>(f, name)->setEditText(t); }
    // Counts the recorded messages whose text equals the given resource string; each match adds
    // one through the bool.
    int messagesWith(int string) const
    {
        int n = 0;
        for (const auto &m : prompts.messages)
            n += m.text == ResString(string);
        return n;
    }
    frmFind *f = nullptr;
};

TEST_F(FindTest, FindStartsAfterTheCurrentMatchAndSaysWhenNothingIsFound)
{
    // In "one two one two" the first find from 0 lands on 4; the second starts after that match
    // and lands on 12, not on 4 again.
    setText("one two one two");
    select(0, 0, 0, 0);
    setCombo("cboFind", "two");
    click("cmdFind");
    EXPECT_EQ(doc->txtText->SelStart(), 4);
    click("cmdFind");
    EXPECT_EQ(doc->txtText->SelStart(), 12);
    EXPECT_EQ(messagesWith(430), 0);
    // A term that does not occur gives exactly one message with resource string 430, where before
    // there were none.
    setCombo("cboFind", "three");
    click("cmdFind");
    EXPECT_EQ(messagesWith(430), 1);
    EXPECT_EQ(prompts.messages.last().title, "Scrivolant");
}

TEST_F(FindTest, OpeningTakesTheSelectionIntoBothFindBoxes)
{
    setText("alpha beta");
    // Columns 6 to 10 select "beta", which fills the find boxes of both the find page and the
    // replace page.
    select(0, 6, 0, 10);
    trigger("mnuEditReplace");
    EXPECT_EQ(f->CurrentPage(), frmFind::ReplacePage);
    EXPECT_EQ(child<QComboBox>(f, "cboFind")->currentText(), "beta");
    EXPECT_EQ(child<QComboBox>(f, "cmbFindReplace")->currentText(), "beta");
    EXPECT_TRUE(f->isVisible());
    // Go to line changes no text.
    select(0, 0, 0, 5);
    // Opening the go-to page with a new selection leaves the find text as it was.
    trigger("mnuGotoLine");
    EXPECT_EQ(f->CurrentPage(), frmFind::GotoPage);
    EXPECT_EQ(child<QComboBox>(f, "cboFind")->currentText(), "beta");
}

TEST_F(FindTest, RegularExpressionsFindAndReplaceWithGroups)
{
    // Each case searches from the start of a fresh text with its own case setting; e.g. "a.*?c" in
    // "xabcbc" stops at the first c and gives "abc", and "Gr.(ss|ß)e" without case matches
    // "Größe", with ö taken by the dot.
    const struct { const char *pattern; bool matchCase; const char *text; const char *found; } cases[] = {
        {R"((\w+)@(\w+)\.org)", false, "mail: anna@example.org!", "anna@example.org"},
        {R"(^b\w*)", false, "abc\nbcd", "bcd"},
        {R"(\d{3}$)", false, "12 345 6789\nx 321", "789"}, // $ is the end of a line
        {R"([A-Z][a-z]+)", true, "abc Def", "Def"},
        {R"(colou?r)", false, "the COLOR red", "COLOR"},
        {R"(Gr.(ss|ß)e)", false, "die Größe", "Größe"},
        {R"(a.*?c)", false, "xabcbc", "abc"},
    };
    check("chkRegularExpression", true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pattern);
        setText(QString::fromUtf8(c.text));
        select(0, 0, 0, 0);
        check("chkMatchCase", c.matchCase);
        setCombo("cboFind", QString::fromUtf8(c.pattern));
        click("cmdFind");
        EXPECT_EQ(selected(), QString::fromUtf8(c.found));
    }
    EXPECT_EQ(messagesWith(430), 0);

    // Replace all takes the groups of each match.
    f->SelectPage(frmFind::ReplacePage);
    setText("anna@example.org, bert@test.org");
    check("chkReplRegExp", true);
    setCombo("cmbFindReplace", R"((\w+)@(\w+)\.org)");
    setCombo("cboReplace", R"(\2:\1)");
    click("cmdReplAll");
    EXPECT_EQ(text(), "example:anna, test:bert");
    // One Undo restores the whole text, so replace all forms a single undo step; setText emptied
    // the history before it.
    doc->Undo();
    EXPECT_EQ(text(), "anna@example.org, bert@test.org");
}

TEST_F(FindTest, ABrokenRegularExpressionIsReportedNotSearched)
{
    setText("a(b");
    check("chkRegularExpression", true);
    // Each pattern is unbalanced or has a bad quantifier, and each must give exactly one message
    // beginning with resource string 431 formatted with an empty argument.
    for (const char *pattern : {"(", "a[b", "x{2,1}", "*a"}) {
        SCOPED_TRACE(pattern);
        // Cleared for each pattern, so the count covers only this click; find next through the
        // menu then runs on the same pattern.
        prompts.messages.clear();
        setCombo("cboFind", pattern);
        click("cmdFind");
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_TRUE(prompts.messages[0].text.startsWith(ResStringFormat(431, QString()))) << prompts.messages[0].text.toStdString();
        trigger("mnuEditFindNext0");
    }
    // Neither the dialog nor find next changed the text.
    EXPECT_EQ(text(), "a(b");
}

TEST_F(FindTest, ReplaceFindsTheNextMatchAndReplacesItLiterally)
{
    f->SelectPage(frmFind::ReplacePage);
    setText("x1 x2 x3");
    select(0, 0, 0, 0);
    setCombo("cmbFindReplace", "x");
    // With the regex box off, the replacement is inserted as typed: the first "x" of "x1 x2 x3"
    // becomes "$1\1", giving "$1\11 x2 x3".
    setCombo("cboReplace", "$1\\1");
    click("cmdReplace");
    EXPECT_EQ(text(), "$1\\11 x2 x3");
    // An empty replacement deletes the next match.
    setCombo("cboReplace", "");
    click("cmdReplace");
    // The empty replacement removed the "x" of "x2".
    EXPECT_EQ(text(), "$1\\11 2 x3");
    setCombo("cmbFindReplace", "nothing");
    click("cmdReplace");
    ASSERT_FALSE(prompts.messages.isEmpty());
    EXPECT_EQ(prompts.messages.last().text, ResString(430));
    // The title of a failed replace differs from that of the find page, which is the program name
    // alone.
    EXPECT_EQ(prompts.messages.last().title, "Scrivolant (Ersetzen)");
}

TEST_F(FindTest, ReplaceAllInTheWholeTextOrTheSelection)
{
    f->SelectPage(frmFind::ReplacePage);
    setCombo("cmbFindReplace", "ab");
    setCombo("cboReplace", "X");
    setText("ab ab\nab ab");
    click("cmdReplAll");
    EXPECT_EQ(text(), "X X\nX X");
    setText("ab ab\nab ab");
    select(0, 3, 1, 2);
    child<QRadioButton>(f, "optReplaceScope1")->setChecked(true);
    click("cmdReplAll");
    EXPECT_EQ(text(), "ab X\nX ab");
    // Match case and whole word of the replace page, not those of the find page.
    check("chkMatchCase", false);
    check("chkReplMatchCase", true);
    // With the replace page's match case and whole word on, "AB" differs in case and "abc" is not
    // a whole word, so only the two "ab" become X; turning off the find page's match case has no
    // effect.
    check("chkReplWholeWorld", true);
    child<QRadioButton>(f, "optReplaceScope0")->setChecked(true);
    setText("ab AB abc ab");
    click("cmdReplAll");
    EXPECT_EQ(text(), "X AB abc X");
}

// The status bar says how many replacements were made, plain or with a regular expression,
// none included.
TEST_F(FindTest, ReplaceAllReportsTheCountInTheStatusBar)
{
    f->SelectPage(frmFind::ReplacePage);
    // In "ab aab xb b" the pattern "a+b" matches only "ab" and "aab", which gives 2; a pattern
    // that matches nothing still reports 0.
    const struct { bool regex; const char *find; const char *text; int count; } cases[] = {
        {false, "ab", "ab ab\nab ab", 4},
        {false, "zz", "ab ab", 0},
        {true, "a+b", "ab aab xb b", 2},
        {true, "q\\d", "ab", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.find);
        check("chkReplRegExp", c.regex);
        setCombo("cmbFindReplace", c.find);
        setCombo("cboReplace", "X");
        setText(c.text);
        // Clearing the panel first keeps the count from the previous case from passing.
        w->SetStatusPanel(1, QString());
        click("cmdReplAll");
        EXPECT_EQ(w->StatusPanelText(1), ResStringFormat(720, QString::number(c.count)));
        // The number comes first in the status text, followed by a space.
        EXPECT_TRUE(w->StatusPanelText(1).startsWith(QString::number(c.count) + " "));
    }
}

// The find dialog is a tool window: it can be closed, neither minimised nor maximised.
TEST_F(FindTest, TheDialogHasNoMinimiseOrMaximiseButtons)
{
    const Qt::WindowFlags flags = f->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

TEST_F(FindTest, FindAllBookmarksEveryLineWithAMatch)
{
    setText("key\nnone\nkey key\nKEY");
    setCombo("cboFind", "key");
    check("chkMatchCase", true);
    click("cmdFindAll");
    EXPECT_TRUE(doc->txtText->HasBookmark(0));
    EXPECT_FALSE(doc->txtText->HasBookmark(1));
    EXPECT_TRUE(doc->txtText->HasBookmark(2));
    EXPECT_FALSE(doc->txtText->HasBookmark(3));
}

TEST_F(FindTest, FindNextAndPreviousUseTheFindPage)
{
    setText("a1 b2 a3 b4");
    select(0, 0, 0, 0);
    setCombo("cboFind", "a\\d");
    check("chkRegularExpression", true);
    // With the dialog hidden, find next still uses the find page's pattern and regex setting.
    f->hide();
    trigger("mnuEditFindNext0");
    EXPECT_EQ(selected(), "a1");
    trigger("mnuEditFindNext0");
    EXPECT_EQ(selected(), "a3");
    // Find previous from "a3" goes back to "a1", and the dialog stays hidden.
    trigger("mnuEditFindNext1");
    EXPECT_EQ(selected(), "a1");
    EXPECT_FALSE(f->isVisible());
    setCombo("cboFind", "zz");
    trigger("mnuEditFindNext0");
    EXPECT_EQ(messagesWith(430), 1);
}

TEST_F(FindTest, GoToChecksTheNumberAndMovesTheCaret)
{
    setText("1\n2\n3\n4\n5");
    select(2, 0, 2, 0);
    trigger("mnuGotoLine");
    f->UpdateUpDown();
    auto *box = child<QLineEdit>(f, "txtGoto");
    EXPECT_EQ(child<QRadioButton>(f, "optGotoWhat0")->text(), ResString(421) + " (1-5)");
    // Values outside 1-5, letters and an empty box are all refused, and the box keeps "3".
    for (const char *bad : {"0", "-2", "6", "abc", ""}) {
        SCOPED_TRACE(bad);
        box->setText(QLatin1String(bad));
        EXPECT_EQ(box->text(), "3"); // the current line
    }
    box->setText("5");
    EXPECT_EQ(box->text(), "5");
    click("cmdOK");
    EXPECT_EQ(doc->txtText->GetSel(true).EndLineNo, 4);

    setText("abcdef");
    // In column mode the up-down is hidden, a 0 is raised to 1, and column 4 in the box becomes
    // column index 3.
    child<QRadioButton>(f, "optGotoWhat1")->setChecked(true);
    EXPECT_TRUE(child<QWidget>(f, "UpDown1")->isHidden());
    box->setText("0");
    EXPECT_EQ(box->text(), "1");
    box->setText("4");
    click("cmdOK");
    EXPECT_EQ(doc->txtText->GetSel(true).EndColNo, 3);
    box->setText("99999999999");
    click("cmdOK"); // far beyond any line: no crash, the caret stays on the line
    EXPECT_EQ(doc->txtText->GetSel(true).EndLineNo, 0);
    EXPECT_FALSE(child<QRadioButton>(f, "optGotoWhat2")->isEnabled());
}

TEST_F(FindTest, GoToRangeFollowsTheActiveDocumentWhileTheDialogStaysOpen)
{
    setText("1\n2\n3");
    trigger("mnuGotoLine");
    f->UpdateUpDown();
    EXPECT_EQ(child<QRadioButton>(f, "optGotoWhat0")->text(), ResString(421) + " (1-3)");
    // Activating doc and then other changes the active document while the dialog is open, and the
    // range follows the seven lines of other.
    frmProgramming *other = w->docs().LoadNewDoc();
    other->txtText->SetText("a\nb\nc\nd\ne\nf\ng");
    w->ActivateChild(doc);
    w->ActivateChild(other);
    settle();
    EXPECT_EQ(child<QRadioButton>(f, "optGotoWhat0")->text(), ResString(421) + " (1-7)");
}

TEST_F(FindTest, KeysOfTheDialog)
{
    setText("find me");
    select(0, 0, 0, 0);
    setCombo("cboFind", "me");
    f->SelectPage(frmFind::FindPage);
    auto *box = child<QComboBox>(f, "cboFind");
    // Ctrl+Tab steps from Find to Replace to Go to; two more presses from Replace come back to
    // Find, so the pages cycle through three.
    QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(f->CurrentPage(), frmFind::ReplacePage);
    QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(f->CurrentPage(), frmFind::FindPage);
    EXPECT_TRUE(child<QWidget>(f, "picFind")->isVisibleTo(f));
    EXPECT_FALSE(child<QWidget>(f, "picGoto")->isVisibleTo(f));
    // Return in the find box's line edit runs Find, which selects "me".
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(selected(), "me");
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(FindTest, ControlsFollowTheDocumentAndTransparencyIsShared)
{
    // The three transparency boxes share one state: checking one checks the others and sets the
    // opacity to 128/255, about 0.5, and clearing any one makes the dialog opaque.
    child<QCheckBox>(f, "chkTransparent2")->setChecked(true);
    EXPECT_TRUE(child<QCheckBox>(f, "chkTransparent0")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(f, "chkTransparent1")->isChecked());
    EXPECT_NEAR(f->windowOpacity(), 128 / 255.0, 0.01);
    child<QCheckBox>(f, "chkTransparent0")->setChecked(false);
    EXPECT_NEAR(f->windowOpacity(), 1.0, 0.01);

    EXPECT_TRUE(child<QComboBox>(f, "cboFind")->isEnabled());
    // With no document, the search controls and the quick search box are disabled, while the page
    // tabs and the go-to page stay enabled; a new document enables them again.
    w->CloseAll();
    settle();
    EXPECT_FALSE(child<QComboBox>(f, "cboFind")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(f, "cmdReplAll")->isEnabled());
    EXPECT_TRUE(child<QTabBar>(f, "tbsPages")->isEnabled());
    EXPECT_TRUE(child<QWidget>(f, "picGoto")->isEnabled());
    EXPECT_FALSE(cmds->QuickSearchBox()->isEnabled());
    w->docs().LoadNewDoc();
    settle();
    EXPECT_TRUE(child<QComboBox>(f, "cboFind")->isEnabled());
    EXPECT_FALSE(child<QRadioButton>(f, "optGotoWhat2")->isEnabled());
    EXPECT_TRUE(cmds->QuickSearchBox()->isEnabled());
}

TEST_F(FindTest, HelpButtonsOpenTheirTopics)
{
    QStringList topics;
    // Replacing the context's help callback records the topics instead of showing them.
    cmds->context().showHelpTopic = [&](const QString &t) { topics << t; };
    for (const char *b : {"cmdHelp0", "cmdHelp1", "cmdHelp2"})
        click(b);
    EXPECT_EQ(topics, QStringList({"dialogue-locate-find", "dialogue-locate-replace", "dialogue-locate-goto"}));
}

TEST_F(CommandWindowTest, QuickSearchStaysOnTheEarliestMatchWhileTyping)
{
    QLineEdit *box = cmds->QuickSearchBox();
    ASSERT_NE(box, nullptr);
    // Before use, the box holds resource string 218; the menu entry clears it.
    EXPECT_EQ(box->text(), ResString(218));
    setText("xab a.c abc ab");
    select(0, 0, 0, 0);
    trigger("mnuIncremental");
    EXPECT_TRUE(box->text().isEmpty());
    // In "xab a.c abc ab" (a at 1, a.c at 4, abc at 8, ab at 12), "a" and "ab" match at 1 and
    // "abc" moves to 8; shortening back to "ab" stays at 8, because that match still fits.
    box->setText("a");
    EXPECT_EQ(doc->txtText->SelStart(), 1);
    box->setText("ab");
    EXPECT_EQ(doc->txtText->SelStart(), 1);
    box->setText("abc");
    EXPECT_EQ(doc->txtText->SelStart(), 8);
    box->setText("ab");
    EXPECT_EQ(doc->txtText->SelStart(), 8);
    // Return moves on to the next match, the "ab" at 12.
    emit box->returnPressed();
    EXPECT_EQ(doc->txtText->SelStart(), 12);

    // The regular-expression box of the find page does not apply here; find next honours it.
    cmds->FindDialog()->findChild<QCheckBox *>("chkRegularExpression")->setChecked(true);
    // The quick search takes "a.c" literally and finds the text "a.c" at 4, even though the find
    // page has its regex box on.
    cmds->FindDialog()->SetFindText("a.c");
    select(0, 0, 0, 0);
    box->setText("a.c");
    EXPECT_EQ(selected(), "a.c");
    EXPECT_EQ(doc->txtText->SelStart(), 4);
    select(0, 0, 0, 0);
    // Find next uses the find page's regex, so from 0 it first finds "a.c" at 4, then "abc" at 8,
    // which the dot also matches.
    trigger("mnuEditFindNext0");
    EXPECT_EQ(doc->txtText->SelStart(), 4);
    trigger("mnuEditFindNext0");
    EXPECT_EQ(selected(), "abc");

    // The start text is not searched.
    select(0, 0, 0, 0);
    // Setting the box back to its start text leaves an empty selection.
    box->setText(ResString(218));
    EXPECT_EQ(doc->txtText->SelLength(), 0);
}

TEST_F(CommandWindowTest, CountingMatchesCountsOverlapsWithOrWithoutCase)
{
    // In "aaaa AA" the matches of "aa" overlap at 0, 1 and 2, so counting with case gives 3 and
    // counting without case adds "AA" for 4; the first message is the question, the second holds
    // the count between strings 251 and 252.
    setText("aaaa AA");
    prompts.inputAnswers = {QStringLiteral("aa")};
    trigger("mnuEditMatchCase");
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages[0].text, ResString(250));
    EXPECT_EQ(prompts.messages[1].text, ResString(251) + "3" + ResString(252));
    prompts.messages.clear();
    prompts.inputAnswers = {QStringLiteral("aa")};
    trigger("mnuEditMatchNormal");
    EXPECT_EQ(prompts.messages.last().text, ResString(251) + "4" + ResString(252));
    prompts.messages.clear();
    // An empty answer gives the question but no count.
    prompts.inputAnswers = {QString()};
    trigger("mnuEditMatchNormal");
    EXPECT_EQ(prompts.messages.size(), 1); // only the question
}

TEST_F(CommandWindowTest, BookmarksShowAndHideTheLeftMargin)
{
    // The setting is 1 while the margin starts off, so the bookmark command is what turns the
    // margin on, and clearing all marks hides it again.
    SaveSetting(AppName::T, "Programmierung", "ShowLeftMargin", "1");
    setText("0\n1\n2\n3");
    doc->txtText->SetDisplayLeftMargin(false);
    select(1, 0, 1, 0);
    trigger("mnuToggleBookmark");
    EXPECT_TRUE(doc->txtText->HasBookmark(1));
    EXPECT_TRUE(doc->txtText->DisplayLeftMargin());
    select(3, 0, 3, 0);
    trigger("mnuToggleBookmark");
    select(0, 0, 0, 0);
    trigger("mnuSearchNextMark");
    EXPECT_EQ(doc->txtText->GetSel(true).EndLineNo, 1);
    trigger("mnuSearchNextMark");
    EXPECT_EQ(doc->txtText->GetSel(true).EndLineNo, 3);
    trigger("mnuSearchPreviousMark");
    EXPECT_EQ(doc->txtText->GetSel(true).EndLineNo, 1);
    trigger("mnuClearMarks");
    EXPECT_FALSE(doc->txtText->HasBookmark(1));
    EXPECT_FALSE(doc->txtText->DisplayLeftMargin());
}

TEST_F(CommandWindowTest, JumpToTheSelectedFileName)
{
    // here opens as a second document beside the one from the start, so jumping to other.txt makes
    // three.
    const QString here = file("main.txt", "see other.txt or www.example.org\n");
    const QString other = file("other.txt", "other\n");
    doc = w->docs().OpenNewFile(here);
    QStringList urls;
    cmds->context().showUrl = [&](const QString &u) { urls << u; };
    // Columns 4 to 13 select "other.txt", a file in the same folder as the current one.
    select(0, 4, 0, 13);
    trigger("mnuEditJumpToSelFile");
    ASSERT_EQ(documents().size(), 3);
    EXPECT_EQ(documents().last()->CurFilename(), other);

    doc = documents()[1];
    w->ActivateChild(doc);
    settle();
    select(0, 17, 0, 32);
    trigger("mnuEditJumpToSelFile");
    EXPECT_EQ(urls, QStringList{"http://www.example.org"});
    select(0, 0, 0, 3); // "see": no such file
    trigger("mnuEditJumpToSelFile");
    EXPECT_EQ(documents().size(), 3);
    // A word that names no file opens nothing and shows no message.
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(CommandWindowTest, MenusHoldTheEntriesAndSwitchWithTheDocuments)
{
    // Each entry must be one of its menu's actions, both found by object name.
    const struct { const char *menu; const char *entry; } entries[] = {
        {"mnuEdit", "mnuEditAppendToCB"}, {"mnuEdit", "mnuEditJumpToSelFile"},
        {"mnuEditSelection", "mnuProgComment"}, {"mnuEditSelection", "mnuEditSortLines"},
        {"mnuEditWhitespace", "mnuWhitespaceOutdentBlock"}, {"mnuInsert", "mnuEditSpecialChar"},
        {"mnuInsert", "mnuEditInsertRestOfPrevLine"}, {"mnuSearch", "mnuEditFind"},
        {"mnuSearch", "mnuGotoLine"}, {"mnuEditMatch", "mnuEditMatchCase"}, {"mnuFile", "mnuFileProperties"},
        {"mnuSpecials", "mnuToolsStatistics"}, {"mnuSpecialCoding", "Encode"},
    };
    for (const auto &e : entries) {
        QMenu *m = w->menuNamed(QLatin1String(e.menu));
        ASSERT_NE(m, nullptr) << e.menu;
        EXPECT_TRUE(m->actions().contains(w->actionNamed(QLatin1String(e.entry)))) << e.entry;
    }
    EXPECT_EQ(w->actionNamed("mnuEditFind")->text(), ResString(129));
    EXPECT_EQ(w->actionNamed("mnuEditFindNext1")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    EXPECT_FALSE(w->actionNamed("mnuInsertPhrase")->isVisible());
    // The toolbar's Find and Properties buttons.
    trigger("btToolbar_208");
    EXPECT_TRUE(cmds->FindDialog()->isVisible());
    EXPECT_EQ(cmds->FindDialog()->CurrentPage(), frmFind::FindPage);
    trigger("btToolbar_203");
    ASSERT_NE(cmds->PropertiesWindow(), nullptr);
    EXPECT_TRUE(cmds->PropertiesWindow()->isVisible());
    // Once every document is closed, the commands that need one are disabled, menu entries and
    // toolbar buttons alike.
    w->CloseAll();
    settle();
    for (const char *name : {"mnuEditReplace", "mnuEditMatch", "mnuFileProperties", "mnuToolsStatistics",
                             "mnuSpecialCoding", "mnuEditSpecialChar", "btToolbar_203", "btToolbar_208"})
        EXPECT_FALSE(w->actionNamed(QLatin1String(name))->isEnabled()) << name;
    // Commands reached another way do nothing without a document.
    cmds->FindNext(false);
    cmds->InsertDate();
    cmds->ShowFind(0);
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(FindTest, RegularExpressionsOnLongLinesAndRunawayPatternsEnd)
{
    check("chkRegularExpression", true);
    // A 300000-character line followed by "c": "a*c" matches all of it, 300001 characters, and
    // "a*b" finds nothing across both long lines, which gives one message with string 430.
    setText(QString(300000, QLatin1Char('a')) + "c\n" + QString(300000, QLatin1Char('a')));
    select(0, 0, 0, 0);
    setCombo("cboFind", "a*c");
    click("cmdFind");
    EXPECT_EQ(doc->txtText->SelLength(), 300001);
    setCombo("cboFind", "a*b");
    click("cmdFind");
    EXPECT_EQ(messagesWith(430), 1);

    QString lines;
    // 200 lines of 30 a's and a '!' make "^(a+)+$" backtrack on every line; the search must end
    // within 15 seconds and report with the same message start, string 431, as a broken pattern.
    for (int i = 0; i < 200; ++i)
        lines += QString(30, QLatin1Char('a')) + "!\n";
    setText(lines);
    prompts.messages.clear();
    setCombo("cboFind", "^(a+)+$");
    QElapsedTimer t;
    t.start();
    click("cmdFind");
    EXPECT_LT(t.elapsed(), 15000);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.startsWith(ResStringFormat(431, QString())));
}
