/*
 * Tests the editing control's everyday surface: selections by line and column counted in QString
 * characters, inserting and replacing, numbered commands run through ExecuteCmd, find and replace
 * with plain text and regular expressions, bookmarks, highlighting from registered language
 * schemes, case normalizing and auto-indent while typing, signals, and margins and styles. Fixture
 * builds a sized control holding some text with the caret placed; registerTestLanguages registers
 * two schemes, TBasic and TC, which the styling and typing tests then select by name; type() feeds
 * text as key clicks so the control's typing logic runs. Results are read back through the
 * control's own getters or through raw Scintilla messages.
 */
#include "Print.h"
#include "EditControl.h"
#include "LanguageScheme.h"
#include "TestEnv.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {
using SB = QsciScintillaBase;

// A control with some text and the caret at (line, column).
struct Fixture {
    EditControl c;
    explicit Fixture(const QString &text, int line = 0, int col = 0)
    {
        // A size gives the control real geometry; the selection is set with anchor and caret at
        // the same place, so it starts empty.
        c.resize(600, 400);
        c.SetText(text);
        c.SetSel({line, col, line, col}, false);
    }
};

void registerTestLanguages()
{
    LanguageScheme b;
    // List fields hold one entry per line, and openers and closers may be several words ("End
    // If"); IsCaseSensitive stays at its default, and the normalize test expects this scheme's
    // keywords to be respelled.
    b.KeywordList = "Dim\nAs\nString";
    b.ScopeOpeners = "If\nSub";
    b.ScopeClosers = "End If\nEnd Sub";
    b.LineCommentMarkers = "'";
    b.StringDelimiters = "\"";
    EditControlGlobals::RegisterScheme("TBasic", b);
    LanguageScheme c;
    // Set to true, so Normalize Case leaves "INT" as typed (see the auto-indent test).
    c.IsCaseSensitive = true;
    c.KeywordList = "int\nreturn";
    c.ScopeOpeners = "{";
    c.ScopeClosers = "}";
    c.BlockCommentStarts = "/*";
    c.BlockCommentEnds = "*/";
    c.LineCommentMarkers = "//";
    c.StringDelimiters = "\"";
    c.EscapeCharacter = "\\";
    EditControlGlobals::RegisterScheme("TC", c);
}

void type(EditControl &c, const QString &text)
{
    for (QChar ch : text) {
        // A line feed goes in as Return rather than as a character, so the control handles a new
        // line the way it does for a key press, auto-indent included.
        if (ch == '\n') QTest::keyClick(&c, Qt::Key_Return);
        else QTest::keyClicks(&c, QString(ch));
    }
}
}

TEST(EditControl, SelectionInLinesAndColumnsCountsCharacters)
{
    Fixture f(QString::fromUtf8("Grüße 😀 x\nzweite Zeile\n"));
    // In "Grüße 😀 x" the emoji takes columns 6 and 7, so "x" sits at column 9.
    f.c.SetSel({0, 9, 1, 3}, false);
    EXPECT_EQ(f.c.SelText(), QString::fromUtf8("x\nzwe"));
    EXPECT_EQ(f.c.GetSel(false), (SelRange{0, 9, 1, 3}));
    // The first pair is the anchor and the second the caret; GetSel(false) returns them in that
    // order, GetSel(true) sorted.
    f.c.SetSel({1, 3, 0, 6}, false); // caret before the anchor
    EXPECT_EQ(f.c.SelText(), QString::fromUtf8("😀 x\nzwe"));
    EXPECT_EQ(f.c.GetSel(false), (SelRange{1, 3, 0, 6}));
    EXPECT_EQ(f.c.GetSel(true), (SelRange{0, 6, 1, 3}));
    EXPECT_EQ(f.c.SelStart(), 6);
    // The selection "😀 x\nzwe" counts 2 + 1 + 1 + 1 + 3 = 8.
    EXPECT_EQ(f.c.SelLength(), 8); // the emoji counts two, as QString does
    f.c.SetSelStart(2);
    EXPECT_EQ(f.c.CharacterCode(), int(U'ü'));
    f.c.SetSelLength(3);
    EXPECT_EQ(f.c.SelText(), QString::fromUtf8("üße"));
    EXPECT_EQ(f.c.GetLine(1), "zweite Zeile");
    // A line past the end reads as ""; the trailing line feed leaves an empty third line, so the
    // count is 3.
    EXPECT_EQ(f.c.GetLine(7), "");
    EXPECT_EQ(f.c.LineCount(), 3);
}

