/*
 * Owns the program's web windows: browser windows, browser controls embedded in form areas,
 * document previews, the help search and the handling of the program's own links. It registers
 * itself as Services::web when made, and registers its commands through the frame. Embedded
 * controls are made at an area's first page and kept in a map until the area is destroyed.
 * Previews are kept as records of document, browser window, path and file id. The destroyed
 * signals of documents and browser windows feed forgetPreview, which deletes a preview file once
 * no record uses its path; the destructor deletes whatever is left.
 */
#include "WebWindows.h"

#include "AppFolder.h"
#include "BrowserControl.h"
#include "CommandRegistration.h"
#include "Documents.h"
#include "EditControl.h"
#include "FileHelpers.h"
#include "Forms.h"
#include "HelpFolder.h"
#include "HtmlToText.h"
#include "LinkRules.h"
#include "ProductLinks.h"
#include "ResStrings.h"
#include "TextManipulation.h"
#include "WebEngineLoader.h"
#include "frmBrowser.h"
#include "frmOpenURL.h"
#include "frmProgramming.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The fixed file name of every preview; RestoreBrowserWindow also recognises preview addresses by
// it.
const QString kPreviewName = QStringLiteral("_sv_temp.htm");
}

WebWindows::WebWindows(QObject *parent) : QObject(parent)
{
    // Opening anything outside the program goes through this function object, so it can be
    // replaced; by default it asks the desktop to open the URL.
    OpenExternal = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    Services::web = this;
}

WebWindows::~WebWindows()
{
    // The service pointer is cleared only while it still points here, so a newer instance stays
    // registered.
    if (Services::web == this)
        Services::web = nullptr;
    // Preview files still recorded when this object goes are deleted, each with its file id.
    for (const Preview &p : std::as_const(m_previews))
        RemoveOwnFile(p.path, p.file);
}

QString WebWindows::HomePage() { return ProductLinks::HomePage(); }

QString WebWindows::HelpFolder()
{
    return ::HelpFolder::Current();
}

void WebWindows::RegisterCommands()
{
    // Without the frame there is nowhere to register, so no commands are made.
    if (!Services::frame)
        return;
    CommandRegistration &commands = Services::frame->Commands();
    CommandInfo browser;
    browser.name = QStringLiteral("mnuViewBrowser");
    browser.caption = 151;
    browser.keys = {QKeySequence(Qt::CTRL | Qt::Key_T)};
    // Ctrl+T opens a new browser window at the home page.
    browser.run = [this] { NewBrowserWindow(HomePage()); };
    browser.menu = QStringLiteral("mnuFileNew");
    commands.Register(browser);

    CommandInfo openUrl;
    openUrl.name = QStringLiteral("mnuFileOpenURL");
    openUrl.caption = 108;
    openUrl.run = [] {
        frmOpenURL dialog(Services::frame ? Services::frame->DialogParent() : nullptr);
        dialog.exec();
    };
    openUrl.menu = QStringLiteral("mnuFile");
    // Placed before the recover-last-session entry in the File menu.
    openUrl.before = QStringLiteral("mnuFileRecoverLastSession");
    commands.Register(openUrl);

    CommandInfo preview;
    preview.name = QStringLiteral("mnuSpecialsForDevelopers");
    preview.caption = 174;
    preview.enabled = EnabledWhen::DocumentActive;
    preview.run = [] {
        // Runs only with an active document, and hands it the browser window the document is bound
        // to.
        if (frmProgramming *doc = Services::frame ? Services::frame->ActiveDocument() : nullptr)
            doc->UpdatePreview(doc->BoundBrowserhWnd);
    };
    preview.menu = QStringLiteral("mnuSpecials");
    commands.Register(preview);
}

// --- Browser windows -------------------------------------------------------------------------

frmBrowser *WebWindows::createBrowser(const QString &url)
{
    auto *w = new frmBrowser(this);
    w->SetStartingAddress(url);
    // A closing browser window drops every preview record shown in it.
    connect(w, &QObject::destroyed, this, &WebWindows::forgetPreview);
    if (Services::frame)
        Services::frame->AddChildWindow(w);
    else
        w->show();
    w->Load();
    return w;
}

QWidget *WebWindows::NewBrowserWindow(const QString &url) { return createBrowser(url); }

QWidget *WebWindows::ShowURLInBrowser(const QString &url)
{
    QWidget *active = Services::frame ? Services::frame->ActiveChild() : nullptr;
    // The active child is reused when it is a browser window; otherwise a new one opens.
    if (IsBrowserWindow(active)) {
        Navigate(active, url);
        return active;
    }
    return createBrowser(url);
}

bool WebWindows::IsBrowserWindow(const QWidget *w) const
{
    // Both the object name and the class must match, which is what lets the static_casts to
    // frmBrowser below hold.
    return w && w->objectName() == QLatin1String(frmBrowser::kName) && qobject_cast<const frmBrowser *>(w);
}

bool WebWindows::Navigate(QWidget *browser, const QString &url)
{
    if (!IsBrowserWindow(browser))
        return false;
    return static_cast<frmBrowser *>(browser)->NavigateTyped(url);
}

