#include "CommandLine.h"
#include "PathHelpers.h"
#include "TextHelpers.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

TEST(SplitText, FieldsBetweenDelimiters)
{
    struct Case { const char *text; const char *delim; QStringList fields; };
    const Case cases[] = {
        {"htm;html", ";", {"htm", "html"}}, {"c;h", ";", {"c", "h"}}, {"a;;b", ";", {"a", "", "b"}},
        {";a", ";", {"", "a"}},             {"a;", ";", {"a"}},       {"x", ";", {"x"}},
        {"", ";", {}},                      {";;", ";", {"", ""}},    {"a\r\nb\r\n", "\r\n", {"a", "b"}},
        {"a  b", " ", {"a", "", "b"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplitText(QString::fromUtf8(c.text), QString::fromUtf8(c.delim)), c.fields) << c.text;
}

TEST(FindLast, CountsOnlyOccurrencesStartingBeforeThePosition)
{
    EXPECT_EQ(FindLast("abcabc", "abc"), 4);
    EXPECT_EQ(FindLast("abcabc", "abc", 4), 1);   // the one at 4 does not start before 4
    EXPECT_EQ(FindLast("abcabc", "abc", 5), 4);
    EXPECT_EQ(FindLast("abcab", "b"), 2);         // the "b" at the last character is not found with -1
    EXPECT_EQ(FindLast("abc", "x"), 0);
    EXPECT_EQ(FindLast("abc", "A"), 0);           // case-sensitive
    EXPECT_EQ(FindLast("", "a"), 0);
    EXPECT_EQ(FindLast("abc", "a", 1), 0);
    // A position beyond the end: every occurrence starts before it.
    EXPECT_EQ(FindLast("aa", "aa", 5), 1);
    EXPECT_EQ(FindLast("aa", "aa", 3), 1);
    EXPECT_EQ(FindLast("xabab", "ab", 100), 4);
    EXPECT_EQ(FindLast("ab", "abc", 10), 0);
}

TEST(GetParameter, TokensWithQuotesAndPlaceholders)
{
    struct Case { const char *text; int index; std::optional<QString> token; };
    const Case cases[] = {
        {"12 \"Neue Datei\"", 1, QString("Neue Datei")},
        {"a  b", 1, QString("")},
        {"a", 1, std::nullopt},
        {"a b c", 2, QString("c")},
        {"a b c", 0, QString("a")},
        {"202 Save$spaceas", 1, QString("Save$spaceas")},      // no quote: stays as written
        {"\"x y\" Save$spaceas", 1, QString("Save as")},      // a quote anywhere: $space becomes a space
        {"201 \"Save as\" ignored", 1, QString("Save as")},
        {"\"a b\" \"c d\" e", 2, QString("e")},
        {"x \"unterminated text", 1, std::nullopt},            // the space after it never has even quotes
        {"x \"\"", 1, QString("")},
        {"a \"b", 0, QString("a")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetParameter(QString::fromUtf8(c.text), c.index), c.token) << c.text << " #" << c.index;
}

TEST(GetParameter, FirstParameterAndQuickSplitting)
{
    EXPECT_EQ(FirstParameter("105 &Open"), QString("105"));
    EXPECT_EQ(FirstParameter(" 204 Text"), QString(""));
    EXPECT_EQ(FirstParameter("\"1 2\" x"), QString("1 2"));
    EXPECT_EQ(GetParameterQuick("a b", 1), QString("b"));
    EXPECT_EQ(GetParameterQuick("a b ", 2), std::nullopt);
    EXPECT_EQ(GetParameterQuick("", 0), std::nullopt);
}

TEST(TakeLine, TakesUpToCrLfOnly)
{
    QString buffer = "one\r\ntwo\nthree\r\n";
    EXPECT_EQ(TakeLine(buffer), "one");
    EXPECT_EQ(TakeLine(buffer), "two\nthree");
    EXPECT_EQ(buffer, "");
    QString rest = "no line end";
    EXPECT_EQ(TakeLine(rest), "no line end");
    EXPECT_TRUE(rest.isEmpty());

    LineReader reader(u"a\r\n\r\nb");
    QStringList lines;
    while (!reader.atEnd())
        lines << reader.next().toString();
    EXPECT_EQ(lines, QStringList({"a", "", "b"}));
}

TEST(CyclicElement, WrapsAroundTheList)
{
    const QStringList list{"a", "b", "c"};
    EXPECT_EQ(CyclicElement(1, list), "a");
    EXPECT_EQ(CyclicElement(3, list), "c");
    EXPECT_EQ(CyclicElement(5, list), "b");
    EXPECT_EQ(CyclicElement(6, list), "c");
}

TEST(Paths, SplittingAndSeparators)
{
    EXPECT_EQ(AddBackslash("/opt/x"), "/opt/x/");
    EXPECT_EQ(AddBackslash("/opt/x/"), "/opt/x/");
    EXPECT_EQ(AddBackslash(""), "/");
    EXPECT_EQ(FolderOf("Brief.txt"), "");
    EXPECT_EQ(FileNameOf("Brief.txt"), "Brief.txt");
    EXPECT_EQ(FolderOf("/home/a/Brief.txt"), "/home/a/");
    EXPECT_EQ(FileNameOf("/home/a/Brief.txt"), "Brief.txt");
    EXPECT_EQ(FileNameOf("/home/a/"), "");
    // The scan back stops at "." or "/": a name without a dot gives the name itself.
    struct Case { const char *path; const char *ext; };
    const Case cases[] = {
        {"/home/Texte/Brief.txt", "txt"}, {"/home/Texte/Liesmich", "Liesmich"}, {"archive.tar.gz", "gz"},
        {"/home/a.b/Liesmich", "Liesmich"}, {"noext", "noext"}, {"ends.", ""}, {".bashrc", "bashrc"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileExtension(c.path), QString::fromUtf8(c.ext)) << c.path;
    EXPECT_EQ(FileExtension(QString("a.txt") + QChar(0)), "txt");
}

TEST(CommandLine, QuotedNamesFirstThenWords)
{
    struct Case { const char *line; QStringList names; };
    const Case cases[] = {
        {"\"/Texte/Brief Mai.txt\" /a.txt", {"/Texte/Brief Mai.txt", "/a.txt"}},
        {"/a.txt /b.txt", {"/a.txt", "/b.txt"}},
        {"/a.txt \"/b c.txt\"", {"/b c.txt", "/a.txt"}},
        {"/Brief Mai.txt", {"/Brief", "Mai.txt"}},
        {"a.txt     b.txt", {"a.txt", "", "b.txt"}},                 // five spaces leave an empty name
        {"\"x y\" \"x y\"", {"x y", "x y"}},                         // given twice, opened twice
        {"a.txt \"b.txt", {"a.txt", "\"b.txt"}},                     // an unpaired quote stays
        {"", {}},
        {"   ", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseCommandLine(QString::fromUtf8(c.line)), c.names) << c.line;
}

TEST(CommandLine, TheTextBetweenTwoQuotedNamesStays)
{
    // The quote that closes "a" and the one that opens "c" enclose b, which is also a name: it
    // is the text between two names, not a quoted name, and stays as a word.
    EXPECT_EQ(ParseCommandLine("\"b\" \"a\"b\"c\""), QStringList({"b", "a", "c", "b"}));
}

TEST(CommandLine, ManyQuotedNamesInLinearTime)
{
    // Removing name after name scanned the whole line once per name: 40,000 names took about
    // 16 s. One pass takes milliseconds; the bound leaves room for a busy machine.
    QStringList args;
    for (int i = 0; i < 40000; ++i)
        args.append(QStringLiteral("/home/user/some folder/file %1.txt").arg(i));
    const QString line = JoinArguments(args);
    QElapsedTimer timer;
    timer.start();
    const QStringList names = ParseCommandLine(line);
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_EQ(names, args);
}

TEST(CommandLine, JoinedArgumentsParseBackAsTyped)
{
    const QStringList args{"/home/u/My Notes.txt", "/tmp/a.txt", "/home/u/x y z.c"};
    // Quoted names come first, so the unquoted one moves to the end.
    EXPECT_EQ(ParseCommandLine(JoinArguments(args)),
              QStringList({"/home/u/My Notes.txt", "/home/u/x y z.c", "/tmp/a.txt"}));
    EXPECT_EQ(ParseCommandLine(JoinArguments({"/a", "/b"})), QStringList({"/a", "/b"}));
}
