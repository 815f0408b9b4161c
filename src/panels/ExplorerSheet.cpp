/*
 * Builds the explorer sheet: a path box on top, then a split panel holding a folder tree and,
 * beside it, a pattern box over the file list, all placed by hand on resize. Every disk read runs
 * on m_worker and answers on the window thread, guarded by a counter. m_generation drops tree
 * answers from before the last FillDrives, and m_selectRequest drops list and size answers once a
 * newer listing or a time-out has taken over. Tree nodes start with a placeholder child and are
 * read when first expanded, and m_nodes finds a node by its folder key. The listed folder is
 * watched, and a change rereads it quietly after a short pause.
 */
#include "ExplorerSheet.h"

#include "CommandRegistration.h"
#include "Documents.h"
#include "ExplorerListModel.h"
#include "ExplorerLogic.h"
#include "ResStrings.h"
#include "Services.h"
#include "SplitPanel.h"
#include "Twips.h"
#include "Worker.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QDesktopServices>
#include <QStringListModel>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>

using namespace ExplorerLogic;

namespace {
// Each real node stores its folder key here, in the FolderKey form with a trailing slash.
constexpr int kKeyRole = Qt::UserRole;
// Set only on the dummy child that gives an unread node its expand arrow.
constexpr int kPlaceholderRole = Qt::UserRole + 1;
constexpr int kSizeChunk = 2000;

QIcon driveIcon(Volume::Kind kind)
{
    QStyle *s = QApplication::style();
    switch (kind) {
    case Volume::Removable: return s->standardIcon(QStyle::SP_DriveFDIcon);
    case Volume::Optical: return s->standardIcon(QStyle::SP_DriveCDIcon);
    case Volume::Network: return s->standardIcon(QStyle::SP_DriveNetIcon);
    default: return s->standardIcon(QStyle::SP_DriveHDIcon);
    }
}

void addPlaceholder(QTreeWidgetItem *node)
{
    auto *p = new QTreeWidgetItem(node);
    p->setData(0, kPlaceholderRole, true);
}
} // namespace

struct ExplorerFolders {
    ReadStatus status;
    QList<SubFolder> folders;
};

