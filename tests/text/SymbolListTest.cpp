/*
 * Tests the symbol list: reading ctags JSON lines into entries, filtering and sorting those
 * entries, mapping the program's language names to ctags names, and running ctags on unsaved text
 * through ScanSymbols. Tests that need the real program skip when CtagsProgram finds none. The
 * failure statuses are driven by pointing SCRIVOLANT_CTAGS at a missing path or at a script that
 * only sleeps. Environment variables are changed only around the calls that need them and reset
 * afterwards, so later tests see the defaults.
 */
#include "SymbolList.h"
#include "SymbolScan.h"
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <future>
#include <thread>
#include <gtest/gtest.h>

namespace {
QStringList names(const QList<SymbolEntry> &entries)
{
    QStringList n;
    for (const SymbolEntry &e : entries)
        n << e.qualifiedName() + QLatin1Char('@') + QString::number(e.line);
    return n;
}

// Tests that run the real program skip when this finds no program path.
bool haveCtags()
{
    return !CtagsProgram().isEmpty();
}
} // namespace

// What the reader keeps of ctags' lines: tags of listed kinds in source order; pseudo tags,
// broken lines, data members of the C family and anonymous blocks go.
TEST(SymbolList, ReadsCtagsJsonInSourceOrder)
{
    const QByteArray out = R"J({"_type": "ptag", "name": "JSON_OUTPUT_VERSION", "path": "0.0"}
{"_type": "tag", "name": "zeta", "path": "a", "line": 9, "kind": "function", "signature": "(void)"}
{"_type": "tag", "name": "Point", "path": "a", "line": 2, "kind": "struct"}
{"_type": "tag", "name": "x", "path": "a", "line": 3, "kind": "member", "scope": "Point", "scopeKind": "struct"}
{"_type": "tag", "name": "draw", "path": "a", "line": 5, "kind": "function", "scope": "Point", "scopeKind": "struct"}
{"_type": "tag", "name": "__anon1a2b", "path": "a", "line": 7, "kind": "struct"}
{"_type": "tag", "name": "count", "path": "a", "line": 8, "kind": "variable"}
not json at all
{"_type": "tag", "name": "broken", "line": 4
{"_type": "tag", "name": "noline", "kind": "function"}
)J";
    // Under "C" the member x is dropped; the same kind is kept under Python below, so the language
    // decides what a member is.
    EXPECT_EQ(names(SymbolList::ParseCtagsJson(out, QStringLiteral("C"))),
              (QStringList{"Point@2", "Point::draw@5", "zeta@9"}));
    // In Python a member is a method and is listed.
    const QByteArray py = R"J({"_type": "tag", "name": "run", "line": 4, "kind": "member", "scope": "Job", "scopeKind": "class"}
{"_type": "tag", "name": "Job", "line": 1, "kind": "class"})J";
    // The input lists run before Job, yet Job@1 is expected first.
    EXPECT_EQ(names(SymbolList::ParseCtagsJson(py, QStringLiteral("Python"))), (QStringList{"Job@1", "Job::run@4"}));
}

TEST(SymbolList, FilterWordsIgnoreCaseAndSortByNameThenLine)
{
    // Positional aggregate order is name, kind, scope, line; every entry gets kind "function".
    auto entry = [](const char *name, const char *scope, int line) {
        return SymbolEntry{QString::fromLatin1(name), QStringLiteral("function"), QString::fromLatin1(scope), line};
    };
    const QList<SymbolEntry> all = {entry("beta", "", 1), entry("Alpha", "Widget", 5), entry("gamma", "", 8),
                                    entry("alpha", "", 12), entry("paint", "Widget", 20)};
    const struct { const char *filter; bool sorted; QList<int> expected; } cases[] = {
        {"", false, {0, 1, 2, 3, 4}},
        {"", true, {1, 3, 0, 2, 4}},     // alpha (line 5) before alpha (line 12)
        {"ALP", false, {1, 3}},
        {"widget a", false, {1, 4}},      // every word, in the scope too
        {"  widget   paint ", true, {4}},
        {"delta", false, {}},
    };
    for (const auto &c : cases) {
        // Labels a failure with the filter that produced it.
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(SymbolList::Filtered(all, QString::fromLatin1(c.filter), c.sorted), c.expected);
    }
}

