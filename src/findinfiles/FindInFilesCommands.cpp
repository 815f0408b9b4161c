/*
 * Wires Find and Replace in Files into the main window: it registers the Search menu commands,
 * owns the docked results panel and answers the search service. A search collects each open
 * document's buffer under a key (its cleaned path, or its caption when untitled) and hands them
 * with the options to the panel. documentFor finds a document again by the same key when a result
 * is opened or replaced. Replace first runs a search, then on its completion shows the preview and
 * rewrites each checked file, either in its open buffer or on disk.
 */
#include "FindInFilesCommands.h"

#include "CommandRegistration.h"
#include "Documents.h"
#include "EditControl.h"
#include "FileReplacer.h"
#include "FindResultsPanel.h"
#include "Prompts.h"
#include "ResStrings.h"
#include "ResultsModel.h"
#include "Settings.h"
#include "frmFindInFiles.h"
#include "frmProgramming.h"
#include "frmReplacePreview.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>
#include <QTreeView>

namespace {
// An empty path stays empty so untitled documents stay apart from saved ones; any other path
// becomes absolute and cleaned, so the same file always gives the same key.
QString cleaned(const QString &path) { return path.isEmpty() ? path : QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }
}

FindInFilesCommands::FindInFilesCommands(FrameService &frame) : QObject(frame.DialogParent()), m_frame(frame)
{
    auto *main = qobject_cast<QMainWindow *>(frame.DialogParent());
    // Clicking a result calls open with its path, line, column and length.
    m_panel = new FindResultsPanel(frame.DialogParent(), [this](const QString &p, int l, int c, int n) { open(p, l, c, n); });
    // The panel docks only when the dialog parent is a QMainWindow.
    if (main)
        main->addDockWidget(Qt::BottomDockWidgetArea, m_panel);
    m_panel->hide(); // until the first search
}

FindInFilesCommands::~FindInFilesCommands()
{
    // The service pointer is cleared only while it still points here, so a later instance that
    // took its place stays registered.
    if (Services::search == this)
        Services::search = nullptr;
}

FindInFilesCommands *FindInFilesCommands::Register(FrameService &frame)
{
    auto *self = new FindInFilesCommands(frame);
    Services::search = self;
    CommandRegistration &reg = frame.Commands();
    const QString before = QStringLiteral("mnuToggleBookmark");
    // Each command goes into the Search menu ahead of mnuToggleBookmark; an empty key sequence
    // leaves a command without a shortcut.
    const struct { const char *name; int caption; QKeySequence key; std::function<void()> run; } entries[] = {
        {"mnuFindInFiles", 10, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), [self] { self->ShowDialog(false); }},
        {"mnuReplaceInFiles", 11, QKeySequence(), [self] { self->ShowDialog(true); }},
        {"mnuNextResult", 12, QKeySequence(Qt::Key_F4), [self] { self->m_panel->NextResult(false); }},
        {"mnuPreviousResult", 13, QKeySequence(Qt::SHIFT | Qt::Key_F4), [self] { self->m_panel->NextResult(true); }},
    };
    for (const auto &e : entries) {
        CommandInfo info;
        info.name = QLatin1String(e.name);
        info.caption = e.caption;
        if (!e.key.isEmpty())
            info.keys = {e.key};
        info.menu = QStringLiteral("mnuSearch");
        info.before = before;
        info.run = e.run;
        reg.Register(info);
    }
    return self;
}

void FindInFilesCommands::ShowDialog(bool replace, const QString &folder)
{
    QString start = folder;
    QString text;
    if (frmProgramming *doc = m_frame.ActiveDocument()) {
        // Without a given folder, the active document's folder is used; its selection seeds the
        // pattern only when it lies on one line.
        if (start.isEmpty() && !doc->CurFilename().isEmpty())
            start = QFileInfo(doc->CurFilename()).absolutePath();
        text = doc->txtText->SelText();
        if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
            text.clear();
    }
    auto *dialog = new frmFindInFiles(m_frame.DialogParent(), start, text, replace);
    // The dialog is shown without blocking, and its requests come back through these signals.
    connect(dialog, &frmFindInFiles::FindRequested, this, &FindInFilesCommands::Find);
    connect(dialog, &frmFindInFiles::ReplaceRequested, this, &FindInFilesCommands::Replace);
    dialog->show();
}

void FindInFilesCommands::FindInFolder(const QString &folder) { ShowDialog(false, folder); }

void FindInFilesCommands::Find(const FindInFilesOptions &options)
{
    QList<OpenText> open;
    for (QWidget *w : m_frame.ChildWindows())
        if (auto *doc = qobject_cast<frmProgramming *>(w)) {
            const QString path = cleaned(doc->CurFilename());
            open.append({path, path.isEmpty() ? doc->Caption() : path, doc->txtText->Text()});
        }
    m_panel->Search(options, open);
    m_panel->View()->setFocus();
}

