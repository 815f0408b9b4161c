#include "frmProgramming.h"

#include "AppFolder.h"
#include "BeautifierFunctions.h"
#include "TextManipulation.h"
#include "BackupFiles.h"
#include "CommandRegistration.h"
#include "DiskWatcher.h"
#include "DocumentHost.h"
#include "Documents.h"
#include "EditControl.h"
#include "FileStream.h"
#include "FileTypes.h"
#include "OwnFiles.h"
#include "LanguageScheme.h"
#include "LoadSettings.h"
#include "PathHelpers.h"
#include "Prompts.h"
#include "ResStrings.h"
#include "SaveBox.h"
#include "Services.h"
#include "Settings.h"
#include "SpellCheckView.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QEventLoop>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QSet>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {
// The recovery files the windows of this copy write, so that no two windows share one.
QSet<QString> &recoveryFilesInUse()
{
    static QSet<QString> files;
    return files;
}

// Colour slots and the settings they come from.
struct SlotSetting { int slot; const qint32 *value; };
const SlotSetting kSlots[] = {
    {ColorSlot::Window, &Vars::WindowColor},           {ColorSlot::LeftMargin, &Vars::LineNumberingColorBG},
    {ColorSlot::NormalText, &Vars::NormalColor},       {ColorSlot::NormalTextBG, &Vars::NormalColorBG},
    {ColorSlot::Number, &Vars::NumberColor},           {ColorSlot::NumberBG, &Vars::NumberColorBG},
    {ColorSlot::Keyword, &Vars::KeywordColor},         {ColorSlot::KeywordBG, &Vars::KeywordColorBG},
    {ColorSlot::Operator, &Vars::OperatorColor},       {ColorSlot::OperatorBG, &Vars::OperatorColorBG},
    {ColorSlot::Scope, &Vars::ScopeColor},             {ColorSlot::ScopeBG, &Vars::ScopeColorBG},
    {ColorSlot::Comment, &Vars::CommentColor},         {ColorSlot::CommentBG, &Vars::CommentColorBG},
    {ColorSlot::String, &Vars::StringColor},           {ColorSlot::StringBG, &Vars::StringColorBG},
    {ColorSlot::Tag, &Vars::TagColor},                 {ColorSlot::TagBG, &Vars::TagColorBG},
    {ColorSlot::TagEntity, &Vars::TagEntityColor},     {ColorSlot::TagEntityBG, &Vars::TagEntityColorBG},
    {ColorSlot::TagElement, &Vars::TagElementColor},   {ColorSlot::TagElementBG, &Vars::TagElementColorBG},
    {ColorSlot::TagAttribute, &Vars::TagAttributeColor}, {ColorSlot::TagAttributeBG, &Vars::TagAttributeColorBG},
    {ColorSlot::LineNumber, &Vars::LineNumberingColor}, {ColorSlot::LineNumberBG, &Vars::LineNumberingColorBG},
    {ColorSlot::HighlightedLine, &Vars::HighlightedLineColor},
};

int autoIndentFromSettings(int current)
{
    if (!Vars::UseAutoTab)
        return 0;
    if (Vars::ScopeMode == 0)
        return 2;
    if (Vars::ScopeMode == 1)
        return 1;
    return current;
}

bool settingOn(const char *section, const char *key, const char *def)
{
    return SettingForm::StrictBool(GetSetting(AppName::T, QLatin1String(section), QLatin1String(key),
                                              QLatin1String(def)))
        .value_or(false);
}
}

