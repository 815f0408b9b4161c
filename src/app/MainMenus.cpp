// The main window's menus, toolbars and the routing of their commands to the active child
// window.
#include "frmMain.h"

#include "AppFolder.h"
#include "CommandRegistry.h"
#include "Documents.h"
#include "EditControl.h"
#include "FileTypes.h"
#include "LanguageMenu.h"
#include "LanguageScheme.h"
#include "Prompts.h"
#include "RecentFiles.h"
#include "ResStrings.h"
#include "Settings.h"
#include "frmProgramming.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {
// Takes the desktop theme's icon of that name, or the current style's standard pixmap when the
// theme has none.
QIcon themed(const char *name, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QLatin1String(name), QApplication::style()->standardIcon(fallback));
}
}

// The caption stays a plain number until the interface strings replace it. An empty key sequence
// leaves the entry without a shortcut.
QAction *frmMain::addAction(QMenu *menu, const char *name, int caption, const QKeySequence &keys)
{
    auto *a = menu->addAction(QString::number(caption));
    a->setObjectName(QLatin1String(name));
    if (!keys.isEmpty())
        a->setShortcut(keys);
    return a;
}

// A search by name goes through every child window and its controls: each name is looked up
// once (documents ask on every opening, the document commands on every activation).
QMenu *frmMain::menuNamed(const QString &name) const
{
    // A reference into the cache, so a fresh lookup is stored for the next call. A null QPointer
    // (object destroyed) or a renamed object triggers a new search, and a name that is not found
    // stays null and is searched again each time.
    QPointer<QMenu> &known = m_menusByName[name];
    if (!known || known->objectName() != name)
        known = findChild<QMenu *>(name);
    return known;
}

QAction *frmMain::actionNamed(const QString &name) const
{
    QPointer<QAction> &known = m_actionsByName[name];
    if (!known || known->objectName() != name)
        known = findChild<QAction *>(name);
    return known;
}

// Does nothing when no document is active, so the Save and Save As handlers need no null check of
// their own.
void frmMain::onDocument(const std::function<void(frmProgramming *)> &f)
{
    if (frmProgramming *doc = ActiveDocument())
        f(doc);
}

// The order of calls is the order of the menu bar: File, Edit, Search, View, Specials, Developer,
// Window, Help.
void frmMain::buildMenus()
{
    buildFileMenu();
    buildEditMenus();
    buildViewMenu();
    auto *dev = menuBar()->addMenu(QStringLiteral("162"));
    dev->setObjectName(QStringLiteral("mnuDeveloper")); // filled by the language menu
    buildWindowMenu();
    menuBar()->addMenu(QStringLiteral("181"))->setObjectName(QStringLiteral("mnuHelp")); // filled by the help
}

void frmMain::buildFileMenu()
{
    auto *file = menuBar()->addMenu(QStringLiteral("101"));
    file->setObjectName(QStringLiteral("mnuFile"));
    auto *fileNew = file->addMenu(QStringLiteral("102"));
    fileNew->setObjectName(QStringLiteral("mnuFileNew"));
    connect(addAction(fileNew, "mnuFileNewText", 103, QKeySequence::New), &QAction::triggered, this,
            [this] { m_docs->LoadNewDoc(); });
    connect(addAction(file, "mnuFileOpen", 105, QKeySequence::Open), &QAction::triggered, this, &frmMain::FileOpen);
    auto *close = addAction(file, "mnuFileClose", 106);
    connect(close, &QAction::triggered, this, &frmMain::CloseActive);
    // Close has no key here; Close All gets Ctrl+B.
    auto *closeAll = addAction(file, "mnuFileCloseAll", 107, QKeySequence(Qt::CTRL | Qt::Key_B));
    connect(closeAll, &QAction::triggered, this, &frmMain::CloseAll);
    auto *saveAll = addAction(file, "mnuFileSaveAll", 677);
    connect(saveAll, &QAction::triggered, this, &frmMain::SaveAll);
    connect(addAction(file, "mnuFileRecoverLastSession", 670), &QAction::triggered, this, &frmMain::RecoverLastSession);
    file->addSeparator();
    auto *save = addAction(file, "mnuFileSave", 110, QKeySequence::Save);
    connect(save, &QAction::triggered, this, [this] { onDocument([](frmProgramming *d) { d->Save(); }); });
    auto *saveAs = addAction(file, "mnuFileSaveAs", 111, QKeySequence::SaveAs);
    connect(saveAs, &QAction::triggered, this, [this] { onDocument([](frmProgramming *d) { d->SaveAs(); }); });
    file->addSeparator();
    // Each recent entry starts hidden and empty. The file path it opens is read from its Tag
    // property at click time, so an entry with no path does nothing.
    for (int i = 1; i <= RecentFiles::kPlaces; ++i) {
        auto *a = file->addAction(QString());
        a->setObjectName(QStringLiteral("mnuRecent%1").arg(i));
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, a] {
            const QString path = a->property(UiTag::Tag).toString();
            if (!path.isEmpty())
                m_docs->OpenNewFile(path);
        });
        m_recent.append(a);
    }
    file->addSeparator();
    // Exit closes the main window itself.
    connect(addAction(file, "mnuFileExit", 117, QKeySequence(Qt::CTRL | Qt::Key_F4)), &QAction::triggered, this,
            &QWidget::close);
    // Close and Close All act on browser windows too: they follow the child windows instead.
    m_docOnlyActions << saveAll << save << saveAs;
}

