// The shipped interface string files against the list of numbers the program uses
// (tests/fixtures/interface-strings.txt) and against the numbers written in the sources.

#include "ResStrings.h"
#include "TestEnv.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>

namespace {

using Table = std::array<QString, kStringTableSize>;

// number -> where it is used
std::map<int, QString> usedNumbers()
{
    // Reads the fixture as NUMBER<TAB>note lines, skipping blank lines and # comments. A malformed
    // line, an out-of-range number or a repeated number is reported as a failure, but reading goes
    // on, and a repeat overwrites the earlier note.
    std::map<int, QString> list;
    QFile f(TestEnv::fixture(QStringLiteral("interface-strings.txt")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    int lineNo = 0;
    // Splitting on '\n' leaves an empty last piece after the final newline, which the isEmpty
    // check skips.
    for (const QByteArray &raw : f.readAll().split('\n')) {
        ++lineNo;
        const QString line = QString::fromUtf8(raw);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        bool ok = false;
        const int n = fields.value(0).toInt(&ok);
        EXPECT_TRUE(ok && fields.size() == 2 && !fields[1].trimmed().isEmpty())
            << "fixture line " << lineNo << " is not NUMBER<TAB>note: " << line.toStdString();
        EXPECT_TRUE(n >= 0 && n < kStringTableSize) << "fixture line " << lineNo;
        EXPECT_EQ(list.count(n), 0u) << "number " << n << " listed twice";
        // fields.value(1) gives an empty string when the line had no tab, so a bad line is still
        // stored without indexing past the list.
        list[n] = fields.value(1);
    }
    return list;
}

QString languageFile(const QString &language)
{
    return TestEnv::appDir() + QStringLiteral("Languages/") + language + QStringLiteral(".svl");
}

// Loads one file into the string table and takes a copy of all entries.
Table loadTable(const QString &language)
{
    // The string table is global, so clearing before the load keeps strings from an earlier load
    // out of this copy. Clearing after the load hands the next test an empty table.
    ClearStringTable();
    // errorLine starts at -1, so the check below fails if the loader never writes it. A clean load
    // has to report 0.
    int errorLine = -1;
    const bool ok = LoadStringTableQuiet(languageFile(language), &errorLine);
    EXPECT_TRUE(ok) << language.toStdString() << ".svl did not load";
    EXPECT_EQ(errorLine, 0) << language.toStdString() << ".svl: format error in line " << errorLine;
    Table table;
    for (int n = 0; n < kStringTableSize; ++n)
        table[n] = ResString(n);
    ClearStringTable();
    return table;
}

// The placeholders a text carries: %s, %s1, %s2, %f and the line break \n.
std::set<QString> placeholders(const QString &text)
{
    // The pattern is static, so it is compiled only once. %s1 and %s2 match whole before a bare %s
    // would. The \\n matches a backslash followed by n, as written in the file. A set ignores
    // counts, so a text using %s twice compares equal to one using it once.
    static const QRegularExpression re(QStringLiteral(R"(%s[12]?|%f|\\n)"));
    std::set<QString> found;
    for (const auto &m : re.globalMatch(text))
        found.insert(m.captured());
    return found;
}

std::string joined(const std::set<QString> &set)
{
    // Built from the ordered set, so failure messages list placeholders in sorted order.
    QStringList list(set.begin(), set.end());
    return list.join(QLatin1Char(' ')).toStdString();
}

// Interface string numbers written literally in one source text: ResString(N),
// ResStringFormat(N, ...), ResStringChecked(N), and quoted numbers on lines that set a designed
// number (UiTag::...).
std::set<int> numbersInSource(const QString &source)
{
    // Only a literal decimal argument followed by a comma or a closing parenthesis counts, so
    // ResString(n) and ResString(base + 1) are not collected. The optional suffix covers
    // ResStringFormat, ResStringChecked and ResStringOr. \b keeps names such as MyResString( out.
    static const QRegularExpression call(QStringLiteral(R"re(\bResString(?:Format|Checked|Or)?\(\s*(\d+)\s*[,)])re"));
    static const QRegularExpression quoted(QStringLiteral(R"re("(\d+)")re"));
    std::set<int> numbers;
    for (const auto &m : call.globalMatch(source))
        numbers.insert(m.captured(1).toInt());
    // Quoted numbers are taken only on lines that mention UiTag::, so
    // setText(QStringLiteral("404")) adds nothing. On such a line every quoted number is taken,
    // including ones among other strings.
    for (const QString &line : source.split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("UiTag::")))
            for (const auto &m : quoted.globalMatch(line))
                numbers.insert(m.captured(1).toInt());
    return numbers;
}

const char *const kLanguages[] = {"English", "Deutsch"};

} // namespace

TEST(InterfaceStrings, SourceScannerFindsLiteralNumbers)
{
    // Each snippet is paired with the numbers the scanner must find. The fourth and last cases
    // show calls and quotes it must ignore.
    const struct {
        const char *source;
        std::set<int> expected;
    } cases[] = {
        {"MsgBox(ResString(430));", {430}},
        {"ResStringFormat( 274 , path); ResStringChecked(5)", {274, 5}},
        {"ResStringOr(708, QStringLiteral(\"FEST\"))", {708}},
        {"ResString(n); ResString(kTitle); ResStringFormat(base + 1)", {}},
        {"bar->setProperty(UiTag::PanelToolTipTags, QStringList{QString(), QStringLiteral(\"221\")});", {221}},
        {"label->setText(QStringLiteral(\"404\"));", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(numbersInSource(QString::fromUtf8(c.source)), c.expected) << c.source;
}

// The check runs both ways. Every listed number needs non-blank text, and every number not listed
// must have no text at all, so a leftover entry in a file also fails.
TEST(InterfaceStrings, ShippedFilesLoadAndDefineExactlyTheUsedNumbers)
{
    const auto used = usedNumbers();
    ASSERT_FALSE(used.empty());
    for (const char *language : kLanguages) {
        SCOPED_TRACE(language);
        const Table table = loadTable(QString::fromLatin1(language));
        for (int n = 0; n < kStringTableSize; ++n) {
            if (used.count(n))
                EXPECT_FALSE(table[n].trimmed().isEmpty()) << "no text for " << n << " (" << used.at(n).toStdString() << ")";
            else
                EXPECT_TRUE(table[n].isEmpty()) << "text for unused number " << n << ": " << table[n].toStdString();
        }
    }
}

TEST(InterfaceStrings, ShippedFilesEndEveryLineWithCrLf)
{
    for (const char *language : kLanguages) {
        QFile f(languageFile(QString::fromLatin1(language)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << language;
        const QByteArray bytes = f.readAll();
        // The file's last line must end in CRLF as well. The loop then checks that every LF has a
        // CR before it, counting lines from 1 so each bad line is named.
        ASSERT_TRUE(bytes.endsWith("\r\n")) << language;
        int line = 1;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << language << ".svl line " << line << " ends in LF only";
                ++line;
            }
        }
        // Decoding and re-encoding gives back the same bytes only for valid UTF-8, because
        // decoding replaces invalid sequences.
        EXPECT_TRUE(QString::fromUtf8(bytes).toUtf8() == bytes) << language << ".svl is not valid UTF-8";
    }
}

TEST(InterfaceStrings, EnglishAndGermanCarryTheSamePlaceholders)
{
    const Table english = loadTable(QStringLiteral("English"));
    const Table german = loadTable(QStringLiteral("Deutsch"));
    // Only used numbers are compared, since the test above requires unused ones to be empty in
    // both files.
    for (const auto &[n, note] : usedNumbers())
        EXPECT_EQ(placeholders(english[n]), placeholders(german[n]))
            << n << " (" << note.toStdString() << "): English has {" << joined(placeholders(english[n]))
            << "}, German has {" << joined(placeholders(german[n])) << "}";
}

TEST(InterfaceStrings, EveryNumberWrittenInTheSourcesIsListedAndDefined)
{
    const QString sourceDir = TestEnv::sourceDir() + QStringLiteral("/src");
    ASSERT_TRUE(QDir(sourceDir).exists()) << sourceDir.toStdString();
    const auto used = usedNumbers();
    const Table english = loadTable(QStringLiteral("English"));
    const Table german = loadTable(QStringLiteral("Deutsch"));

    // The files count catches a sourceDir that exists but yields no sources.
    int files = 0;
    // Every .cpp and .h file under src is scanned, including subfolders.
    QDirIterator it(sourceDir, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        for (int n : numbersInSource(QString::fromUtf8(f.readAll()))) {
            const std::string where = QDir(sourceDir).relativeFilePath(path).toStdString();
            EXPECT_TRUE(used.count(n)) << n << " in " << where << " is missing from interface-strings.txt";
            // A number outside 0 to kStringTableSize - 1 would index past the tables, so it is
            // reported instead of looked up.
            if (n >= 0 && n < kStringTableSize) {
                EXPECT_FALSE(english[n].isEmpty()) << n << " in " << where << " has no English text";
                EXPECT_FALSE(german[n].isEmpty()) << n << " in " << where << " has no German text";
            } else {
                ADD_FAILURE() << n << " in " << where << " lies outside the string table";
            }
        }
    }
    EXPECT_GT(files, 0) << "no sources found under " << sourceDir.toStdString();
}
