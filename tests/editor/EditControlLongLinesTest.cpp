// Lines too long to lay out quickly: shown in pieces, but edited, numbered, searched, copied and
// saved as the text's own lines.
#include "EditControl.h"
#include "TestEnv.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>
#include <random>

namespace {
QString tempPath(const QString &name)
{
    QDir().mkpath(TestEnv::appDir() + "long");
    return TestEnv::appDir() + "long/" + name;
}

// "first\r\n", a line of `words` words ("w" + number + " ", with an "ö" now and then), "\r\nlast".
QByteArray threeLines(int words = 60000)
{
    QByteArray line;
    for (int i = 0; i < words; ++i) line += (i % 7 ? "w" : "\xC3\xB6") + QByteArray::number(i) + ' ';
    return "first\r\n" + line + "\r\nlast";
}

struct Opened {
    QByteArray bytes;
    EditControl c;
    explicit Opened(const QByteArray &b) : bytes(b)
    {
        c.resize(600, 400);
        EXPECT_TRUE(c.OpenFile(TestEnv::writeFile(tempPath("in.txt"), bytes)));
    }
    QByteArray saved()
    {
        EXPECT_TRUE(c.SaveToFile(tempPath("out.txt")));
        return TestEnv::readFile(tempPath("out.txt"));
    }
};
}

TEST(DisplayBreaks, EditsMoveBreaksAndUndoBringsThemBack)
{
    DisplayBreaks b;
    b.reset({10, 20, 30});
    EXPECT_EQ(b.toText(25), 23);
    EXPECT_EQ(b.toDoc(19, false), 20); // before the break at 20
    EXPECT_EQ(b.toDoc(19, true), 21);  // after it
    b.beforeInsert(15, 3, "abc", DisplayBreaks::Source::User);
    EXPECT_EQ(b.positions(), (std::vector<int64_t>{10, 23, 33}));
    // A deletion across a break takes it away; undo puts the same bytes back, and the break.
    b.beforeDelete(20, 10, DisplayBreaks::Source::User);
    EXPECT_EQ(b.positions(), (std::vector<int64_t>{10, 23}));
    const QByteArray back = "xxx\nxxxxxx";
    b.beforeInsert(20, 10, back.constData(), DisplayBreaks::Source::Undo);
    EXPECT_EQ(b.positions(), (std::vector<int64_t>{10, 23, 33}));
    // Redo deletes again; undo of it restores again.
    b.beforeDelete(20, 10, DisplayBreaks::Source::Redo);
    b.beforeInsert(20, 10, back.constData(), DisplayBreaks::Source::Undo);
    EXPECT_EQ(b.positions(), (std::vector<int64_t>{10, 23, 33}));
    // A line feed the user types is text, not a break.
    b.beforeInsert(0, 1, "\n", DisplayBreaks::Source::User);
    EXPECT_EQ(b.positions(), (std::vector<int64_t>{11, 24, 34}));
}

TEST(DisplayBreaks, LongInsertionsAreCutAtCharacterStarts)
{
    std::vector<int64_t> offsets;
    // Short enough: nothing to do.
    EXPECT_TRUE(DisplayBreaks::withBreaks("abc", 3, 10, 10, 100, 8, &offsets).isEmpty());
    const QByteArray text = QByteArray(20, 'a') + "\xC3\xA4" + QByteArray(5, 'b') + "\n" + QByteArray(30, 'c');
    const QByteArray out = DisplayBreaks::withBreaks(text.constData(), text.size(), 5, 0, 16, 8, &offsets);
    ASSERT_FALSE(out.isEmpty());
    QByteArray stripped = out;
    for (auto it = offsets.rbegin(); it != offsets.rend(); ++it) {
        EXPECT_EQ(out.at(qsizetype(*it)), char(10));
        stripped.remove(*it, 1);
    }
    EXPECT_EQ(stripped, text);
    EXPECT_EQ(offsets.front(), 3); // 5 bytes stood before the insertion
    for (const QByteArray &piece : out.split(QLatin1Char(0x0A).toLatin1())) EXPECT_LE(piece.size(), 9);
    EXPECT_FALSE(out.contains("\xC3\n"));
}

