// .editorconfig trees read through the library: every property, sections and globs, nesting,
// root = true, and a broken file.
#include "EditorConfig.h"
#include "TestEnv.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Builds a three-level tree in a temporary folder. outer sits above a project marked root, and
// legacy sits inside that project.
class EditorConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Above the root: must never count.
        write("outer/.editorconfig", "[*]\nindent_size = 7\ntrim_trailing_whitespace = true\n");
        write("outer/proj/.editorconfig",
              "# the project's rules\nroot = true\n\n"
              "[*]\nindent_style = tab\ntab_width = 8\nend_of_line = lf\ncharset = utf-8\n\n"
              "[*.{c,h}]\nindent_style = space\nindent_size = 4\n\n"
              "[Makefile]\nindent_style = tab\n\n"
              "[docs/**.md]\ntrim_trailing_whitespace = false\ninsert_final_newline = true\n");
        // The nearer file. Its sections override the project's settings only for the properties
        // they name.
        write("outer/proj/legacy/.editorconfig",
              "[*.c]\nindent_size = 2\nend_of_line = crlf\ncharset = latin1\n"
              "trim_trailing_whitespace = true\ninsert_final_newline = true\n"
              "[*.txt]\ncharset = utf-8-bom\nend_of_line = cr\n[*.le]\ncharset = utf-16le\n[*.be]\ncharset = utf-16be\n"
              "[*.unset]\nindent_style = unset\n");
    }
    void write(const QString &rel, const QByteArray &bytes) { TestEnv::writeFile(dir.filePath(rel), bytes); }
    QString path(const QString &rel) const { return dir.filePath(rel); }
    // QTemporaryDir deletes the tree when the fixture is destroyed.
    QTemporaryDir dir;
};
} // namespace

TEST_F(EditorConfigTest, EveryPropertyBySectionAndNesting)
{
    struct Case {
        const char *file;
        std::optional<bool> tabs;
        std::optional<int> indent, tabWidth;
        std::optional<LineEnding> eol;
        std::optional<TextEncoding> charset;
        std::optional<bool> trim, finalNewline;
    };
    using LE = LineEnding;
    using TE = TextEncoding;
    // Fields are tabs, indent, tab width, line end, charset, trim and final newline. Empty braces
    // mean the property is not set.
    const Case cases[] = {
        // [*] only: the indent size of a tab indentation is the tab width.
        {"outer/proj/notes.txt", true, 8, 8, LE::Lf, TE::Utf8, {}, {}},
        {"outer/proj/src/main.c", false, 4, 8, LE::Lf, TE::Utf8, {}, {}},
        {"outer/proj/src/main.h", false, 4, 8, LE::Lf, TE::Utf8, {}, {}},
        {"outer/proj/Makefile", true, 8, 8, LE::Lf, TE::Utf8, {}, {}},
        {"outer/proj/docs/a/b/guide.md", true, 8, 8, LE::Lf, TE::Utf8, false, true},
        {"outer/proj/guide.md", true, 8, 8, LE::Lf, TE::Utf8, {}, {}},
        // The nearer file wins for what it sets.
        {"outer/proj/legacy/old.c", false, 2, 8, LE::CrLf, TE::Latin1, true, true},
        {"outer/proj/legacy/read.txt", true, 8, 8, LE::Cr, TE::Utf8Bom, {}, {}},
        {"outer/proj/legacy/x.le", true, 8, 8, LE::Lf, TE::Utf16LE, {}, {}},
        {"outer/proj/legacy/x.be", true, 8, 8, LE::Lf, TE::Utf16BE, {}, {}},
        {"outer/proj/legacy/x.unset", {}, {}, 8, LE::Lf, TE::Utf8, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const EditorConfigRules r = EditorConfig::Read(path(QString::fromLatin1(c.file)));
        EXPECT_TRUE(r.brokenFile.isEmpty());
        EXPECT_TRUE(r.any());
        EXPECT_EQ(r.indentWithTabs, c.tabs);
        EXPECT_EQ(r.indentSize, c.indent);
        EXPECT_EQ(r.tabWidth, c.tabWidth);
        EXPECT_EQ(r.endOfLine, c.eol);
        EXPECT_EQ(r.charset, c.charset);
        EXPECT_EQ(r.trimTrailingWhitespace, c.trim);
        EXPECT_EQ(r.insertFinalNewline, c.finalNewline);
    }
    // The files that were looked at stop at root = true.
    EXPECT_EQ(EditorConfig::Read(path("outer/proj/legacy/old.c")).sources,
              (QStringList{path("outer/proj/legacy/.editorconfig"), path("outer/proj/.editorconfig")}));
    EXPECT_EQ(EditorConfig::Read(path("outer/elsewhere.c")).indentSize, 7);
    // free.c lies above every .editorconfig in the tree, so no rule applies to it.
    EXPECT_FALSE(EditorConfig::Read(dir.path() + QStringLiteral("/free.c")).any());
}

// A malformed file is named with its line, and nothing of the tree applies.
TEST_F(EditorConfigTest, BrokenFileIsNamedAndNothingApplies)
{
    // The third line is neither a section nor a property. brokenLine counts lines from 1.
    write("outer/proj/legacy/.editorconfig", "[*.c]\nindent_size = 2\nthis line is no property\n");
    const EditorConfigRules r = EditorConfig::Read(path("outer/proj/legacy/old.c"));
    EXPECT_EQ(r.brokenFile, path("outer/proj/legacy/.editorconfig"));
    EXPECT_EQ(r.brokenLine, 3);
    // The broken file voids the whole tree, including proj's rules that would otherwise apply.
    EXPECT_FALSE(r.any());
    EXPECT_FALSE(r.indentSize);
}

TEST(EditorConfigText, TrailingBlanksAndLineEnds)
{
    using Ranges = QList<std::pair<qsizetype, qsizetype>>;
    const struct { QByteArray text; Ranges blanks; } cases[] = {
        {"a  \nb\t\r\nc \rd", {{9, 10}, {5, 6}, {1, 3}}},
        {"x \t ", {{1, 4}}},
        {"  \n\n", {{0, 2}}},
        {"clean\r\n", {}},
        {"", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(EditorConfig::TrailingBlanks(c.text.constData(), c.text.size()), c.blanks);
    }
    const struct { QByteArray text; LineEnding ending; bool other; } ends[] = {
        {"a\nb\n", LineEnding::Lf, false}, {"a\r\nb\n", LineEnding::Lf, true},
        {"a\r\nb\r\n", LineEnding::CrLf, false}, {"a\r\nb\n", LineEnding::CrLf, true},
        {"a\rb\r", LineEnding::Cr, false}, {"a\r\n", LineEnding::Cr, true}, {"abc", LineEnding::CrLf, false},
    };
    for (const auto &e : ends) {
        SCOPED_TRACE(e.text.toStdString());
        EXPECT_EQ(EditorConfig::HasOtherLineEnds(e.text.constData(), e.text.size(), e.ending), e.other);
    }
}
