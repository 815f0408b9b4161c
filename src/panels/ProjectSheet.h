#pragma once
#include "ProjectFile.h"

#include <QWidget>
#include <memory>
#include <functional>

class QAction;
class Worker;
class QLabel;
class QLineEdit;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// Sheet 1 of the side panel: the open project as a tree (root "Projekt", one node per member),
// the selected member's title, path (a link that opens the file) and description, and the
// toolbar to open, create and change projects. Each change is written to the file at once.
class ProjectSheet : public QWidget
{
    Q_OBJECT
public:
    explicit ProjectSheet(QWidget *parent = nullptr);
    ~ProjectSheet() override;

    // Loads the project into the panel. A file that is not a usable project is named in a
    // message and the project open before stays as it was. True when loaded.
    bool OpenProject(const QString &path);
    bool AddProjFile(const QString &path);
    // Asks for a file when `path` is empty; adds it, selects it and opens its properties.
    void FullAddProjFile(const QString &path);
    bool RemoveProjFile(int position);

    // The toolbar's buttons.
    void OpenProj();
    void NewProj();
    void Props();
    void Add();
    void AddEllipsis();
    void Remove();

    QString ProjectName() const;
    QTreeWidget *Tree() const { return m_tree; }
    QLineEdit *TitleBox() const { return m_title; }
    QLineEdit *PathBox() const { return m_pathBox; }
    QLineEdit *DescriptionBox() const { return m_description; }
    QToolBar *Toolbar() const { return m_bar; }
    QAction *Button(const QString &key) const;
    // The selected member's position, or -1 for the root or nothing.
    int SelectedPosition() const;
    void SelectNode(QTreeWidgetItem *node);

    static inline std::function<void(const QString &)> OpenFileHook;
    // True once the members' files have been looked for (on a worker) after the last load.
    bool MembersChecked() const { return m_checked; }
    // A member whose file was not found when the project was loaded.
    static bool IsMissing(const QTreeWidgetItem *node);

signals:
    void MembersCheckedChanged();

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void showMember(QTreeWidgetItem *node);
    void clearBoxes(bool initial);
    // Tells why the project file could not be used; false for that case.
    bool report(ProjectFile::Status status, const QString &path, const QString &why = QString());
    void setStatus(const QString &text);

    QLabel *m_name;
    QTreeWidget *m_tree;
    QLineEdit *m_title, *m_pathBox, *m_description;
    QToolBar *m_bar;
    void openMember(const QString &path);
    void checkMembers();

    bool m_linkHover = false;
    bool m_checked = false;
    quint64 m_load = 0; // each load; answers for an older one are dropped
    std::unique_ptr<Worker> m_worker;
};
