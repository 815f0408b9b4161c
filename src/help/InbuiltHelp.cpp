/*
 * Wires the built-in help into the main frame. The constructor registers the Help menu commands.
 * StartUp gives each side-panel sheet a factory, so the sheet is built and placed when first
 * shown, or at once when there is no panel. Topic, URL and reference requests resolve to a local
 * file or address and go to a browser window, a panel sheet or the desktop. The frame, panels and
 * web services are reached only through the Services globals, each checked for null before use.
 * The full-text search runs on its own thread and shares only a SearchState with the GUI; a timer
 * polls that state into a progress dialog, and the thread's finished signal writes the results
 * page and emits SearchFinished.
 */
#include "InbuiltHelp.h"

#include "AppFolder.h"
#include "CommandRegistration.h"
#include "Documents.h"
#include "EditControl.h"
#include "FileStream.h"
#include "HelpFolder.h"
#include "HelpSearch.h"
#include "HelpSheets.h"
#include "ProductLinks.h"
#include "Prompts.h"
#include "RecentFiles.h"
#include "ReferenceHelp.h"
#include "ResStrings.h"
#include "StartPage.h"
#include "StartPageData.h"
#include "frmProgramming.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMenu>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <atomic>

// Without a screen (the offscreen platform of tests and scripts) there is no desktop browser to
// hand anything to.
std::function<bool(const QUrl &)> InbuiltHelp::OpenExternal = [](const QUrl &url) {
    // The platform name is the only check: on the offscreen platform the call returns false and
    // opens nothing.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return false;
    return QDesktopServices::openUrl(url);
};

namespace {
// Sheets of the side panel filled here.
enum Sheet { kReferenceSheet = 3, kWebServicesSheet = 4, kHelpTreeSheet = 5, kStartSheet = 6 };

// Yields the frame's active child only when the web service recognizes it as a browser window.
// With no frame, no web service or another kind of child it is null; callers pass that on, so
// showUrl opens a new browser window.
QWidget *activeBrowser()
{
    QWidget *w = Services::frame ? Services::frame->ActiveChild() : nullptr;
    return w && Services::web && Services::web->IsBrowserWindow(w) ? w : nullptr;
}

// Places a built sheet on the side-panel page at `index`. The page is looked up on each call.
void put(QWidget *sheet, int index)
{
    QWidget *page = Services::panels ? Services::panels->SheetPage(index) : nullptr;
    if (!page) {
        // No side panel: the sheet waits hidden in the frame.
        sheet->hide();
        // Only a sheet without a parent is reparented, so a sheet already sitting in a page is
        // just hidden there. A parentless sheet gets the frame's dialog parent so it has an owner.
        if (Services::frame && !sheet->parentWidget())
            sheet->setParent(Services::frame->DialogParent());
        return;
    }
    // The panel's pages size what is put into them; a page with a layout takes the sheet into it.
    if (QLayout *layout = page->layout())
        layout->addWidget(sheet);
    else
        sheet->setParent(page);
    // Matches the page's current size at once; when the page has a layout, that layout manages the
    // geometry from then on.
    sheet->setGeometry(page->rect());
    sheet->show();
}

// Runs a frame action found by object name. A missing frame, a missing action or a disabled action
// means nothing happens, so the start page's links follow the same enabled state as the menu.
void triggerFrameAction(const char *name)
{
    QWidget *frame = Services::frame ? Services::frame->DialogParent() : nullptr;
    if (QAction *a = frame ? frame->findChild<QAction *>(QLatin1String(name)) : nullptr; a && a->isEnabled())
        a->trigger();
}

// Runs `then` once `window` is on the screen (exposed, so painted) and the events that were
// waiting then are handled; at once on the next turn when there is no window.
void WhenShownAndIdle(QWidget *window, std::function<void()> then)
{
    // A widget not yet created as a native window has no handle. That case and an already exposed
    // window both go straight to a zero-delay timer.
    QWindow *handle = window ? window->windowHandle() : nullptr;
    if (!handle || handle->isExposed()) {
        // The timer's context is the window when there is one, so the callback is dropped if the
        // window is destroyed first; otherwise the context is the application object.
        QTimer::singleShot(0, Qt::CoarseTimer, window ? static_cast<QObject *>(window) : qApp, std::move(then));
        return;
    }
    // A one-shot filter on the native window that waits for an expose event after which the window
    // is exposed. An expose reporting the window hidden is ignored, and the filter keeps waiting.
    struct Watch : QObject {
        std::function<void()> then;
        bool eventFilter(QObject *watched, QEvent *e) override
        {
            if (e->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
                watched->removeEventFilter(this);
                // After the expose's own painting has gone out.
                QTimer::singleShot(0, Qt::CoarseTimer, parent(), std::move(then));
                // The watcher removes itself and is deleted later, so it fires only once.
                // Returning false lets the expose event reach the window as usual.
                deleteLater();
            }
            return false;
        }
    };
    auto *watch = new Watch;
    // Parented to the window, so a window destroyed before it is ever exposed also deletes the
    // watcher and its pending callback.
    watch->setParent(window);
    watch->then = std::move(then);
    handle->installEventFilter(watch);
}

// The search's progress, shared between the search thread and the window that shows it.
struct SearchState {
    std::atomic<int> done{0};
    std::atomic<int> total{0};
    std::atomic<bool> cancel{false};
    std::optional<QString> page;
};
} // namespace