frmProgramming::frmProgramming(DocumentHost *host, QWidget *parent) : QWidget(parent), m_host(host)
{
    setObjectName(QLatin1String(kName));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A bar above the text says when long lines are shown in pieces.
    lblLongLines = new QLabel(this);
    lblLongLines->setObjectName(QStringLiteral("lblLongLines"));
    lblLongLines->setWordWrap(true);
    lblLongLines->setContentsMargins(6, 3, 6, 3);
    lblLongLines->setAutoFillBackground(true);
    lblLongLines->setBackgroundRole(QPalette::ToolTipBase);
    lblLongLines->setForegroundRole(QPalette::ToolTipText);
    lblLongLines->hide();
    layout->addWidget(lblLongLines);
    txtText = new EditControl(this);
    txtText->setObjectName(QStringLiteral("txtText"));
    layout->addWidget(txtText);
    setFocusProxy(txtText);

    timAutoSave = new QTimer(this);
    timAutoSave->setObjectName(QStringLiteral("timAutoSave"));
    connect(timAutoSave, &QTimer::timeout, this, &frmProgramming::AutosaveDocument);

    ApplySettings();
    // Tabs come from the store at creation: the options dialog changes them for new windows.
    txtText->SetExpandTabs(settingOn("Programmierung", "SpacesAsTabs", "0"));
    const auto tab = SettingForm::StrictInt(GetSetting(AppName::T, QStringLiteral("Programmierung"),
                                                       QStringLiteral("TabWidth"), QStringLiteral("8")));
    if (tab && *tab > 0)
        txtText->SetTabSize(*tab);
    if (m_host && m_host->ShowHiddenChars())
        txtText->ExecuteCmd(238);
    timAutoSave->setInterval(std::max(1, int(Vars::Interval)));
    if (Vars::Autosave)
        timAutoSave->start();

    connect(txtText, &EditControl::Change, this, [this] {
        setChangedMark(true);
        updateLongLineBar();
    });
    connect(txtText, &EditControl::SelChange, this, &frmProgramming::onSelChange);
    connect(txtText, &EditControl::KeyDown, this, &frmProgramming::onKeyDown);
    connect(txtText, &EditControl::KeyPress, this, &frmProgramming::onKeyPress);
    new SpellCheckView(txtText);
    connect(txtText, &EditControl::RightClick, this, [this](const QPoint &pos, bool *handled) {
        onRightClick(txtText, pos, handled);
    });
    connect(txtText, &EditControl::MouseDown, this, [this](int, int shift, int, int) {
        if (shift == 4)
            txtText->SetColumnSelect(!txtText->ColumnSelect());
    });
    connect(txtText, &EditControl::FindWrapped, this, [this] {
        if (m_host)
            m_host->TimedStatusMsg(ResString(280), 1);
    });
    connect(txtText, &EditControl::CodeListRequest, this, &frmProgramming::onCodeListRequest);
    connect(txtText, &EditControl::CodeListChosen, this, &frmProgramming::onCodeListChosen);
    connect(txtText, &EditControl::FileFormatChanged, this, &frmProgramming::FileFormatChanged);
    connect(txtText, &EditControl::FileLoaded, this, &frmProgramming::onBackgroundLoaded);

    // Watcher events come in bursts (a program writing in pieces): one look after they settle.
    m_diskTimer = new QTimer(this);
    m_diskTimer->setSingleShot(true);
    m_diskTimer->setInterval(200);
    connect(m_diskTimer, &QTimer::timeout, this, &frmProgramming::CheckDiskFile);
    connect(&DiskWatcher::instance(), &DiskWatcher::changed, this, [this](const QString &path) {
        if (path == m_watchedPath)
            m_diskTimer->start();
    });
}

frmProgramming::~frmProgramming()
{
    setWatchedPath(QString());
    // The file stays (the exit clears it, or it waits for the next start); only the name is free.
    recoveryFilesInUse().remove(m_recoveryFile);
}

void frmProgramming::dropRecoveryFile()
{
    if (m_recoveryFile.isEmpty())
        return;
    QFile::remove(m_recoveryFile);
    recoveryFilesInUse().remove(m_recoveryFile);
    m_recoveryFile.clear();
}

void frmProgramming::ApplySettings()
{
    txtText->SetNormalizeCase(Vars::NormalizeCase);
    txtText->SetSelBounds(!Vars::VirtualSpace);
    for (const SlotSetting &s : kSlots)
        txtText->SetColor(s.slot, *s.value);
    for (int tokenClass : {TokenStyle::Keyword, TokenStyle::Scope, TokenStyle::Comment})
        txtText->SetFontStyle(tokenClass, FontStyle::Plain);
    txtText->SetLineToolTips(Vars::ShowLineTooltips);
    txtText->SetLineNumbering(Vars::ShowLineNumbers);
    txtText->SetFolding(Vars::CodeFolding);
    if (!Vars::FontName.isEmpty())
        txtText->SetFont(Vars::FontName, Vars::FontSize > 0 ? Vars::FontSize : 10);
    txtText->SetDisplayLeftMargin(Vars::ShowLeftMargin);
    txtText->SetAutoIndentMode(autoIndentFromSettings(txtText->AutoIndentMode()));
    if (m_second)
        m_second->ShowDocumentOf(*txtText);
}

