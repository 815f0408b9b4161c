// .editorconfig in the running program: what opening, saving and a new document's first save do,
// the status-bar section, what the user sets by hand, and a broken file said once.
#include "Documents.h"
#include "EditControl.h"
#include "FileFormatCommands.h"
#include "ResStrings.h"
#include "RunningProgram.h"
#include "TestEnv.h"

#include <QLabel>
#include <QTemporaryDir>

namespace {
class EditorConfigDocumentTest : public RunningProgram
{
protected:
    void SetUp() override
    {
        RunningProgram::SetUp();
        TestEnv::writeFile(dir.filePath(".editorconfig"),
                           "root = true\n[*]\nindent_style = space\nindent_size = 3\ntab_width = 6\n"
                           "end_of_line = crlf\ncharset = latin1\ntrim_trailing_whitespace = true\n"
                           "insert_final_newline = true\n[*.keep]\nend_of_line = unset\ntrim_trailing_whitespace = false\n"
                           "insert_final_newline = false\n");
        start();
    }
    frmProgramming *open(const QString &rel, const QByteArray &bytes)
    {
        const QString path = TestEnv::writeFile(dir.filePath(rel), bytes);
        w->docs().OpenFiles({path});
        settle();
        for (frmProgramming *d : documents())
            if (d->CurFilename() == path)
                return d;
        return nullptr;
    }
    QLabel *section() const { return w->findChild<QLabel *>(QStringLiteral("sbEditorConfig")); }
    QTemporaryDir dir;
};
} // namespace

TEST_F(EditorConfigDocumentTest, OpeningAppliesIndentationAndTheSectionNamesTheFile)
{
    frmProgramming *doc = open("a.c", "int x;\n");
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->txtText->ExpandTabs());
    EXPECT_EQ(doc->txtText->TabSize(), 6);
    EXPECT_EQ(doc->txtText->SendScintilla(QsciScintillaBase::SCI_GETINDENT), 3);
    EXPECT_EQ(doc->txtText->LineEnd(), LineEnding::CrLf); // typed from now on
    EXPECT_EQ(doc->txtText->Encoding(), TextEncoding::Latin1); // plain ASCII left it open
    ASSERT_TRUE(section());
    EXPECT_TRUE(section()->isVisibleTo(w.get()));
    EXPECT_TRUE(section()->toolTip().contains(dir.filePath(".editorconfig")));
    EXPECT_TRUE(section()->toolTip().contains("indent_size = 3"));
    // Bytes that tell their encoding keep it.
    frmProgramming *utf8 = open("b.c", "char *s = \"\xc3\xa4\";\n");
    EXPECT_EQ(utf8->txtText->Encoding(), TextEncoding::Utf8);
    // A document outside the tree shows no section.
    QTemporaryDir other;
    w->docs().OpenFiles({TestEnv::writeFile(other.filePath("free.c"), "x\n")});
    settle();
    EXPECT_FALSE(section()->isVisibleTo(w.get()));
}

// Saving trims, adds the final line end and converts line ends, as one undo step, and says so.
TEST_F(EditorConfigDocumentTest, SavingAppliesTheSaveRulesAsOneUndoStep)
{
    frmProgramming *doc = open("a.c", "int a;  \nint b;\t\r\nint c;");
    ASSERT_TRUE(doc);
    doc->txtText->SetSel({2, 6, 2, 6}, false);
    doc->txtText->ReplaceSel(QStringLiteral(" "));
    ASSERT_TRUE(doc->Save());
    EXPECT_EQ(TestEnv::readFile(doc->CurFilename()), "int a;\r\nint b;\r\nint c;\r\n");
    auto *status = w->findChild<QLabel *>(QStringLiteral("sbPanel1"));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text(), ResStringFormat(357, LineEndingName(LineEnding::CrLf)));
    doc->txtText->Undo();
    EXPECT_EQ(doc->txtText->Text(), "int a;  \nint b;\t\r\nint c; ");
}

// A new document saved into the tree takes the encoding and line ends; the user's own choice of
// line ends in a document wins over the rules until it is closed.
TEST_F(EditorConfigDocumentTest, NewFilesAndChoicesByHand)
{
    frmProgramming *doc = documents().first();
    doc->txtText->SetText(QStringLiteral("caf\u00e9\nend"));
    prompts.saveAnswers = {dir.filePath("new.txt")};
    ASSERT_TRUE(doc->Save());
    EXPECT_EQ(doc->txtText->Encoding(), TextEncoding::Latin1);
    EXPECT_EQ(TestEnv::readFile(dir.filePath("new.txt")), "caf\xe9\r\nend\r\n");

    frmProgramming *mine = open("mine.c", "a\r\nb\r\n");
    mine->ConvertLineEnds(LineEnding::Lf);
    mine->txtText->SetText(QStringLiteral("a\nb\n"));
    ASSERT_TRUE(mine->Save());
    EXPECT_EQ(TestEnv::readFile(mine->CurFilename()), "a\nb\n");

    // Unset properties and false leave the text as it is.
    frmProgramming *kept = open("x.keep", "a \nb");
    kept->txtText->SetText(QStringLiteral("a \nb"));
    ASSERT_TRUE(kept->Save());
    EXPECT_EQ(TestEnv::readFile(kept->CurFilename()), "a \nb");
}

TEST_F(EditorConfigDocumentTest, ABrokenFileIsNamedOnceAndIgnored)
{
    TestEnv::writeFile(dir.filePath("sub/.editorconfig"), "[*.c\nindent_size = 2\n");
    prompts.messages.clear();
    frmProgramming *one = open("sub/one.c", "x\n");
    frmProgramming *two = open("sub/two.c", "y\n");
    ASSERT_TRUE(one && two);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.contains(dir.filePath("sub/.editorconfig")));
    EXPECT_FALSE(two->EditorRules().any());
    EXPECT_FALSE(section()->isVisibleTo(w.get()));
}