void WebWindows::ShowSearchBar(QWidget *browser, bool show)
{
    if (IsBrowserWindow(browser))
        static_cast<frmBrowser *>(browser)->ShowSearchBar(show);
}

bool WebWindows::ShowInArea(QWidget *area, const QString &url)
{
    if (!area)
        return false;
    // Made at the first page shown there: the engine is loaded only when it is needed.
    BrowserControl *control = m_areas.value(area);
    if (!control) {
        BrowserEngine *engine = WebEngineLoader::Engine();
        // Without the engine the area stays empty and the caller gets false.
        if (!engine)
            return false;
        BrowserEvents events;
        // Web pages only: the program's links and other schemes do nothing in a sheet.
        events.navigationRequested = [](const QUrl &to, bool mainFrame, bool) {
            // The address is classified fully encoded. Only plain web addresses load, so help and
            // command links, mail and refused schemes are all cancelled.
            return LinkRules::Classify(to.toString(QUrl::FullyEncoded), mainFrame).action == LinkRules::Action::Navigate;
        };
        events.newWindowRequested = [this]() -> BrowserControl * {
            // A page's new window becomes a browser window with no starting address, and the page
            // loads into that window's control.
            auto *browser = qobject_cast<frmBrowser *>(NewBrowserWindow(QString()));
            return browser ? browser->Control() : nullptr;
        };
        control = engine->CreateControl(area, std::move(events));
        control->Widget()->setObjectName(area->objectName() + QStringLiteral("View"));
        // An existing layout of the area is reused, and zero margins let the control fill the
        // area.
        auto *layout = area->layout() ? area->layout() : new QVBoxLayout(area);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(control->Widget());
        m_areas.insert(area, control);
        // The entry is dropped when the area is destroyed, so no later lookup finds a control of a
        // gone area.
        connect(area, &QObject::destroyed, this, [this, area] { m_areas.remove(area); });
    }
    // The address is used as given, not passed through TypedAddress.
    control->Navigate(QUrl(url));
    return true;
}

bool WebWindows::StartURL(const QString &target)
{
    if (target.isEmpty())
        return false;
    // A path opens as a file; anything with a scheme as the address it is.
    const QUrl url = QFileInfo::exists(target) ? QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath())
                                               : QUrl::fromUserInput(target);
    // False for an invalid address, a missing opener or an opener that fails.
    return url.isValid() && OpenExternal && OpenExternal(url);
}

QWidget *WebWindows::RestoreBrowserWindow(const QString &address)
{
    const QUrl url(address);
    // A preview's file is gone with its document; a refused address would show nothing.
    if (address.isEmpty() || (url.isLocalFile() && QFileInfo(url.toLocalFile()).fileName() == kPreviewName)
        || LinkRules::Classify(address).action != LinkRules::Action::Navigate)
        return nullptr;
    return createBrowser(address);
}

// --- The program's links ---------------------------------------------------------------------

void WebWindows::OpenHelpTopic(const QString &topic)
{
    // TopicAsFiled gives the topic back the case of its file name, which the engine lost by
    // lower-casing the address.
    if (Services::help)
        Services::help->ShowHelpTopic(LinkRules::TopicAsFiled(HelpFolder(), topic));
}

void WebWindows::RunAppCommand(const QString &command)
{
    if (!Services::frame)
        return;
    // Without case: the engine hands the command over in lower case.
    if (command.compare(QLatin1String("createNew/"), Qt::CaseInsensitive) == 0) {
        Services::frame->docs().LoadNewDoc();
    } else if (command.compare(QLatin1String("open/"), Qt::CaseInsensitive) == 0) {
        // Triggers the File menu's open action, as if it were chosen from the menu; any other
        // command does nothing.
        if (QMenu *file = Services::frame->Commands().Menu(QStringLiteral("mnuFile")))
            for (QAction *a : file->actions())
                if (a->objectName() == QLatin1String("mnuFileOpen"))
                    a->trigger();
    }
}

void WebWindows::OpenMail(const QUrl &address)
{
    if (OpenExternal)
        OpenExternal(address);
}

// --- Help search -------------------------------------------------------------------------------