// A three-line file whose middle line is megabytes long: three lines, real columns, editable.
TEST(EditControlLongLines, LinesColumnsAndOffsetsCountTheTextsOwnLines)
{
    Opened o(threeLines());
    EditControl &c = o.c;
    ASSERT_TRUE(c.HasDisplayBreaks());
    const QString middle = QString::fromUtf8(o.bytes.split('\r').at(1).mid(1));
    EXPECT_EQ(c.LineCount(), 3);
    EXPECT_EQ(c.GetLine(1), middle);
    EXPECT_EQ(c.GetLine(2), "last");
    // Table of places in the long line: the selection comes back as it was set, and its
    // offsets count the characters of the text.
    for (int col : {0, 1, 4095, 4096, 4097, 123456, int(middle.size()) - 1, int(middle.size())}) {
        c.SetSel({1, col, 1, col}, false);
        EXPECT_EQ(c.GetSel(true), (SelRange{1, col, 1, col})) << col;
        EXPECT_EQ(c.SelStart(), 7 + col) << col;
    }
    c.SetSel({1, 5000, 1, 300000}, false);
    EXPECT_EQ(c.SelText(), middle.mid(5000, 295000));
    EXPECT_EQ(c.SelLength(), 295000);
    c.SetSelStart(7 + 200000);
    c.SetSelLength(10);
    EXPECT_EQ(c.GetSel(true), (SelRange{1, 200000, 1, 200010}));
    // Go to line 3 (command 168 counts from 0).
    c.ExecuteCmd(168, 2);
    EXPECT_EQ(c.GetSel(true).EndLineNo, 2);
    c.SelectLine(1, false);
    EXPECT_EQ(c.SelText(), middle);
    // The margin numbers the text's lines: the last piece shown is line 3.
    const long lastPiece = c.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT) - 1;
    c.show();
    c.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, lastPiece - 3);
    c.repaint();
    QByteArray number(16, '\0');
    c.SendScintilla(QsciScintillaBase::SCI_MARGINGETTEXT, lastPiece, number.data());
    EXPECT_EQ(QByteArray(number.constData()), "3");
}

TEST(EditControlLongLines, TypingInTheMiddleSavesOnlyWhatWasTypedAndUndoRestoresTheFile)
{
    Opened o(threeLines());
    EditControl &c = o.c;
    const QString middle = QString::fromUtf8(o.bytes.split('\r').at(1).mid(1));
    const int col = int(middle.size()) / 2;
    c.SetSel({1, col, 1, col}, false);
    for (int i = 0; i < 20; ++i) QTest::keyClicks(&c, "typed");
    QByteArray expected = o.bytes;
    expected.insert(7 + middle.left(col).toUtf8().size(), QByteArray("typed").repeated(20));
    EXPECT_EQ(o.saved(), expected);
    EXPECT_EQ(c.GetSel(true), (SelRange{1, col + 100, 1, col + 100}));
    EXPECT_EQ(c.LineCount(), 3);
    // A selection over many pieces, deleted, then undone and redone and undone again.
    c.SetSel({1, 1000, 1, 50000}, false);
    c.SetSelText(QString());
    EXPECT_EQ(c.GetLine(1).size(), middle.size() + 100 - 49000);
    c.Undo();
    c.Redo();
    c.Undo();
    EXPECT_EQ(o.saved(), expected);
    while (c.isUndoAvailable()) c.Undo();
    EXPECT_EQ(o.saved(), o.bytes);
    EXPECT_EQ(c.LineCount(), 3);
    EXPECT_TRUE(c.HasDisplayBreaks());
}

TEST(EditControlLongLines, KeysStepOverPiecesAsOverNothing)
{
    Opened o(threeLines());
    EditControl &c = o.c;
    // The caret at the start of the second piece of the long line.
    const long pieceStart = c.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 2L);
    c.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, pieceStart);
    const SelRange at = c.GetSel(true);
    ASSERT_EQ(at.EndLineNo, 1);
    QTest::keyClick(&c, Qt::Key_Backspace); // deletes the character before, not the break
    QByteArray expected = o.bytes;
    expected.remove(7 + QString::fromUtf8(o.bytes.mid(7)).left(at.EndColNo - 1).toUtf8().size(), 1);
    EXPECT_EQ(c.Text().toUtf8(), expected);
    EXPECT_EQ(c.GetSel(true).EndColNo, at.EndColNo - 1);
    QTest::keyClick(&c, Qt::Key_Left);
    EXPECT_EQ(c.GetSel(true).EndColNo, at.EndColNo - 2);
}

TEST(EditControlLongLines, FindAndReplaceReachAcrossPieces)
{
    Opened o(threeLines());
    EditControl &c = o.c;
    // Every word once: "w4000 w4001" and the like cross the breaks at many places.
    const QString middle = c.GetLine(1);
    c.SetSel({0, 0, 0, 0}, false);
    c.FindText = "w5000 w5001 w5002 ";
    ASSERT_TRUE(c.FindNext(false));
    EXPECT_EQ(c.SelText(), c.FindText);
    EXPECT_EQ(c.GetSel(true).StartColNo, middle.indexOf(c.FindText));
    // Every pair of words, replaced: counts match a plain string count of the text.
    c.SetSel({0, 0, 0, 0}, false);
    c.FindText = "1 w";
    c.ReplText = "1_w";
    const int expected = int(QString::fromUtf8(o.bytes).count("1 w"));
    EXPECT_EQ(c.ReplaceAll(false), expected);
    QByteArray replaced = o.bytes;
    replaced.replace("1 w", "1_w");
    EXPECT_EQ(o.saved(), replaced);
    EXPECT_EQ(c.LineCount(), 3);
    // Regular expressions too, across the pieces.
    c.SearchRegExp = true;
    c.FindText = "w12344 w1234(5)";
    c.ReplText = "[\\1]";
    EXPECT_EQ(c.ReplaceAll(false), 1);
    replaced.replace("w12344 w12345", "[5]");
    EXPECT_EQ(o.saved(), replaced);
    c.SetSel({0, 0, 0, 0}, false);
    c.FindText = "\\S2996 w2997";
    ASSERT_TRUE(c.FindNext(false));
    EXPECT_EQ(c.SelText(), QString::fromUtf8("\xC3\xB6" "2996 w2997"));
    EXPECT_EQ(c.GetSel(true).StartLineNo, 1);
    EXPECT_EQ(c.GetSel(true).StartColNo, c.GetLine(1).indexOf(c.SelText()));
}

