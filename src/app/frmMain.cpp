#include "frmMain.h"

#include "AppFolder.h"
#include "BackupFiles.h"
#include "OwnFiles.h"
#include "CommandRegistry.h"
#include "CommandRunner.h"
#include "FrameCommands.h"
#include "WebWindows.h"
#include "InbuiltHelp.h"
#include "WindowSwitcher.h"
#include "CommandLine.h"
#include "StoredPlacement.h"
#include "DocumentMenus.h"
#include "Documents.h"
#include "EditingMenus.h"
#include "FindInFilesCommands.h"
#include "FileFormatCommands.h"
#include "SpellingCommands.h"
#include "LanguageMenu.h"
#include "EditControl.h"
#include "Forms.h"
#include "LoadSettings.h"
#include "PanelFrame.h"
#include "SymbolTracker.h"
#include "Prompts.h"
#include "ResStrings.h"
#include "SessionSaving.h"
#include "Settings.h"
#include "RecentFiles.h"
#include "ScriptTools.h"
#include "Configuration.h"
#include "OutputExtras.h"
#include "SessionWindows.h"
#include "Startup.h"
#include "StartupTrace.h"
#include "frmProgramming.h"
#include "frmRecover.h"
#include "frmTooltip.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QProxyStyle>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

std::function<bool(const QString &)> frmMain::OpenFileHook;

namespace {
// A maximised child window keeps its buttons and caption to itself: without this the window
// area moves them into the menu bar and rewrites the frame's title from a caption it
// remembered ("Scrivolant - [name]"), which goes stale when the caption's "*" comes and goes.
class ChildWindowStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_Workspace_FillSpaceOnMaximize)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
} // namespace

namespace {

bool settingOnE(const char *section, const char *key, const char *def)
{
    return SettingForm::StrictBool(GetSetting(AppName::E, QLatin1String(section), QLatin1String(key),
                                              QLatin1String(def)))
        .value_or(false);
}
}

frmMain::frmMain(const QString &commandLine, QWidget *parent)
    : QMainWindow(parent), m_startFiles(commandLine.size() >= 5 ? ParseCommandLine(commandLine) : QStringList()),
      m_startedWithFiles(!commandLine.isEmpty()), m_docs(new Documents(this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Scrivolant"));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("scrivolant"), QIcon::fromTheme(QStringLiteral("accessories-text-editor"))));
    setAcceptDrops(true);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildTabs();
    layout->addWidget(m_tabs);
    m_childStyle = new ChildWindowStyle;
    m_childStyle->setParent(this);
    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setActivationOrder(QMdiArea::CreationOrder);
    // Left alone, the area restores the maximised window it leaves and maximises the one it goes
    // to: every switch resizes both, and a browser window lays its whole page out again (seconds
    // for a large one). Here the windows stay maximised behind each other (see onSubWindowActivated).
    m_mdi->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    layout->addWidget(m_mdi, 1);
    setCentralWidget(central);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &frmMain::onSubWindowActivated);

    resize(1000, 700); // the design size; the stored position replaces it
    m_commands = new CommandRegistry(this);
    Services::frame = this;
    buildMenus();
    RegisterDocumentMenus(*this);
    buildToolbars();
    buildStatusBar();
    StartupTrace::Mark("  menus, toolbars, status bar");
    // After the menus and the standard toolbar: they add entries and buttons to both.
    m_languages = new LanguageMenu(*this, menuNamed(QStringLiteral("mnuDeveloper")), QStringLiteral("btView"));
    RegisterEditingCommands(*this);
    FindInFilesCommands::Register(*this);
    m_fileFormat = FileFormatCommands::Register(*this);
    m_spelling = SpellingCommands::Register(*this);
    m_switcher = new WindowSwitcher(this);
    RegisterFrameCommands(this, *m_commands, m_switcher);
    StartupTrace::Mark("  languages menu, editing and frame commands");
    m_panel = new PanelFrame(this);
    new SymbolTracker(this);
    StartupTrace::Mark("  side panel");
    (new WebWindows(this))->RegisterCommands();
    StartupTrace::Mark("  browser window commands");
    buildScripting();
    StartupTrace::Mark("  script host and macros");
    new Configuration(*this, this);
    new OutputExtras(this);
    StartupTrace::Mark("  configuration, printing and extras");
    m_help = new InbuiltHelp(this);
    StartupTrace::Mark("  help commands");
    m_commands->ReachFromToolWindows();
    new CommandRunner(*this, *m_commands, this); // macros run the commands by name
    // No document yet: the document commands start switched off.
    SetDocumentCommands(false);
    m_docs->RecentChanged = [this] { SetMenuRecentFiles(); };
    // A store that cannot be written (a full disk) is said once, not at every passing write.
    SetSettingsFailureHandler([this](const QString &path, const QString &why) {
        Prompts::instance().message(this, ResStringFormatOrBuiltIn(565, path, why), MsgStyle::Exclamation,
                                    QStringLiteral("Scrivolant"));
    });
}

