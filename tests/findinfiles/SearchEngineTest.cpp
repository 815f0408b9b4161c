// The search engine on a real tree: encodings, binary files, .gitignore, hidden files, a link
// that loops, an unreadable folder, file patterns, open documents and stopping.
#include "TreeFixture.h"

#include "ResStrings.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace {
// A QMap's keys come out sorted, so the comparisons below do not depend on the order files
// arrived.
QStringList names(const QMap<QString, FileHit> &files) { return files.keys(); }
}

TEST_F(TreeFixture, FindsInEveryEncodingAndLeavesOutBinaryHiddenAndIgnoredFiles)
{
    SearchSummary s;
    const auto files = search(options("needle"), {}, &s);
    EXPECT_EQ(names(files), (QStringList{"a/app.min.js", "a/bom16.txt", "a/cp1252.txt", "a/crlf.c", "a/utf8.txt"}));
    EXPECT_TRUE(s.failure.isEmpty()) << s.failure.toStdString();
    EXPECT_EQ(s.matches, 7);
    EXPECT_EQ(s.files, 5);
    // Lines and columns as the editor counts them: UTF-16 text read as text, Windows-1252 as such.
    const FileHit &u = files["a/utf8.txt"];
    ASSERT_EQ(u.lines.size(), 2);
    EXPECT_EQ(u.lines[1].line, 3);
    EXPECT_EQ(u.lines[1].text, "needle and needle");
    ASSERT_EQ(u.lines[1].spans.size(), 2);
    // In "needle and needle" the second match starts at character 11.
    EXPECT_EQ(u.lines[1].spans[1].start, 11);
    EXPECT_EQ(files["a/bom16.txt"].lines.value(0).text, "two needle");
    // The line number is counted after the UTF-16 text is decoded.
    EXPECT_EQ(files["a/bom16.txt"].lines.value(0).line, 2);
    EXPECT_EQ(files["a/cp1252.txt"].lines.value(0).text, QString::fromUtf8("café needle"));
    EXPECT_EQ(files["a/cp1252.txt"].lines.value(0).spans.value(0).start, 5);
    // The CR of the CRLF ending is not part of the line's text.
    EXPECT_EQ(files["a/crlf.c"].lines.value(0).text, "int needle;");
    // The hit records the file's size as it is on disk.
    EXPECT_EQ(files["a/utf8.txt"].size, QFileInfo(root + "/a/utf8.txt").size());
}

TEST_F(TreeFixture, OptionsAndPatternsChooseTheFiles)
{
    // A file in the root gives the "no subfolders" case something to find.
    write("top.txt", "needle at the top\n");
    struct Case {
        const char *what;
        std::function<void(FindInFilesOptions &)> set;
        QStringList expected;
    };
    const QStringList all{"a/app.min.js", "a/bom16.txt", "a/cp1252.txt", "a/crlf.c", "a/utf8.txt", "top.txt"};
    // Each case changes only one thing from options("needle"). Excluded files, whole-word or case
    // mismatches, a literal ".", an ignored file named by pattern, a pattern starting with "-" and
    // an empty pattern each lead to no hits.
    const Case cases[] = {
        {"hidden files", [](auto &o) { o.hidden = true; }, all + QStringList{"b/.hidden.txt"}},
        {"binary files", [](auto &o) { o.skipBinary = false; }, all + QStringList{"b/binary.bin"}},
        {"no .gitignore", [](auto &o) { o.gitignore = false; }, all + QStringList{"a/secret.txt", "ignored/skip.txt"}},
        {"no subfolders", [](auto &o) { o.subfolders = false; }, {"top.txt"}},
        {"patterns", [](auto &o) { o.filePatterns = "*.txt; *.js ;!cp*;!*.min.js"; }, {"a/bom16.txt", "a/utf8.txt", "top.txt"}},
        {"one pattern", [](auto &o) { o.filePatterns = "*.c"; }, {"a/crlf.c"}},
        {"whole word", [](auto &o) { o.pattern = "needl"; o.wholeWord = true; }, {}},
        {"match case", [](auto &o) { o.pattern = "NEEDLE"; o.matchCase = true; }, {}},
        {"any case", [](auto &o) { o.pattern = "NEEDLE"; }, all},
        {"look-behind", [](auto &o) { o.pattern = "(?<=int )ne+dle\\b"; o.regex = true; }, {"a/crlf.c"}},
        {"literal dot", [](auto &o) { o.pattern = "needle."; }, {}},
        {"a listed file in .gitignore", [](auto &o) { o.filePatterns = "*.txt"; o.pattern = "secret"; }, {}},
        {"leading dash", [](auto &o) { o.pattern = "-x"; }, {}},
        {"empty pattern", [](auto &o) { o.pattern = ""; }, {}},
    };
    for (const Case &c : cases) {
        // Every case starts from fresh options, so no change carries over into the next case.
        FindInFilesOptions o = options("needle");
        c.set(o);
        QStringList expected = c.expected;
        // The expected names are sorted to match the sorted map keys.
        expected.sort();
        EXPECT_EQ(names(search(o)), expected) << c.what;
    }
}