TEST(EditControlLongLines, CopyCaseAndLineCommandsKeepBreaksOutOfTheText)
{
    Opened o(threeLines());
    EditControl &c = o.c;
    const QString middle = c.GetLine(1);
    c.SetSel({1, 100, 1, 20000}, false);
    c.ExecuteCmd(198); // copy
    EXPECT_EQ(QApplication::clipboard()->text(), middle.mid(100, 19900));
    c.ExecuteCmd(125); // upper case
    EXPECT_EQ(c.GetLine(1), middle.left(100) + middle.mid(100, 19900).toUpper() + middle.mid(20000));
    EXPECT_EQ(c.LineCount(), 3);
    c.ExecuteCmd(160); // delete the line: the whole long line
    EXPECT_EQ(c.Text(), "first\r\nlast");
    EXPECT_FALSE(c.HasDisplayBreaks());
}

// Text with a long line that comes in by editing is cut as it comes, and saved without cuts.
TEST(EditControlLongLines, LongLinesPutInByEditingAreShownInPieces)
{
    EditControl c;
    const QByteArray line = QByteArray("abc ").repeated(100000);
    c.SetText(QString::fromUtf8("x\n" + line + "\ny"));
    EXPECT_TRUE(c.HasDisplayBreaks());
    EXPECT_GT(c.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT), 50);
    EXPECT_EQ(c.LineCount(), 3);
    EXPECT_EQ(c.Text().toUtf8(), "x\n" + line + "\ny");
    c.Undo();
    EXPECT_EQ(c.Text(), "");
    c.Redo();
    EXPECT_EQ(c.Text().toUtf8(), "x\n" + line + "\ny");
    EXPECT_EQ(c.LineCount(), 3);
}

// Random replacements over a long line (some across pieces, some long enough to be cut, some
// with line feeds of their own), with undo and redo in between: the text is always what the
// edits made, and undoing everything gives back the file.
TEST(EditControlLongLines, RandomEditsUndoAndRedoNeverTurnPiecesIntoText)
{
    Opened o(threeLines(45000));
    EditControl &c = o.c;
    ASSERT_TRUE(c.HasDisplayBreaks());
    std::mt19937 random(12345);
    auto pick = [&](int n) { return int(random() % unsigned(qMax(1, n))); };
    std::vector<QString> history{c.Text()};
    size_t at = 0;
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE(step);
        const int kind = pick(10);
        if (kind < 2 && at > 0) {
            c.Undo();
            --at;
        } else if (kind < 3 && at + 1 < history.size()) {
            c.Redo();
            ++at;
        } else {
            const QString before = history[at];
            const int start = pick(int(before.size()));
            const int length = pick(kind < 6 ? 3000 : 40);
            QString insert;
            const int size = kind == 9 ? 1500 + pick(3000) : pick(20);
            for (int i = 0; i < size; ++i) insert += pick(25) == 0 ? QChar('\n') : QChar('a' + pick(26));
            c.beginUndoAction();
            c.SetSelStart(start);
            c.SetSelLength(length);
            const int taken = c.SelLength();
            c.SetSelText(insert);
            c.endUndoAction();
            history.resize(at + 1);
            history.push_back(QString(before).replace(start, taken, insert));
            ++at;
        }
        ASSERT_EQ(c.Text(), history[at]);
        ASSERT_EQ(c.LineCount(), int(history[at].count(QChar('\n'))) + 1);
    }
    while (c.isUndoAvailable()) c.Undo();
    EXPECT_EQ(o.saved(), o.bytes);
    // After all those undo steps the margin numbers the three lines and nothing else: no number
    // of an earlier state is left on a piece.
    c.show();
    const long pieces = c.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    for (const long top : {0L, pieces / 2, pieces - 5}) {
        c.SendScintilla(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, top);
        c.repaint();
        QCoreApplication::processEvents();
        const long shown = c.SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
        for (long d = top; d < qMin(pieces, top + shown); ++d) {
            QByteArray text(32, '\0');
            c.SendScintilla(QsciScintillaBase::SCI_MARGINGETTEXT, d, text.data());
            const QByteArray expected = d == 0 ? "1" : d == 1 ? "2" : d == pieces - 1 ? "3" : "";
            EXPECT_EQ(QByteArray(text.constData()), expected) << "piece " << d;
        }
    }
}