TEST(EditControl, VirtualSpaceOnlyWithoutSelBounds)
{
    Fixture f("ab\n");
    // With SelBounds on, column 6 of "ab" clamps to 2; with it off the caret may stand in virtual
    // space past the end.
    f.c.SetSelBounds(true);
    f.c.SetSel({0, 6, 0, 6}, false);
    EXPECT_EQ(f.c.GetSel(true).EndColNo, 2);
    f.c.SetSelBounds(false);
    f.c.SetSel({0, 6, 0, 6}, false);
    EXPECT_EQ(f.c.GetSel(true).EndColNo, 6);
    // Inserting at column 5 of a two-character line fills the gap with spaces: "ab" plus three
    // spaces, then "X".
    f.c.InsertText("X", 0, 5);
    EXPECT_EQ(f.c.GetLine(0), "ab   X");
}

TEST(EditControl, InsertingAndReplacing)
{
    Fixture f("one\ntwo\n");
    f.c.SetSel({0, 1, 0, 3}, false);
    // After ReplaceSel the caret stands where the replaced text began, at column 1.
    f.c.ReplaceSel("NE!");
    EXPECT_EQ(f.c.Text(), "oNE!\ntwo\n");
    EXPECT_EQ(f.c.GetSel(true), (SelRange{0, 1, 0, 1})); // caret before the inserted text
    f.c.InsertLine(1, "middle");
    f.c.InsertLine(99, "last");
    EXPECT_EQ(f.c.Text(), "oNE!\nmiddle\ntwo\n\nlast");
    // Passing true selects the line without its line break, so the selection is "two".
    f.c.SelectLine(2, true);
    EXPECT_EQ(f.c.SelText(), "two");
    f.c.SetSelText("2");
    EXPECT_EQ(f.c.GetLine(2), "2");
    f.c.Undo();
    EXPECT_EQ(f.c.GetLine(2), "two");
    f.c.Redo();
    EXPECT_EQ(f.c.GetLine(2), "2");
    EXPECT_EQ(f.c.CurrentWord(), "2");
}

TEST(EditControl, CaretAndSelectionCommands)
{
    // Each case runs one command on fresh text and checks both the text and the selection in
    // anchor-then-caret order; e.g. 166 on "f(a[1])" with the caret at column 1, the "(", moves it
    // to column 6, its matching ")".
    struct Case { int cmd; QString text; SelRange before; QString expectText; SelRange expectSel; };
    const Case cases[] = {
        {100, "say hello world", {0, 5, 0, 5}, "say HELLO world", {0, 5, 0, 5}},
        {106, "SAY HELLO", {0, 1, 0, 1}, "say HELLO", {0, 1, 0, 1}},
        {125, "abc def", {0, 0, 0, 3}, "ABC def", {0, 0, 0, 3}},
        {147, "ABC DEF", {0, 4, 0, 7}, "ABC def", {0, 4, 0, 7}},
        {102, "ab cd", {0, 0, 0, 0}, "ab cd", {0, 0, 0, 3}},
        {103, "ab cd", {0, 0, 0, 0}, "ab cd", {0, 3, 0, 3}},
        {104, "abc def", {0, 1, 0, 1}, "abc def", {0, 3, 0, 3}},
        {107, "ab cd", {0, 5, 0, 5}, "ab cd", {0, 5, 0, 3}},
        {108, "ab cd", {0, 5, 0, 5}, "ab cd", {0, 3, 0, 3}},
        {136, "x\nline two\ny", {1, 2, 1, 2}, "x\nline two\ny", {1, 0, 1, 8}},
        {154, "abc def", {0, 2, 0, 2}, "abc def", {0, 2, 0, 7}},
        {155, "abc def", {0, 2, 0, 2}, "abc def", {0, 7, 0, 7}},
        {160, "a\nb\nc", {1, 0, 1, 0}, "a\nc", {1, 0, 1, 0}},
        {164, "abc def", {0, 5, 0, 5}, "abc def", {0, 5, 0, 0}},
        {166, "f(a[1])", {0, 1, 0, 1}, "f(a[1])", {0, 6, 0, 6}},
        {168, "a\nb\nc\nd", {0, 0, 0, 0}, "a\nb\nc\nd", {2, 0, 2, 0}},
        {184, "ab\ncd\n", {0, 0, 0, 0}, "ab\ncd\n", {1, 2, 1, 2}},
        {188, "ab\ncd", {1, 1, 1, 1}, "ab\ncd", {1, 1, 0, 0}},
        {189, "ab\ncd", {1, 1, 1, 1}, "ab\ncd", {0, 0, 0, 0}},
        {190, "ab\ncd", {0, 1, 0, 1}, "ab\ncd", {0, 1, 1, 2}},
        {191, "ab\ncd", {0, 1, 0, 1}, "ab\ncd", {1, 2, 1, 2}},
        {201, "ab", {0, 0, 0, 0}, "ab", {0, 1, 0, 1}},
        {229, "abcd", {0, 0, 0, 3}, "abcd", {0, 3, 0, 3}},
        {137, "ab\ncd", {0, 1, 0, 1}, "ab\ncd", {0, 0, 1, 2}},
    };
    for (const Case &k : cases) {
        Fixture f(k.text);
        f.c.SetSel(k.before, false);
        // Command 168 takes a line counted from 0, so 2 goes to the third line; every other
        // command here takes no argument.
        ASSERT_TRUE(f.c.ExecuteCmd(k.cmd, k.cmd == 168 ? QVariant(2) : QVariant())) << k.cmd;
        EXPECT_EQ(f.c.Text(), k.expectText) << k.cmd;
        EXPECT_EQ(f.c.GetSel(false), k.expectSel) << k.cmd;
    }
    Fixture f("x");
    // An unknown command number returns false.
    EXPECT_FALSE(f.c.ExecuteCmd(999));
}