QString WebWindows::SearchHelp(const QString &term, bool matchCase, bool wholeWord) const
{
    // A search function set in m_search takes over the whole search.
    if (m_search)
        return m_search(term, matchCase, wholeWord);
    // A whole-word search looks for the term with a space on each side in the page's plain text.
    const QString needle = wholeWord ? QLatin1Char(' ') + term + QLatin1Char(' ') : term;
    QList<QPair<qint64, QString>> hits;
    const QDir folder(HelpFolder());
    for (const QFileInfo &f : folder.entryInfoList({QStringLiteral("*.html"), QStringLiteral("*.htm")}, QDir::Files)) {
        // The results page itself is left out of the search.
        if (f.fileName() == QLatin1String("SearchResults.html"))
            continue;
        const QString text = HtmlToText(ReadWholeFile(f.filePath()).value_or(QString()));
        // Mode 1 is case-sensitive and mode 0 ignores case; overlapping occurrences count.
        const qint64 n = TextManipulation::CountOccurrences(text, needle, matchCase ? 1 : 0);
        if (n > 0)
            hits.append({n, f.fileName()});
    }
    // Files with more hits come first, and the stable sort keeps the folder's listing order for
    // equal counts: counts 3, 5, 3 for a, b, c list b, a, c.
    std::stable_sort(hits.begin(), hits.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QString page = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><meta charset=\"utf-8\"/>"
                                  "<title>%1</title><link rel=\"stylesheet\" href=\"main.css\"/></head><body>\n"
                                  "<h1>%1: %2</h1>\n<ul>\n")
                       .arg(ResString(300).toHtmlEscaped(), term.toHtmlEscaped());
    // Each link is the file name percent-encoded as a relative address; visible names and the term
    // are HTML-escaped.
    for (const auto &[count, name] : hits)
        page += QStringLiteral("<li><a href=\"%1\">%2</a> (%3)</li>\n")
                    .arg(QString::fromLatin1(QUrl::toPercentEncoding(name)), name.toHtmlEscaped())
                    .arg(count);
    page += QStringLiteral("</ul>\n</body></html>\n");
    return page;
}

// --- Preview -------------------------------------------------------------------------------------

QString WebWindows::PreviewPath(const frmProgramming *doc)
{
    const QString file = doc->CurFilename();
    // A saved document previews beside itself only when its folder exists and is writable;
    // otherwise the private folder is used.
    if (!file.isEmpty()) {
        const QFileInfo folder(QFileInfo(file).absolutePath());
        if (folder.isDir() && folder.isWritable())
            return folder.absoluteFilePath() + QLatin1Char('/') + kPreviewName;
    }
    return privatePreviewPath(doc);
}

QString WebWindows::privatePreviewPath(const frmProgramming *doc)
{
    // Never saved, or a folder the user may not write: a private folder (mode 0700), one
    // sub-folder per document so two previews never share a file.
    if (!m_private)
        m_private = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/scrivolant-preview-XXXXXX"));
    // Each document gets a sub-folder named by its window handle. The temporary folder is made at
    // first need and removed together with this object.
    const QString sub = m_private->path() + QStringLiteral("/%1").arg(HwndOf(const_cast<frmProgramming *>(doc)));
    MakePrivateFolder(sub);
    return sub + QLatin1Char('/') + kPreviewName;
}

void WebWindows::UpdatePreview(frmProgramming *doc, qint64 browserHwnd)
{
    if (!doc)
        return;
    QString path = PreviewPath(doc);
    // UTF-8 with a byte-order mark: the engine reads it so, whatever the page's meta says.
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + doc->txtText->Text().toUtf8();
    // Beside the document the folder may be shared: the file is made new, never written
    // through a link or into a file someone else put there.
    std::optional<FileId> file = ReplaceOwnFile(path, bytes);
    if (!file) {
        // Taken by something not ours, or the folder refused the file (a full disk, a read-only mount).
        path = privatePreviewPath(doc);
        file = ReplaceOwnFile(path, bytes);
        // When even the private folder refuses the file, nothing is shown.
        if (!file)
            return;
    }
    // Records of this path get the new file id, since the file was made anew and that id is what
    // RemoveOwnFile gets later.
    for (Preview &p : m_previews)
        if (p.path == path)
            p.file = *file;

    QWidget *browser = FormByHwnd(browserHwnd);
    const QUrl url = QUrl::fromLocalFile(path);
    // A bound browser window that still exists is activated and shown the file. Otherwise a new
    // one opens and is bound to the document, so the next update reuses it.
    if (IsBrowserWindow(browser)) {
        if (Services::frame)
            Services::frame->ActivateChild(browser);
        static_cast<frmBrowser *>(browser)->Navigate(url);
    } else {
        browser = createBrowser(url.toString());
        doc->BoundBrowserhWnd = HwndOf(browser);
    }

    // The file goes when the document or its browser window closes (whichever is first).
    for (const Preview &p : std::as_const(m_previews))
        if (p.doc == doc && p.path == path && p.browser == browser)
            return;
    // Each record is kept once per document, browser window and path. The unique connection keeps
    // repeated previews of one document from connecting forgetPreview more than once.
    m_previews.append({doc, browser, path, *file});
    connect(doc, &QObject::destroyed, this, &WebWindows::forgetPreview, Qt::UniqueConnection);
}

void WebWindows::forgetPreview(QObject *gone)
{
    // Runs backwards because records are removed during the loop. A record goes when its document
    // or its browser is the object going, or is already null.
    for (int i = int(m_previews.size()) - 1; i >= 0; --i) {
        const Preview &p = m_previews[i];
        // The pointers are already null for the object being destroyed.
        if (p.doc && p.browser && p.doc != gone && p.browser != gone)
            continue;
        const QString path = p.path;
        const FileId file = p.file;
        m_previews.removeAt(i);
        // The file is deleted only when no remaining record uses the same path: two records of one
        // path with different browser windows keep the file until the last of them goes.
        bool stillUsed = false;
        for (const Preview &other : std::as_const(m_previews))
            stillUsed = stillUsed || other.path == path;
        if (!stillUsed)
            RemoveOwnFile(path, file);
    }
}
