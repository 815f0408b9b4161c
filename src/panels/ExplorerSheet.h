#pragma once
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

class ExplorerListModel;
class QLineEdit;
class QMenu;
class QFileSystemWatcher;
class QTimer;
class Worker;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class SplitPanel;

// Sheet 0 of the side panel: the path box `txtOpen`, and in the split panel `Picture1` the
// folder tree `tvwFolders` above the file area `picFilterFiles` (pattern box `txtFilterPattern`,
// file list `lvwExplorer`). Folders are read on a worker thread: a volume that does not answer
// gives the drive-not-ready tip after a few seconds and never stops the window.
class ExplorerSheet : public QWidget
{
    Q_OBJECT
public:
    explicit ExplorerSheet(QWidget *parent = nullptr);
    ~ExplorerSheet() override;

    // One node per volume, each unread.
    void FillDrives();
    // Shows the files of the folder last selected in the tree again.
    void FillFileList();
    // Selects the folder's node as a click does (the node must exist).
    void SelectFolder(QTreeWidgetItem *node);
    // The node of a folder key ("/home/me/"), or nullptr when it has not been read.
    QTreeWidgetItem *NodeOf(const QString &key) const;
    // The folder the file list shows ("" before the first).
    QString ListFolder() const { return m_listFolder; }
    // The folder path of a node as copied and opened by the context menu.
    static QString FolderPathOf(const QTreeWidgetItem *node);
    static bool IsUnread(const QTreeWidgetItem *node);

    QTreeWidget *Tree() const { return m_tree; }
    QTreeView *List() const { return m_list; }
    ExplorerListModel *ListModel() const { return m_model; }
    QLineEdit *PathBox() const { return m_path; }
    QLineEdit *PatternBox() const { return m_pattern; }
    SplitPanel *Split() const { return m_split; }
    QMenu *ContextMenu() const { return m_context; }
    // How long a folder may take before the drive counts as not ready.
    static inline int ReadTimeoutMs = 3000;
    // Opening a file: the frame's documents unless a test sets another.
    static inline std::function<void(const QString &)> OpenFileHook;
    // Tests: runs on the worker thread before each folder is read (to stand for a slow device).
    static inline std::function<void(const QString &)> ReadHookForTesting;

signals:
    // A node's sub-folders were read (or failed); the file list was pointed at a folder.
    void FolderRead(const QString &key, bool ok);
    void ListFolderChanged(const QString &folder);

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void expand(QTreeWidgetItem *node);
    void nodeClicked(QTreeWidgetItem *node);
    // `quiet`: a refresh after a change on disk, without tips and keeping the marking.
    void showList(const QString &folder, bool quiet = false);
    void addFolderNodes(QTreeWidgetItem *node, const QString &key, const struct ExplorerFolders &folders);
    void openFile(const QString &path);
    void tip(const QString &headline, const QString &text);
    void layoutFileArea();
    void contextMenu(const QPoint &pos);
    void ensureCompleter();

    QLineEdit *m_path;
    SplitPanel *m_split;
    QTreeWidget *m_tree;
    QWidget *m_files;
    QLineEdit *m_pattern;
    QTreeView *m_list;
    ExplorerListModel *m_model = nullptr;
    QMenu *m_context;
    Worker *m_worker;
    QFileSystemWatcher *m_watch = nullptr;
    QTimer *m_refresh;
    QTimer *m_keyChoice; // lists the folder chosen with the keyboard once the keys rest
    QHash<QString, QTreeWidgetItem *> m_nodes;
    QHash<QString, bool> m_timedOut;
    QString m_listFolder;
    quint64 m_generation = 0; // FillDrives starts a new one: answers for old nodes are dropped
    QHash<QString, quint64> m_pending; // keys being read
    quint64 m_selectRequest = 0;
    bool m_completer = false;
    QString m_completionFolder; // the folder the completion list holds
};