TEST(EditControl, IndentOutdentAndTabConversion)
{
    Fixture f("a\n\tb\n  c\n");
    f.c.SetTabSize(4);
    f.c.SetSel({0, 0, 2, 1}, false);
    // Command 163 indents each line the selection touches by one tab.
    f.c.ExecuteCmd(163);
    EXPECT_EQ(f.c.Text(), "\ta\n\t\tb\n\t  c\n");
    // Each 127 takes off one level: "\t\tb" needs both, while "\t  c" loses its tab, then its two
    // spaces.
    f.c.ExecuteCmd(127);
    f.c.ExecuteCmd(127);
    EXPECT_EQ(f.c.Text(), "a\nb\nc\n");
    f.c.SetText("\tx\ty\n      z \"  \"\n");
    f.c.SetSel({0, 0, 1, 2}, false);
    // Command 126 turns tabs into spaces up to the next tab stop: the tab at column 0 becomes four
    // spaces, and the one after "x", at column 5, becomes three to reach 8.
    f.c.ExecuteCmd(126);
    EXPECT_EQ(f.c.Text(), "    x   y\n      z \"  \"\n");
    f.c.SetSel({0, 0, 1, 2}, false);
    // Command 130 turns leading spaces into tabs only: six spaces become a tab plus two, while
    // spaces between words and inside quotes stay.
    f.c.ExecuteCmd(130);
    EXPECT_EQ(f.c.Text(), "\tx   y\n\t  z \"  \"\n");
    f.c.Undo();
    EXPECT_EQ(f.c.Text(), "    x   y\n      z \"  \"\n"); // one undo step per command
}