ExplorerSheet::ExplorerSheet(QWidget *parent) : QWidget(parent), m_worker(new Worker(this))
{
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("txtOpen"));
    m_path->setPlaceholderText(ResString(215));
    m_path->installEventFilter(this);
    // Enter opens the typed path as a file; empty text, or text equal to the placeholder string,
    // opens nothing.
    connect(m_path, &QLineEdit::returnPressed, this, [this] {
        const QString text = m_path->text();
        if (!text.isEmpty() && text != ResString(215))
            openFile(text);
    });

    m_split = new SplitPanel(this);
    m_split->setObjectName(QStringLiteral("Picture1"));
    m_split->SetHorizontalSplit(true);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tvwFolders"));
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tree, &QTreeWidget::itemExpanded, this, &ExplorerSheet::expand);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { nodeClicked(node); });
    // From the keyboard, Enter on a folder lists it as a click does.
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *node) { nodeClicked(node); });
    connect(m_tree, &QTreeWidget::customContextMenuRequested, this, &ExplorerSheet::contextMenu);
    // Arrows and a typed name move to a folder: it is listed as a click lists it, once the keys
    // rest, so an arrow held down does not read every folder it passes. A mouse click lists at
    // once through itemClicked.
    m_keyChoice = new QTimer(this);
    m_keyChoice->setSingleShot(true);
    m_keyChoice->setInterval(150);
    // A change made with a mouse button down comes from a click, which itemClicked lists already.
    // So only keyboard moves in the focused tree start the timer, and each move restarts it.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) {
        if (node && m_tree->hasFocus() && QApplication::mouseButtons() == Qt::NoButton)
            m_keyChoice->start();
    });
    connect(m_keyChoice, &QTimer::timeout, this, [this] {
        QTreeWidgetItem *node = m_tree->currentItem();
        if (node && FolderKey(node->data(0, kKeyRole).toString()) != m_listFolder)
            nodeClicked(node);
    });

    m_files = new QWidget(this);
    m_files->setObjectName(QStringLiteral("picFilterFiles"));
    m_files->installEventFilter(this);
    m_pattern = new QLineEdit(QStringLiteral("*.*"), m_files);
    m_pattern->setObjectName(QStringLiteral("txtFilterPattern"));
    m_list = new QTreeView(m_files);
    m_list->setObjectName(QStringLiteral("lvwExplorer"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true); // a folder of many thousand files scrolls without measuring each row
    m_list->setItemsExpandable(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_model = new ExplorerListModel(this);
    m_list->setModel(m_model);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(m_list, &QTreeView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            openFile(m_model->FilePath(index.row()));
    });
    // Every edit switches marking on. SetPattern signals nothing, so the viewport is repainted
    // here, and the view then asks again only for the rows on screen.
    connect(m_pattern, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_model->SetPattern(text, true);
        m_list->viewport()->update();
    });

    m_split->SetControl1(m_tree);
    m_split->SetControl2(m_files);

    m_refresh = new QTimer(this);
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(300);
    // Each directoryChanged restarts this timer, so a burst of changes gives one quiet reread 300
    // ms after the last one.
    connect(m_refresh, &QTimer::timeout, this, [this] {
        if (!m_listFolder.isEmpty())
            showList(m_listFolder, true);
    });

    m_context = new QMenu(this);
    m_context->setObjectName(QStringLiteral("mnuContextTree"));
    QAction *copy = m_context->addAction(ResString(613));
    copy->setObjectName(QStringLiteral("mnuCopyFolderPath"));
    QAction *open = m_context->addAction(ResString(912));
    open->setObjectName(QStringLiteral("mnuContextExplorer"));
    QAction *findHere = m_context->addAction(ResStringOrBuiltIn(44));
    findHere->setObjectName(QStringLiteral("mnuFindInFolder"));
    connect(findHere, &QAction::triggered, this, [this] {
        // Without a search service the action does nothing. The path is passed without its
        // trailing slash.
        if (QTreeWidgetItem *n = m_tree->currentItem(); n && Services::search)
            Services::search->FindInFolder(FolderPathOf(n));
    });
    m_context->setDefaultAction(copy);
    connect(copy, &QAction::triggered, this, [this] {
        if (QTreeWidgetItem *n = m_tree->currentItem())
            QGuiApplication::clipboard()->setText(FolderPathOf(n));
    });
    connect(open, &QAction::triggered, this, [this] {
        // The desktop's file manager through the URL handler: no command line is built.
        if (QTreeWidgetItem *n = m_tree->currentItem())
            QDesktopServices::openUrl(QUrl::fromLocalFile(FolderPathOf(n)));
    });

    FillDrives();
}

ExplorerSheet::~ExplorerSheet()
{
    delete m_worker;
}

void ExplorerSheet::FillDrives()
{
    // Raising the generation makes every pending read and time-out of the old tree drop its
    // answer. The maps are cleared before the tree deletes its nodes, so no key is left pointing
    // at a deleted node.
    ++m_generation;
    m_pending.clear();
    m_timedOut.clear();
    m_nodes.clear();
    m_tree->clear();
    for (const Volume &v : Volumes()) {
        auto *node = new QTreeWidgetItem(m_tree, {v.text});
        // "/media/stick" is stored as "/media/stick/", the form that child keys are built on.
        const QString key = FolderKey(v.path);
        node->setData(0, kKeyRole, key);
        node->setIcon(0, driveIcon(v.kind));
        node->setToolTip(0, v.path);
        addPlaceholder(node);
        m_nodes.insert(key, node);
    }
}

bool ExplorerSheet::IsUnread(const QTreeWidgetItem *node)
{
    // A node read with no sub-folders, or one whose read failed, has no children and counts as
    // read.
    return node && node->childCount() > 0 && node->child(0)->data(0, kPlaceholderRole).toBool();
}

QTreeWidgetItem *ExplorerSheet::NodeOf(const QString &key) const
{
    return m_nodes.value(FolderKey(key));
}

