#include "Documents.h"

#include "DocumentHost.h"
#include "EditControl.h"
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

QString Documents::LastFolder()
{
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
    ++m_running;
    ++m_open;
    auto *doc = new frmProgramming(m_host);
    doc->setWindowTitle(ResString(260) + QString::number(m_running));
    if (m_host)
        m_host->AddChildWindow(doc);
    doc->SetLanguage(language);
    return doc;
}

frmProgramming *Documents::OpenProgDoc(const QString &path, QString *error)
{
    const auto language = LanguageForFile(path);
    frmProgramming *doc = language ? LoadNewProgrammingDoc(*language) : LoadNewDoc();
    if (QFileInfo(path).isDir()) {
        if (error)
            *error = QStringLiteral("It is a folder.");
        return doc;
    }
    doc->LoadFile(path, error);
    return doc;
}

frmProgramming *Documents::OpenNewFile(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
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
    } else {
        QString text = ResStringFormat(274, path);
        // The reason the system gave (no access, too large ...) helps more than a guess.
        if (!error.isEmpty())
            text += QStringLiteral("\n\n") + error;
        text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
        Prompts::instance().message(m_host ? m_host->DialogParent() : nullptr, text, MsgStyle::Exclamation,
                                    QStringLiteral("Scrivolant"));
    }
    return doc;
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
}
