#include "Print.h"
#include "EditControl.h"
#include "Prompts.h"
#include "ScriptedPrompts.h"
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <functional>
#include <memory>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
// Answers every message box with OK and remembers the texts.
struct RecordingPrompts : Prompts {
    QStringList messages;
    int message(QWidget *, const QString &text, int, const QString &) override { messages << text; return MsgResult::Ok; }
    int choice(QWidget *, const QString &, const QString &, const QStringList &, int) override { return -1; }
    QString input(QWidget *, const QString &, const QString &, const QString &, bool *ok) override { *ok = false; return {}; }
    QStringList openFiles(QWidget *, const QString &, const QString &, const QString &, bool) override { return {}; }
    QString saveFile(QWidget *, const QString &, const QString &, const QString &) override { return {}; }
};
// Over 4 MB of UTF-16 text with its mark, `middle` (two code units) placed so that its first unit
// ends the 4 MB read after the mark: a read piece ends there (the pieces are 256 KB).
QByteArray utf16Across(bool littleEndian, const char *middle)
{
    const QByteArray unit = littleEndian ? QByteArray("x\0", 2) : QByteArray("\0x", 2);
    const QByteArray lf = littleEndian ? QByteArray("\n\0", 2) : QByteArray("\0\n", 2);
    QByteArray body = (unit.repeated(63) + lf).repeated((4 << 20) / 128);
    body.chop(2);
    return (littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF")) + body + QByteArray(middle, 4)
           + (unit.repeated(63) + lf).repeated(1000);
}
QString tempPath(const QString &name)
{
    QDir().mkpath(TestEnv::appDir() + "out");
    return TestEnv::appDir() + "out/" + name;
}
}

// Every file of the corpus saves byte for byte as it was opened.
TEST(EditControlFiles, CorpusRoundTripsThroughTheControl)
{
    const QDir dir(TestEnv::fixture("editor/roundtrip"));
    for (const QString &name : dir.entryList(QDir::Files)) {
        EditControl c;
        QSignalSpy changes(&c, &EditControl::Change);
        ASSERT_TRUE(c.OpenFile(dir.filePath(name))) << name.toStdString();
        EXPECT_EQ(changes.count(), 0) << name.toStdString();
        const QString out = tempPath(name);
        ASSERT_TRUE(c.SaveToFile(out)) << name.toStdString();
        EXPECT_EQ(TestEnv::readFile(out), TestEnv::readFile(dir.filePath(name))) << name.toStdString();
    }
}

TEST(EditControlFiles, DetectsEncodingAndLineEnds)
{
    struct Case { const char *file; TextEncoding enc; LineEnding eol; QString firstLine; };
    const Case cases[] = {
        {"utf8-bom-crlf.txt", TextEncoding::Utf8Bom, LineEnding::CrLf, "Grüße"},
        {"utf16le-bom.txt", TextEncoding::Utf16LE, LineEnding::CrLf, "Hello Wörld 😀"},
        {"cp1252-high.txt", TextEncoding::Cp1252, LineEnding::CrLf, QString()},
        {"cr-only.txt", TextEncoding::Utf8, LineEnding::Cr, "one"},
        {"mixed-eol.txt", TextEncoding::Utf8, LineEnding::CrLf, "crlf"},
        {"empty.txt", TextEncoding::Utf8, LineEnding::Lf, ""},
    };
    for (const Case &k : cases) {
        EditControl c;
        ASSERT_TRUE(c.OpenFile(TestEnv::fixture(QString("editor/roundtrip/") + k.file)));
        EXPECT_EQ(int(c.Encoding()), int(k.enc)) << k.file;
        EXPECT_EQ(int(c.LineEnd()), int(k.eol)) << k.file;
        if (!k.firstLine.isNull()) EXPECT_EQ(c.GetLine(0), k.firstLine) << k.file;
    }
    EditControl c;
    ASSERT_TRUE(c.OpenFile(TestEnv::fixture("editor/roundtrip/cp1252-high.txt")));
    EXPECT_TRUE(c.GetLine(0).startsWith(QString::fromUtf8("€")));
    EXPECT_EQ(c.LineCount(), 3);
    // A loaded document is unmodified, records undo steps and cannot undo the loading itself.
    EXPECT_FALSE(c.SendScintilla(QsciScintillaBase::SCI_GETMODIFY));
    c.Undo();
    EXPECT_EQ(c.GetLine(1), "plain ascii");
    c.SetSel({1, 0, 1, 5}, false);
    c.SetSelText("PLAIN");
    EXPECT_TRUE(c.SendScintilla(QsciScintillaBase::SCI_GETMODIFY));
    c.Undo();
    EXPECT_EQ(c.GetLine(1), "plain ascii");
    EXPECT_FALSE(c.SendScintilla(QsciScintillaBase::SCI_GETMODIFY));
}