// Every shipped language is either mapped to a language the installed ctags knows or knowingly
// left without a list.
TEST(SymbolList, EveryShippedLanguageHasAKnownCtagsName)
{
    if (!haveCtags())
        GTEST_SKIP() << "ctags is not installed";
    QProcess p;
    // --options=NONE keeps option files from changing the listing; --list-languages prints one
    // language per line.
    p.start(CtagsProgram(), {QStringLiteral("--options=NONE"), QStringLiteral("--list-languages")});
    // Thirty seconds is the most the listing may take before the test fails.
    ASSERT_TRUE(p.waitForFinished(30000));
    QStringList known;
    // Only the first space-separated word of each line is taken as the language name.
    for (const QByteArray &l : p.readAllStandardOutput().split('\n'))
        known << QString::fromUtf8(l).section(QLatin1Char(' '), 0, 0);
    // These two languages are expected to map to an empty name, meaning no list.
    const QStringList without = {QStringLiteral("JSON"), QStringLiteral("XML")};
    const QDir langs(TestEnv::sourceDir() + QStringLiteral("/data/Proglanguages"));
    const QStringList files = langs.entryList({QStringLiteral("*.xml")});
    // Guards against a wrong folder, which would leave the loop with nothing to check and the test
    // passing.
    ASSERT_GT(files.size(), 10);
    for (const QString &f : files) {
        // Drops the four characters of ".xml" to get the program's language name.
        const QString ours = f.chopped(4);
        SCOPED_TRACE(ours.toStdString());
        const QString theirs = SymbolList::CtagsLanguage(ours);
        if (without.contains(ours))
            EXPECT_TRUE(theirs.isEmpty());
        else
            EXPECT_TRUE(known.contains(theirs)) << theirs.toStdString();
    }
}

// The real program on unsaved texts: source, Markdown and HTML headings, and the temporary copy
// of the text does not outlive the read.
TEST(SymbolScan, ReadsTheTextOfSeveralLanguages)
{
    if (!haveCtags())
        GTEST_SKIP() << "ctags is not installed";
    const struct { const char *language; QByteArray text; QStringList expected; } cases[] = {
        {"C", "struct point { int x; };\n\nstatic int area(int w, int h)\n{\n    return w * h;\n}\n",
         {"point@1", "area@3"}},
        // Every kind the list shows and none it leaves out (ctags is asked for the listed kinds only).
        {"C", "#define MAX 3\nenum colour { RED };\nunion u { int i; };\ntypedef int count_t;\nint global;\n"
              "int proto(void);\nint main(void) { return 0; }\n",
         {"colour@2", "u@3", "main@7"}},
        {"C++", "namespace geo {\nclass Shape {\npublic:\n    void draw();\n};\nvoid Shape::draw() {}\n}\n",
         {"geo@1", "geo::Shape@2", "geo::Shape::draw@6"}},
        {"Python", "class Job:\n    def run(self):\n        pass\n\ndef main():\n    Job().run()\n",
         {"Job@1", "Job::run@2", "main@5"}},
        {"Markdown", "# Guide\n\nText.\n\n## Install\n\nMore.\n", {"Guide@1", "Guide / Install@5"}},
        {"HTML", "<html><body>\n<h1>Title</h1>\n<p>x</p>\n<h2>Part</h2>\n</body></html>\n", {"Title@2", "Part@4"}},
        {"Shell", "#!/bin/sh\nbuild() {\n  make\n}\n", {"build@2"}},
    };
    // A temporary folder of its own: other tests running at the same time read symbols too.
    QTemporaryDir tmp;
    // Kept so the caller's TMPDIR can be put back once the cases have run.
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmp.path().toUtf8());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        const SymbolScanResult r = ScanSymbols(c.text, QString::fromLatin1(c.language));
        EXPECT_EQ(r.status, SymbolScanResult::Listed) << r.detail.toStdString();
        EXPECT_EQ(names(r.symbols), c.expected);
    }
    EXPECT_EQ(QDir::tempPath(), tmp.path());
    // An empty folder after every case shows each temporary copy was removed.
    EXPECT_TRUE(QDir(tmp.path()).isEmpty());
    if (oldTmp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);
}