void frmMain::ChooseLanguage(const QString &caption) { m_languages->Choose(caption); }

void frmMain::updateFileFormatPanels()
{
    m_fileFormat->Update();
    m_spelling->Update();
}

QString frmMain::EncodingSectionText() const { return m_fileFormat->EncodingText(); }

QString frmMain::LineEndSectionText() const { return m_fileFormat->LineEndText(); }

CommandRegistration &frmMain::Commands()
{
    return *m_commands;
}

frmMain::frmMain(const QStringList &files, QWidget *parent) : frmMain(QString(), parent)
{
    m_startFiles = files;
    m_startedWithFiles = !files.isEmpty();
}

frmMain::~frmMain()
{
    SetSettingsFailureHandler(nullptr);
    if (Services::frame == this)
        Services::frame = nullptr;
    delete m_scripting;
    // Child windows go first, while the frame and the document list they report to still exist.
    m_destroying = true;
    qDeleteAll(m_mdi->subWindowList());
    delete m_docs;
}

void frmMain::buildTabs()
{
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("mdiTabs1"));
    m_tabs->setTabsClosable(true);
    m_tabs->setMovable(false);
    m_tabs->setExpanding(false);
    m_tabs->setDocumentMode(true);
    m_tabs->setElideMode(Qt::ElideRight);
    m_tabs->installEventFilter(this);
    m_tabs->hide();
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (m_refreshingTabs || index < 0)
            return;
        if (QWidget *w = m_tabWindows.value(index))
            ActivateChild(w);
    });
    connect(m_tabs, &QTabBar::tabCloseRequested, this, [this](int index) {
        if (QWidget *w = m_tabWindows.value(index))
            if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
                sub->close();
        RefreshTabs();
    });
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    // A right click on a window tab closes that window.
    if (watched == m_tabs && event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::RightButton) {
            const int index = m_tabs->tabAt(me->position().toPoint());
            if (index >= 0)
                emit m_tabs->tabCloseRequested(index);
            return true;
        }
    }
    // A click on the clock opens the date and time window.
    if (watched == m_panels[5] && event->type() == QEvent::MouseButtonRelease) {
        if (QAction *a = actionNamed(QStringLiteral("mnuInsertDateTime")); a && a->isEnabled())
            a->trigger();
        return true;
    }
    if (watched == statusBar() && event->type() == QEvent::MouseMove)
        m_panels[5]->setToolTip(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("sbStatusBar"));
    const QString texts[6] = {QStringLiteral("Scrivolant"), QString(), QString(), ResStringOr(708, QStringLiteral("FEST")),
                              ResStringOr(709, QStringLiteral("EINFG")), QString()};
    for (int i = 0; i < 6; ++i) {
        m_panels[i] = new QLabel(texts[i], bar);
        m_panels[i]->setObjectName(QStringLiteral("sbPanel%1").arg(i + 1));
        m_panels[i]->setProperty("StatusPanel", i);
        m_panels[i]->setContentsMargins(4, 0, 4, 0);
        if (i == 0)
            bar->addWidget(m_panels[i], 1);
        else
            bar->addPermanentWidget(m_panels[i]);
    }
    m_panels[1]->setMinimumWidth(110);
    // Panels 2 and 3 explain themselves with interface strings 221 and 222.
    bar->setProperty(UiTag::PanelToolTipTags, QStringList{QString(), QStringLiteral("221"), QStringLiteral("222")});
    bar->setMouseTracking(true);
    bar->installEventFilter(this);

    timBlink = new QTimer(this);
    timBlink->setObjectName(QStringLiteral("timBlink"));
    timBlink->setInterval(5000);
    timBlink->setSingleShot(true);
    connect(timBlink, &QTimer::timeout, this, [this] {
        m_panels[0]->setText(QStringLiteral("Scrivolant"));
        m_panels[0]->setProperty("Picture", 0);
    });

    m_panels[5]->installEventFilter(this);
    m_clock = new QTimer(this);
    // Qt tells no Caps Lock state on every platform: that indicator stays greyed. The insert
    // indicator follows the active document's overwrite mode.
    m_panels[3]->setEnabled(false);
    auto tick = [this] {
        m_panels[5]->setText(QLocale().toString(QTime::currentTime(), QLocale::ShortFormat));
        showInsertMode();
    };
    connect(m_clock, &QTimer::timeout, this, tick);
    tick();
    m_clock->start(1000);
}

