/*
 * The script editor window: a code editor above a list for Debug output and failures, a procedure
 * box, and Run, Stop, Save and Close. Run passes the whole text to the script host under the
 * loaded file's name and starts its Main. A failure the host reported becomes a list entry that
 * jumps to its line. Edits restart a short timer that lists the procedures again, and typing a
 * quote or a dot may start a list of command names or completions. Save compares the file with the
 * state recorded at load, so an outside change is not overwritten unasked.
 */
#include "frmInterpreter.h"

#include "DiskFileState.h"
#include "EditControl.h"
#include "Forms.h"
#include "Macros.h"
#include "Prompts.h"
#include "ResStrings.h"
#include "SaveBox.h"
#include "ScriptEditorText.h"
#include "ScriptHost.h"
#include "ScriptTools.h"
#include "SplitPanel.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

frmInterpreter::frmInterpreter(ScriptTools *tools, QWidget *owner) : QMainWindow(owner, Qt::Window), m_tools(tools)
{
    setObjectName(QStringLiteral("frmInterpreter"));
    setWindowTitle(ResString(504));
    setProperty(UiTag::Tag, QStringLiteral("504"));

    // The menu captions are interface-string numbers too, replaced by ApplyInterfaceStrings below.
    auto *debug = menuBar()->addMenu(QStringLiteral("590"));
    debug->setObjectName(QStringLiteral("menDebug"));
    auto *run = debug->addAction(QStringLiteral("590"));
    run->setObjectName(QStringLiteral("menRun"));
    run->setShortcut(QKeySequence(Qt::Key_F5));
    connect(run, &QAction::triggered, this, &frmInterpreter::Run);
    auto *stop = debug->addAction(QStringLiteral("591"));
    stop->setObjectName(QStringLiteral("menStop"));
    connect(stop, &QAction::triggered, this, &frmInterpreter::Stop);

    Toolbar1 = addToolBar(QStringLiteral("Toolbar1"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Captions are interface-string numbers, relabelled with the window's other texts.
    const struct { const char *key; const char *caption; const char *icon; } buttons[] = {
        {"Run", "590", "media-playback-start"},
        {"Stop", "591", "media-playback-stop"},
        {"Save", "202", "document-save"},
        {"Close", "612", "window-close"},
    };
    for (const auto &b : buttons) {
        QAction *a = Toolbar1->addAction(QIcon::fromTheme(QLatin1String(b.icon)), QLatin1String(b.caption));
        a->setObjectName(QLatin1String(b.key));
        a->setProperty(UiTag::Caption, QLatin1String(b.caption));
    }
    // The actions are found by the object names set in the loop above. Run and Stop are reachable
    // from both the menu and the toolbar.
    connect(Toolbar1->findChild<QAction *>(QStringLiteral("Run")), &QAction::triggered, this, &frmInterpreter::Run);
    connect(Toolbar1->findChild<QAction *>(QStringLiteral("Stop")), &QAction::triggered, this, &frmInterpreter::Stop);
    connect(Toolbar1->findChild<QAction *>(QStringLiteral("Save")), &QAction::triggered, this, &frmInterpreter::Save);
    connect(Toolbar1->findChild<QAction *>(QStringLiteral("Close")), &QAction::triggered, this, &QWidget::close);
    // The procedure box stands at the toolbar's right end.
    auto *spacer = new QWidget(Toolbar1);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Toolbar1->addWidget(spacer);
    gosub1 = new QComboBox(Toolbar1);
    gosub1->setObjectName(QStringLiteral("gosub1"));
    gosub1->setMinimumContentsLength(18);
    gosub1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Toolbar1->addWidget(gosub1);
    // activated fires only for the user's choice, so FillProcedures setting the index does not
    // move the caret.
    connect(gosub1, qOverload<int>(&QComboBox::activated), this, &frmInterpreter::chooseProcedure);

    SplitMain = new SplitPanel(this);
    SplitMain->setObjectName(QStringLiteral("SplitMain"));
    CodeMax1 = new EditControl(SplitMain);
    CodeMax1->setObjectName(QStringLiteral("CodeMax1"));
    lstDebug = new QListWidget(SplitMain);
    lstDebug->setObjectName(QStringLiteral("lstDebug"));
    SplitMain->SetHorizontalSplit(true);
    SplitMain->SetControl1(CodeMax1);
    SplitMain->SetControl2(lstDebug);
    SplitMain->SetSplitPercent(70);
    setCentralWidget(SplitMain);

    // The label's text is the loaded script's name. FileName reads it, and an empty label means
    // Save does nothing.
    statusBar()->setObjectName(QStringLiteral("lblFilename"));
    m_fileName = new QLabel(statusBar());
    m_fileName->setObjectName(QStringLiteral("lblFilenameText"));
    statusBar()->addWidget(m_fileName, 1);

    CodeMax1->SetLanguage(QStringLiteral("Visual Basic"));
    ApplyInterfaceStrings(this);
    CodeMax1->SetColor(1, 0x8000000F); // the window's own background colour
    CodeMax1->SetColor(29, 0x000000);
    CodeMax1->SetColor(28, 0x808080);
    CodeMax1->SetLineNumbering(true);
    // The placeholder shows while no procedure is chosen (index -1).
    gosub1->setPlaceholderText(ResString(596));
    gosub1->setCurrentIndex(-1);

    connect(CodeMax1, &EditControl::Change, this, &frmInterpreter::onChange);
    connect(CodeMax1, &EditControl::KeyPress, this, &frmInterpreter::onKeyPress);
    connect(CodeMax1, &EditControl::CodeListRequest, this, &frmInterpreter::onCodeListRequest);
    connect(CodeMax1, &EditControl::CodeListChosen, this, &frmInterpreter::onCodeListChosen);
    connect(CodeMax1, &EditControl::CodeListTip, this, &frmInterpreter::onCodeListTip);
    // The main window's keys reach every window of the program and act on its document; here
    // the editing keys, Ctrl+A, Ctrl+S and F5 act on the script.
    CodeMax1->installEventFilter(this);
    // Setting cancel keeps the editor from handling the key itself once the window has acted on
    // it.
    connect(CodeMax1, &EditControl::KeyDown, this, [this](int key, int shift, bool *cancel) {
        if (key == 'S' && shift == 2) {
            *cancel = true;
            Save();
        } else if (key == 116 && shift == 0) { // F5, which the main window may bind as well
            *cancel = true;
            Run();
        } else if (key == 'A' && shift == 2) {
            *cancel = true;
            CodeMax1->SendScintilla(QsciScintillaBase::SCI_SELECTALL);
        }
    });
    // A failure's entry takes the editor to its line.
    connect(lstDebug, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        // Only failure entries carry a line, counted from 1. Debug output entries carry none, so
        // toInt gives 0 and activation does nothing.
        const int line = item->data(Qt::UserRole).toInt();
        if (line > 0) {
            CodeMax1->SelectLine(line - 1, true);
            CodeMax1->setFocus();
        }
    });
    // Scripts' Debug output, from any run while this window exists.
    m_tools->Host().DebugOutput = [self = QPointer<frmInterpreter>(this)](const QString &text) {
        if (self)
            self->writeDebug(text);
    };
    // Every Change restarts this single-shot timer, so the procedures are listed again 300 ms
    // after typing pauses.
    m_fillTimer = new QTimer(this);
    m_fillTimer->setSingleShot(true);
    m_fillTimer->setInterval(300);
    connect(m_fillTimer, &QTimer::timeout, this, &frmInterpreter::FillProcedures);

    resize(720, 520);
    CenterOnOwner(this);
}

QString frmInterpreter::FileName() const { return m_fileName->text(); }

bool frmInterpreter::Changed() const { return CodeMax1->isModified(); }

QStringList frmInterpreter::lines() const
{
    // CRLF comes first in the alternation, so it counts as one break. A text that ends in a break
    // gives a final empty line.
    static const QRegularExpression ends(QStringLiteral("\r\n|\r|\n"));
    return CodeMax1->Text().split(ends);
}

// Example: an unchanged text returns true without a question. Cancel returns false, No returns
// true and drops the edits, and Yes returns whatever Save returns.
bool frmInterpreter::askToSave()
{
    if (!Changed())
        return true;
    const int answer = SaveBox(this, ResStringFormatOrBuiltIn(525, FileName()), QStringLiteral("Scrivolant"));
    if (answer == MsgResult::Cancel)
        return false;
    return answer == MsgResult::No || Save();
}

bool frmInterpreter::MayReplace()
{
    // A hidden editor's text is replaced without asking.
    return !isVisible() || askToSave();
}

bool frmInterpreter::OpenScript(const QString &name)
{
    if (!MayReplace())
        return false;
    Load(name);
    return true;
}

void frmInterpreter::Load(const QString &name)
{
    CodeMax1->OpenFile(QDir(Macros::Folder()).filePath(name));
    CodeMax1->setModified(false);
    // The disk state recorded here is what Save compares against later. The list is emptied, so
    // the next Debug output starts a fresh entry.
    m_disk = DiskFileState::Of(QDir(Macros::Folder()).filePath(name));
    m_fileName->setText(name);
    lstDebug->clear();
    m_debugOpen = false;
    FillProcedures();
    show();
    raise();
    activateWindow();
    CodeMax1->setFocus();
}

void frmInterpreter::ShowText(const QString &name, const QString &text)
{
    // Load sets the name and the disk state from the stored file. The given text then replaces its
    // contents and is marked changed, so closing asks to save it.
    Load(name);
    CodeMax1->SetText(text);
    CodeMax1->setModified(true);
    FillProcedures();
}

void frmInterpreter::Run()
{
    const QStringList text = lines();
    for (int i = 0; i < text.size(); ++i)
        CodeMax1->SetLineDivider(i, ScriptEditorText::RunDivider(text[i]));
    lstDebug->clear();
    m_debugOpen = false;
    ScriptHost &host = m_tools->Host();
    // A false result alone is not a failure, since Stop and a newer run also give false. Only a
    // rise in the host's failure count adds an entry.
    const quint64 before = host.failureCount();
    if (!host.ExecuteNamed(FileName(), CodeMax1->Text(), QStringLiteral("Main"), true) && host.failureCount() != before)
        showFailure();
}

void frmInterpreter::showFailure()
{
    const ScriptFailure &f = m_tools->Host().lastFailure();
    QString text = f.description + QStringLiteral(" (ID ") + QString::number(f.number) + QLatin1Char(')');
    if (f.line > 0)
        text = ResStringFormat(220, QString::number(f.line), QString::number(f.column)) + QStringLiteral(": ") + text;
    auto *item = new QListWidgetItem(text, lstDebug);
    // The entry keeps the failure's line for itemActivated. Closing the output entry makes later
    // Debug text start a new one.
    item->setData(Qt::UserRole, f.line);
    lstDebug->setCurrentItem(item);
    m_debugOpen = false;
}

void frmInterpreter::writeDebug(const QString &text)
{
    // SplitDebugOutput is told whether the last entry is still open. When continueLast is set, its
    // first piece is appended to that entry and the rest become new entries.
    const ScriptEditorText::DebugEntries pieces = ScriptEditorText::SplitDebugOutput(text, m_debugOpen);
    qsizetype first = 0;
    if (pieces.continueLast && lstDebug->count() > 0 && !pieces.entries.isEmpty()) {
        QListWidgetItem *last = lstDebug->item(lstDebug->count() - 1);
        last->setText(last->text() + pieces.entries.front());
        first = 1;
    }
    for (qsizetype i = first; i < pieces.entries.size(); ++i)
        lstDebug->addItem(pieces.entries[i]);
    lstDebug->scrollToBottom();
}

// Stop goes through ResetScriptEngine, so the run ends without a failure entry.
void frmInterpreter::Stop() { m_tools->Host().ResetScriptEngine(); }

bool frmInterpreter::Save()
{
    const QString name = FileName();
    // Without a loaded name there is no path, so nothing is saved.
    if (name.isEmpty())
        return false;
    const QString folder = Macros::Folder();
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    // Another program changed the file since it was loaded or saved here: its version is not
    // overwritten without asking.
    const DiskFileState now = DiskFileState::Of(path);
    if (now.exists && now != m_disk) {
        // Example: the file was edited elsewhere after loading. Answer 0 saves over it. Answer 1
        // reloads the disk version and drops the edits. Any other answer leaves the file alone,
        // and only answer 0 goes on to write.
        const int answer = Prompts::instance().choice(
            this, ResStringFormatOrBuiltIn(555, path), QStringLiteral("Scrivolant"),
            {ResStringOrBuiltIn(556), ResStringOrBuiltIn(552), ResStringOrBuiltIn(821)}, 2);
        if (answer == 1)
            Load(name);
        if (answer != 0)
            return false;
    }
    if (!CodeMax1->SaveToFile(path)) {
        // A save that the editor itself declined shows no error message.
        if (!CodeMax1->SaveDeclined())
            Prompts::instance().message(this, ResStringFormatOrBuiltIn(550, path, CodeMax1->LastError()),
                                        MsgStyle::Critical, QStringLiteral("Scrivolant"));
        return false;
    }
    CodeMax1->setModified(false);
    // The state is taken again after writing, so the next Save does not mistake this write for an
    // outside change.
    m_disk = DiskFileState::Of(path);
    // The open library lists file sizes, and this write may have changed one.
    m_tools->RefreshLibrary();
    return true;
}

bool frmInterpreter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == CodeMax1 && event->type() == QEvent::ShortcutOverride) {
        auto *k = static_cast<QKeyEvent *>(event);
        // The keypad modifier is removed, so a key typed on the keypad matches too. Ctrl+S, for
        // one, gives Qt::CTRL | Qt::Key_S.
        const int key = k->key() | int(k->modifiers() & ~Qt::KeypadModifier);
        if (key == (Qt::CTRL | Qt::Key_S) || key == (Qt::CTRL | Qt::Key_A) || key == Qt::Key_F5
            || CodeMax1->BindsKey(key)) {
            // Accepting the override keeps the main window's shortcuts from taking the key, which
            // then reaches the editor as a key press.
            event->accept();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmInterpreter::closeEvent(QCloseEvent *event)
{
    // Cancel in the save question keeps the window open.
    if (!askToSave()) {
        event->ignore();
        return;
    }
    event->accept();
}

void frmInterpreter::onChange()
{
    m_fillTimer->start();
    const int line = CodeMax1->GetSel(false).EndLineNo;
    // When NeedsEndSub approves the caret line after an edit, "End Sub" is inserted on the line
    // below it.
    if (ScriptEditorText::NeedsEndSub(CodeMax1->GetLine(line), CodeMax1->Text()))
        CodeMax1->InsertLine(line + 1, QStringLiteral("End Sub"));
}

void frmInterpreter::FillProcedures()
{
    // Stopping the timer means a direct call cancels a pending refill.
    m_fillTimer->stop();
    const QStringList text = lines();
    const QString chosen = gosub1->currentText();
    const QStringList names = ScriptEditorText::ProcedureNames(text);
    gosub1->clear();
    gosub1->addItems(names);
    // The chosen procedure stays selected while it still exists. Otherwise indexOf gives -1 and
    // the box shows its placeholder.
    gosub1->setCurrentIndex(chosen.isEmpty() ? -1 : int(names.indexOf(chosen)));
    for (int i = 0; i < text.size(); ++i)
        CodeMax1->SetLineDivider(i, ScriptEditorText::ProcedureDivider(text[i]));
}

void frmInterpreter::chooseProcedure(int index)
{
    // ProcedureLine gives -1 for a name no longer in the text, and then only the focus moves.
    const int line = ScriptEditorText::ProcedureLine(lines(), gosub1->itemText(index));
    if (line >= 0)
        CodeMax1->SelectLine(line, true);
    CodeMax1->setFocus();
}

void frmInterpreter::onKeyPress(const QString &character, bool *cancel)
{
    if (character == QLatin1String("\"")) {
        const long pos = CodeMax1->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        const long line = CodeMax1->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, pos);
        // SCI_COUNTCHARACTERS turns the byte span from line start to caret into a character count.
        // left() therefore cuts the QString at the caret even with multi-byte characters.
        const QString before = CodeMax1->GetLine(int(line)).left(
            int(CodeMax1->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS,
                                        CodeMax1->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line), pos)));
        if (!ScriptEditorText::OffersCommandNames(before))
            return;
        // The quote is written here and the key cancelled. m_listingCommands is set before the
        // next command, so a following list request fills in command names.
        CodeMax1->ReplaceSel(character);
        CodeMax1->ExecuteCmd(201); // past the quote
        m_listingCommands = true;
        CodeMax1->ExecuteCmd(242);
        *cancel = true;
        return;
    }
    if (character != QLatin1String("."))
        return;
    // A dot inside a command name narrows the open list of names.
    if (m_listingCommands && CodeMax1->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE))
        return;
    // The selection is saved, the word before the caret is read from the selection the command
    // leaves, and the original selection is put back before deciding.
    const SelRange kept = CodeMax1->GetSel(false);
    CodeMax1->ExecuteCmd(107);
    const QString word = CodeMax1->SelText();
    CodeMax1->SetSel(kept, false);
    if (!ScriptEditorText::OffersCompletion(word))
        return;
    // The dot is inserted by hand, completion mode is chosen, and the key is cancelled so the dot
    // is not typed twice.
    CodeMax1->ReplaceSel(QStringLiteral("."));
    m_listingCommands = false;
    CodeMax1->ExecuteCmd(201);
    CodeMax1->ExecuteCmd(242);
    *cancel = true;
}