// Large files stream in chunks: a multi-byte character across a chunk border stays UTF-8, and a
// bad byte far into the file turns the whole file into Windows-1252; both save unchanged.
TEST(EditControlFiles, LargeFilesStreamAndStillRoundTrip)
{
    QByteArray utf8;
    while (utf8.size() < (4 << 20) - 200) utf8 += QByteArray(99, 'a') + "\n";
    utf8 += QByteArray((4 << 20) - 1 - utf8.size(), 'a');
    utf8 += "\xE2\x82\xAC" + QByteArray(1000, 'b') + "\n";
    QByteArray cp = utf8;
    cp += "caf\xE9\n";
    // A sequence cut off by the end of the file is no UTF-8 either.
    const QByteArray cut = utf8 + "\xE2\x82";
    for (const QByteArray &bytes : {utf8, cp, cut}) {
        const QString in = TestEnv::writeFile(tempPath("big-in.txt"), bytes);
        EditControl c;
        ASSERT_TRUE(c.OpenFile(in));
        EXPECT_EQ(int(c.Encoding()), int(bytes == utf8 ? TextEncoding::Utf8 : TextEncoding::Cp1252));
        EXPECT_EQ(c.Text().mid((4 << 20) - 2, 3), bytes == utf8 ? QString::fromUtf8("a€b") : QString::fromUtf8("aâ‚"));
        EXPECT_FALSE(c.HasDisplayBreaks());
        ASSERT_TRUE(c.SaveToFile(tempPath("big-out.txt")));
        EXPECT_EQ(TestEnv::readFile(tempPath("big-out.txt")), bytes);
    }
}

// A line too long to lay out quickly is cut for display only: its text and its saved file are
// the file's own, and it edits like any other.
TEST(EditControlFiles, HugeLinesAreShownWithDisplayBreaksAndSavedWithout)
{
    QByteArray bytes = "short line\r\n";
    for (int i = 0; i < 100000; ++i) bytes += "w\xC3\xB6rd ";
    bytes += "\r\nlast";
    const QString in = TestEnv::writeFile(tempPath("long-in.txt"), bytes);
    EditControl c;
    ASSERT_TRUE(c.OpenFile(in));
    EXPECT_TRUE(c.HasDisplayBreaks());
    EXPECT_EQ(c.LineCount(), 3);
    EXPECT_EQ(c.GetLine(0), "short line");
    EXPECT_EQ(c.Text().toUtf8(), bytes);
    ASSERT_TRUE(c.SaveToFile(tempPath("long-out.txt")));
    EXPECT_EQ(TestEnv::readFile(tempPath("long-out.txt")), bytes);
    c.SetText("changed");
    EXPECT_EQ(c.Text(), "changed");
    // Opening an ordinary file afterwards edits normally again.
    ASSERT_TRUE(c.OpenFile(TestEnv::writeFile(tempPath("short.txt"), "abc")));
    EXPECT_FALSE(c.HasDisplayBreaks());
    c.SetText("xyz");
    EXPECT_EQ(c.Text(), "xyz");
}