TEST(EditControl, FindWrapsAndFailsWithAnEmptySelection)
{
    Fixture f("alpha beta\nGamma alpha\n", 1, 0);
    // The spy counts FindWrapped emissions, one for each search that passes the end or the start.
    QSignalSpy wrapped(&f.c, &EditControl::FindWrapped);
    f.c.FindText = "alpha";
    f.c.ExecuteCmd(176);
    EXPECT_EQ(f.c.GetSel(true), (SelRange{1, 6, 1, 11}));
    EXPECT_EQ(wrapped.count(), 0);
    f.c.ExecuteCmd(176);
    EXPECT_EQ(f.c.GetSel(true), (SelRange{0, 0, 0, 5}));
    EXPECT_EQ(wrapped.count(), 1);
    f.c.ExecuteCmd(174);
    EXPECT_EQ(f.c.GetSel(true), (SelRange{1, 6, 1, 11}));
    EXPECT_EQ(wrapped.count(), 2);
    f.c.FindText = "gamma";
    f.c.SearchCaseSensitive = true;
    f.c.ExecuteCmd(176);
    // A failed search leaves an empty selection, so a length of 0 marks the miss.
    EXPECT_EQ(f.c.SelLength(), 0);
    f.c.SearchCaseSensitive = false;
    f.c.SearchWholeWord = true;
    f.c.FindText = "alph";
    f.c.ExecuteCmd(176);
    EXPECT_EQ(f.c.SelLength(), 0);
    // Letters outside ASCII match in either case.
    Fixture g(QString::fromUtf8("a ÜBER b über"));
    g.c.FindText = QString::fromUtf8("über");
    g.c.ExecuteCmd(176);
    EXPECT_EQ(g.c.GetSel(true), (SelRange{0, 2, 0, 6}));
    g.c.ExecuteCmd(176);
    EXPECT_EQ(g.c.GetSel(true), (SelRange{0, 9, 0, 13}));
    g.c.ExecuteCmd(174);
    EXPECT_EQ(g.c.GetSel(true), (SelRange{0, 2, 0, 6}));
}

TEST(EditControl, RegularExpressionsFindAndReplaceWithGroups)
{
    Fixture f(QString::fromUtf8("Die Größe, die Grüße\nx12 y345\n"));
    f.c.SearchRegExp = true;
    struct Case { QString pattern; QString match; };
    // "." matches the single character "ö", not one byte of it; "x\d+?" is lazy, so it takes "x1"
    // and not "x12".
    const Case cases[] = {{"Gr.ße", QString::fromUtf8("Größe")}, {"\\bd\\w+", "Die"}, {"[a-z]\\d{3}", "y345"},
                          {"Gr(o|ü)ße", QString::fromUtf8("Grüße")}, {"x\\d+?", "x1"}};
    for (const Case &k : cases) {
        f.c.SetSel({0, 0, 0, 0}, false);
        f.c.FindText = k.pattern;
        f.c.ExecuteCmd(176);
        EXPECT_EQ(f.c.SelText(), k.match) << k.pattern.toStdString();
    }
    f.c.FindText = "(\\w)(\\d+)";
    f.c.ReplText = "\\2\\1";
    // Command 171 replaces every match: "\2\1" swaps letter and digits, so "x12 y345" becomes "12x
    // 345y"; "\0" stands for the whole match.
    f.c.ExecuteCmd(171);
    EXPECT_EQ(f.c.GetLine(1), "12x 345y");
    f.c.FindText = "\\d+";
    f.c.ReplText = "[\\0]";
    f.c.ExecuteCmd(171);
    EXPECT_EQ(f.c.GetLine(1), "[12]x [345]y");
    f.c.Undo();
    f.c.FindText = " ";
    f.c.ReplText = "\\t\\q";
    f.c.SetSel({1, 0, 1, 8}, false);
    f.c.ExecuteCmd(172);
    EXPECT_EQ(f.c.GetLine(1), "12x\tq345y"); // an unknown escape stands for its character
    f.c.Undo();
    f.c.FindText = "^";
    f.c.ReplText = "> ";
    // "^" matches at each line start: the two lines plus the empty one after the final line feed
    // make 3.
    EXPECT_EQ(f.c.ReplaceAll(false), 3);
    EXPECT_EQ(f.c.GetLine(1), "> 12x 345y");
}

TEST(EditControl, RegexSearchSurvivesLongLinesAndRunawayPatterns)
{
    // A 300,000-character line: a recursive regex engine overflows its stack here.
    Fixture f(QString(300000, QLatin1Char('a')) + "c\nend\n");
    f.c.SearchRegExp = true;
    f.c.FindText = "a*c";
    f.c.SetSel({0, 0, 0, 0}, false);
    f.c.ExecuteCmd(176);
    // "a*c" takes the whole run: 300,000 "a"s plus "c" make 300001.
    EXPECT_EQ(f.c.SelLength(), 300001);
    f.c.FindText = "^(a+)+$";
    f.c.SetSel({0, 0, 0, 0}, false);
    // The runaway pattern is checked only for finishing; the replacement after it shows that
    // search still works once it has given up.
    f.c.ExecuteCmd(176); // gives up within its time limit instead of running for minutes
    f.c.FindText = "e(n)d";
    f.c.ReplText = "[\\1]";
    EXPECT_EQ(f.c.ReplaceAll(false), 1);
    EXPECT_EQ(f.c.GetLine(1), "[n]");
}