void FindInFilesCommands::Replace(const FindInFilesOptions &options, const QString &replacement)
{
    // The preview follows the search once it is complete.
    auto *connection = new QMetaObject::Connection;
    *connection = connect(m_panel, &FindResultsPanel::SearchFinished, this,
                          [this, options, replacement, connection](const SearchSummary &s) {
                              disconnect(*connection);
                              delete connection;
                              // A stopped or failed search, or one with no matches, ends here
                              // without a preview.
                              if (!s.stopped && s.failure.isEmpty() && s.matches > 0)
                                  replaceChosen(options, replacement);
                          });
    Find(options);
}

void FindInFilesCommands::replaceChosen(const FindInFilesOptions &options, const QString &replacement)
{
    frmReplacePreview preview(m_frame.DialogParent(), m_panel->Model().Files(), options, replacement);
    if (preview.exec() != QDialog::Accepted)
        return;
    // Numbered backups as for saving ("Save" / "CreateBackupFiles").
    const bool backup = SettingForm::StrictBool(GetSetting(AppName::T, QStringLiteral("Save"),
                                                           QStringLiteral("CreateBackupFiles"), QStringLiteral("0")))
                            .value_or(false);
    QStringList changed, failed;
    int total = 0;
    for (const FileHit &f : preview.Chosen()) {
        FileReplacer::Outcome r;
        r.path = f.path;
        // An open document is checked against and changed in its current buffer rather than the
        // file on disk; its count comes back only when the replacement worked.
        if (auto *doc = qobject_cast<frmProgramming *>(documentFor(f.path))) {
            // An open document changes in its buffer: one undo step, marked changed.
            const std::optional<QString> text =
                FileReplacer::ReplaceInText(doc->txtText->Text(), f.lines, options, replacement, &r.replaced, &r.failure);
            if (text) {
                // The whole text is replaced, so the caret goes to column 0 of the line it was on.
                const int line = doc->txtText->GetSel(true).StartLineNo;
                doc->txtText->SetText(*text);
                doc->txtText->SetSel(SelRange{line, 0, line, 0}, true);
                doc->SetChanged(true);
            }
        } else {
            r = FileReplacer::ReplaceInFile(f, options, replacement, backup);
        }
        // An empty failure counts as changed, including files whose bytes came out the same and
        // report 0.
        if (r.failure.isEmpty()) {
            total += r.replaced;
            changed.append(QStringLiteral("%1 (%2)").arg(r.path).arg(r.replaced));
        } else {
            failed.append(QStringLiteral("%1: %2").arg(r.path, r.failure));
        }
    }
    // The report gives the total and the number of files changed, then each changed file with its
    // count and each failed one with its reason; any failure makes it a warning.
    QString report = ResStringFormatOrBuiltIn(42, QString::number(total), QString::number(changed.size()));
    if (!changed.isEmpty())
        report += QLatin1String("\n\n") + changed.join(QLatin1Char('\n'));
    if (!failed.isEmpty())
        report += QLatin1String("\n\n") + ResStringOrBuiltIn(43) + QLatin1Char('\n') + failed.join(QLatin1Char('\n'));
    Prompts::instance().message(m_frame.DialogParent(), report,
                                failed.isEmpty() ? MsgStyle::Information : MsgStyle::Exclamation, ResStringOrBuiltIn(38));
}

QWidget *FindInFilesCommands::documentFor(const QString &path) const
{
    for (QWidget *w : m_frame.ChildWindows())
        if (auto *doc = qobject_cast<frmProgramming *>(w)) {
            const QString file = cleaned(doc->CurFilename());
            if (file.isEmpty() ? doc->Caption() == path : file == path)
                return doc;
        }
    return nullptr;
}

void FindInFilesCommands::open(const QString &path, int line, int column, int length)
{
    // Untitled documents are found only by their caption; a result that is not open is opened from
    // disk only when its key is an absolute path.
    auto *doc = qobject_cast<frmProgramming *>(documentFor(path));
    if (doc)
        m_frame.ActivateChild(doc);
    else if (QFileInfo(path).isAbsolute())
        doc = m_frame.docs().OpenNewFile(path);
    if (!doc)
        return;
    doc->txtText->SetSel(SelRange{line - 1, column, line - 1, column + length}, true);
}

qint64 FindInFilesCommands::RunFindInFiles(const QString &folder, const QString &pattern, const QString &filePatterns,
                                           const QString &options)
{
    QEventLoop loop;
    SearchSummary result;
    bool done = false;
    QPointer<FindResultsPanel> panel = m_panel;
    // Blocks in a local event loop until the panel reports completion; the done flag covers a
    // search that finishes within Find, when exec would otherwise wait for a signal already sent.
    const QMetaObject::Connection c =
        connect(m_panel, &FindResultsPanel::SearchFinished, &loop, [&](const SearchSummary &s) {
            result = s;
            done = true;
            loop.quit();
        });
    Find(OptionsFromLetters(folder, pattern, filePatterns, options));
    if (!done)
        loop.exec();
    disconnect(c);
    // A failed search gives -1, otherwise the number of matches.
    return result.failure.isEmpty() ? result.matches : -1;
}