// A character the file's encoding cannot hold: asked before anything is written. Declined, the
// old file stays as it was; accepted, the file becomes UTF-8.
TEST(EditControlFiles, CharacterOutsideTheEncodingAsksBeforeWriting)
{
    ScriptedPrompts prompts;
    const struct { QByteArray original; const char *typed; int answer; } cases[] = {
        {"caf\xE9\r\n", " \xCE\xA9", 1},      // Windows-1252 and Omega, cancelled
        {"caf\xE9\r\n", " \xCE\xA9", -1},     // the box closed (Escape)
        {"caf\xE9\r\n", " \xCE\xA9", 0},      // save as UTF-8
        {"caf\xE9", "\xE6\x97\xA5", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        EditControl e;
        const QString path = TestEnv::writeFile(tempPath("w.txt"), c.original);
        ASSERT_TRUE(e.OpenFile(path));
        e.SetSel({0, 4, 0, 4}, false);
        e.SetSelText(QString::fromUtf8(c.typed));
        prompts.messages.clear();
        prompts.choiceAnswers = {c.answer};
        const bool saved = e.SaveToFile(path);
        ASSERT_EQ(prompts.messages.size(), 1);
        EXPECT_TRUE(prompts.messages[0].text.contains("Windows-1252"));
        EXPECT_TRUE(prompts.messages[0].text.contains(path));
        if (c.answer == 0) {
            EXPECT_TRUE(saved);
            EXPECT_FALSE(e.SaveDeclined());
            EXPECT_EQ(TestEnv::readFile(path), QString::fromLatin1(c.original).insert(4, QString::fromUtf8(c.typed)).toUtf8());
            EXPECT_EQ(int(e.Encoding()), int(TextEncoding::Utf8));
        } else {
            EXPECT_FALSE(saved);
            EXPECT_TRUE(e.SaveDeclined());
            EXPECT_EQ(TestEnv::readFile(path), c.original);
            EXPECT_EQ(int(e.Encoding()), int(TextEncoding::Cp1252));
        }
    }
}

// Reopening with a chosen encoding reads the bytes that way, whatever detection would say.
TEST(EditControlFiles, OpenWithAChosenEncoding)
{
    const QString path = TestEnv::writeFile(tempPath("chosen.txt"), "caf\xC3\xA9\r\n\x80");
    EditControl e;
    ASSERT_TRUE(e.OpenFile(path));
    EXPECT_EQ(int(e.Encoding()), int(TextEncoding::Cp1252)); // the lone 0x80 is not UTF-8
    ASSERT_TRUE(e.OpenFile(path, TextEncoding::Latin1));
    EXPECT_EQ(int(e.Encoding()), int(TextEncoding::Latin1));
    EXPECT_EQ(e.Text(), QString::fromUtf8("caf\xC3\x83\xC2\xA9\r\n\xC2\x80"));
    ASSERT_TRUE(e.SaveToFile(path));
    EXPECT_EQ(TestEnv::readFile(path), QByteArray("caf\xC3\xA9\r\n\x80")); // unchanged, byte for byte
}

TEST(EditControlFiles, FailuresLeaveAMessageAndTheOldFile)
{
    EditControl c;
    EXPECT_FALSE(c.OpenFile(tempPath("missing.txt")));
    EXPECT_FALSE(c.LastError().isEmpty());
    QFile sparse(tempPath("huge.bin")); // no disk space needed
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(EditControl::kMaxFileSize + 1));
    sparse.close();
    c.SetText("kept");
    EXPECT_FALSE(c.OpenFile(sparse.fileName()));
    EXPECT_TRUE(c.LastError().contains("too large"));
    EXPECT_EQ(c.Text(), "kept");
    c.SetText("new text");
    EXPECT_FALSE(c.SaveToFile(TestEnv::appDir() + "no-such-folder/x.txt"));
    EXPECT_FALSE(c.LastError().isEmpty());
    // New documents: UTF-8 without BOM, LF.
    EditControl fresh;
    fresh.SetText("a");
    fresh.SetSel({0, 1, 0, 1}, false);
    fresh.SendScintilla(QsciScintillaBase::SCI_NEWLINE);
    ASSERT_TRUE(fresh.SaveToFile(tempPath("fresh.txt")));
    EXPECT_EQ(TestEnv::readFile(tempPath("fresh.txt")), QByteArray("a\n"));
}