void frmMain::showInsertMode()
{
    const frmProgramming *doc = ActiveDocument();
    const bool overwrite = doc && doc->txtText->overwriteMode();
    m_panels[4]->setText(overwrite ? ResStringOr(710, QStringLiteral("ÜB")) : ResStringOr(709, QStringLiteral("EINFG")));
}

QString frmMain::StatusPanelText(int panel) const
{
    return panel >= 1 && panel <= 6 ? m_panels[panel - 1]->text() : QString();
}

void frmMain::ShowTip(const QString &headline, const QString &text, int helpId)
{
    if (!m_tip)
        m_tip = new frmTooltip(this);
    m_tip->ShowTip(headline, text, helpId);
    // Just above the status bar, 2000 twips from the screen's left edge.
    QTimer::singleShot(1, this, [this] {
        const double tpp = twipsPerPixel();
        const QRect screenRect = screen() ? screen()->availableGeometry() : QRect();
        const int top = mapToGlobal(QPoint(0, statusBar()->geometry().top())).y() - m_tip->height()
                        - int(60 / tpp) + int(540 / tpp);
        m_tip->move(screenRect.left() + int(2000 / tpp), std::min(top, screenRect.bottom() - m_tip->height()));
    });
}

void frmMain::SetStatusPanel(int panel, const QString &text)
{
    if (panel >= 1 && panel <= 6)
        m_panels[panel - 1]->setText(text);
}

void frmMain::TimedStatusMsg(const QString &text, int picture)
{
    m_panels[0]->setText(text);
    m_panels[0]->setProperty("Picture", picture);
    timBlink->start();
}

double frmMain::twipsPerPixel() const { return StoredPlacement::TwipsPerPixel(this); }

void frmMain::Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    ApplyInterfaceStrings(this);
    m_commands->ShowKeyTexts();
    StoredPlacement::Restore(this);
    StartupTrace::Mark("  interface strings applied, placement");
    if (QAction *a = actionNamed(QStringLiteral("mnuWindowOpenWindows")))
        a->setText(a->text() + QStringLiteral("\tF10"));

    // The language menu needs its folder: without it the rest of the load does not run.
    if (!QDir(AppFolder(QStringLiteral("Proglanguages"))).exists())
        return;
    m_languages->Load();
    StartupTrace::Mark("  languages menu filled");
    m_help->StartUp(); // web services, help tree, tips
    StartupTrace::Mark("  help start-up");

    // Empty when no folder was used yet: the dialogs then start in the documents folder.
    m_lastFolder = GetSetting(AppName::T, QStringLiteral("Konfig"), QStringLiteral("Pfad"));
    SetMenuRecentFiles();

    const int starts = SettingForm::LenientInt(
        GetSetting(AppName::E, QStringLiteral("Start Daten"), QStringLiteral("Anzahl Starts"), QStringLiteral("0")));
    SaveSetting(AppName::E, QStringLiteral("Start Daten"), QStringLiteral("Anzahl Starts"), QString::number(starts + 1));

    // The recovery folder belongs to the installation; a start without it must not stop here.
    MakePrivateFolder(BackupFiles::RecoveryFolder());
    // Files of copies that crashed are offered too; those of copies still running are not.
    BackupFiles::AdoptOrphanedFolders();
    StartupTrace::Mark("  recovery folder");
    if (BackupFiles::HasRecoveryFiles()) {
        frmRecover dialog(this, m_docs);
        dialog.exec();
    } else if (!m_startedWithFiles) {
        if (settingOnE("StartupActions", "RestorePrevSession", "0"))
            RecoverLastSession();
        if (settingOnE("StartupActions", "LoadNewDocument", "1"))
            m_docs->LoadNewDoc();
        m_scripting->RunStartupMacro();
        // The start-up actions must not change the last-used folder.
        if (GetSetting(AppName::T, QStringLiteral("Konfig"), QStringLiteral("Pfad")) != m_lastFolder)
            SaveSetting(AppName::T, QStringLiteral("Konfig"), QStringLiteral("Pfad"), m_lastFolder);
    }

    m_help->ShowWelcomeAtFirstStart(starts == 0);
    StartupTrace::Mark("  start-up actions");
    OpenFiles(m_startFiles);
    StartupTrace::Mark("  files opened");
}