void frmProgramming::SetCaption(const QString &caption)
{
    setWindowTitle(caption);
    if (m_host)
        m_host->RefreshTabs();
}

void frmProgramming::SetChanged(bool changed)
{
    m_changedBeyondText = changed;
    setChangedMark(changed);
}

void frmProgramming::setChangedMark(bool changed)
{
    // Undo back to the saved text reaches the control's save point: no longer changed.
    if (changed && !m_changedBeyondText && !txtText->isModified())
        changed = false;
    m_changed = changed;
    QString caption = windowTitle();
    if (changed && !caption.endsWith(QLatin1Char('*')))
        caption += QLatin1Char('*');
    else if (!changed && caption.endsWith(QLatin1Char('*')))
        caption.chop(1);
    // Every keystroke sets the flag again: the tabs need refreshing only when the caption moves.
    if (caption != windowTitle())
        SetCaption(caption);
}

QString frmProgramming::Language() const { return txtText->Language(); }

void frmProgramming::SetLanguage(const QString &name)
{
    txtText->SetLanguage(name);
    if (name.isEmpty()) {
        txtText->SetAutoIndentMode(0);
    } else {
        txtText->SetAutoIndentMode(autoIndentFromSettings(txtText->AutoIndentMode()));
        const SchemePtr scheme = EditControlGlobals::SchemeByName(name);
        txtText->SetNormalizeCase(scheme && scheme->IsCaseSensitive ? false : Vars::NormalizeCase);
    }
    if (m_second)
        m_second->ShowDocumentOf(*txtText); // the second view follows
    if (m_host)
        m_host->LanguageChanged(this);
}

void frmProgramming::ExecuteCmd(int command, const QVariant &data)
{
    txtText->ExecuteCmd(command, data);
    txtText->setFocus();
}

void frmProgramming::onRightClick(EditControl *view, const QPoint &pos, bool *handled)
{
    // On a misspelled word the spelling menu comes first, with the Edit menu below it. The
    // marks are in the shared text; the word is the one under the mouse in the clicked view.
    QMenu *edit = Services::frame ? Services::frame->Commands().Menu(QStringLiteral("mnuEdit")) : nullptr;
    SpellCheckView *spelling = SpellCheckView::Of(txtText);
    if (spelling && spelling->PopupMenu(pos, edit, view)) {
        *handled = true;
        return;
    }
    if (m_host)
        m_host->PopupMenu(QStringLiteral("mnuEdit"), pos);
    *handled = true;
}

void frmProgramming::Undo() { txtText->Undo(); }
void frmProgramming::Redo() { txtText->Redo(); }

void frmProgramming::Zoom(bool zoomOut)
{
    // Split views show the text at one size.
    const double size = txtText->FontSize();
    for (EditControl *view : Views()) {
        if (!zoomOut)
            view->SetFontSize(size + 2);
        else if (size > 5)
            view->SetFontSize(size - 2);
    }
}

void frmProgramming::ResetZoom()
{
    for (EditControl *view : Views())
        view->SetFontSize(Vars::FontSize > 0 ? Vars::FontSize : 10);
}

void frmProgramming::GotoCol(int column)
{
    EditControl *view = ActiveView();
    SelRange r = view->GetSel(true);
    r.StartLineNo = r.EndLineNo;
    // Far beyond the line's end the control gives up on virtual space: stay within reach.
    const int reach = int(view->GetLine(r.EndLineNo).size()) + 10000;
    r.StartColNo = r.EndColNo = std::clamp(column, 0, reach);
    view->SetSel(r, true);
}