// A file read on the worker thread arrives whole and byte for byte, with the same encoding, line
// ends and display breaks as a read on the window thread; until then the control is empty, takes
// no typing and refuses to save (the file on disk stays as it was).
TEST(EditControlFiles, BackgroundReadArrivesWholeAndCannotBeSavedBefore)
{
    QByteArray lines;
    while (lines.size() < (9 << 20)) lines += "line with \xC3\xA4 and tabs\t\r\n";
    QByteArray mixedEnds = lines;
    mixedEnds += "cr only\rlf only\n";
    QByteArray longLine = "first\n" + QByteArray(6 << 20, 'x') + "\nlast";
    const struct { const char *name; QByteArray bytes; TextEncoding enc; LineEnding eol; bool breaks; } cases[] = {
        {"UTF-8, CR LF, in many chunks", lines, TextEncoding::Utf8, LineEnding::CrLf, false},
        {"UTF-8 with BOM, mixed ends", "\xEF\xBB\xBF" + mixedEnds, TextEncoding::Utf8Bom, LineEnding::CrLf, false},
        {"a bad byte at the end: Windows-1252 (read twice)", lines + "caf\xE9", TextEncoding::Cp1252, LineEnding::CrLf, false},
        {"one long line: display breaks (read twice)", longLine, TextEncoding::Utf8, LineEnding::Lf, true},
        {"UTF-16 LE", QByteArray("\xFF\xFE", 2) + QByteArray("a\0\r\0\n\0", 6).repeated(1 << 20), TextEncoding::Utf16LE,
         LineEnding::CrLf, false},
        // Read in pieces: a surrogate pair cut by a piece's end is joined, not lost.
        {"UTF-16 BE, a pair across the read pieces", utf16Across(false, "\xD8\x3D\xDE\x00"), TextEncoding::Utf16BE,
         LineEnding::Lf, false},
        {"UTF-16 LE, a pair across the read pieces", utf16Across(true, "\x3D\xD8\x00\xDE"), TextEncoding::Utf16LE,
         LineEnding::Lf, false},
        {"UTF-16 LE with a lone surrogate: Windows-1252 (read twice)", utf16Across(true, "\x3D\xD8\x41\x00"),
         TextEncoding::Cp1252, LineEnding::Lf, false},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        const QString in = TestEnv::writeFile(tempPath("bg-in.txt"), k.bytes);
        EditControl sync;
        ASSERT_TRUE(sync.OpenFile(in));
        EditControl c;
        QSignalSpy loaded(&c, &EditControl::FileLoaded);
        ASSERT_TRUE(c.OpenFileInBackground(in));
        ASSERT_TRUE(c.IsLoading()); // attached only from the event loop
        EXPECT_TRUE(c.Text().isEmpty());
        c.SetSelText("typed");
        EXPECT_TRUE(c.Text().isEmpty());
        EXPECT_FALSE(c.SaveToFile(in));
        EXPECT_FALSE(c.LastError().isEmpty());
        EXPECT_EQ(TestEnv::readFile(in), k.bytes);
        ASSERT_TRUE(loaded.wait(60000) || loaded.count() == 1);
        EXPECT_TRUE(loaded.at(0).at(0).toBool());
        EXPECT_FALSE(c.IsLoading());
        EXPECT_EQ(int(c.Encoding()), int(k.enc));
        EXPECT_EQ(int(c.LineEnd()), int(k.eol));
        EXPECT_EQ(c.HasDisplayBreaks(), k.breaks);
        EXPECT_EQ(c.LineCount(), sync.LineCount());
        EXPECT_FALSE(c.SendScintilla(QsciScintillaBase::SCI_GETMODIFY));
        ASSERT_TRUE(c.SaveToFile(tempPath("bg-out.txt")));
        EXPECT_EQ(TestEnv::readFile(tempPath("bg-out.txt")), k.bytes);
        // It edits again once there.
        c.SetSel({0, 0, 0, 0}, false);
        c.SetSelText("z");
        EXPECT_TRUE(c.SendScintilla(QsciScintillaBase::SCI_GETMODIFY));
    }
}