void frmMain::OpenFiles(const QStringList &names)
{
    BatchScope batch(this);
    for (const QString &name : names) {
        if (name.isEmpty())
            continue;
        if (OpenFileHook)
            OpenFileHook(name);
        else
            m_docs->OpenNewFile(name);
    }
}

void frmMain::SetMenuRecentFiles()
{
    const QStringList places = RecentFiles::List();
    for (int i = 0; i < m_recent.size() && i < places.size(); ++i) {
        QAction *a = m_recent[i];
        if (places[i].isEmpty()) {
            a->setVisible(false);
            continue;
        }
        a->setText(RecentFiles::MenuCaption(i + 1, places[i]));
        a->setProperty(UiTag::Tag, places[i]);
        a->setVisible(true);
    }
}

// --- Child windows -----------------------------------------------------------------------

QList<QWidget *> frmMain::ChildWindows() const
{
    QList<QWidget *> list;
    for (QMdiSubWindow *sub : m_mdi->subWindowList(QMdiArea::CreationOrder))
        if (sub->widget())
            list.append(sub->widget());
    return list;
}

QWidget *frmMain::ActiveChild() const
{
    QMdiSubWindow *sub = m_mdi->activeSubWindow();
    if (!sub)
        sub = m_mdi->currentSubWindow();
    return sub ? sub->widget() : nullptr;
}

frmProgramming *frmMain::ActiveDocument() const
{
    QWidget *w = ActiveChild();
    return w && w->objectName() == QLatin1String(frmProgramming::kName) ? static_cast<frmProgramming *>(w) : nullptr;
}

void frmMain::AddChildWindow(QWidget *child)
{
    QMdiSubWindow *sub = m_mdi->addSubWindow(child, Qt::FramelessWindowHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setStyle(m_childStyle);
    // The window's own menu would claim Ctrl+W, Ctrl+F4 and others that the frame's commands
    // carry: the same key in two places works in neither.
    if (QMenu *own = sub->systemMenu())
        for (QAction *a : own->actions())
            a->setShortcuts({});
    // Maximised the window fills the area without a frame of its own (the tabs name and close
    // it); tiled or cascaded it gets a title bar to be moved and told apart by.
    connect(sub, &QMdiSubWindow::windowStateChanged, this, [this, sub](Qt::WindowStates old, Qt::WindowStates now) {
        const bool maximized = now.testFlag(Qt::WindowMaximized);
        if (sub->windowFlags().testFlag(Qt::FramelessWindowHint) != maximized) {
            sub->setWindowFlags(maximized ? Qt::FramelessWindowHint : Qt::WindowFlags());
            sub->show();
        }
        if (sub == m_mdi->currentSubWindow() && old.testFlag(Qt::WindowMaximized) != maximized) {
            m_childrenMaximized = maximized;
            // Restoring the window in front restores those maximised behind it.
            if (!maximized)
                for (QMdiSubWindow *other : m_mdi->subWindowList())
                    if (other != sub && other->isMaximized())
                        other->showNormal();
        }
        updateTitle();
    });
    addTab(child);
    connect(child, &QWidget::windowTitleChanged, this, [this, child] { updateTab(child); });
    // Only compared, never used: the window is half destroyed by then.
    connect(child, &QObject::destroyed, this, [this, child] { removeTab(child); });
    sub->showMaximized();
    m_mdi->setActiveSubWindow(sub);
}

void frmMain::ActivateChild(QWidget *child)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(child ? child->parentWidget() : nullptr)) {
        if (m_childrenMaximized && !sub->isMaximized() && !sub->isMinimized())
            sub->showMaximized();
        m_mdi->setActiveSubWindow(sub);
        child->setFocus();
    }
}

