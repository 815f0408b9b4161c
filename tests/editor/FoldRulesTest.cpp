#include "Print.h"
#include "FoldRules.h"
#include "LanguageScheme.h"

#include <gtest/gtest.h>

namespace {
// One entry per line: the depth, "+" when the line opens a block.
std::string render(const QString &language, const std::string &text, size_t piece = size_t(8) << 20)
{
    const SchemePtr scheme = EditControlGlobals::SchemeByName(language);
    if (!scheme) return "no language " + language.toStdString();
    std::string out;
    for (int level : FoldLevelsOf(*scheme, text, 4, piece)) {
        if (!out.empty()) out += ' ';
        out += std::to_string(FoldLevel::number(level) - FoldLevel::kBase);
        if (level & FoldLevel::kHeader) out += '+';
    }
    return out;
}

class FoldRulesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterLanguages(); }
};
}

// The shipped definitions fold their blocks; a closing line stays in its block, a line that
// closes and opens again ("} else {", "Else") heads the next one.
TEST_F(FoldRulesTest, ShippedLanguagesFoldTheirBlocks)
{
    struct Case { const char *language; std::string text; std::string levels; };
    const Case cases[] = {
        {"C", "int f() {\n  if (x) {\n    a();\n  } else {\n    b();\n  }\n}\n", "0+ 1+ 2 1+ 2 2 1 0"},
        {"C", "// one\n// two\n// three\nint x;\n", "0+ 1 1 0 0"},
        {"C", "/* a\n   b\n*/\nint s = \"{\"; // {\n", "0+ 1 1 0 0"},
        {"C", "#ifdef X\nint a;\n#else\nint b;\n#endif\n", "0+ 1 0+ 1 1 0"},
        {"JavaScript", "function f() {\n  return [1, 2];\n}\n", "0+ 1 1 0"},
        {"CSS", "a {\n  color: red;\n}\n", "0+ 1 1 0"},
        {"Python", "def f():\n    if x:\n        y()\n\n    z()\nw()\n", "0+ 4+ 8 4 4 0 0"},
        {"Python", "class A:\n    \"\"\"doc\n{\n    \"\"\"\n    pass\n", "0+ 4 4 4 4 0"},
        {"HTML", "<div>\n  <p>text<br>\n  </p>\n  <img src=x/>\n</div>\n", "0+ 1+ 2 1 1 0"},
        {"XML", "<a>\n  <b/>\n  <!-- x\n  y -->\n</a>\n", "0+ 1 1+ 2 1 0"},
        {"Visual Basic", "Sub Main()\n  If x Then\n    y = 1\n  Else\n    y = 2\n  End If\n  If z Then w = 1\n  Exit Sub\nEnd Sub\n",
         "0+ 1+ 2 1+ 2 2 1 1 1 0"},
        {"VBScript", "For i = 1 To 3\n  Do While x\n  Loop\nNext\n", "0+ 1+ 2 1 0"},
        {"Pascal", "begin\n  repeat\n    x := 1;\n  until x = 1;\nend.\n", "0+ 1+ 2 2 1 0"},
        {"SQL", "BEGIN\n  SELECT CASE WHEN a THEN 1 END;\nEND;\n", "0+ 1 1 0"},
        {"Shell", "if [ x ]; then\n  a\nelif [ y ]; then\n  b\nelse\n  c\nfi\n", "0+ 1 0+ 1 0+ 1 1 0"},
        {"Ruby", "def f\n  x if y\n  [1].each do |a|\n  end\nend\n", "0+ 1 1+ 2 1 0"},
        {"INI", "[a]\nx=1\n", "0 0 0"},
        // YAML folds by indentation; blank lines and comments inside a block belong to it.
        {"YAML", "a:\n  b:\n    c: 1\n\n    d: 2\n  # note\n  e: 3\nf: 4\n", "0+ 2+ 4 4 4 2 2 0 0"},
        {"YAML", "items:\n  - name: x\n    tags:\n      - a\n      - b\n  - name: y\n", "0+ 2+ 4+ 6 6 2 0"},
        {"YAML", "# c\n---\nkey: \"a # b\n  c\"\nrun: |\n  echo hi\n...\n", "0 0 0 0 0+ 2 0 0"},
    };
    for (const Case &c : cases) {
        const QString language = QString::fromLatin1(c.language);
        EXPECT_EQ(render(language, c.text), c.levels) << c.language << ": " << c.text;
        // Lexed in pieces of a line or two, as a big text is: the same levels.
        EXPECT_EQ(render(language, c.text, 1), c.levels) << c.language << " in pieces: " << c.text;
    }
}

// A definition without <folding> is read as before and does not fold.
TEST(FoldRules, DefinitionsWithoutFoldingDoNotFold)
{
    LanguageScheme s;
    s.ScopeOpeners = "{";
    s.ScopeClosers = "}";
    for (int level : FoldLevelsOf(s, "a {\n b\n}\n"))
        EXPECT_EQ(level, FoldLevel::kBase);
}