QString ExplorerSheet::FolderPathOf(const QTreeWidgetItem *node)
{
    if (!node)
        return {};
    QString key = node->data(0, kKeyRole).toString();
    // "/home/u/" becomes "/home/u", while the root key "/" is kept because its size is 1.
    if (key.size() > 1 && key.endsWith(QLatin1Char('/')))
        key.chop(1);
    return key;
}

void ExplorerSheet::expand(QTreeWidgetItem *node)
{
    // Nothing happens for a node already read, or for one whose read is still pending; m_pending
    // holds the generation each read was started in.
    if (!IsUnread(node))
        return;
    const QString key = node->data(0, kKeyRole).toString();
    if (m_pending.contains(key))
        return;
    const quint64 generation = m_generation;
    m_pending.insert(key, generation);
    m_tree->setCursor(Qt::BusyCursor);
    // If the read has not answered after ReadTimeoutMs, the node is marked timed out and closed, a
    // tip is shown, and FolderRead reports failure. The key stays in m_pending until the answer
    // comes.
    QTimer::singleShot(ReadTimeoutMs, this, [this, key, generation] {
        if (generation != m_generation || !m_pending.contains(key))
            return;
        // The device does not answer: the node closes and stays unread, so it can be tried
        // again; the answer, should it come, still fills it.
        m_timedOut.insert(key, true);
        if (QTreeWidgetItem *n = m_nodes.value(key))
            n->setExpanded(false);
        m_tree->unsetCursor();
        tip(ResString(285), ResString(286));
        emit FolderRead(key, false);
    });
    m_worker->Run<ExplorerFolders>(
        [key, hook = ReadHookForTesting] {
            if (hook)
                hook(key);
            const ExplorerLogic::FolderRead r = ReadSubFolders(key);
            return ExplorerFolders{r.status, r.folders};
        },
        [this, key, generation](const ExplorerFolders &r) {
            if (generation != m_generation)
                return;
            m_pending.remove(key);
            // take removes the time-out mark and tells whether the time-out has already reported
            // this folder.
            const bool late = m_timedOut.take(key);
            if (m_pending.isEmpty())
                m_tree->unsetCursor();
            QTreeWidgetItem *n = m_nodes.value(key);
            // The node may have been read by now or removed from the map; in that case nothing
            // changes and no signal is sent.
            if (!n || !IsUnread(n))
                return;
            if (r.status == ReadStatus::Ok) {
                addFolderNodes(n, key, r);
            } else {
                // A failed read removes the placeholder, so the node loses its expand arrow. A tip
                // is shown only when no time-out has shown one already.
                delete n->takeChild(0);
                if (!late) {
                    if (r.status == ReadStatus::Denied)
                        tip(ResString(910), ResStringFormat(911, FolderPathOf(n)));
                    else
                        tip(ResString(285), ResString(286));
                }
            }
            if (!late)
                emit FolderRead(key, r.status == ReadStatus::Ok);
        });
}

void ExplorerSheet::addFolderNodes(QTreeWidgetItem *node, const QString &key, const ExplorerFolders &r)
{
    QStyle *s = style();
    const QIcon closed = s->standardIcon(QStyle::SP_DirClosedIcon);
    QIcon openable = closed;
    // Folders that have sub-folders get an icon whose On state is the open folder, which the view
    // shows while the node is expanded.
    openable.addPixmap(s->standardIcon(QStyle::SP_DirOpenIcon).pixmap(16), QIcon::Normal, QIcon::On);
    QList<QTreeWidgetItem *> children;
    children.reserve(r.folders.size());
    for (const SubFolder &f : r.folders) {
        auto *child = new QTreeWidgetItem({f.name});
        // "/home/u/" and "docs" give "/home/u/docs/", the same key FolderKey makes for that path,
        // so NodeOf finds the node.
        const QString childKey = key + f.name + QLatin1Char('/');
        child->setData(0, kKeyRole, childKey);
        child->setIcon(0, f.hasSubFolders ? openable : closed);
        if (f.hasSubFolders)
            addPlaceholder(child);
        m_nodes.insert(childKey, child);
        children.append(child);
    }
    // The placeholder is removed before the children are added in one call, so IsUnread is false
    // from here on.
    delete node->takeChild(0);
    node->addChildren(children);
}