int frmMain::tabIndexOf(const QWidget *child) const
{
    if (!child)
        return -1;
    for (int i = 0; i < m_tabWindows.size(); ++i)
        if (m_tabWindows[i] == child)
            return i;
    return -1;
}

void frmMain::addTab(QWidget *child)
{
    m_refreshingTabs = true;
    const int i = m_tabs->addTab(child->windowTitle());
    m_tabs->setTabToolTip(i, child->windowTitle());
    m_tabs->setTabData(i, HwndOf(child));
    m_tabWindows.append(child);
    m_refreshingTabs = false;
    if (m_batch == 0)
        m_tabs->show();
}

void frmMain::removeTab(const QWidget *child)
{
    const int i = tabIndexOf(child);
    if (i < 0 || m_destroying)
        return;
    if (m_batch > 0) {
        // Each removal lays out the remaining tabs again: while many windows close, the tab
        // waits (without a window) and all of them go at once at the end.
        m_tabWindows[i] = nullptr;
        return;
    }
    m_refreshingTabs = true;
    m_tabWindows.removeAt(i);
    m_tabs->removeTab(i);
    m_refreshingTabs = false;
    if (m_tabWindows.isEmpty())
        m_tabs->hide();
}

void frmMain::updateTab(QWidget *child)
{
    const int i = tabIndexOf(child);
    if (i < 0)
        return;
    const QString title = child->windowTitle();
    if (m_tabs->tabText(i) != title) {
        m_tabs->setTabText(i, title);
        m_tabs->setTabToolTip(i, title);
    }
    if (m_batch == 0 && child == ActiveChild())
        updateTitle();
}

void frmMain::dropClosedTabs()
{
    if (!m_tabWindows.contains(nullptr))
        return;
    // A hidden tab bar emptied from the end, behind its current tab, lays nothing out; the
    // tabs that stay are added again.
    QList<QWidget *> stay;
    for (QWidget *w : std::as_const(m_tabWindows))
        if (w)
            stay.append(w);
    const bool shown = m_tabs->isVisible();
    m_refreshingTabs = true;
    m_tabs->hide();
    m_tabs->setCurrentIndex(0);
    while (m_tabs->count() > 0)
        m_tabs->removeTab(m_tabs->count() - 1);
    m_tabWindows.clear();
    m_refreshingTabs = false;
    for (QWidget *w : stay)
        addTab(w);
    m_tabs->setVisible(shown && !m_tabWindows.isEmpty());
}

void frmMain::RefreshTabs()
{
    if (m_batch > 0) {
        // Called before a question while windows close: the closed ones' tabs go now.
        dropClosedTabs();
        return;
    }
    updateCloseCommands();
    // A full comparison with the child windows; only what differs changes.
    const QList<QWidget *> children = ChildWindows();
    if (children != m_tabWindows) {
        m_refreshingTabs = true;
        while (m_tabs->count() > 0)
            m_tabs->removeTab(m_tabs->count() - 1);
        m_tabWindows.clear();
        m_refreshingTabs = false;
        for (QWidget *child : children)
            addTab(child);
    }
    for (QWidget *child : children)
        updateTab(child);
    m_tabs->setVisible(!m_tabWindows.isEmpty());
    followActiveChild();
}

void frmMain::updateTitle()
{
    // While the active child fills the frame, the title names it first, as task bars expect.
    // The program's name ends the title once: the desktop adds nothing to a title that ends
    // with it.
    QWidget *active = ActiveChild();
    QMdiSubWindow *sub = m_mdi->activeSubWindow();
    const QString title = active && sub && sub->isMaximized() ? active->windowTitle() + QStringLiteral(" \u2014 Scrivolant")
                                                              : QStringLiteral("Scrivolant");
    if (windowTitle() != title)
        setWindowTitle(title);
}