TEST(EditControl, ReplaceAllInTextOrSelectionAsOneUndoStep)
{
    Fixture f("a.b.c\na.b.c\na.b.c\n");
    f.c.FindText = ".";
    f.c.ReplText = "::";
    f.c.SetSel({1, 0, 1, 5}, false);
    f.c.ExecuteCmd(172);
    EXPECT_EQ(f.c.Text(), "a.b.c\na::b::c\na.b.c\n");
    EXPECT_EQ(f.c.SelText(), "a::b::c");
    EXPECT_EQ(f.c.ReplaceAll(false), 4);
    EXPECT_EQ(f.c.Text(), "a::b::c\na::b::c\na::b::c\n");
    f.c.Undo();
    EXPECT_EQ(f.c.Text(), "a.b.c\na::b::c\na.b.c\n");
    f.c.FindText = "";
    // An empty search text replaces nothing and returns 0.
    EXPECT_EQ(f.c.ReplaceAll(false), 0);

    struct Case { QString text, find; bool matchCase, wholeWord; QString expected; };
    // Matches do not overlap, so "aaaa" with "aa" gives "XX"; "_" counts as part of a word, so
    // whole-word search skips "straße_x".
    const Case cases[] = {
        {"Cat cat catalog CAT", "cat", false, false, "X X Xalog X"},
        {"Cat cat catalog CAT", "cat", true, false, "Cat X Xalog CAT"},
        {"Cat cat catalog CAT", "cat", false, true, "X X catalog X"},
        {"aaaa", "aa", true, false, "XX"},
        {QString::fromUtf8("Über über ÜBER"), QString::fromUtf8("über"), false, false, "X X X"},
        {QString::fromUtf8("straße_x straße"), QString::fromUtf8("straße"), true, true, QString::fromUtf8("straße_x X")},
        // "İ" lowers to "i", one letter for one, whether the search text is ASCII or not
        {QString::fromUtf8("İstanbul istanbul ISTANBUL"), "istanbul", false, false, "X X X"},
        {QString::fromUtf8("İstanbul istanbul ISTANBUL"), QString::fromUtf8("İSTANBUL"), false, false, "X X X"},
        {QString::fromUtf8("İstanbul istanbul"), "istanbul", true, false, QString::fromUtf8("İstanbul X")},
    };
    for (const Case &k : cases) {
        Fixture g(k.text);
        g.c.FindText = k.find;
        g.c.ReplText = "X";
        g.c.SearchCaseSensitive = k.matchCase;
        g.c.SearchWholeWord = k.wholeWord;
        g.c.ReplaceAll(false);
        EXPECT_EQ(g.c.Text(), k.expected) << k.text.toStdString() << " / " << k.find.toStdString();
    }
}

TEST(EditControl, BookmarksToggleWalkAndMarkMatches)
{
    Fixture f("l0\nl1 x\nl2\nl3 x\nl4\n", 1, 0);
    // Command 204 toggles the bookmark on the caret's line; 206 and 205 walk to the next and
    // previous bookmark, wrapping at the ends.
    f.c.ExecuteCmd(204);
    EXPECT_TRUE(f.c.HasBookmark(1));
    f.c.SetSel({3, 0, 3, 0}, false);
    f.c.ExecuteCmd(204);
    f.c.ExecuteCmd(206); // next wraps to line 1
    EXPECT_EQ(f.c.GetSel(true).EndLineNo, 1);
    f.c.ExecuteCmd(205); // previous wraps to line 3
    EXPECT_EQ(f.c.GetSel(true).EndLineNo, 3);
    f.c.ExecuteCmd(204);
    EXPECT_FALSE(f.c.HasBookmark(3));
    f.c.ExecuteCmd(207);
    EXPECT_FALSE(f.c.HasBookmark(1));
    f.c.FindText = "X";
    f.c.ExecuteCmd(177);
    for (int line = 0; line < 5; ++line) EXPECT_EQ(f.c.HasBookmark(line), line == 1 || line == 3) << line;
    f.c.ExecuteCmd(207);
    f.c.SearchRegExp = true;
    f.c.FindText = "l[24]";
    f.c.ExecuteCmd(177);
    for (int line = 0; line < 5; ++line) EXPECT_EQ(f.c.HasBookmark(line), line == 2 || line == 4) << line;
}