void ExplorerSheet::nodeClicked(QTreeWidgetItem *node)
{
    if (node && !node->data(0, kPlaceholderRole).toBool())
        showList(node->data(0, kKeyRole).toString());
}

void ExplorerSheet::SelectFolder(QTreeWidgetItem *node)
{
    if (!node)
        return;
    // The folder is listed at once rather than waiting for the key timer.
    m_tree->setCurrentItem(node);
    nodeClicked(node);
}

void ExplorerSheet::FillFileList()
{
    if (!m_listFolder.isEmpty())
        showList(m_listFolder);
}

void ExplorerSheet::showList(const QString &folder, bool quiet)
{
    // Each listing takes a new request number; answers, time-outs and size chunks that hold an
    // older number are dropped.
    const quint64 request = ++m_selectRequest;
    if (!quiet)
        QTimer::singleShot(ReadTimeoutMs, this, [this, request] {
            if (request != m_selectRequest)
                return;
            ++m_selectRequest; // the answer, should it come, is dropped: the list stays as it was
            tip(ResString(891), ResString(892));
        });
    m_worker->Run<FileListing>([folder, hook = ReadHookForTesting] {
        if (hook)
            hook(folder);
        return ListFiles(folder);
    }, [this, folder, request, quiet](const FileListing &r) {
        if (request != m_selectRequest)
            return;
        ++m_selectRequest; // answered: the time-out has nothing more to say
        if (r.status != ReadStatus::Ok) {
            if (quiet) {
                // A quiet refresh that fails empties the list without a tip. A requested listing
                // that fails leaves the list as it was and shows a tip.
                m_model->Reset(folder, {}); // the folder went away under the list
            } else if (r.status == ReadStatus::Denied) {
                tip(ResString(910), ResStringFormat(911, FolderKey(folder)));
            } else {
                tip(ResString(891), ResString(892));
            }
            return;
        }
        // Reset switches marking off, so a quiet refresh turns it back on with the box's pattern.
        // It also restores the scroll position, so a change on disk does not move the view.
        const bool marking = quiet && m_model->PatternOn();
        const int scroll = m_list->verticalScrollBar()->value();
        m_model->Reset(folder, r.names);
        if (marking)
            m_model->SetPattern(m_pattern->text(), true);
        if (quiet)
            m_list->verticalScrollBar()->setValue(scroll);
        const QString key = FolderKey(folder);
        // The watcher is made once and watches only the listed folder; its directoryChanged starts
        // m_refresh.
        if (key != m_listFolder) {
            // The list follows changes on disk in the folder it shows.
            if (!m_watch) {
                m_watch = new QFileSystemWatcher(this);
                connect(m_watch, &QFileSystemWatcher::directoryChanged, m_refresh, qOverload<>(&QTimer::start));
            }
            if (!m_watch->directories().isEmpty())
                m_watch->removePaths(m_watch->directories());
            m_watch->addPath(key);
            m_listFolder = key;
        }
        emit ListFolderChanged(key);
        // Sizes come in pieces, the first screenful first.
        const QStringList names = r.names;
        // listing is the request number after this answer's increment. A later listing or refresh
        // raises it, so the chunks of this listing are then dropped.
        const quint64 listing = m_selectRequest;
        auto channel = m_worker->channel();
        Worker::Start([channel, key, names, listing, this] {
            // 4500 names give three reads, starting at 0, 2000 and 4000, with 2000, 2000 and 500
            // sizes. Each chunk is posted back through the worker's channel and set on the model.
            for (int first = 0; first < names.size(); first += kSizeChunk) {
                const QVector<qint64> sizes = FileSizes(key, names, first, kSizeChunk);
                Worker::Post(channel, [this, first, sizes, listing] {
                    if (listing == m_selectRequest)
                        m_model->SetSizes(first, sizes);
                });
            }
        });
    });
}

void ExplorerSheet::openFile(const QString &path)
{
    if (path.isEmpty())
        return;
    // A set OpenFileHook takes the place of the document service; with neither one, nothing opens.
    if (OpenFileHook)
        OpenFileHook(path);
    else if (Services::frame)
        Services::frame->docs().OpenNewFile(path);
}