TEST_F(TreeFixture, AnUnreadableFolderIsReportedAndTheRestFound)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every folder, so none can be made unreadable";
    write("locked/secret.txt", "needle\n");
    locked = root + "/locked";
    // Clearing every permission bit makes the folder unreadable even to its owner.
    QFile::setPermissions(locked, QFileDevice::Permissions());
    SearchSummary s;
    const auto files = search(options("needle"), {}, &s);
    // The five readable files are still found despite the error.
    EXPECT_EQ(files.size(), 5);
    EXPECT_GE(s.errorCount, 1);
    EXPECT_TRUE(s.errors.join("\n").contains("locked")) << s.errors.join("\n").toStdString();
}

TEST_F(TreeFixture, OpenDocumentsAreSearchedFromTheirUnsavedText)
{
    // Each entry gives a path, a name and the unsaved text; the last one has no path.
    const QList<OpenText> open{
        {root + "/a/utf8.txt", root + "/a/utf8.txt", "nothing here\r\nonly one needle"},
        {root + "/a/crlf.c", root + "/a/crlf.c", "no match now"},
        {QString(), "Untitled 3", "a needle in a new document"},
    };
    auto files = search(options("needle"), open);
    // utf8.txt is found from its buffer. crlf.c drops out because its buffer has no match, even
    // though the file on disk does.
    EXPECT_EQ(names(files), (QStringList{"a/app.min.js", "a/bom16.txt", "a/cp1252.txt", "a/utf8.txt"}));
    const FileHit &u = files["a/utf8.txt"];
    EXPECT_TRUE(u.openDocument);
    ASSERT_EQ(u.lines.size(), 1);
    EXPECT_EQ(u.lines[0].line, 2);
    EXPECT_EQ(u.lines[0].spans.value(0).start, 9);

    FindInFilesOptions o = options("needle");
    o.openDocumentsOnly = true;
    files = search(o, open);
    // Only open documents are searched, giving two hits, one of them utf8.txt.
    EXPECT_EQ(names(files).size(), 2);
    EXPECT_TRUE(files.contains("a/utf8.txt"));
}

TEST_F(TreeFixture, StopEndsTheSearchAtOnceAndKillsTheProgram)
{
    // A stand-in for rg that writes its process id and then hangs.
    const QString pidFile = root + "/pid";
    // exec keeps the shell's process id, so the id written to the file is the id of the sleeping
    // process.
    const QString fake = write("fake-rg", QString("#!/bin/sh\necho $$ > '%1'\nexec sleep 300\n").arg(pidFile).toUtf8());
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString saved = SearchEngine::Program();
    SearchEngine::Program() = fake;
    {
        SearchEngine engine;
        QSignalSpy finished(&engine, &SearchEngine::Finished);
        engine.Start(options("needle"), {});
        // A non-empty pid file means the program is running.
        ASSERT_TRUE(WaitUntil([&] { return QFile(pidFile).size() > 0; }, 30000));
        const QString pid = QString::fromLatin1(TestEnv::readFile(pidFile)).trimmed();
        QElapsedTimer clock;
        clock.start();
        // Stop emits Finished once, synchronously and within 500 ms, with the summary marked as
        // stopped.
        engine.Stop();
        ASSERT_EQ(finished.size(), 1);
        EXPECT_LT(clock.elapsed(), 500);
        EXPECT_TRUE(finished[0][0].value<SearchSummary>().stopped);
        EXPECT_FALSE(engine.Running());
        // The process counts as ended once its /proc entry is gone or its state is zombie, that
        // is, killed but not yet reaped.
        EXPECT_TRUE(WaitUntil([&] { return !QFileInfo::exists("/proc/" + pid + "/cmdline")
                                           || TestEnv::readFile("/proc/" + pid + "/stat").contains(" Z "); }, 30000));
    }
    // The engine has been destroyed at the end of the block before the program path is restored.
    SearchEngine::Program() = saved;
}

TEST_F(TreeFixture, AMissingProgramOrABadPatternIsSaid)
{
    const QString saved = SearchEngine::Program();
    SearchEngine::Program() = "/nonexistent/rg";
    SearchSummary s;
    search(options("needle"), {}, &s);
    SearchEngine::Program() = saved;
    // A program that cannot start gives text 14 with its path.
    EXPECT_EQ(s.failure, ResStringFormatOrBuiltIn(14, "/nonexistent/rg"));

    FindInFilesOptions o = options("(unclosed");
    o.regex = true;
    search(o, {}, &s);
    // Only the first 20 characters of text 431 are compared, because the rest of the message
    // carries rg's own error text.
    EXPECT_TRUE(s.failure.startsWith(ResStringFormatOrBuiltIn(431, "").left(20))) << s.failure.toStdString();
}