TEST(EditControl, RepeatHiddenCharactersClipboard)
{
    Fixture f("a b c d e\n");
    // Command 187 sets a count for the next action: three word-right steps from column 0 of "a b c
    // d e" pass 2 and 4 and stop at 6.
    f.c.ExecuteCmd(187, 3);
    f.c.ExecuteCmd(103);
    EXPECT_EQ(f.c.GetSel(true).EndColNo, 6);
    f.c.ExecuteCmd(187, 4);
    // With a count of 4 the typed "z" goes in four times.
    QTest::keyClicks(&f.c, "z");
    EXPECT_EQ(f.c.GetLine(0), "a b c zzzzd e");
    f.c.ExecuteCmd(238);
    // Command 238 makes whitespace and line ends visible; 239 hides whitespace again.
    EXPECT_EQ(f.c.SendScintilla(SB::SCI_GETVIEWWS), long(SB::SCWS_VISIBLEALWAYS));
    EXPECT_TRUE(f.c.SendScintilla(SB::SCI_GETVIEWEOL));
    f.c.ExecuteCmd(239);
    EXPECT_EQ(f.c.SendScintilla(SB::SCI_GETVIEWWS), long(SB::SCWS_INVISIBLE));
    f.c.SetSel({0, 0, 0, 1}, false);
    // 198 copies the selected "a"; 140 pastes it at the end of the thirteen-character line; 197
    // cuts "a ".
    f.c.ExecuteCmd(198);
    f.c.SetSel({0, 13, 0, 13}, false);
    f.c.ExecuteCmd(140);
    EXPECT_EQ(f.c.GetLine(0), "a b c zzzzd ea");
    f.c.SetSel({0, 0, 0, 2}, false);
    f.c.ExecuteCmd(197);
    EXPECT_EQ(f.c.GetLine(0), "b c zzzzd ea");
}

TEST(EditControl, HighlightsFromTheSchemeAndRestylesOnlyWhatChanged)
{
    registerTestLanguages();
    QString text = "int a = 1; /* open\n";
    for (int i = 0; i < 20000; ++i) text += "still comment \"x\" return\n";
    text += "*/ return \"s\";\n";
    Fixture f(text);
    f.c.show();
    f.c.SetLanguage("TC");
    QCoreApplication::processEvents();
    f.c.repaint();
    auto styleAt = [&](int line, int col) {
        int v;
        return int(f.c.SendScintilla(SB::SCI_GETSTYLEAT, f.c.SendScintilla(SB::SCI_POSITIONFROMLINE, line) + col));
        (void)v;
    };
    EXPECT_EQ(styleAt(0, 0), TokenStyle::Keyword);
    EXPECT_EQ(styleAt(0, 4), TokenStyle::Normal);
    EXPECT_EQ(styleAt(0, 12), TokenStyle::Comment);
    EXPECT_EQ(styleAt(1, 15), TokenStyle::Comment);
    // Only the first screen was styled.
    EXPECT_LT(f.c.SendScintilla(SB::SCI_GETENDSTYLED), 20000);
    // Far down, the state carried through the comment.
    f.c.ExecuteCmd(168, 20001);
    QCoreApplication::processEvents();
    f.c.repaint();
    EXPECT_EQ(styleAt(20001, 0), TokenStyle::Comment);
    EXPECT_EQ(styleAt(20001, 3), TokenStyle::Keyword);
    EXPECT_EQ(styleAt(20001, 10), TokenStyle::String);
    // An edit near the end restyles from its own line, not from the top.
    f.c.InsertText("int ", 20001, 3);
    const long endStyled = f.c.SendScintilla(SB::SCI_GETENDSTYLED);
    EXPECT_GT(endStyled, f.c.SendScintilla(SB::SCI_POSITIONFROMLINE, 20000));
    f.c.repaint();
    EXPECT_EQ(styleAt(20001, 3), TokenStyle::Keyword);
    // Plain text has no styles.
    f.c.SetLanguage("");
    EXPECT_EQ(styleAt(0, 0), TokenStyle::Normal);
    f.c.SetLanguage("Unregistered");
    // An unregistered name is kept as the language but gives no lexer.
    EXPECT_EQ(f.c.Language(), "Unregistered");
    EXPECT_EQ(f.c.Lexer(), nullptr);
}