void frmInterpreter::onCodeListRequest(CodeList *list, bool *show)
{
    // The flag chooses which list is filled: command names after a quote, completions after a dot.
    if (m_listingCommands) {
        for (const QString &name : ScriptEditorText::CommandNameEntries())
            list->AddItem(name);
    } else {
        for (const ScriptEditorText::Completion &c : ScriptEditorText::CompletionEntries())
            list->AddItem(c.name);
    }
    *show = true;
}

void frmInterpreter::onCodeListTip(CodeList *, int item, QString *tip)
{
    if (m_listingCommands)
        return;
    // Command names have no tips. An item outside the entries leaves the tip as it was.
    const auto &entries = ScriptEditorText::CompletionEntries();
    if (item >= 0 && item < entries.size())
        *tip = entries[item].tip;
}

void frmInterpreter::onCodeListChosen(CodeList *list, bool *handled)
{
    if (m_listingCommands) {
        // The name replaces what was typed since the opening quote, and the quote is closed.
        const long pos = CodeMax1->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        const long lineStart = CodeMax1->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                                       CodeMax1->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, pos));
        long start = pos;
        // Scans back along the line to the opening quote. Without one, start stops at the line
        // start.
        while (start > lineStart && CodeMax1->SendScintilla(QsciScintillaBase::SCI_GETCHARAT, start - 1) != '"')
            --start;
        // Example: with the caret after "Fi, the text Fi is replaced by the chosen name, and a
        // closing quote is added unless one already follows the caret.
        const bool closed = CodeMax1->SendScintilla(QsciScintillaBase::SCI_GETCHARAT, pos) == '"';
        CodeMax1->SendScintilla(QsciScintillaBase::SCI_SETSEL, start, pos);
        CodeMax1->SetSelText(list->ItemText(list->SelectedIndex) + (closed ? QString() : QStringLiteral("\"")));
        CodeMax1->SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
        m_listingCommands = false;
        *handled = true;
        return;
    }
    const auto &entries = ScriptEditorText::CompletionEntries();
    const int index = list->SelectedIndex;
    // A selection outside the completion entries inserts nothing and leaves handled unset.
    if (index < 0 || index >= entries.size())
        return;
    // The entry replaces the word around the caret: what was typed while the list was open and
    // a word standing right after it. A caret at the end of a line takes nothing further, so the
    // line break stays.
    const long pos = CodeMax1->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // The final 1 limits both positions to word characters.
    const long start = CodeMax1->SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION, pos, 1L);
    const long end = CodeMax1->SendScintilla(QsciScintillaBase::SCI_WORDENDPOSITION, pos, 1L);
    CodeMax1->SendScintilla(QsciScintillaBase::SCI_SETSEL, start, end);
    CodeMax1->SetSelText(entries[index].name);
    CodeMax1->SendScintilla(QsciScintillaBase::SCI_SCROLLCARET);
    *handled = true;
}