void frmMain::buildEditMenus()
{
    // Filled by the documents and the editing commands.
    menuBar()->addMenu(QStringLiteral("118"))->setObjectName(QStringLiteral("mnuEdit"));
    menuBar()->addMenu(QStringLiteral("197"))->setObjectName(QStringLiteral("mnuSearch"));
}

void frmMain::buildViewMenu()
{
    auto *view = menuBar()->addMenu(QStringLiteral("144"));
    view->setObjectName(QStringLiteral("mnuView"));
    auto *toolbar = addAction(view, "mnuViewToolbar", 145);
    toolbar->setCheckable(true);
    toolbar->setChecked(true);
    // One View entry shows or hides both toolbars together.
    connect(toolbar, &QAction::toggled, this, [this](bool on) {
        btToolbar->setVisible(on);
        btView->setVisible(on);
    });
    auto *status = addAction(view, "mnuViewStatusBar", 146);
    status->setCheckable(true);
    status->setChecked(true);
    connect(status, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });

    // Connected to triggered rather than toggled, so that ToggleHiddenChars can use sender() to
    // tell which of the two controls was clicked.
    auto *hidden = addAction(view, "mnuShowHiddenChars", 186);
    hidden->setCheckable(true);
    connect(hidden, &QAction::triggered, this, [this] { ToggleHiddenChars(); });
    // Scrolling, the focus and zoom come from the documents.
    menuBar()->addMenu(QStringLiteral("152"))->setObjectName(QStringLiteral("mnuSpecials"));
}