void frmProgramming::SetCursor(const QString &marker)
{
    SelRange r = txtText->GetSel(true);
    const QString text = txtText->Text();
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() - 1 > 1000 || marker.isEmpty())
        return;
    bool found = false;
    for (int i = 0; i < lines.size(); ++i) {
        const qsizetype at = lines[i].indexOf(marker);
        if (at < 0)
            continue;
        r.EndLineNo = i;
        r.EndColNo = int(at);
        found = true;
    }
    if (found)
        txtText->SetText(QString(text).remove(marker));
    r.StartLineNo = r.EndLineNo;
    r.StartColNo = r.EndColNo;
    txtText->SetSel(r, true);
}

void frmProgramming::ScrollToCenter(bool setSelection)
{
    EditControl *view = ActiveView();
    const SelRange saved = view->GetSel(false);
    view->ExecuteCmd(168, int(std::nearbyint(view->LineCount() / 2.0)));
    if (!setSelection)
        view->SetSel(saved, false);
}

void frmProgramming::onSelChange()
{
    const SelRange r = txtText->GetSel(true);
    txtText->SetHighlightedLine(Vars::HighlightActiveLine ? r.EndLineNo : -1);
    // Windows in the background also move their carets (tiling resizes them): the status bar
    // belongs to the active one.
    if (m_host && m_host->ActiveDocument() == this)
        showCaretInStatus();
}

void frmProgramming::showCaretInStatus()
{
    EditControl *view = ActiveView(); // the focused one of split views
    const SelRange r = view->GetSel(true);
    m_host->SetStatusPanel(2, ResStringFormat(220, QString::number(r.EndLineNo + 1), QString::number(r.EndColNo + 1)));
    m_host->SetStatusPanel(3, QString::number(view->CharacterCode()));
}

void frmProgramming::onKeyDown(int keyCode, int shift, bool *cancel)
{
    // Ctrl combinations the window handles itself (shift state 2 = Ctrl, 3 = Ctrl+Shift).
    if (shift == 2) {
        switch (keyCode) {
        case 32: txtText->ExecuteCmd(242); *cancel = true; return;
        case 37: txtText->ExecuteCmd(108); *cancel = true; return;
        case 39: txtText->ExecuteCmd(103); *cancel = true; return;
        case 187: Zoom(false); *cancel = true; return;
        case 189: Zoom(true); *cancel = true; return;
        case 190: ResetZoom(); *cancel = true; return;
        default: break;
        }
    } else if (shift == 3) {
        if (keyCode == 37) { txtText->ExecuteCmd(107); *cancel = true; return; }
        if (keyCode == 39) { txtText->ExecuteCmd(102); *cancel = true; return; }
    }
    if (!m_host)
        return;
    const QPoint where = txtText->mapToGlobal(txtText->rect().center());
    if (keyCode == 121 && shift == 0) {
        m_host->PopupMenu(QStringLiteral("mnuWindowOpenWindows"), where);
        *cancel = true;
    } else if (keyCode == 116 && shift == 0) {
        m_host->PopupMenu(QStringLiteral("mnuToolsExternalPrograms"), where);
        *cancel = true;
    } else if (keyCode == 13 && shift == 0) {
        prettyListCurrentLine();
    }
}

void frmProgramming::prettyListCurrentLine()
{
    if (!Vars::PrettyListing || Language().isEmpty() || txtText->SelectionCount() > 1)
        return;
    const SchemePtr scheme = EditControlGlobals::SchemeByName(Language());
    if (!scheme || scheme->SchemeStyle == LanguageScheme::Sgml)
        return;
    SelRange r = txtText->GetSel(true);
    r.StartColNo = 0;
    const QString line = txtText->GetLine(r.EndLineNo);
    if (r.EndColNo != line.size())
        return; // the caret is not at the end of the line
    const QString comment = LanguageScheme::entries(scheme->LineCommentMarkers).value(0);
    const QString pretty = PrettyLine(line, comment);
    if (pretty != line) {
        r.StartLineNo = r.EndLineNo;
        txtText->SetSel(r, true);
        txtText->ReplaceSel(pretty);
    }
    r.StartLineNo = r.EndLineNo;
    r.EndColNo = r.StartColNo = int(txtText->GetLine(r.EndLineNo).size());
    txtText->SetSel(r, true);
}

