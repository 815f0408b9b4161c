// The document's file on disk: watching it for other programs' changes, reloading, reopening
// and saving with another encoding, converting the line ends.
#include "frmProgramming.h"

#include "DiskWatcher.h"
#include "EditControl.h"
#include "PathHelpers.h"
#include "Prompts.h"
#include "ResStrings.h"

#include <QFileInfo>
#include <QTimer>

void frmProgramming::SetCurFilename(const QString &path)
{
    m_curFilename = path;
    setWatchedPath(path);
    // The file as it is now is the one this text belongs to.
    m_disk = DiskFileState::Of(path);
}

void frmProgramming::setWatchedPath(const QString &path)
{
    if (path == m_watchedPath)
        return;
    DiskWatcher::instance().unwatch(m_watchedPath);
    m_watchedPath = path;
    DiskWatcher::instance().watch(path);
}

bool frmProgramming::ReloadFromDisk(std::optional<TextEncoding> encoding)
{
    if (m_curFilename.isEmpty())
        return false;
    const SelRange sel = txtText->GetSel(false);
    const int firstVisible = txtText->firstVisibleLine();
    const DiskFileState before = DiskFileState::Of(m_curFilename);
    if (!txtText->OpenFile(m_curFilename, encoding)) {
        Prompts::instance().message(this, ResStringFormatOrBuiltIn(274, m_curFilename) + QStringLiteral("\n\n") + txtText->LastError(),
                                    MsgStyle::Exclamation, QStringLiteral("Scrivolant"));
        return false;
    }
    m_disk = before;
    m_changedBeyondText = false;
    m_changed = false;
    dropRecoveryFile();
    QString caption = FileNameOf(m_curFilename);
    if (!QFileInfo(m_curFilename).isWritable())
        caption += ResString(259);
    SetCaption(caption);
    // The caret stays where it was, as far as the new text reaches.
    auto clamp = [this](int &line, int &col) {
        line = std::clamp(line, 0, std::max(0, txtText->LineCount() - 1));
        col = std::clamp(col, 0, int(txtText->GetLine(line).size()));
    };
    SelRange r = sel;
    clamp(r.StartLineNo, r.StartColNo);
    clamp(r.EndLineNo, r.EndColNo);
    txtText->SetSel(r, false);
    txtText->setFirstVisibleLine(firstVisible);
    updateLongLineBar();
    return true;
}

void frmProgramming::CheckDiskFile()
{
    if (m_curFilename.isEmpty())
        return;
    // One question at a time, whichever document asks; the others look again a little later.
    static bool asking = false;
    if (asking || m_saving) {
        m_diskTimer->start();
        return;
    }
    DiskWatcher::instance().rewatch(m_curFilename);
    const DiskFileState now = DiskFileState::Of(m_curFilename);
    if (now == m_disk)
        return;
    const QString title = QStringLiteral("Scrivolant");
    if (!now.exists) {
        // The text now lives only here: changed, so closing asks and saving writes it again.
        m_disk = now;
        m_changedBeyondText = true;
        setChangedMark(true);
        asking = true;
        Prompts::instance().message(this, ResStringFormatOrBuiltIn(554, m_curFilename), MsgStyle::Exclamation, title);
        asking = false;
        return;
    }
    if (!m_changed) {
        ReloadFromDisk();
        return;
    }
    asking = true;
    const int answer = Prompts::instance().choice(this, ResStringFormatOrBuiltIn(551, m_curFilename), title,
                                                  {ResStringOrBuiltIn(552), ResStringOrBuiltIn(553)}, 1);
    asking = false;
    if (answer == 0)
        ReloadFromDisk();
    else
        m_disk = now; // kept knowingly: the next save overwrites without asking about this change
}

bool frmProgramming::confirmOverwrite()
{
    const DiskFileState now = DiskFileState::Of(m_curFilename);
    if (!now.exists || now == m_disk)
        return true; // unchanged, or deleted: saving writes it again
    const int answer = Prompts::instance().choice(
        this, ResStringFormatOrBuiltIn(555, m_curFilename), QStringLiteral("Scrivolant"),
        {ResStringOrBuiltIn(556), ResStringOrBuiltIn(552), ResStringOrBuiltIn(821)}, 2);
    if (answer == 0)
        return true;
    if (answer == 1)
        ReloadFromDisk();
    return false;
}

void frmProgramming::ReopenWithEncoding(TextEncoding encoding)
{
    if (m_curFilename.isEmpty())
        return;
    if (m_changed && Prompts::instance().message(this, ResStringFormatOrBuiltIn(564, FileNameOf(m_curFilename)),
                                                 MsgStyle::YesNo | MsgStyle::Exclamation | MsgStyle::DefaultButton2,
                                                 QStringLiteral("Scrivolant"))
                         != MsgResult::Yes)
        return;
    m_handEncoding = true;
    ReloadFromDisk(encoding);
}

bool frmProgramming::SaveWithEncoding(TextEncoding encoding)
{
    const TextEncoding old = txtText->Encoding();
    m_handEncoding = true;
    txtText->SetEncoding(encoding);
    const bool saved = Save();
    if (!saved)
        txtText->SetEncoding(old);
    return saved;
}

void frmProgramming::ConvertLineEnds(LineEnding ending)
{
    m_handLineEnd = true;
    txtText->SendScintilla(QsciScintillaBase::SCI_CONVERTEOLS,
                           ending == LineEnding::CrLf ? QsciScintillaBase::SC_EOL_CRLF
                           : ending == LineEnding::Cr ? QsciScintillaBase::SC_EOL_CR
                                                      : QsciScintillaBase::SC_EOL_LF);
    txtText->SetLineEnd(ending);
    setChangedMark(true); // unless nothing needed converting
}