void frmMain::onSubWindowActivated(QMdiSubWindow *window)
{
    if (!window || !window->widget())
        return; // the frame itself lost the focus: the active document stays
    // While the windows are maximised, the one switched to is too (ActivateChild sees to that
    // before the switch; here for the window the area picks when the active one closes). The
    // area also reports the active window when it only changes its state.
    if (window != m_lastActiveSub) {
        m_lastActiveSub = window;
        if (window->isMaximized() || window->isMinimized() || !m_childrenMaximized)
            m_childrenMaximized = window->isMaximized();
        else
            // Not in the middle of the area's own activation, which would undo it.
            QMetaObject::invokeMethod(
                this,
                [this, sub = QPointer<QMdiSubWindow>(window)] {
                    if (sub && m_childrenMaximized && sub == m_mdi->currentSubWindow() && !sub->isMaximized())
                        sub->showMaximized();
                },
                Qt::QueuedConnection);
    }
    if (m_batch == 0)
        followActiveChild();
}

void frmMain::followActiveChild()
{
    QWidget *w = ActiveChild();
    auto *doc = w && w->objectName() == QLatin1String(frmProgramming::kName) ? static_cast<frmProgramming *>(w) : nullptr;
    if (doc != m_activeDoc) {
        if (m_activeDoc)
            m_activeDoc->Deactivate();
        m_activeDoc = doc;
        if (doc)
            doc->Activate();
    }
    if (w)
        m_switcher->Activated(w);
    const int i = tabIndexOf(w);
    if (i >= 0 && i != m_tabs->currentIndex()) {
        m_refreshingTabs = true;
        m_tabs->setCurrentIndex(i);
        m_refreshingTabs = false;
    }
    if (w)
        m_switcher->Activated(w);
    updateCloseCommands();
    updateTitle();
}

void frmMain::beginBatch()
{
    if (m_batch++ == 0)
        m_docs->BeginBatch();
}

void frmMain::endBatch()
{
    if (m_batch == 0 || --m_batch > 0)
        return;
    m_docs->EndBatch();
    dropClosedTabs();
    m_tabs->setVisible(!m_tabWindows.isEmpty());
    followActiveChild();
}

void frmMain::DocumentActivated(frmProgramming *doc)
{
    connect(doc->txtText, &EditControl::OverwriteChanged, this, &frmMain::showInsertMode, Qt::UniqueConnection);
    showInsertMode();
    QString name = doc->Language();
    if (name.isEmpty())
        name = ResString(831);
    m_languages->Mark(name);
    SetDocumentCommands(true);
    connect(doc, &frmProgramming::FileFormatChanged, this, &frmMain::updateFileFormatPanels, Qt::UniqueConnection);
    updateFileFormatPanels();
}

void frmMain::DocumentDeactivated(frmProgramming *)
{
    m_languages->SetEnabled(false, true);
    SetDocumentCommands(false);
    updateFileFormatPanels();
}

void frmMain::DocumentClosed(frmProgramming *doc)
{
    const bool last = m_docs->OpenCount() == 1;
    m_docs->DocumentClosed();
    if (doc == m_activeDoc)
        m_activeDoc = nullptr;
    if (last)
        SetDocumentCommands(false);
    removeTab(doc);
    // The status bar follows the window active once this one is gone.
    QTimer::singleShot(0, this, [this] { updateFileFormatPanels(); });
}

void frmMain::LanguageChanged(frmProgramming *doc)
{
    if (doc == m_activeDoc)
        m_languages->Mark(doc->Language().isEmpty() ? ResString(831) : doc->Language());
}

void frmMain::PopupMenu(const QString &menuName, const QPoint &globalPos)
{
    if (menuName == QLatin1String("mnuToolsExternalPrograms") && Configuration::Instance())
        Configuration::Instance()->PopupProgramsMenu(globalPos);
    else if (QMenu *m = menuNamed(menuName))
        m->popup(globalPos);
}

// --- Files, drops ------------------------------------------------------------------------