TEST(EditControl, NormalizeCaseAndAutoIndent)
{
    registerTestLanguages();
    Fixture f("");
    f.c.SetLanguage("TBasic");
    f.c.SetNormalizeCase(true);
    f.c.SetTabSize(4);
    f.c.SetAutoIndentMode(1);
    f.c.show();
    type(f.c, "dim s as string\nif x\nfoo\nend if\n' dim\n");
    EXPECT_EQ(f.c.GetLine(0), "Dim s As String");
    EXPECT_EQ(f.c.GetLine(1), "If x");
    EXPECT_EQ(f.c.GetLine(2), "\tfoo");
    EXPECT_EQ(f.c.GetLine(3), "End If");
    // The comment line keeps "dim" in lower case.
    EXPECT_EQ(f.c.GetLine(4), "' dim"); // not inside comments
    EXPECT_EQ(f.c.GetLine(5), "");

    Fixture g("");
    g.c.SetLanguage("TC");
    g.c.SetNormalizeCase(true);
    // With mode 2, as typed below, the next line copies the two spaces in front of "  INT {" with
    // no extra level after "{"; expanded tabs keep it as spaces, and the empty line after it keeps
    // them too.
    g.c.SetAutoIndentMode(2);
    g.c.SetExpandTabs(true);
    g.c.show();
    type(g.c, "  INT {\nx\n");
    EXPECT_EQ(g.c.GetLine(0), "  INT {"); // case-sensitive language: unchanged
    EXPECT_EQ(g.c.GetLine(1), "  x");
    EXPECT_EQ(g.c.GetLine(2), "  ");
    Fixture h("");
    h.c.show();
    type(h.c, "  a\nb");
    // A control left in the default mode 0 adds no indent.
    EXPECT_EQ(h.c.GetLine(1), "b"); // mode 0
}

TEST(EditControl, EventsReachTheirHandlers)
{
    Fixture f("alpha beta\nalp", 1, 3);
    f.c.show();
    QSignalSpy changes(&f.c, &EditControl::Change);
    QSignalSpy selChanges(&f.c, &EditControl::SelChange);
    QList<int> keys;
    // KeyDown reports a key code and a modifier mask: Shift+F10 gives 121 and 1, and with Ctrl the
    // mask is 2.
    QObject::connect(&f.c, &EditControl::KeyDown, [&](int key, int shift, bool *) { keys << key << shift; });
    // Cancelling "#" keeps it out of the text, so no Change signal fires; "h" then fires exactly
    // one.
    QObject::connect(&f.c, &EditControl::KeyPress, [&](const QString &ch, bool *cancel) { *cancel = ch == "#"; });
    QTest::keyClick(&f.c, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(keys.mid(keys.size() - 2), (QList<int>{121, 1}));
    // Character keys never pass their character as a key code: "'" (39) is not Right, "%" (37)
    // not Left, "(" (40) not Down.
    for (const auto &[key, code] : {std::pair{Qt::Key_Apostrophe, 222}, {Qt::Key_Percent, 0}, {Qt::Key_ParenLeft, 0},
                                    {Qt::Key_Ampersand, 0}, {Qt::Key_BracketLeft, 219}}) {
        QTest::keyClick(&f.c, key, Qt::ControlModifier);
        EXPECT_EQ(keys.mid(keys.size() - 2), (QList<int>{code, 2})) << key;
    }
    QTest::keyClicks(&f.c, "#");
    EXPECT_EQ(f.c.GetLine(1), "alp");
    EXPECT_EQ(changes.count(), 0);
    QTest::keyClicks(&f.c, "h");
    EXPECT_EQ(changes.count(), 1);
    // SelChange is counted only after pending events are processed.
    QCoreApplication::processEvents();
    EXPECT_GE(selChanges.count(), 1);

    // Completion: the handler fills the list; choosing replaces the partial word.
    QObject::connect(&f.c, &EditControl::CodeListRequest, [](CodeList *list, bool *show) {
        list->AddItem("alphabet");
        list->AddItem("alpha");
        list->SelectedIndex = 1;
        *show = true;
    });
    // Command 242 asks the CodeListRequest handler for a list; with index 1 chosen, Return
    // replaces the partial word "alph" with "alpha".
    f.c.ExecuteCmd(242);
    EXPECT_TRUE(f.c.SendScintilla(SB::SCI_AUTOCACTIVE));
    QTest::keyClick(&f.c, Qt::Key_Return);
    EXPECT_EQ(f.c.GetLine(1), "alpha");
    int chosen = -1;
    // Once CodeListChosen reports the choice as handled, the control is expected not to insert
    // anything itself; the handler sees index 1.
    QObject::connect(&f.c, &EditControl::CodeListChosen, [&](CodeList *list, bool *handled) {
        chosen = list->SelectedIndex;
        *handled = true;
    });
    f.c.ExecuteCmd(242);
    QTest::keyClick(&f.c, Qt::Key_Return);
    EXPECT_EQ(chosen, 1);

    bool rightClicked = false;
    QObject::connect(&f.c, &EditControl::RightClick, [&](const QPoint &, bool *handled) { rightClicked = *handled = true; });
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), f.c.mapToGlobal(QPoint(5, 5)));
    // The context menu event goes to the viewport, where the control raises RightClick.
    QCoreApplication::sendEvent(f.c.viewport(), &menu);
    EXPECT_TRUE(rightClicked);
}

