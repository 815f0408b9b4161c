// The line and block commands of the document window. Each one reads the lines or the selected
// text, builds the new text of the whole block with the pure functions of LineCommands.h and
// replaces the selection once, inside one undo action.
#include "frmProgramming.h"

#include "EditControl.h"
#include "LanguageScheme.h"
#include "LineCommands.h"
#include "TextManipulation.h"

namespace {
// Groups everything the command changes into one undo step.
class UndoStep
{
public:
    explicit UndoStep(EditControl *c) : m_c(c) { m_c->beginUndoAction(); }
    ~UndoStep() { m_c->endUndoAction(); }
    UndoStep(const UndoStep &) = delete;
    UndoStep &operator=(const UndoStep &) = delete;

private:
    EditControl *m_c;
};

// The pure functions join lines with line feeds; the document keeps its own line ends, so a
// CR LF file stays CR LF after a line command.
QString withDocumentLineEnds(const EditControl *c, QString text)
{
    switch (c->eolMode()) {
    case QsciScintilla::EolWindows: return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    case QsciScintilla::EolMac: return text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    default: return text;
    }
}

QStringList linesOf(const EditControl *c, const SelRange &r)
{
    QStringList lines;
    for (int i = r.StartLineNo; i <= r.EndLineNo; ++i)
        lines.append(c->GetLine(i));
    return lines;
}

struct CommentTokens
{
    QString line, blockStart, blockEnd;
};

CommentTokens tokensOf(const QString &language)
{
    CommentTokens t;
    if (const SchemePtr scheme = EditControlGlobals::SchemeByName(language)) {
        t.line = TextManipulation::FirstToken(scheme->LineCommentMarkers);
        t.blockStart = TextManipulation::FirstToken(scheme->BlockCommentStarts);
        t.blockEnd = TextManipulation::FirstToken(scheme->BlockCommentEnds);
    }
    return t;
}
} // namespace

void frmProgramming::SelectFirstLineEntirely()
{
    SelRange r = txtText->GetSel(true);
    r.StartColNo = 0;
    r.EndColNo = int(txtText->GetLine(r.EndLineNo).size());
    txtText->SetSel(r, true);
}

void frmProgramming::Comment()
{
    txtText->SelectFoldedBlocks(); // a folded block counts as a whole
    if (Language().isEmpty())
        return;
    const SelRange saved = txtText->GetSel(true);
    const CommentTokens t = tokensOf(Language());
    {
        UndoStep step(txtText);
        if (!t.line.isEmpty()) {
            const QString joined = TextManipulation::CommentLines(linesOf(txtText, saved), t.line);
            SelectFirstLineEntirely();
            txtText->ReplaceSel(withDocumentLineEnds(txtText, joined));
            SelectFirstLineEntirely();
        } else if (!t.blockStart.isEmpty()) {
            txtText->ExecuteCmd(164);
            txtText->ExecuteCmd(154);
            txtText->SetSelText(TextManipulation::CommentBlock(txtText->SelText(), t.blockStart, t.blockEnd));
        }
    }
    txtText->SetSel(saved, false);
    SelectFirstLineEntirely();
}

void frmProgramming::Uncomment()
{
    txtText->SelectFoldedBlocks(); // a folded block counts as a whole
    const SelRange saved = txtText->GetSel(true);
    if (Language().isEmpty())
        return;
    const CommentTokens t = tokensOf(Language());
    {
        UndoStep step(txtText);
        if (!t.line.isEmpty()) {
            const QString joined = TextManipulation::UncommentLines(linesOf(txtText, saved), t.line);
            SelectFirstLineEntirely();
            txtText->ReplaceSel(withDocumentLineEnds(txtText, joined));
            SelectFirstLineEntirely();
        } else if (!t.blockStart.isEmpty()) {
            const QString selected = txtText->SelText();
            const QString inner = TextManipulation::UncommentBlock(selected, t.blockStart, t.blockEnd);
            if (inner != selected)
                txtText->SetSelText(inner);
        }
    }
    txtText->SetSel(saved, false);
    SelectFirstLineEntirely();
}

void frmProgramming::ToggleComment()
{
    if (Language().isEmpty())
        return;
    const CommentTokens t = tokensOf(Language());
    bool commented = false;
    if (!t.line.isEmpty()) {
        commented = TextManipulation::LinesCommented(linesOf(txtText, txtText->GetSel(true)), t.line);
    } else if (!t.blockStart.isEmpty()) {
        const QString selected = txtText->SelText();
        commented = TextManipulation::UncommentBlock(selected, t.blockStart, t.blockEnd) != selected;
    }
    if (commented)
        Uncomment();
    else
        Comment();
}

void frmProgramming::SortLines()
{
    txtText->SelectFoldedBlocks(); // a folded block counts as a whole
    SelectFirstLineEntirely();
    const QString selected = txtText->SelText();
    const QString sorted = withDocumentLineEnds(txtText, TextManipulation::SortLines(selected));
    if (sorted == selected)
        return; // already in order: no edit, no changed mark
    UndoStep step(txtText);
    txtText->ReplaceSel(sorted);
}

void frmProgramming::StripBlankFromLineEnd()
{
    txtText->SelectFoldedBlocks(); // a folded block counts as a whole
    const SelRange saved = txtText->GetSel(true);
    const QString joined = TextManipulation::StripBlankFromLineEnd(linesOf(txtText, saved));
    {
        UndoStep step(txtText);
        SelectFirstLineEntirely();
        // Unchanged lines are not rewritten: no edit, no changed mark.
        const QString replacement = withDocumentLineEnds(txtText, joined);
        if (replacement != txtText->SelText())
            txtText->ReplaceSel(replacement);
    }
    txtText->SetSel(saved, false);
}

void frmProgramming::AddToLine(const QString &before, const QString &after)
{
    txtText->SelectFoldedBlocks(); // a folded block counts as a whole
    SelectFirstLineEntirely();
    const SelRange r = txtText->GetSel(true);
    const QString joined = TextManipulation::AddToLine(linesOf(txtText, r), before, after);
    UndoStep step(txtText);
    txtText->SetSelText(withDocumentLineEnds(txtText, joined));
}

void frmProgramming::CompleteLine()
{
    const SelRange r = txtText->GetSel(true);
    const QString rest = r.EndLineNo > 0
                             ? TextManipulation::TextFromColumn(txtText->GetLine(r.EndLineNo - 1), r.StartColNo)
                             : QString();
    UndoStep step(txtText);
    txtText->SetSelText(rest);
}