InbuiltHelp::InbuiltHelp(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("InbuiltHelp"));
    // Commands are registered in the constructor, so they exist before StartUp; without a frame
    // registerCommands returns at once.
    Services::help = this;
    registerCommands();
}

InbuiltHelp::~InbuiltHelp()
{
    if (Services::help == this)
        Services::help = nullptr;
    // A sheet still without a parent was never placed and no widget owns it, so it is deleted
    // here; placed sheets go with their page. The QPointers are null for sheets never made or
    // already destroyed.
    for (QWidget *sheet : {static_cast<QWidget *>(m_tree), static_cast<QWidget *>(m_reference),
                           static_cast<QWidget *>(m_services), static_cast<QWidget *>(m_start)})
        if (sheet && !sheet->parentWidget())
            delete sheet;
    if (m_searchThread) {
        // The thread shares only its state with us: stop it and let it end first.
        m_cancelSearch();
        // The cancel flag is set first, so the search's progress callback returns false and the
        // thread ends. Then wait() blocks until it stops, so the thread object, a child of this,
        // is not destroyed while running.
        m_searchThread->wait();
    }
}

void InbuiltHelp::registerCommands()
{
    if (!Services::frame)
        return;
    CommandRegistration &commands = Services::frame->Commands();
    // Every command goes into the Help menu with a resource-string caption. Register returns the
    // action, which the index entry below checks for null.
    auto add = [&commands](const char *name, int caption, std::function<void()> run,
                           const QList<QKeySequence> &keys = {}) {
        CommandInfo info;
        info.name = QLatin1String(name);
        info.caption = caption;
        info.keys = keys;
        info.run = std::move(run);
        info.menu = QStringLiteral("mnuHelp");
        return commands.Register(info);
    };
    add("mnuHelpCmd0", 182, [this] { ShowTopicInActiveBrowser(QStringLiteral("Scrivolant-main")); },
        {QKeySequence(QKeySequence::HelpContents)});
    add("mnuHelpCmd1", 674, [this] {
        ShowTopicInActiveBrowser(QStringLiteral("Scrivolant-main"));
        if (QWidget *browser = activeBrowser())
            Services::web->ShowSearchBar(browser, true);
    });
    // The index command is registered with no handler and hidden, so it keeps its name and menu
    // place without a visible entry.
    if (QAction *index = add("mnuHelpCmd2", 675, {}))
        index->setVisible(false);
    QMenu *menu = commands.Menu(QStringLiteral("mnuHelp"));
    if (menu)
        menu->addSeparator();
    // These links open in the active browser window when there is one; otherwise showUrl opens a
    // new window or the desktop browser.
    add("mnuHelpCmd4", 693, [this] { showUrl(ProductLinks::BugReportPage(), activeBrowser()); });
    add("mnuHelpCmd5", 183, [this] { showUrl(ProductLinks::HomePage(), activeBrowser()); });
    add("mnuHelpCmd6", 676, [this] {
        // Unlike the other entries, the welcome page opens only while the frame has an active
        // child of some kind.
        if (Services::frame && Services::frame->ActiveChild())
            ShowTopicInActiveBrowser(QStringLiteral("WelcomePage"));
    });
    if (menu)
        menu->addSeparator();
    add("mnuHelpCmd8", 185, [] {
        QWidget *parent = Services::frame ? Services::frame->DialogParent() : nullptr;
        // The application version is formatted into the message. The title is the menu caption
        // with its accelerator ampersand removed.
        Prompts::instance().message(parent, ResStringFormat(958, QCoreApplication::applicationVersion()),
                                    MsgStyle::Information, ResString(185).remove(QLatin1Char('&')));
    });
}

