// The document window and .editorconfig: the rules are applied when a file is loaded or a new
// document gets its name, and the save rules just before each save.
#include "frmProgramming.h"

#include "DocumentHost.h"
#include "EditControl.h"
#include "Prompts.h"
#include "ResStrings.h"

#include <QSet>

namespace {
std::pair<const char *, qsizetype> documentBytes(const EditControl *c)
{
    auto *self = const_cast<EditControl *>(c);
    const auto *p = reinterpret_cast<const char *>(self->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return {p, qsizetype(self->SendScintilla(QsciScintillaBase::SCI_GETLENGTH))};
}

bool isAscii(const char *p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    return true;
}

long eolMode(LineEnding e)
{
    return e == LineEnding::CrLf ? QsciScintillaBase::SC_EOL_CRLF
           : e == LineEnding::Cr ? QsciScintillaBase::SC_EOL_CR
                                 : QsciScintillaBase::SC_EOL_LF;
}

const char *eolText(LineEnding e)
{
    return e == LineEnding::CrLf ? "\r\n" : e == LineEnding::Cr ? "\r" : "\n";
}
} // namespace

void frmProgramming::applyEditorConfig(const QString &path, bool newFile)
{
    m_rules = EditorConfig::Read(path);
    if (!m_rules.brokenFile.isEmpty()) {
        // Said once per file and session: every document below it would say it again.
        static QSet<QString> told;
        if (!told.contains(m_rules.brokenFile)) {
            told.insert(m_rules.brokenFile);
            Prompts::instance().message(this, ResStringFormat(358, m_rules.brokenFile, QString::number(m_rules.brokenLine)),
                                        MsgStyle::Exclamation, QStringLiteral("Scrivolant"));
        }
    }
    if (m_rules.indentWithTabs)
        txtText->SetExpandTabs(!*m_rules.indentWithTabs);
    if (m_rules.tabWidth)
        txtText->SetTabSize(*m_rules.tabWidth);
    if (m_rules.indentSize)
        txtText->SendScintilla(QsciScintillaBase::SCI_SETINDENT, *m_rules.indentSize);
    if (m_rules.endOfLine && !m_handLineEnd)
        txtText->SetLineEnd(*m_rules.endOfLine);
    if (m_rules.charset && !m_handEncoding) {
        // An existing file keeps what its byte-order mark or its bytes said; only plain ASCII
        // without a mark leaves the choice open.
        const auto [p, n] = documentBytes(txtText);
        if (newFile || (txtText->Encoding() == TextEncoding::Utf8 && isAscii(p, n)))
            txtText->SetEncoding(*m_rules.charset);
    }
    emit FileFormatChanged();
}

void frmProgramming::applySaveRules()
{
    if (!m_rules.any())
        return;
    const auto [p, n] = documentBytes(txtText);
    const std::optional<LineEnding> eol = m_handLineEnd ? std::nullopt : m_rules.endOfLine;
    const bool convert = eol && EditorConfig::HasOtherLineEnds(p, n, *eol);
    const auto blanks = m_rules.trimTrailingWhitespace.value_or(false) ? EditorConfig::TrailingBlanks(p, n)
                                                                       : QList<std::pair<qsizetype, qsizetype>>();
    const bool addLineEnd = m_rules.insertFinalNewline.value_or(false) && n > 0 && p[n - 1] != '\n' && p[n - 1] != '\r';
    if (!convert && blanks.isEmpty() && !addLineEnd)
        return;
    txtText->beginUndoAction();
    for (const auto &[from, to] : blanks)
        if (!txtText->Breaks().isBreak(to)) // a display break is no line end of the text
            txtText->SendScintilla(QsciScintillaBase::SCI_DELETERANGE, long(from), long(to - from));
    if (addLineEnd) {
        const char *end = eolText(eol.value_or(txtText->LineEnd()));
        txtText->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, long(qstrlen(end)), end);
    }
    if (convert) {
        txtText->SendScintilla(QsciScintillaBase::SCI_CONVERTEOLS, eolMode(*eol));
        txtText->SetLineEnd(*eol);
    }
    txtText->endUndoAction();
    if (convert && m_host)
        m_host->TimedStatusMsg(ResStringFormat(357, LineEndingName(*eol)), 0);
}