void frmMain::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void frmMain::dropEvent(QDropEvent *event)
{
    if (OpenDropped(event->mimeData()))
        event->acceptProposedAction();
}

bool frmMain::OpenDropped(const QMimeData *data)
{
    // Only the first dropped file opens; a folder opens nothing.
    const QList<QUrl> urls = data ? data->urls() : QList<QUrl>();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return false;
    const QString path = urls.first().toLocalFile();
    if (QFileInfo(path).isDir())
        return false;
    m_docs->OpenNewFile(path);
    return true;
}

void frmMain::RecoverLastSession()
{
    // The document that was active when the session was written is active again.
    QPointer<QWidget> current;
    {
        BatchScope batch(this);
        current = SessionWindows::Open(SessionSaving::AutosavePath(), *m_docs);
    }
    if (current)
        ActivateChild(current);
}

// --- Closing -----------------------------------------------------------------------------

void frmMain::saveSession() { SessionWindows::Save(ActiveChild(), ChildWindows(), SessionSaving::AutosavePath()); }

bool frmMain::closeChildren(bool again)
{
    BatchScope batch(this);
    QList<QMdiSubWindow *> browsers;
    for (QMdiSubWindow *w : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (Services::web && Services::web->IsBrowserWindow(w->widget())) {
            browsers.append(w);
            continue;
        }
        // A document whose save from the close prompt just failed or was cancelled is not
        // asked the same question again at once.
        auto *doc = qobject_cast<frmProgramming *>(w->widget());
        if (again && doc && doc->SaveFailedOnClose())
            continue;
        w->close();
    }
    // The browser windows go last, as they never ask: with nothing else left the close is sure,
    // and the window leaves the screen before they and their engine go down (seconds on a loaded
    // machine), so nobody watches a closed window wait.
    const auto open = [this] {
        const QList<QMdiSubWindow *> all = m_mdi->subWindowList();
        return std::count_if(all.cbegin(), all.cend(), [](QMdiSubWindow *w) { return w->isVisible(); });
    };
    const bool leave = !browsers.isEmpty() && open() == browsers.size();
    if (leave)
        hide();
    for (QMdiSubWindow *w : browsers)
        w->close();
    if (leave && open() > 0)
        show();
    // Windows closed with WA_DeleteOnClose disappear from the list only once deleted.
    for (QMdiSubWindow *w : m_mdi->subWindowList())
        if (!w->isVisible())
            m_mdi->removeSubWindow(w);
    return m_mdi->subWindowList().isEmpty();
}

void frmMain::storeSettings()
{
    StoredPlacement::Store(this);
    m_panel->StoreSettings();
    SaveSettings(AppName::T, QStringLiteral("Druckeinstellungen"),
                 {{QStringLiteral("PrQuality"), QString::number(Vars::PrQuality)},
                  {QStringLiteral("PrScale1"), QString::number(Vars::PrScale1)},
                  {QStringLiteral("PrStops1"), QString::number(Vars::PrStops1)},
                  {QStringLiteral("PrStops2"), QString::number(Vars::PrStops2)},
                  {QStringLiteral("PrStops3"), QString::number(Vars::PrStops3)},
                  {QStringLiteral("PrStops4"), QString::number(Vars::PrStops4)},
                  {QStringLiteral("PrOrientation"), QString::number(Vars::PrOrientation)}});
}

void frmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Back from another program: look whether it changed the open files.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, this, [this] {
            for (QWidget *w : ChildWindows())
                if (auto *doc = qobject_cast<frmProgramming *>(w))
                    doc->CheckDiskFile();
        });
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (m_ended) {
        event->accept();
        return;
    }
    if (m_scripting->HoldsClose(this)) {
        event->ignore();
        return;
    }
    saveSession();
    if (!closeChildren()) {
        // A window refused: nothing is stored. Ask the remaining windows once more and end only
        // if they all close now.
        if (!closeChildren(true)) {
            event->ignore();
            return;
        }
        m_ended = true;
        event->accept();
        QCoreApplication::quit();
        return;
    }
    storeSettings();
    BackupFiles::ClearRecoveryFiles();
    m_ended = true;
    event->accept();
    QCoreApplication::quit();
}
