/*
 * Creates document windows, opens files into them and records what was opened in the settings
 * store. Each new window raises both the running number and the open count and is handed to the
 * host. Opening a file picks the language from the file name, or else the default, and then loads
 * the file. A successful open updates the last-used folder and the recent list, and a failure is
 * shown in a message box. Between BeginBatch and EndBatch both are collected and handled once,
 * when the outermost batch ends.
 */
#include "Documents.h"

#include "DocumentHost.h"
#include "EditControl.h"
#include "FileHelpers.h"
#include "FileTypes.h"
#include "PathHelpers.h"
#include "Prompts.h"
#include "RecentFiles.h"
#include "ResStrings.h"
#include "Settings.h"
#include "frmProgramming.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <utility>

QString Documents::LastFolder()
{
    // The stored folder is used only while it is still a folder. The fallbacks get a trailing
    // separator added; the stored value is used as it is.
    const QString stored = GetSetting(AppName::T, QStringLiteral("Konfig"), QStringLiteral("Pfad"));
    if (!stored.isEmpty() && QFileInfo(stored).isDir())
        return stored;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return AddBackslash(documents);
    return AddBackslash(QDir::homePath());
}

frmProgramming *Documents::LoadNewDoc()
{
    return LoadNewProgrammingDoc(GetSetting(AppName::E, QStringLiteral("Konfig"), QStringLiteral("DefaultLanguage")));
}

frmProgramming *Documents::LoadNewProgrammingDoc(const QString &language)
{
    // Both counters rise before the window exists. m_running is never lowered, so two documents
    // never share a caption number.
    ++m_running;
    ++m_open;
    auto *doc = new frmProgramming(m_host);
    doc->setWindowTitle(ResString(260) + QString::number(m_running));
    // Without a host the window is only created, not shown in the frame.
    if (m_host)
        m_host->AddChildWindow(doc);
    doc->SetLanguage(language);
    return doc;
}

frmProgramming *Documents::OpenProgDoc(const QString &path, QString *error)
{
    const auto language = LanguageForFile(path);
    frmProgramming *doc = language ? LoadNewProgrammingDoc(*language) : LoadNewDoc();
    // A folder still gets a window; it is left empty and only the reason is set.
    if (QFileInfo(path).isDir()) {
        if (error)
            *error = NotRegularFileReason(path);
        return doc;
    }
    doc->LoadFile(path, error);
    return doc;
}

frmProgramming *Documents::OpenNewFile(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    // The folder is recorded even if opening fails afterwards.
    if (m_batch > 0)
        m_batchFolder = FolderOf(path);
    else
        SaveSetting(AppName::T, QStringLiteral("Konfig"), QStringLiteral("Pfad"), FolderOf(path));
    QString error;
    frmProgramming *doc = OpenProgDoc(path, &error);
    if (error.isEmpty()) {
        if (m_batch > 0) {
            m_batchRecent.append(path);
        } else {
            RecentFiles::AddToRecentList(path);
            if (RecentChanged)
                RecentChanged();
        }
    } else if (m_batch > 0) {
        // Inside a batch, failures are held back and told all at once by EndBatch.
        m_batchFailed.append({path, error});
    } else {
        tellFailures({{path, error}});
    }
    return doc;
}

QString Documents::OpenFailureText(const QString &path, const QString &reason)
{
    const QFileInfo info(path);
    // A file is refused when it is not a regular file or is larger than kMaxFileSize. A refused
    // file gets text 962; any other failure gets text 274.
    const bool refused = !NotRegularFileReason(path).isEmpty() || (info.isFile() && info.size() > EditControl::kMaxFileSize);
    QString text = refused ? ResStringFormatOrBuiltIn(962, path) : ResStringFormat(274, path);
    // The reason the system gave (no access, too large ...) helps more than a guess.
    if (!reason.isEmpty())
        text += QStringLiteral("\n\n") + reason;
    return text;
}

void Documents::tellFailures(const QList<std::pair<QString, QString>> &failed)
{
    if (failed.isEmpty())
        return;
    QString text;
    if (failed.size() == 1) {
        text = OpenFailureText(failed.first().first, failed.first().second);
    } else {
        // Many names at once (a pattern, a hand-over) get one message, not a box for each.
        constexpr int kListed = 50;
        // For example, 60 failures list the first 50 paths, each with its reason in brackets, then
        // one line telling of the 10 more.
        text = ResStringFormatOrBuiltIn(963, QString::number(failed.size())) + QLatin1Char('\n');
        for (qsizetype i = 0; i < failed.size() && i < kListed; ++i)
            text += QLatin1Char('\n') + failed[i].first
                  + (failed[i].second.isEmpty() ? QString() : QStringLiteral(" (") + failed[i].second + QLatin1Char(')'));
        if (failed.size() > kListed)
            text += QLatin1Char('\n') + ResStringFormatOrBuiltIn(964, QString::number(failed.size() - kListed));
    }
    // Every line break becomes CR LF before the message is shown.
    text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    Prompts::instance().message(m_host ? m_host->DialogParent() : nullptr, text, MsgStyle::Exclamation,
                                QStringLiteral("Scrivolant"));
}

void Documents::OpenFiles(const QStringList &paths)
{
    BeginBatch();
    for (const QString &p : paths)
        OpenNewFile(p);
    EndBatch();
}

void Documents::EndBatch()
{
    // An EndBatch without a matching BeginBatch is ignored, and an inner EndBatch only lowers the
    // depth.
    if (m_batch == 0 || --m_batch > 0)
        return;
    if (!m_batchFolder.isEmpty())
        SaveSetting(AppName::T, QStringLiteral("Konfig"), QStringLiteral("Pfad"), m_batchFolder);
    if (!m_batchRecent.isEmpty()) {
        RecentFiles::AddToRecentList(m_batchRecent);
        if (RecentChanged)
            RecentChanged();
    }
    m_batchFolder.clear();
    m_batchRecent.clear();
    // The failure list is emptied before it is told; an empty list shows nothing.
    tellFailures(std::exchange(m_batchFailed, {}));
}