HelpTreeSheet *InbuiltHelp::HelpTree() const { return m_tree; }
ReferenceSheet *InbuiltHelp::Reference() const { return m_reference; }
WebServicesSheet *InbuiltHelp::WebServices() const { return m_services; }
StartPage *InbuiltHelp::Start() const { return m_start; }

// --- Start-up ---------------------------------------------------------------------------------

void InbuiltHelp::StartUp()
{
    // A search bar that asks for the page itself gets the same page (without progress).
    if (Services::web)
        Services::web->SetHelpSearch([](const QString &term, bool matchCase, bool wholeWord) {
            // Same search as RunHelpSearch, but run on the calling thread with no progress and no
            // cancel; a failed search gives an empty string.
            return HelpSearch::SearchHelp(HelpFolder::Current(), term, matchCase, wholeWord).value_or(QString());
        });
    // The search handler is reinstalled on every call, but the sheets are set up only once.
    if (m_placed)
        return;
    m_placed = true;
    // Each sheet is made, and reads its file, when it is first shown; without a side panel they
    // are made now and wait hidden in the frame.
    const std::pair<int, void (InbuiltHelp::*)()> sheets[] = {{kReferenceSheet, &InbuiltHelp::makeReference},
                                                                        {kWebServicesSheet, &InbuiltHelp::makeWebServices},
                                                                        {kHelpTreeSheet, &InbuiltHelp::makeHelpTree},
                                                                        {kStartSheet, &InbuiltHelp::makeStartPage}};
    // Each pair holds a sheet index and its member maker. With a panel, the maker runs inside the
    // factory; the panel passes a widget the factory ignores. Either way the sheet is built first
    // and then put into its page.
    for (const auto &[index, make] : sheets) {
        if (Services::panels)
            Services::panels->SetSheetFactory(index, [this, index, make](QWidget *) {
                (this->*make)();
                putSheet(index);
            });
        else {
            (this->*make)();
            putSheet(index);
        }
    }
}

void InbuiltHelp::makeWebServices()
{
    m_services = new WebServicesSheet;
    // Tried in order: the sheet's own browser area, then a new browser window, then the desktop
    // browser when there is no web service at all.
    m_services->OpenAddress = [this](const QString &address) {
        // In the sheet's own browser control; a browser window or the desktop's browser when
        // no browser engine can be loaded.
        if (Services::web && Services::web->ShowInArea(m_services->BrowserArea(), address))
            return;
        if (Services::web)
            Services::web->NewBrowserWindow(address);
        else
            OpenExternal(QUrl(address));
    };
    // The service list is read from user.xml in the application root folder, not from the help
    // folder.
    m_services->Fill(StartPageData::ReadWebServices(AppFolderRoot() + QStringLiteral("user.xml")));
}

void InbuiltHelp::makeHelpTree()
{
    m_tree = new HelpTreeSheet;
    // A chosen topic goes to the active browser window, as with the Help menu's contents entry.
    m_tree->TopicChosen = [this](const QString &topic) { ShowTopicInActiveBrowser(topic); };
    // Read from the help folder that is current when the sheet is first shown.
    m_tree->Fill(ReadHelpContents(HelpFolder::Current() + QStringLiteral("Help.xml")));
}

void InbuiltHelp::makeReference()
{
    m_reference = new ReferenceSheet;
    // The lookup button runs LookUpReference on the active document.
    connect(m_reference->LookUpAction(), &QAction::triggered, this, &InbuiltHelp::LookUpReference);
}

void InbuiltHelp::makeStartPage()
{
    m_start = new StartPage;
    m_start->NewDefaultDocument = [] {
        if (Services::frame)
            Services::frame->docs().LoadNewDoc();
    };
    m_start->NewPlainDocument = [] {
        if (Services::frame)
            Services::frame->docs().LoadNewProgrammingDoc(QString());
    };
    m_start->NewDocumentDialog = [] { triggerFrameAction("mnuFileNewFurther"); };
    m_start->OpenDocument = [] { triggerFrameAction("mnuFileOpen"); };
    m_start->OpenRecent = [](const QString &path) {
        if (Services::frame)
            Services::frame->docs().OpenNewFile(path);
    };
    m_start->ShowTopic = [this](const QString &topic) { ShowTopicInActiveBrowser(topic); };
    if (Services::frame) {
        // The recent-file links follow the recent-file menu.
        Documents &docs = Services::frame->docs();
        // The new hook chains onto the existing RecentChanged hook instead of replacing it, so
        // earlier listeners are still called, and called first.
        std::function<void()> before = docs.RecentChanged;
        // The hook outlives the start page inside Documents; the QPointer turns it into a no-op
        // once the page is destroyed.
        QPointer<StartPage> start = m_start;
        docs.RecentChanged = [before, start] {
            if (before)
                before();
            if (start)
                start->SetRecentFiles(RecentFiles::List());
        };
    }
    m_start->SetTips(StartPageData::LoadTips(HelpFolder::Current() + QStringLiteral("Tips.txt")));
    // Filled once here; later changes arrive through the chained hook.
    m_start->SetRecentFiles(RecentFiles::List());
}