void frmMain::buildWindowMenu()
{
    auto *window = menuBar()->addMenu(QStringLiteral("175"));
    window->setObjectName(QStringLiteral("mnuWindow"));
    connect(addAction(window, "mnuWindowFunctions0", 660), &QAction::triggered, this, [this] {
        if (QMdiSubWindow *s = m_mdi->activeSubWindow())
            s->showMaximized();
    });
    connect(addAction(window, "mnuWindowFunctions1", 661), &QAction::triggered, this, [this] {
        if (QMdiSubWindow *s = m_mdi->activeSubWindow())
            s->showNormal();
    });
    window->addSeparator();
    // Qt's own cascade shrinks each window to its size hint, a few lines high; here each one
    // keeps two thirds of the area, one title bar further down and to the right than the last.
    connect(addAction(window, "mnuWindowCascade", 177), &QAction::triggered, this, [this] {
        // Windows are placed in creation order.
        const QList<QMdiSubWindow *> subs = m_mdi->subWindowList(QMdiArea::CreationOrder);
        m_childrenMaximized = false; // none is maximised again as the area activates it
        const QRect area = m_mdi->viewport()->rect();
        // Example: a 900x600 viewport gives 600x400 windows. With 30-pixel steps, window 7 would
        // sit at (210,210) and overrun the height (210+400>600), so it starts again at the corner.
        const QSize size(std::max(area.width() * 2 / 3, 200), std::max(area.height() * 2 / 3, 150));
        int step = 0;
        for (QMdiSubWindow *sub : subs) {
            sub->showNormal();
            // The frame's height minus its widget's height is the title bar and borders, with at
            // least 20 pixels.
            const int offset = std::max(sub->height() - sub->widget()->height(), 20);
            QPoint at(step * offset, step * offset);
            if (at.x() + size.width() > area.width() || at.y() + size.height() > area.height()) {
                step = 0; // begin again at the corner rather than leave the area
                at = {0, 0};
            }
            sub->setGeometry(QRect(at, size));
            ++step;
        }
        // Raising the active window keeps it on top of the overlapping windows placed after it.
        if (QMdiSubWindow *active = m_mdi->activeSubWindow())
            active->raise();
    });
    // Side by side: each window as high as the frame; stacked: each as wide as the frame.
    auto tile = [this](bool sideBySide) {
        // Each edge comes from i*size/n, so the pieces fill the area exactly. Width 1000 with n=3
        // gives edges 0, 333 and 666, and widths 333, 333 and 334.
        const QList<QMdiSubWindow *> subs = m_mdi->subWindowList(QMdiArea::CreationOrder);
        if (subs.isEmpty())
            return;
        m_childrenMaximized = false;
        const QRect area = m_mdi->viewport()->rect();
        const int n = int(subs.size());
        for (int i = 0; i < n; ++i) {
            subs[i]->showNormal();
            if (sideBySide)
                subs[i]->setGeometry(area.width() * i / n, 0, area.width() * (i + 1) / n - area.width() * i / n,
                                     area.height());
            else
                subs[i]->setGeometry(0, area.height() * i / n, area.width(),
                                     area.height() * (i + 1) / n - area.height() * i / n);
        }
    };
    // The horizontal tile entry lays the windows side by side and the vertical one stacks them.
    connect(addAction(window, "mnuWindowTileHorizontal", 178), &QAction::triggered, this, [tile] { tile(true); });
    connect(addAction(window, "mnuWindowTileVertical", 179), &QAction::triggered, this, [tile] { tile(false); });
    connect(addAction(window, "mnuWindowArrange", 180), &QAction::triggered, this, [this] {
        m_childrenMaximized = false;
        // Arrange uses Qt's own tiling.
        m_mdi->tileSubWindows();
    });
    window->addSeparator();
    auto *open = window->addMenu(QStringLiteral("673"));
    open->setObjectName(QStringLiteral("mnuWindowOpenWindows"));
    // The submenu's own entry gets the same name, so actionNamed finds it as well.
    open->menuAction()->setObjectName(QStringLiteral("mnuWindowOpenWindows"));
    // The list is rebuilt each time the submenu opens, so it always shows the current child
    // windows with the active one checked.
    connect(open, &QMenu::aboutToShow, this, [this, open] {
        open->clear();
        for (QWidget *w : ChildWindows()) {
            QAction *a = open->addAction(w->windowTitle());
            a->setCheckable(true);
            a->setChecked(w == ActiveChild());
            connect(a, &QAction::triggered, this, [this, w] { ActivateChild(w); });
        }
    });
}

void frmMain::buildToolbars()
{
    // Must run after the menus and the editing commands, since each button forwards to an action
    // that actionNamed looks up.
    btToolbar = addToolBar(QStringLiteral("211"));
    btToolbar->setObjectName(QStringLiteral("btToolbar"));
    btToolbar->setProperty(UiTag::Tag, QStringLiteral("211"));
    // Rows with no action become separators; the tag names the button and is also stored as its
    // Tag property.
    const struct { int tag; const char *icon; QStyle::StandardPixmap fallback; const char *action; } buttons[] = {
        {200, "document-new", QStyle::SP_FileIcon, "mnuFileNewText"},
        {201, "document-open", QStyle::SP_DialogOpenButton, "mnuFileOpen"},
        {202, "document-save", QStyle::SP_DialogSaveButton, "mnuFileSave"},
        {0, nullptr, QStyle::SP_CustomBase, nullptr},
        {205, "edit-cut", QStyle::SP_TrashIcon, "mnuEditCut"},
        {206, "edit-copy", QStyle::SP_FileDialogDetailedView, "mnuEditCopy"},
        {207, "edit-paste", QStyle::SP_FileDialogContentsView, "mnuEditPaste"},
        {0, nullptr, QStyle::SP_CustomBase, nullptr},
        {209, "edit-undo", QStyle::SP_ArrowBack, "mnuEditUndo"},
        {210, "edit-redo", QStyle::SP_ArrowForward, "cmdRedo"},
    };
    for (const auto &b : buttons) {
        if (!b.action) {
            btToolbar->addSeparator();
            continue;
        }
        QAction *target = actionNamed(QLatin1String(b.action));
        QAction *a = btToolbar->addAction(themed(b.icon, b.fallback), QString());
        a->setObjectName(QStringLiteral("btToolbar_%1").arg(b.tag));
        a->setProperty(UiTag::Tag, QString::number(b.tag));
        connect(a, &QAction::triggered, target, &QAction::trigger);
        // New and Open stay enabled with no document open; every other button joins the
        // document-only list.
        if (b.tag == 200) {
            // New has a drop-down with the File > New submenu.
            if (auto *button = qobject_cast<QToolButton *>(btToolbar->widgetForAction(a))) {
                button->setMenu(menuNamed(QStringLiteral("mnuFileNew")));
                button->setPopupMode(QToolButton::MenuButtonPopup);
            }
        } else if (b.tag != 201) {
            m_docOnlyActions << a;
        }
    }

    btView = addToolBar(QStringLiteral("212"));
    btView->setObjectName(QStringLiteral("btView"));
    // The hidden-characters button mirrors the View menu entry; ToggleHiddenChars keeps the two in
    // step.
    m_hiddenCharsButton = btView->addAction(themed("format-text-direction-ltr", QStyle::SP_FileDialogInfoView), QString());
    m_hiddenCharsButton->setObjectName(QStringLiteral("btView_0"));
    m_hiddenCharsButton->setProperty(UiTag::Tag, QStringLiteral("213"));
    m_hiddenCharsButton->setCheckable(true);
    connect(m_hiddenCharsButton, &QAction::triggered, this, [this] { ToggleHiddenChars(); });
}