TEST(EditControl, MarginsMarkersAndColours)
{
    Fixture f("a\nb\nc\n");
    f.c.SetDisplayLeftMargin(true);
    EXPECT_GT(f.c.SendScintilla(SB::SCI_GETMARGINWIDTHN, 1), 0);
    f.c.SetDisplayLeftMargin(false);
    EXPECT_EQ(f.c.SendScintilla(SB::SCI_GETMARGINWIDTHN, 1), 0);
    f.c.SetLineNumbering(false);
    EXPECT_EQ(f.c.SendScintilla(SB::SCI_GETMARGINWIDTHN, 0), 0);
    f.c.SetLineNumbering(true);
    EXPECT_GT(f.c.SendScintilla(SB::SCI_GETMARGINWIDTHN, 0), 0);
    f.c.SetHighlightedLine(1);
    // A highlighted line carries marker 2, so bit 1 << 2 is set; passing -1 takes it off.
    EXPECT_EQ(f.c.SendScintilla(SB::SCI_MARKERGET, 1) & (1 << 2), 1 << 2);
    f.c.SetHighlightedLine(-1);
    EXPECT_EQ(f.c.SendScintilla(SB::SCI_MARKERGET, 1), 0);
    f.c.SetLineDivider(2, true);
    EXPECT_NE(f.c.SendScintilla(SB::SCI_MARKERGET, 2), 0);
    f.c.SetLineDivider(2, false);
    EXPECT_EQ(f.c.SendScintilla(SB::SCI_MARKERGET, 2), 0);
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::red);
    f.c.SetMarginImages({img});
    f.c.SetMarginImage(0, 0);
    EXPECT_EQ(f.c.SendScintilla(SB::SCI_MARKERGET, 0), 1 << 8);
    f.c.SetColor(ColorSlot::Keyword, 0x123456);
    f.c.SetFontStyle(TokenStyle::Keyword, FontStyle::Bold | FontStyle::Italic);
    f.c.SetFont("DejaVu Sans Mono", 13.5);
    EXPECT_EQ(f.c.SendScintilla(SB::SCI_STYLEGETFORE, TokenStyle::Keyword), 0x123456);
    EXPECT_TRUE(f.c.SendScintilla(SB::SCI_STYLEGETBOLD, TokenStyle::Keyword));
    // Scintilla holds fractional sizes in hundredths, so 13.5 reads back as 1350.
    EXPECT_EQ(f.c.SendScintilla(SB::SCI_STYLEGETSIZEFRACTIONAL, TokenStyle::Normal), 1350);
    EXPECT_DOUBLE_EQ(f.c.FontSize(), 13.5);
    f.c.SetColumnSelect(true);
    EXPECT_EQ(f.c.SendScintilla(SB::SCI_GETSELECTIONMODE), long(SB::SC_SEL_RECTANGLE));
    f.c.SetColumnSelect(false);
    f.c.SetExpandTabs(true);
    // Expanding tabs turns Scintilla's use of tabs off.
    EXPECT_EQ(f.c.SendScintilla(SB::SCI_GETUSETABS), 0);
    EXPECT_EQ(VirtualKeyCode(Qt::Key_Control), 17);
    EXPECT_EQ(VirtualKeyCode(Qt::Key_Minus), 189);
}
