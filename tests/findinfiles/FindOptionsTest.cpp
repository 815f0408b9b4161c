// The pieces of Find in Files without a search: file patterns, rg's arguments, its JSON lines,
// the macro's option letters and the results model's limit and copy text.
#include "FindOptions.h"
#include "ResultsModel.h"
#include "RipgrepParser.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

// An empty list passes every name. Names must match an include pattern if there is any, and any
// "!" pattern excludes. Spaces are trimmed and ',' separates patterns as well as ';'. "?" matches
// exactly one character.
TEST(FindOptions, FileNamesPassIncludedAndNotExcluded)
{
    const struct { const char *patterns; const char *name; bool passes; } cases[] = {
        {"", "a.c", true},
        {"*", "a.c", true},
        {"*.c;*.h", "a.h", true},
        {"*.c;*.h", "a.cpp", false},
        {"!*.min.js", "app.min.js", false},
        {"!*.min.js", "app.js", true},
        {"*.js;!*.min.js", "app.min.js", false},
        {" *.txt , *.md ", "read.md", true},
        {"a?.txt", "ab.txt", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileNameMatches(c.name, SplitFilePatterns(c.patterns)), c.passes) << c.patterns << " " << c.name;
}

TEST(FindOptions, RipgrepArgumentsFollowTheOptions)
{
    FindInFilesOptions o;
    o.folder = "/src";
    // A pattern that starts with "-" is passed after "-e", and "--" comes before the folder, so rg
    // reads neither of them as an option.
    o.pattern = "-a.b";
    o.filePatterns = "*.c;!gen*";
    QStringList a = RipgrepArguments(o);
    EXPECT_EQ(a.mid(a.size() - 4), (QStringList{"-e", "-a.b", "--", "/src"}));
    // By default the search is literal (-F) and ignores case (-i), produces JSON output, ignores
    // rg's config, and applies .gitignore even outside a git repository.
    for (const char *present : {"--json", "--no-config", "-F", "-i", "--no-require-git"})
        EXPECT_TRUE(a.contains(present)) << present;
    // Include patterns become the type "fifin", selected with -t, and exclusions become "fifout",
    // rejected with -T.
    EXPECT_TRUE(a.join(' ').contains("--type-add fifin:*.c --type-add fifout:gen* -t fifin -T fifout"));
    for (const char *absent : {"-P", "-w", "--hidden", "--no-ignore", "--text", "--max-depth"})
        EXPECT_FALSE(a.contains(absent)) << absent;
    // The seven letters switch on the seven flags that the defaults left out.
    o = OptionsFromLetters("/src", "x", "", "rcwhbgn");
    a = RipgrepArguments(o);
    for (const char *present : {"-P", "-s", "-w", "--hidden", "--no-ignore", "--text", "--max-depth"})
        EXPECT_TRUE(a.contains(present)) << present;
    EXPECT_TRUE(OptionsFromLetters("", "", "", "O").openDocumentsOnly);
}

TEST(FindOptions, HistoryKeepsTheLastTenMostRecentFirst)
{
    // Adding /f0 to /f11 keeps /f11 down to /f2. Re-adding /f5 moves it to the front instead of
    // listing it twice, giving /f5, /f11, /f10 … /f6, /f4, /f3, /f2, which is still ten entries.
    for (int i = 0; i < 12; ++i)
        AddToHistory("TestFolders", QString("/f%1").arg(i));
    AddToHistory("TestFolders", "/f5");
    const QStringList h = History("TestFolders");
    ASSERT_EQ(h.size(), 10);
    EXPECT_EQ(h.first(), "/f5");
    EXPECT_EQ(h[1], "/f11");
    EXPECT_EQ(h.count("/f5"), 1);
}

TEST(RipgrepParser, TextAndBytesGiveColumnsInCharacters)
{
    // The parser takes one JSON line at a time and returns a FileHit only on the file's "end"
    // line.
    RipgrepParser p;
    EXPECT_FALSE(p.Feed(R"({"type":"begin","data":{"path":{"text":"/t/x.txt"}}})"));
    // rg's start and end are UTF-8 byte offsets. "Größe " is 8 bytes but 6 characters, so the
    // start 8 becomes 6 and the length stays 6; the "\r\n" is removed from the text.
    EXPECT_FALSE(p.Feed(R"({"type":"match","data":{"path":{"text":"/t/x.txt"},"lines":{"text":"Größe needle\r\n"},"line_number":4,"absolute_offset":0,"submatches":[{"match":{"text":"needle"},"start":8,"end":14}]}})"));
    // "caf\xe9 needle\n" is not UTF-8: rg sends base64.
    const QByteArray b64 = QByteArray("caf\xe9 needle\n").toBase64();
    // The base64 bytes decode so that 0xE9 becomes "é". Each byte is one character here, so the
    // offset 5 stays 5.
    EXPECT_FALSE(p.Feed(R"({"type":"match","data":{"path":{"text":"/t/x.txt"},"lines":{"bytes":")" + b64
                        + R"("},"line_number":9,"absolute_offset":0,"submatches":[{"match":{"text":"needle"},"start":5,"end":11}]}})"));
    const std::optional<FileHit> f = p.Feed(R"({"type":"end","data":{"path":{"text":"/t/x.txt"}}})");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->path, "/t/x.txt");
    ASSERT_EQ(f->lines.size(), 2);
    EXPECT_EQ(f->lines[0].line, 4);
    EXPECT_EQ(f->lines[0].text, QString::fromUtf8("Größe needle"));
    EXPECT_EQ(f->lines[0].spans.value(0).start, 6);
    EXPECT_EQ(f->lines[0].spans.value(0).length, 6);
    EXPECT_EQ(f->lines[1].text, QString::fromUtf8("café needle"));
    EXPECT_EQ(f->lines[1].spans.value(0).start, 5);
    // Matches() counts both submatches across the file.
    EXPECT_EQ(p.Matches(), 2);
}

TEST(ResultsModel, KeepsAtMostTheLimitAndCopiesFileLineText)
{
    ResultsModel m;
    FileHit f;
    f.path = "/t/a.txt";
    for (int i = 1; i <= 3; ++i)
        f.lines.append({i, QString("line %1").arg(i), {{0, 4}}});
    m.Append({f});
    EXPECT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.rowCount(m.index(0, 0)), 3);
    // The file row shows the path and its number of matches.
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), "/t/a.txt (3)");
    // A line copies as "path:line:text\n", and a file row copies all of its lines.
    EXPECT_EQ(m.CopyText({m.LineIndex(0, 1)}), "/t/a.txt:2:line 2\n");
    EXPECT_EQ(m.CopyText({m.index(0, 0)}), "/t/a.txt:1:line 1\n/t/a.txt:2:line 2\n/t/a.txt:3:line 3\n");
    EXPECT_FALSE(m.LimitReached());

    FileHit big;
    big.path = "/t/big.txt";
    // big alone holds exactly the limit, so together with the earlier three and the three in the
    // later f, six more matches than the limit are offered in all.
    for (qint64 i = 0; i < ResultsModel::kMaxStoredMatches; ++i)
        big.lines.append({int(i + 1), QString(), {{0, 1}}});
    m.Append({big, f});
    EXPECT_TRUE(m.LimitReached());
    // The stored count stops exactly at the limit, and the model still has only two file rows.
    EXPECT_EQ(m.StoredMatches(), ResultsModel::kMaxStoredMatches);
    EXPECT_EQ(m.rowCount(), 2);
}