void InbuiltHelp::putSheet(int index)
{
    // The index selects the member; any index other than the first three maps to the start page.
    // If that sheet is not made yet, its member is null and nothing is placed.
    QWidget *sheet = index == kReferenceSheet     ? static_cast<QWidget *>(m_reference)
                     : index == kWebServicesSheet ? static_cast<QWidget *>(m_services)
                     : index == kHelpTreeSheet    ? static_cast<QWidget *>(m_tree)
                                                  : static_cast<QWidget *>(m_start);
    if (sheet)
        put(sheet, index);
}

void InbuiltHelp::ShowWelcomeAtFirstStart(bool firstStart)
{
    if (!firstStart)
        return;
    // The browser engine's first load takes seconds (more with software rendering): the main
    // window is shown, painted and takes keys first, and the page opens once it is idle.
    QWidget *frame = Services::frame ? Services::frame->DialogParent() : nullptr;
    // The callback may run after this object is gone, so it captures a QPointer and checks it.
    QPointer<InbuiltHelp> self = this;
    WhenShownAndIdle(frame, [self] {
        // With no browser argument, showUrl opens the page in a new browser window.
        if (self)
            self->ShowHelpTopic(QStringLiteral("WelcomePage"));
    });
}

// --- Topics -----------------------------------------------------------------------------------

void InbuiltHelp::status(const QString &text)
{
    if (Services::frame)
        Services::frame->TimedStatusMsg(text, 0);
}

void InbuiltHelp::showUrl(const QString &url, QWidget *browser)
{
    // Without a web service, every URL goes to the desktop through OpenExternal, and its result is
    // ignored.
    if (!Services::web) {
        OpenExternal(QUrl(url));
        return;
    }
    // When there is no browser, or Navigate returns false for it, a new browser window opens
    // instead.
    if (!browser || !Services::web->Navigate(browser, url))
        Services::web->NewBrowserWindow(url);
}

void InbuiltHelp::ShowHelpTopic(const QString &topic, QWidget *browser, bool external)
{
    // TopicPath maps the topic id to a page in the current help folder; an unknown topic only
    // produces a status message.
    const std::optional<QString> page = HelpFolder::TopicPath(HelpFolder::Current(), topic);
    if (!page) {
        status(ResStringFormat(959, topic));
        return;
    }
    // The local path becomes a file URL, fully encoded, so spaces and non-ASCII characters survive
    // as an address.
    const QUrl url = QUrl::fromLocalFile(*page);
    if (external)
        OpenExternal(url);
    else
        showUrl(url.toString(QUrl::FullyEncoded), browser);
}

void InbuiltHelp::ShowTopicInActiveBrowser(const QString &topic)
{
    ShowHelpTopic(topic, activeBrowser());
}

// --- Reference lookup -------------------------------------------------------------------------

void InbuiltHelp::LookUpReference()
{
    // With no active programming document there is nothing to look up, and no message is shown.
    frmProgramming *doc = Services::frame ? Services::frame->ActiveDocument() : nullptr;
    if (!doc)
        return;
    const QString word = doc->txtText->CurrentWord();
    // The definition file is chosen by the document's language. A language name that
    // DefinitionPath rejects gives no entry, just like a word that is not found.
    const std::optional<QString> definition = ReferenceHelp::DefinitionPath(doc->Language());
    const std::optional<ReferenceHelp::Entry> entry =
        definition ? ReferenceHelp::Find(*definition, word) : std::nullopt;
    if (!entry) {
        // An empty word at the caret fails silently; a word that is not found is reported in the
        // status line.
        if (!word.isEmpty())
            status(ResStringFormat(956, word));
        return;
    }
    ShowReferenceHelp(entry->title, entry->explanation, entry->syntax, entry->see);
}