void frmProgramming::onKeyPress(const QString &character, bool *)
{
    const QString language = Language();
    if (character != QLatin1String(">") || (language != QLatin1String("XML") && language != QLatin1String("HTML"))
        || !Vars::CloseXMLTags)
        return;
    const SelRange r = txtText->GetSel(true);
    const QString line = txtText->GetLine(r.EndLineNo);
    const QString closing = ClosingTagFor(line, r.EndColNo);
    if (closing.isEmpty() || QStringView(line).mid(r.EndColNo).startsWith(closing))
        return;
    // ReplaceSel leaves the caret before the inserted tag, so the typed ">" lands in front of it.
    txtText->ReplaceSel(closing);
}

void frmProgramming::onCodeListRequest(CodeList *list, bool *show)
{
    // The document's own words: separators become spaces, each word once, in order of first use.
    static const QString separators = QStringLiteral("()\"'#/\\{}<>;.&$?=*&,:");
    QString text = TextManipulation::FastReplace(txtText->Text(), QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar c : separators)
        text = TextManipulation::FastReplace(text, QString(c), QStringLiteral(" "));
    for (const QString &piece : TextManipulation::DistinctPieces(text, QStringLiteral(" "))) {
        const QString trimmed = piece.trimmed();
        bool numeric = false;
        trimmed.toDouble(&numeric);
        if (trimmed.isEmpty() || numeric || piece.size() < 3)
            continue;
        list->AddItem(trimmed);
    }
    list->SelectedIndex = 0;
    *show = true;
}

void frmProgramming::onCodeListChosen(CodeList *list, bool *handled)
{
    const QString word = list->ItemText(list->SelectedIndex);
    txtText->ExecuteCmd(107); // select the partial word before the caret
    txtText->ReplaceSel(word);
    SelRange r = txtText->GetSel(true);
    r.StartColNo += int(word.size());
    r.EndLineNo = r.StartLineNo;
    r.EndColNo = r.StartColNo;
    txtText->SetSel(r, true);
    *handled = true;
}

bool frmProgramming::LoadFile(const QString &path, QString *error)
{
    // Taken before reading: a change while reading shows at the next look.
    const DiskFileState before = DiskFileState::Of(path);
    // A large file is read on a worker thread: the window and its caption show at once and the
    // text follows (see onBackgroundLoaded).
    const bool background = QFileInfo(path).size() >= kBackgroundLoadSize;
    m_titleBeforeLoad = windowTitle();
    if (!(background ? txtText->OpenFileInBackground(path) : txtText->OpenFile(path))) {
        if (error)
            *error = txtText->LastError();
        return false;
    }
    m_curFilename = path;
    m_disk = before;
    setWatchedPath(path);
    m_changedBeyondText = false;
    QString caption = FileNameOf(path);
    const QFileInfo info(path);
    if (info.exists() && !info.isWritable())
        caption += ResString(259);
    m_changed = false;
    SetCaption(caption);
    updateLongLineBar();
    applyEditorConfig(path, false);
    return true;
}

void frmProgramming::PreloadFiles(const QStringList &paths)
{
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (info.isFile() && info.size() >= kBackgroundLoadSize) {
            EditControl::PreloadFile(path);
            return;
        }
    }
}

bool frmProgramming::Loading() const { return txtText->IsLoading(); }

void frmProgramming::WaitUntilLoaded()
{
    if (!Loading())
        return;
    QEventLoop wait;
    connect(txtText, &EditControl::FileLoaded, &wait, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &wait, &QEventLoop::quit);
    if (Loading())
        wait.exec(QEventLoop::ExcludeUserInputEvents);
}

void frmProgramming::onBackgroundLoaded(bool ok)
{
    if (ok) {
        m_changed = false;
        setChangedMark(false);
        updateLongLineBar();
        return;
    }
    // Nothing of the file arrived: the window no longer stands for it, so nothing can be saved
    // over it.
    const QString path = std::exchange(m_curFilename, QString());
    setWatchedPath(QString());
    SetCaption(m_titleBeforeLoad);
    Prompts::instance().message(this, Documents::OpenFailureText(path, txtText->LastError()), MsgStyle::Exclamation,
                                QStringLiteral("Scrivolant"));
}

