/*
 * Tests the external program list and how those programs are run. ReadPrograms and WritePrograms
 * keep the list in an XML file. ProgramTag and ProgramAppliesTo decide which languages a program
 * is offered for. SplitShellWords and ExternalProgramArguments turn a command line and a file name
 * into an argument list. RunExternalProgram is checked with a recorder script that writes down the
 * arguments it received, so the test sees exactly what reached the program and that no shell ran
 * the command.
 */
#include "ExternalPrograms.h"
#include "ShellWords.h"
#include "TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>

namespace {
QString tempDir(const QString &name)
{
    // Each test gets its own folder under ext/, wiped and made again, so output from an earlier
    // run cannot satisfy this one.
    const QString dir = TestEnv::appDir() + QStringLiteral("ext/") + name + QLatin1Char('/');
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    return dir;
}

// A program that writes each of its arguments, NUL-terminated, into the file named by $ARGV_OUT.
QString recorder(const QString &dir)
{
    // The space in the script's name means any unquoted use of the path would split into two
    // words.
    const QString path = dir + QStringLiteral("record args");
    // The script writes to a .tmp file and renames it at the end, so the output file only appears
    // once it is complete.
    TestEnv::writeFile(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$ARGV_OUT.tmp\"\n"
                             "mv \"$ARGV_OUT.tmp\" \"$ARGV_OUT\"\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QStringList waitForArgs(const QString &out)
{
    QElapsedTimer t;
    t.start();
    // Polls every 20 ms for at most ten seconds, because the program runs separately from the
    // test.
    while (!QFile::exists(out) && t.elapsed() < 10000)
        QThread::msleep(20);
    // Each argument ends in NUL, so "a\0b\0c\0" splits into four pieces, the last one empty.
    QStringList args = QString::fromUtf8(TestEnv::readFile(out)).split(QChar(0));
    if (!args.isEmpty())
        args.removeLast(); // after the last NUL
    return args;
}
} // namespace

TEST(ExternalPrograms, FileRoundTripAndBrokenFiles)
{
    const QString dir = tempDir(QStringLiteral("xml"));
    const QList<ExternalProgram> programs{{QStringLiteral("Viewer"), QStringLiteral("\"/usr/bin/viewer\" \"%s\""), QString()},
                                          {QStringLiteral("Make <all> & \"more\""), QStringLiteral("make -C %p"),
                                           QStringLiteral("C;C++")}};
    const QString path = dir + QStringLiteral("Programs.xml");
    // The second title holds <, & and quotes, so getting an equal list back shows that writing
    // escapes them.
    ASSERT_TRUE(WritePrograms(path, programs));
    EXPECT_EQ(ReadPrograms(path).value_or(QList<ExternalProgram>()), programs);
    EXPECT_TRUE(TestEnv::readFile(path).contains("<third-party-programs>"));

    // Element names of root and programs are not checked; missing children read as empty.
    TestEnv::writeFile(path, "<list><p><title>Only a title</title></p><x><cmdline>ls</cmdline></x></list>");
    const auto lenient = ReadPrograms(path);
    ASSERT_TRUE(lenient);
    ASSERT_EQ(lenient->size(), 2);
    EXPECT_EQ((*lenient)[0].title, "Only a title");
    EXPECT_EQ((*lenient)[0].cmdline, "");
    EXPECT_EQ((*lenient)[1].cmdline, "ls");

    // A cut-off file, text that is not XML, and an empty file must each fail with a reason.
    for (const QByteArray &broken : {QByteArray("<third-party-programs><program><title>Cut"), QByteArray("not xml at all"),
                                     QByteArray("")}) {
        TestEnv::writeFile(path, broken);
        QString why;
        EXPECT_FALSE(ReadPrograms(path, &why)) << broken.constData();
        EXPECT_FALSE(why.isEmpty());
        EXPECT_EQ(TestEnv::readFile(path), broken) << "reading never changes the file";
    }
    EXPECT_FALSE(ReadPrograms(dir + QStringLiteral("missing.xml")));
}

namespace {
// Milliseconds to read a Programs.xml of `count` entries, the best of three.
qint64 readingTime(int count)
{
    QByteArray xml = "<third-party-programs>\n";
    for (int i = 0; i < count; ++i)
        xml += "<program><title>Program " + QByteArray::number(i) + "</title><cmdline>run%s</cmdline>"
               "<appliesto>C++</appliesto></program>\n";
    xml += "</third-party-programs>\n";
    const QString path = TestEnv::writeFile(tempDir(QStringLiteral("many")) + QStringLiteral("Programs.xml"), xml);
    // Only the best of three rounds is kept, so a round slowed by other work on the machine does
    // not count.
    qint64 best = std::numeric_limits<qint64>::max();
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer clock;
        clock.start();
        const auto programs = ReadPrograms(path);
        best = std::min(best, clock.elapsed());
        // -1 marks a failed read, which can never equal the count. The last title shows the whole
        // file was read.
        EXPECT_EQ(programs ? programs->size() : -1, count);
        if (programs && !programs->isEmpty())
            EXPECT_EQ(programs->last().title, QStringLiteral("Program %1").arg(count - 1));
    }
    return std::max<qint64>(best, 1);
}
}

// Reading grows with the file, not with its square: four times the entries take about four
// times as long (sixteen times when each entry is found by walking from the first).
TEST(ExternalPrograms, ReadingManyProgramsTakesTimeInProportion)
{
    const qint64 small = readingTime(5000);
    const qint64 large = readingTime(40000);
    std::printf("Programs.xml: 5,000 entries %lld ms, 40,000 entries %lld ms\n", small, large);
    // Here there are eight times the entries, so linear reading takes about 8 times as long and
    // quadratic reading 64. The limit of 30 times plus 100 ms lies between the two and leaves room
    // for noise.
    ASSERT_LT(large, 30 * small + 100); // linear: 8 times; quadratic would be 64 times
    // And a file of 200,000 entries (about 19 MB) well within the start of the program.
    const qint64 huge = readingTime(200000);
    std::printf("Programs.xml: 200,000 entries %lld ms\n", huge);
    EXPECT_LT(huge, 8000) << "generous for a loaded machine: the benchmark measures the real figure";
}

TEST(ExternalPrograms, AppliesToLanguagesExactly)
{
    // A tag is the command line, then "\r\n", then the languages separated by ";". A language must
    // match one of them exactly, case included, so "html" and "XHTML" miss "HTML".
    const struct { const char *tag; const char *language; bool shown; } cases[] = {
        {"viewer %s", "HTML", true},            // no second part
        {"viewer %s\r\n", "", true},            // empty list: every document
        {"viewer %s\r\nHTML;XML", "HTML", true},
        {"viewer %s\r\nHTML;XML", "XML", true},
        {"viewer %s\r\nHTML;XML", "", false},   // a plain-text document
        {"viewer %s\r\nHTML;XML", "html", false},
        {"viewer %s\r\nHTML;XML", "XHTML", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProgramAppliesTo(QString::fromUtf8(c.tag), QString::fromUtf8(c.language)), c.shown)
            << c.tag << " / " << c.language;
    EXPECT_EQ(TagCommandLine(ProgramTag({QStringLiteral("T"), QStringLiteral("a b"), QStringLiteral("C")})), "a b");
}

TEST(ExternalPrograms, PlaceholdersAreFilledInsideArgumentsAfterSplitting)
{
    // %s is the file and %p its folder with a trailing slash. They are filled in after splitting,
    // so a file name with spaces, quotes or shell signs stays one argument, unchanged.
    const struct { const char *cmdline; const char *file; QStringList args; } cases[] = {
        {"\"/opt/my viewer/view\" \"%s\"", "/home/u/Texte/A.txt", {"/opt/my viewer/view", "/home/u/Texte/A.txt"}},
        {"view %s", "/home/u/my file.txt", {"view", "/home/u/my file.txt"}},
        {"view --dir=%p --file=%s", "/tmp/a b/c.txt", {"view", "--dir=/tmp/a b/", "--file=/tmp/a b/c.txt"}},
        {"view %p", "/home/u/Texte/A.txt", {"view", "/home/u/Texte/"}},
        {"view %s", "/tmp/x; rm -rf ~.txt", {"view", "/tmp/x; rm -rf ~.txt"}},
        {"view %s", "/tmp/$(touch pwned).txt", {"view", "/tmp/$(touch pwned).txt"}},
        {"view %s", "/tmp/say \"hi\" 'there'.txt", {"view", "/tmp/say \"hi\" 'there'.txt"}},
        {"view %s", "-rf", {"view", "-rf"}},
        // A file name holding a placeholder is not filled in again.
        {"view %s", "/tmp/100%p done.txt", {"view", "/tmp/100%p done.txt"}},
        {"view %s", "", {"view", ""}},
        {"view %x %%s", "/a", {"view", "%x", "%/a"}},
    };
    // In the last case %x is kept, and %% is no escape: the %s inside "%%s" is filled in, giving
    // "%/a".
    for (const auto &c : cases)
        EXPECT_EQ(ExternalProgramArguments(QString::fromUtf8(c.cmdline), QString::fromUtf8(c.file)), c.args) << c.cmdline << " / " << c.file;
}

TEST(ExternalPrograms, CommandLinesSplitAsShellWordsWithoutExpansion)
{
    // Single quotes keep everything, backslashes included. Inside double quotes a backslash
    // escapes only " and \, so \d stays as it is. Quoted pieces join the word around them, and $,
    // ~, * and backquotes are never expanded. An open quote runs to the end, and a trailing
    // backslash is kept.
    const struct { const char *cmdline; QStringList args; } cases[] = {
        {"view 'a b' c", {"view", "a b", "c"}},
        {"view a\\ b", {"view", "a b"}},
        {"view \"it's\" 'say \"hi\"'", {"view", "it's", "say \"hi\""}},
        {"view 'back\\slash'", {"view", "back\\slash"}},
        {"view \"a\\\"b\\\\c\\d\"", {"view", "a\"b\\c\\d"}},
        {"view 'it'\\''s'", {"view", "it's"}},
        {"view '' \"\" x", {"view", "", "", "x"}},
        {"view --dir='%p' pre'%s'post", {"view", "--dir=%p", "pre%spost"}},
        {"  view\t a  \n b ", {"view", "a", "b"}},
        {"view $HOME ~ *.txt `id` $(id)", {"view", "$HOME", "~", "*.txt", "`id`", "$(id)"}},
        {"view 'open to the end", {"view", "open to the end"}},
        {"view trailing\\", {"view", "trailing\\"}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitShellWords(QString::fromUtf8(c.cmdline)), c.args) << c.cmdline;
    // Arguments reach the program after the same split.
    EXPECT_EQ(ExternalProgramArguments(QStringLiteral("view 'a b' %s"), QStringLiteral("/t/x y.txt")),
              (QStringList{"view", "a b", "/t/x y.txt"}));
}

TEST(ExternalPrograms, QuotedWordsSplitBackUnchanged)
{
    // For each word here, including the empty one and a lone single quote, QuoteShellWord must
    // give text that SplitShellWords turns back into exactly that word.
    for (const char *arg : {"plain", "with space", "\"quoted\"", "it's", "'", "a\\b", "$HOME", "tab\there", "%s", "", "*"}) {
        const QString a = QString::fromUtf8(arg);
        EXPECT_EQ(SplitShellWords(QStringLiteral("prog ") + QuoteShellWord(a)), (QStringList{QStringLiteral("prog"), a}))
            << arg << " -> " << QuoteShellWord(a).toStdString();
    }
}

TEST(ExternalPrograms, RunsTheProgramWithEachFileNameAsOneArgumentAndNothingElse)
{
    const QString dir = tempDir(QStringLiteral("run"));
    const QString program = recorder(dir);
    const QString docs = dir + QStringLiteral("docs dir/");
    QDir().mkpath(docs);
    // If any of these names reached a shell, its touch command would create a PWNED file, which
    // the end of the test looks for.
    const QString names[] = {
        QStringLiteral("my file.txt"),
        QStringLiteral("say \"hi\".txt"),
        QStringLiteral("it's.txt"),
        QStringLiteral("a; touch PWNED1; b.txt"),
        QStringLiteral("$(touch PWNED2).txt"),
        QStringLiteral("`touch PWNED3`.txt"),
        QStringLiteral("-rf"),
        QStringLiteral("x | touch PWNED4 && y.txt"),
    };
    int n = 0;
    for (const QString &name : names) {
        const QString file = docs + name;
        TestEnv::writeFile(file, "text");
        const QString out = dir + QStringLiteral("out%1").arg(++n);
        qputenv("ARGV_OUT", out.toUtf8());
        QString why;
        // The recorder's path and %s are quoted but %p is not. Each still arrives as one argument,
        // and the program must get just the file and its folder.
        ASSERT_TRUE(RunExternalProgram(QLatin1Char('"') + program + QStringLiteral("\" \"%s\" %p"), file, &why))
            << why.toStdString();
        EXPECT_EQ(waitForArgs(out), (QStringList{file, docs})) << name.toStdString();
    }
    qunsetenv("ARGV_OUT");
    // The test looks in the test folder, the documents folder and the current folder, since a
    // command run by a shell could have created the file in any of them.
    for (const QString &where : {dir, docs, QDir::currentPath() + QLatin1Char('/')})
        for (int i = 1; i <= 4; ++i)
            EXPECT_FALSE(QFile::exists(where + QStringLiteral("PWNED%1").arg(i))) << where.toStdString() << i;
}

TEST(ExternalPrograms, MissingOrNotExecutableProgramsAreRefusedWithAReason)
{
    const QString dir = tempDir(QStringLiteral("missing"));
    // The script stands for a file that exists but is not executable. The folder case below stands
    // for a path that is no program at all.
    const QString notExecutable = TestEnv::writeFile(dir + QStringLiteral("script.sh"), "#!/bin/sh\n");
    const struct { QString cmdline; const char *reasonPart; } cases[] = {
        {QStringLiteral("\"/no/such/program\" \"%s\""), "does not exist"},
        {QStringLiteral("no-such-program-anywhere %s"), "search path"},
        {QLatin1Char('"') + notExecutable + QStringLiteral("\" %s"), "not an executable"},
        {QLatin1Char('"') + dir + QStringLiteral("\" %s"), "not an executable"},
        {QStringLiteral("   "), "empty"},
    };
    // Each case must return false with a reason holding the given words.
    for (const auto &c : cases) {
        QString why;
        EXPECT_FALSE(RunExternalProgram(c.cmdline, QStringLiteral("/tmp/a.txt"), &why)) << c.cmdline.toStdString();
        EXPECT_TRUE(why.contains(QLatin1String(c.reasonPart))) << why.toStdString();
    }
    // A program found on the search path runs.
    EXPECT_FALSE(ResolveProgram(QStringLiteral("sh")).isEmpty());
}