void InbuiltHelp::ShowReferenceHelp(const QString &title, const QString &explanation, const QString &syntax,
                                    const QString &see)
{
    // The page goes to one fixed file in the application root and is overwritten on each lookup.
    const QString path = ReferenceHelp::PagePath();
    const QString page = ReferenceHelp::Page({title, explanation, syntax, see},
                                             ResStringOr(957, QStringLiteral("Siehe auch:")));
    QString error;
    // A failed write shows the error text in the status line and leaves the sheet unchanged.
    if (!WriteTextFile(path, page, &error)) {
        status(error);
        return;
    }
    // The sheet is made as it is first shown, then it shows the page.
    if (Services::panels)
        Services::panels->ShowSheet(kReferenceSheet);
    // ShowSheet may build the sheet through its factory, so m_reference is checked only after that
    // call; without a panel, StartUp has already made it.
    if (m_reference)
        m_reference->ShowPage(path);
}

// --- Search -----------------------------------------------------------------------------------

bool InbuiltHelp::RunHelpSearch(const QString &term, bool matchCase, bool wholeWord, QWidget *browser)
{
    // Returns true even when a second search is refused, because the running search's window is in
    // front.
    if (m_searchThread)
        return true; // one search at a time; its window is in front
    // The folder is saved so the results page is written where the search looked, even if the
    // current help folder changes meanwhile.
    m_searchFolder = HelpFolder::Current();
    m_searchBrowser = browser;
    // The state is shared by the thread, the cancel function, the dialog slot and the finished
    // slot, so it lives until the last of them is gone.
    auto state = std::make_shared<SearchState>();
    const QString folder = m_searchFolder;
    m_searchThread = QThread::create([state, folder, term, matchCase, wholeWord] {
        // The progress callback runs on the search thread; returning false asks SearchHelp to
        // stop. A search that yields no page is treated below as cancelled.
        state->page = HelpSearch::SearchHelp(folder, term, matchCase, wholeWord, [&state](int done, int total) {
            state->done = done;
            state->total = total;
            return !state->cancel.load();
        });
    });
    // Parented to this object so the thread object is deleted with it; the destructor waits for
    // the thread first.
    m_searchThread->setParent(this);
    m_cancelSearch = [state] { state->cancel = true; };
    QWidget *parent = Services::frame ? Services::frame->DialogParent() : nullptr;
    // A range of 0 to 0 shows a busy indicator until the first poll learns the total.
    m_progress = new QProgressDialog(ResString(301), ResStringOrBuiltIn(821).remove(QLatin1Char('&')), 0, 0, parent);
    m_progress->setObjectName(QStringLiteral("frmHelpSearchProgress"));
    m_progress->setWindowTitle(ResString(308));
    m_progress->setWindowModality(Qt::WindowModal);
    // The dialog appears only if the search lasts longer than 300 ms. Auto close and auto reset
    // are off, so reaching the maximum neither hides nor resets it before the thread ends.
    m_progress->setMinimumDuration(300);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    connect(m_progress, &QProgressDialog::canceled, this, [state] { state->cancel = true; });
    // A timer owned by the dialog copies the atomic counters every 40 ms and stops with the
    // dialog. Nothing changes until total is positive; for example, done 12 of total 48 puts the
    // bar at a quarter.
    auto *poll = new QTimer(m_progress);
    connect(poll, &QTimer::timeout, m_progress, [this, state] {
        if (m_progress && state->total > 0) {
            m_progress->setMaximum(state->total);
            m_progress->setValue(state->done);
        }
    });
    poll->start(40);
    // Runs on the GUI thread after the thread ends. It copies the page out, clears m_searchThread
    // so a new search may start, and removes the dialog.
    connect(m_searchThread, &QThread::finished, this, [this, state] {
        const std::optional<QString> page = state->page;
        m_searchThread->deleteLater();
        m_searchThread = nullptr;
        if (m_progress)
            m_progress->deleteLater();
        // No page means the search was cancelled or failed, and an empty path is emitted.
        if (!page) {
            emit SearchFinished(QString());
            return;
        }
        const QString path = m_searchFolder + HelpSearch::ResultsFileName();
        QString error;
        if (!WriteTextFile(path, *page, &error)) {
            status(error);
            emit SearchFinished(QString());
            return;
        }
        // Results go to the browser given at the start if it still exists; if it was closed, the
        // QPointer is null and showUrl opens a new window.
        showUrl(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded), m_searchBrowser);
        emit SearchFinished(path);
    });
    m_searchThread->start();
    return true;
}