void frmProgramming::updateLongLineBar()
{
    const bool show = txtText->HasDisplayBreaks();
    if (show) {
        const QString text = ResString(808);
        lblLongLines->setText(text.isEmpty() ? QStringLiteral("Long lines are shown in pieces; line and column numbers, "
                                                              "Go To, Find and saving treat them as whole lines.")
                                             : text);
    }
    lblLongLines->setVisible(show);
}

frmProgramming::ReadOnlyAnswer frmProgramming::checkReadOnly(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isWritable())
        return ReadOnlyAnswer::Write;
    const int answer = Prompts::instance().message(this, ResStringFormat(270, path),
                                                   MsgStyle::YesNoCancel | MsgStyle::Exclamation,
                                                   QStringLiteral("Scrivolant"));
    if (answer == MsgResult::Yes)
        return ReadOnlyAnswer::OtherName;
    if (answer != MsgResult::No)
        return ReadOnlyAnswer::Stop;
    // No: make the file writable, or say that it cannot be.
    if (QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner) && QFileInfo(path).isWritable())
        return ReadOnlyAnswer::Write;
    Prompts::instance().message(this, ResStringFormat(271, path), MsgStyle::Critical, QStringLiteral("Scrivolant"));
    return ReadOnlyAnswer::Stop;
}

bool frmProgramming::writeTo(const QString &path)
{
    if (!txtText->SaveToFile(path, false)) {
        // Declining the question about the encoding writes nothing and needs no message.
        if (!txtText->SaveDeclined())
            Prompts::instance().message(this, ResStringFormatOrBuiltIn(550, path, txtText->LastError()),
                                        MsgStyle::Critical, QStringLiteral("Scrivolant"));
        return false;
    }
    return true;
}

bool frmProgramming::Save(bool setFocusIfUnsaved)
{
    // A save in progress (its dialogs open) does its own look at the disk.
    const QScopedValueRollback<bool> busy(m_saving, true);
    if (m_curFilename.isEmpty()) {
        if (setFocusIfUnsaved && m_host)
            m_host->ActivateChild(this);
        return SaveAs();
    }
    switch (checkReadOnly(m_curFilename)) {
    case ReadOnlyAnswer::OtherName: return SaveAs();
    case ReadOnlyAnswer::Stop: return false;
    case ReadOnlyAnswer::Write: break;
    }
    if (!confirmOverwrite())
        return false;
    applySaveRules();
    // A failed write keeps the document changed and under its name.
    if (!writeTo(m_curFilename))
        return false;
    m_disk = DiskFileState::Of(m_curFilename);
    DiskWatcher::instance().rewatch(m_curFilename);
    m_changedBeyondText = false;
    m_changed = false;
    dropRecoveryFile();
    SetCaption(FileNameOf(m_curFilename));
    if (settingOn("Save", "CreateBackupFiles", "0")) {
        QString why;
        if (BackupFiles::WriteBackup(m_curFilename, txtText->Text().toUtf8(), &why).isEmpty())
            Prompts::instance().message(this, tr("The backup copy %1 could not be written.\n\n%2")
                                                  .arg(BackupFiles::NextBackupName(m_curFilename), why),
                                        MsgStyle::Exclamation, QStringLiteral("Scrivolant"));
    }
    return true;
}

bool frmProgramming::SaveAs(const QString &initDir)
{
    const QScopedValueRollback<bool> busy(m_saving, true);
    QString folder = initDir;
    if (folder.isEmpty())
        folder = m_curFilename.isEmpty() ? Documents::LastFolder() : FolderOf(m_curFilename);
    QString suggested = m_curFilename;
    if (suggested.isEmpty()) {
        QString caption = windowTitle();
        if (m_changed)
            caption.chop(1);
        const QString ext = DefaultExtensionOf(Language());
        // A caption that already carries the extension (an imported document) keeps it once.
        const bool hasExt = !ext.isEmpty() && caption.endsWith(QLatin1Char('.') + ext, Qt::CaseInsensitive);
        suggested = caption + (ext.isEmpty() || hasExt ? QString() : QLatin1Char('.') + ext);
    }
    // A folder asked for (the Templates folder) wins over the document's own: only its name is kept.
    const QString start = QFileInfo(suggested).isAbsolute() && initDir.isEmpty()
                              ? suggested
                              : AddBackslash(folder) + FileNameOf(suggested);
    for (;;) {
        const QString chosen = Prompts::instance().saveFile(this, ResStringOr(706, QStringLiteral("Speichern unter")), start,
                                                            QtFileDialogFilter(FileDialogFilter));
        if (chosen.isEmpty())
            return false;
        SaveSetting(AppName::T, QStringLiteral("Konfig"), QStringLiteral("Pfad"), FolderOf(chosen));
        const ReadOnlyAnswer answer = checkReadOnly(chosen);
        if (answer == ReadOnlyAnswer::OtherName)
            continue; // the dialog opens anew
        if (answer == ReadOnlyAnswer::Stop)
            return false;
        if (chosen != m_curFilename)
            applyEditorConfig(chosen, m_curFilename.isEmpty());
        applySaveRules();
        if (!writeTo(chosen))
            return false;
        m_changedBeyondText = false;
        m_changed = false;
        dropRecoveryFile();
        m_curFilename = chosen;
        setWatchedPath(chosen);
        m_disk = DiskFileState::Of(chosen);
        DiskWatcher::instance().rewatch(chosen);
        SetCaption(FileNameOf(chosen));
        return true;
    }
}