void ExplorerSheet::tip(const QString &headline, const QString &text)
{
    if (Services::frame)
        Services::frame->ShowTip(headline, text, 0);
}

void ExplorerSheet::contextMenu(const QPoint &pos)
{
    QTreeWidgetItem *node = m_tree->itemAt(pos);
    // A right-click on empty space or on a placeholder opens no menu. The actions work on the
    // current item, which is why it is set here.
    if (!node || node->data(0, kPlaceholderRole).toBool())
        return;
    m_tree->setCurrentItem(node); // selected without the click's file listing
    m_context->popup(m_tree->viewport()->mapToGlobal(pos));
}

void ExplorerSheet::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    const int W = width(), H = height();
    const int boxH = m_path->sizeHint().height();
    m_path->setGeometry(0, 0, W, boxH);
    // The split panel starts 30 twips below the path box and takes the rest of the height.
    const int top = boxH + Twips::ToPx(30, this);
    m_split->setGeometry(0, top, W, std::max(0, H - top));
}

void ExplorerSheet::layoutFileArea()
{
    if (window()->isMinimized())
        return;
    const int W = m_files->width(), H = m_files->height();
    const int boxH = m_pattern->sizeHint().height();
    m_pattern->setGeometry(0, 0, W, boxH);
    // The list starts 30 twips below the pattern box and leaves 60 twips of the height free, 30
    // above it and 30 below.
    m_list->setGeometry(0, boxH + Twips::ToPx(30, this), W, std::max(0, H - (boxH + Twips::ToPx(60, this))));
    m_list->setColumnWidth(1, Twips::ToPx(1000, this));
    // The size column is fixed at 1000 twips; the name column takes the width less 1330 twips, and
    // never less than 20 pixels.
    m_list->setColumnWidth(0, std::max(20, W - Twips::ToPx(1330, this)));
}

void ExplorerSheet::ensureCompleter()
{
    if (m_completer)
        return;
    // The completer is built only on the first focus; the flag keeps a later focus from adding
    // another one.
    m_completer = true;
    // Completion from the folder typed so far, read on the worker like every folder here: a
    // path on a volume that does not answer leaves the box without suggestions, never stuck.
    auto *model = new QStringListModel(this);
    auto *completer = new QCompleter(model, this);
    completer->setCaseSensitivity(Qt::CaseSensitive);
    m_path->setCompleter(completer);
    // textEdited fires only for the user's typing, not for setText.
    connect(m_path, &QLineEdit::textEdited, this, [this, model, completer](const QString &text) {
        const int slash = int(text.lastIndexOf(QLatin1Char('/')));
        if (slash < 0)
            return;
        // The folder is the text up to its last slash, so "/home/u/Do" gives "/home/u/". While
        // typing stays inside that folder, it is not read again.
        const QString folder = text.left(slash + 1);
        if (folder == m_completionFolder)
            return;
        m_completionFolder = folder;
        m_worker->Run<QStringList>(
            [folder] {
                // Sub-folders come first, each with a trailing slash so that choosing one lets
                // typing go on into it; the files follow.
                QStringList entries;
                for (const SubFolder &f : ReadSubFolders(folder).folders)
                    entries << folder + f.name + QLatin1Char('/');
                for (const QString &n : ListFiles(folder).names)
                    entries << folder + n;
                return entries;
            },
            [this, folder, model, completer](const QStringList &entries) {
                // An answer for a folder the user has already typed past is dropped.
                if (folder != m_completionFolder)
                    return;
                model->setStringList(entries);
                // The popup opens only if the box still has focus and its text is still inside the
                // folder that was read.
                if (m_path->hasFocus() && m_path->text().startsWith(folder)) {
                    completer->setCompletionPrefix(m_path->text());
                    completer->complete();
                }
            });
    });
}

bool ExplorerSheet::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_files && e->type() == QEvent::Resize)
        layoutFileArea();
    if (watched == m_path && e->type() == QEvent::FocusIn)
        ensureCompleter();
    // Events go on to the base filter, so the watched widgets still receive them.
    return QWidget::eventFilter(watched, e);
}