void frmMain::SetDocumentCommands(bool on)
{
    // m_commands may still be null during construction; the registry's rules then wait until it
    // exists.
    m_docCommandsOn = on;
    if (m_commands)
        m_commands->Update(on, !ChildWindows().isEmpty());
    for (QAction *a : m_docOnlyActions)
        a->setEnabled(on);
    updateCloseCommands();
    m_languages->SetEnabled(on);
    // Without a document, the Edit, Search and Developer menus are hidden from the menu bar, not
    // just disabled.
    for (const char *name : {"mnuEdit", "mnuSearch", "mnuDeveloper"})
        if (QMenu *m = menuNamed(QLatin1String(name)))
            m->menuAction()->setVisible(on);
    // Status sections 2 and 3 are cleared, since no document is left to describe.
    if (!on) {
        SetStatusPanel(2, QString());
        SetStatusPanel(3, QString());
    }
}

// Reports false if the menu entry cannot be found.
bool frmMain::ShowHiddenChars() const
{
    QAction *a = actionNamed(QStringLiteral("mnuShowHiddenChars"));
    return a && a->isChecked();
}

void frmMain::ToggleHiddenChars()
{
    QAction *menu = actionNamed(QStringLiteral("mnuShowHiddenChars"));
    // The menu entry and the toolbar button both toggle; the one not clicked follows.
    const bool on = sender() == m_hiddenCharsButton ? m_hiddenCharsButton->isChecked() : menu->isChecked();
    menu->setChecked(on);
    m_hiddenCharsButton->setChecked(on);
    // The setting is sent to every programming document; child windows of other kinds are skipped.
    for (QWidget *w : ChildWindows())
        if (w->objectName() == QLatin1String(frmProgramming::kName))
            static_cast<frmProgramming *>(w)->txtText->ExecuteCmd(on ? 238 : 239);
}

void frmMain::FileOpen()
{
    const QString folder = Documents::LastFolder();
    // The dialog title is string 105 with its & mnemonic marker removed.
    const QStringList files = Prompts::instance().openFiles(this, ResString(105).remove(QLatin1Char('&')), folder,
                                                            QtFileDialogFilter(FileDialogFilter), true);
    // The batch scope covers opening every chosen file.
    BatchScope batch(this);
    m_docs->OpenFiles(files);
}

void frmMain::SaveAll()
{
    // Only programming documents are saved; browser and other child windows are skipped.
    for (QWidget *w : ChildWindows())
        if (w->objectName() == QLatin1String(frmProgramming::kName))
            static_cast<frmProgramming *>(w)->Save(true);
}

// Close needs an active child window; Close All needs at least one child window.
void frmMain::updateCloseCommands()
{
    if (QAction *close = actionNamed(QStringLiteral("mnuFileClose")))
        close->setEnabled(ActiveChild() != nullptr);
    if (QAction *closeAll = actionNamed(QStringLiteral("mnuFileCloseAll")))
        closeAll->setEnabled(!ChildWindows().isEmpty());
}

void frmMain::CloseActive()
{
    if (QMdiSubWindow *sub = m_mdi->activeSubWindow())
        sub->close();
    // The tabs are refreshed after the active window has closed.
    RefreshTabs();
}

void frmMain::CloseAll()
{
    // One batch scope covers the whole loop of closings.
    BatchScope batch(this);
    for (QMdiSubWindow *sub : m_mdi->subWindowList(QMdiArea::CreationOrder)) {
        const QString name = sub->widget() ? sub->widget()->objectName() : QString();
        // Only programming documents and browser windows are closed; child windows of any other
        // kind stay open.
        if (name == QLatin1String(frmProgramming::kName) || name == QLatin1String("frmBrowser"))
            sub->close();
    }
}