void frmProgramming::AutosaveDocument()
{
    if (!m_changed)
        return;
    if (m_host)
        m_host->TimedStatusMsg(ResString(281), 2);
    const QString folder = BackupFiles::RecoveryFolder();
    MakePrivateFolder(folder);
    BackupFiles::Recovery r{windowTitle(), m_curFilename, Language(), txtText->Text(), txtText->Encoding(),
                            txtText->LineEnd()};
    // The window keeps rewriting the file it chose first; the first window with a caption takes
    // the plain name, later ones a numbered one.
    QString path = m_recoveryFile;
    if (path.isEmpty() || path.left(path.lastIndexOf(QLatin1Char('/')) + 1) != folder) {
        int number = 1;
        do
            path = folder + BackupFiles::RecoveryFileName(windowTitle(), number++);
        while (recoveryFilesInUse().contains(path));
    }
    QString why;
    if (!WritePrivateFile(path, BackupFiles::RecoveryText(r).toUtf8(), &why)) {
        // A message box at every tick would bury the user; the status bar says it at each failure.
        if (m_host)
            m_host->TimedStatusMsg(tr("The recovery file could not be written: %1").arg(why), 2);
        return;
    }
    if (path != m_recoveryFile) {
        recoveryFilesInUse().remove(m_recoveryFile);
        m_recoveryFile = path;
        recoveryFilesInUse().insert(path);
    }
}

void frmProgramming::Activate()
{
    if (!m_host)
        return;
    m_host->DocumentActivated(this);
    // The caret of the window that comes to the front, not of the one before.
    showCaretInStatus();
}

void frmProgramming::Deactivate()
{
    if (m_host)
        m_host->DocumentDeactivated(this);
}

void frmProgramming::closeEvent(QCloseEvent *event)
{
    m_saveFailedOnClose = false;
    if (m_changed) {
        // The window tabs show what is still open while the question waits.
        if (m_host)
            m_host->RefreshTabs();
        QString caption = windowTitle();
        caption.chop(1);
        const int answer = SaveBox(this, ResStringFormatOrBuiltIn(525, caption), QStringLiteral("Scrivolant"));
        if (answer == MsgResult::Cancel) {
            event->ignore();
            if (m_host)
                m_host->RefreshTabs();
            return;
        }
        // A save that did not happen (dialog cancelled, write failed) keeps the window open:
        // closing it would lose the text.
        if (answer == MsgResult::Yes && !Save()) {
            m_saveFailedOnClose = true;
            event->ignore();
            if (m_host)
                m_host->RefreshTabs();
            return;
        }
    }
    timAutoSave->stop();
    m_diskTimer->stop();
    setWatchedPath(QString());
    // Saved, or given up by the user: an older text must not be offered after a later crash.
    dropRecoveryFile();
    event->accept();
    if (m_host)
        m_host->DocumentClosed(this);
}

void frmProgramming::UpdatePreview(qint64 browserHwnd)
{
    // The browser windows set BoundBrowserhWnd when they open a new one.
    if (Services::web)
        Services::web->UpdatePreview(this, browserHwnd);
}