// A read given up (another file opened, the control closed) never attaches late.
TEST(EditControlFiles, ABackgroundReadGivenUpNeverArrives)
{
    QByteArray bytes;
    while (bytes.size() < (20 << 20)) bytes += "some text for a big file\n";
    const QString in = TestEnv::writeFile(tempPath("bg-big.txt"), bytes);
    {
        auto *closing = new EditControl;
        ASSERT_TRUE(closing->OpenFileInBackground(in));
        delete closing; // waits for the thread, releases the half-filled document
    }
    EditControl c;
    QSignalSpy loaded(&c, &EditControl::FileLoaded);
    ASSERT_TRUE(c.OpenFileInBackground(in));
    ASSERT_TRUE(c.OpenFile(TestEnv::writeFile(tempPath("bg-small.txt"), "small\n")));
    EXPECT_FALSE(c.IsLoading());
    // The given-up thread has ended (it was waited for): whatever it posted is delivered now.
    QCoreApplication::processEvents();
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_EQ(c.Text(), "small\n");
}

// A read started before any control exists (a big file on the command line) is taken over by the
// first control that opens the same file, whether it is still running or has ended; a file
// changed since the read began is read again; a read nobody takes can be given up.
TEST(EditControlFiles, APreloadIsTakenOverOnlyForTheSameUnchangedFile)
{
    QByteArray bytes;
    while (bytes.size() < (6 << 20)) bytes += "int value = 1; // preloaded\n";
    const QString in = TestEnv::writeFile(tempPath("pre-in.c"), bytes);
    const auto openAfter = [&](const std::function<void()> &between) {
        EditControl::PreloadFile(in);
        between();
        auto c = std::make_unique<EditControl>();
        QSignalSpy loaded(c.get(), &EditControl::FileLoaded);
        EXPECT_TRUE(c->OpenFileInBackground(in));
        EXPECT_TRUE(c->IsLoading());
        EXPECT_TRUE(loaded.wait(60000) || loaded.count() == 1);
        EXPECT_EQ(loaded.count(), 1);
        return c;
    };
    {
        SCOPED_TRACE("taken over while it runs");
        EXPECT_EQ(openAfter([] {})->Text().toUtf8(), bytes);
    }
    {
        // Its end is then most likely posted before anyone listens; either order must work.
        SCOPED_TRACE("taken over after it probably ended");
        EXPECT_EQ(openAfter([] { QThread::msleep(300); })->Text().toUtf8(), bytes);
    }
    {
        SCOPED_TRACE("changed after the read began: read again");
        QByteArray other = bytes;
        other.replace("preloaded", "rewritten");
        auto c = openAfter([&] {
            QFile f(in);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(other);
            f.close();
            // A different size is enough, whatever the clock's resolution.
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write("// one more line\n");
            other += "// one more line\n";
        });
        EXPECT_EQ(c->Text().toUtf8(), other);
        TestEnv::writeFile(in, bytes);
    }
    {
        SCOPED_TRACE("another file opened: the preload stays unused and can be dropped");
        EditControl::PreloadFile(in);
        EditControl c;
        ASSERT_TRUE(c.OpenFile(TestEnv::writeFile(tempPath("pre-small.txt"), "small\n")));
        EditControl::DropPreload(); // waits for the thread and frees its document
        QSignalSpy loaded(&c, &EditControl::FileLoaded);
        ASSERT_TRUE(c.OpenFileInBackground(in)); // read afresh, not from the dropped one
        ASSERT_TRUE(loaded.wait(60000) || loaded.count() == 1);
        EXPECT_EQ(c.Text().toUtf8(), bytes);
    }
}