TEST(SymbolScan, SaysWhyThereIsNoList)
{
    // JSON has no ctags name, and an empty language has none either, so neither reaches the
    // program.
    EXPECT_EQ(ScanSymbols("{\"a\": 1}\n", QStringLiteral("JSON")).status, SymbolScanResult::Unsupported);
    EXPECT_EQ(ScanSymbols("text\n", QString()).status, SymbolScanResult::Unsupported);
    // The variable overrides the program path; a path that does not exist must yield NoProgram.
    qputenv("SCRIVOLANT_CTAGS", "/nonexistent/ctags");
    const SymbolScanResult missing = ScanSymbols("int f(void) { return 0; }\n", QStringLiteral("C"));
    // Unset at once so the haveCtags check below looks for the real program.
    qunsetenv("SCRIVOLANT_CTAGS");
    EXPECT_EQ(missing.status, SymbolScanResult::NoProgram);
    // A text holding only a comment can give NoSymbols only when a real ctags runs.
    if (haveCtags())
        EXPECT_EQ(ScanSymbols("/* nothing */\n", QStringLiteral("C")).status, SymbolScanResult::NoSymbols);
}

// A tags program that hangs is stopped at the time limit, or by its owner going away, and
// does not linger.
TEST(SymbolScan, StopsATagsProgramThatHangs)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("ctags"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // exec replaces the shell with sleep, so the published pid is the sleeping process itself.
    f.write("#!/bin/sh\nexec sleep 60\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("SCRIVOLANT_CTAGS", script.toUtf8());
    // With a 300 ms limit the scan times out by itself; with a 60 s limit only StopScan can end it
    // early, and that is reported as Failed.
    const struct { int limitMs; bool stopped; SymbolScanResult::Status status; } cases[] = {
        {300, false, SymbolScanResult::TimedOut},
        {60000, true, SymbolScanResult::Failed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stopped);
        // Shared with the scan, which is expected to publish the child's pid here while it runs
        // and to leave 0 when it ends.
        const ScanProcess running = std::make_shared<std::atomic<qint64>>(0);
        qint64 pid = 0;
        // The scan runs on another thread so this one can watch for the pid and call StopScan.
        std::future<SymbolScanResult> scan = std::async(std::launch::async, [&] {
            return ScanSymbols("int f(void) { return 0; }\n", QStringLiteral("C"), c.limitMs, running);
        });
        QElapsedTimer t;
        t.start();
        // Waits at most ten seconds for the scan to publish a pid.
        while (!(pid = running->load()) && t.elapsed() < 10000)
            std::this_thread::yield();
        ASSERT_NE(pid, 0);
        if (c.stopped)
            StopScan(running);
        // Ten seconds is far below the script's 60 s sleep, so finishing in time shows the process
        // was ended.
        ASSERT_EQ(scan.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_EQ(scan.get().status, c.status);
        EXPECT_EQ(running->load(), 0);
        // On Linux the /proc entry remains while the process or an unreaped zombie exists, so its
        // absence shows the child was killed and waited for.
        EXPECT_FALSE(QFile::exists(QStringLiteral("/proc/%1").arg(pid)));
    }
    qunsetenv("SCRIVOLANT_CTAGS");
}
