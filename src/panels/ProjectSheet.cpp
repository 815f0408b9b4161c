/*
 * Shows one project as a tree with a root node and one child per member. Three boxes show the
 * selected member, and a toolbar holds six actions. Every edit is written to disk through
 * ProjectFile, and then the whole project is reloaded by OpenProject. OpenProject rebuilds the
 * tree, clears the selection and starts a background check that greys members whose files are
 * gone. The hidden label's text, read through ProjectName, is the path of the open project and the
 * target of every edit. Item data carries each member's path, description, position in the file
 * and missing flag; position -1 marks the root.
 */
#include "ProjectSheet.h"

#include "Documents.h"
#include "PathHelpers.h"
#include "Prompts.h"
#include "ResStrings.h"
#include "Services.h"
#include "Twips.h"
#include "Worker.h"
#include "frmProgramming.h"
#include "frmProjectProps.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>

using namespace ProjectFile;

namespace {
// kPositionRole holds the member's index in the project file, or -1 on the root. The role
// Qt::UserRole + 3 is set directly in OpenProject.
constexpr int kPathRole = Qt::UserRole;
constexpr int kDescriptionRole = Qt::UserRole + 1;
constexpr int kPositionRole = Qt::UserRole + 2;
constexpr int kMissingRole = Qt::UserRole + 4;
QString projectFilter()
{
    return ResString(877) + QStringLiteral(" (*.svp)");
}
QString allFilesFilter()
{
    return ResString(837) + QStringLiteral(" (*)");
}
} // namespace

ProjectSheet::ProjectSheet(QWidget *parent) : QWidget(parent), m_worker(std::make_unique<Worker>(this))
{
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("lblProjectName"));
    m_name->hide();

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    // Any change of the current node refills the boxes from that node's data.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) { showMember(node); });

    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("txtProjFiletitle"));
    m_title->setReadOnly(true);
    m_pathBox = new QLineEdit(this);
    m_pathBox->setObjectName(QStringLiteral("txtProjFilepath"));
    m_pathBox->setReadOnly(true);
    m_pathBox->setCursor(Qt::PointingHandCursor);
    m_pathBox->setStyleSheet(QStringLiteral("color: blue;"));
    // The filter makes the path box act as a link: it underlines on hover and opens the member on
    // a left click.
    m_pathBox->installEventFilter(this);
    m_description = new QLineEdit(this);
    m_description->setObjectName(QStringLiteral("txtProjDescription"));

    m_bar = new QToolBar(this);
    m_bar->setObjectName(QStringLiteral("tbProject"));
    m_bar->setIconSize(QSize(16, 16));
    QStyle *s = style();
    const struct {
        const char *key;
        int tip; // an interface string; 0: none
        const char *theme;
        QStyle::StandardPixmap fallback;
        void (ProjectSheet::*run)();
    } buttons[] = {
        {"OpenProj", 893, "document-open", QStyle::SP_DialogOpenButton, &ProjectSheet::OpenProj},
        {"NewProj", 894, "document-new", QStyle::SP_FileIcon, &ProjectSheet::NewProj},
        {"Props", 895, "document-properties", QStyle::SP_FileDialogInfoView, &ProjectSheet::Props},
        {"Add", 876, "list-add", QStyle::SP_FileDialogNewFolder, &ProjectSheet::Add},
        {"AddEllipsis", 0, "document-open-folder", QStyle::SP_DirOpenIcon, &ProjectSheet::AddEllipsis},
        {"Remove", 896, "list-remove", QStyle::SP_TrashIcon, &ProjectSheet::Remove},
    };
    for (const auto &b : buttons) {
        // A theme icon is used when present, otherwise the style's standard pixmap.
        QAction *a = m_bar->addAction(QIcon::fromTheme(QLatin1String(b.theme), s->standardIcon(b.fallback)), QString());
        a->setObjectName(QLatin1String(b.key));
        if (b.tip)
            a->setToolTip(ResString(b.tip));
        else
            a->setText(QStringLiteral("..."));
        connect(a, &QAction::triggered, this, b.run);
        // Only OpenProj and NewProj work without a project; OpenProject enables the other four.
        if (qstrcmp(b.key, "OpenProj") != 0 && qstrcmp(b.key, "NewProj") != 0)
            a->setEnabled(false); // until a project is open
    }
    // The boxes show placeholder texts until a project opens.
    clearBoxes(true);
    auto *root = new QTreeWidgetItem(m_tree, {ResString(232)});
    // The position -1 makes showMember, Props and Remove treat the root as no member.
    root->setData(0, kPositionRole, -1);
    root->setIcon(0, s->standardIcon(QStyle::SP_DirIcon));
}

ProjectSheet::~ProjectSheet() = default;

bool ProjectSheet::IsMissing(const QTreeWidgetItem *node)
{
    return node && node->data(0, kMissingRole).toBool();
}

void ProjectSheet::checkMembers()
{
    // Looked for on a worker: members may lie on a volume that does not answer.
    QStringList paths;
    const QTreeWidgetItem *root = m_tree->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i)
        paths << root->child(i)->data(0, kPathRole).toString();
    // Each check bumps m_load, so a result from an earlier check that arrives after a reload is
    // dropped by the compare in the second lambda.
    const quint64 load = ++m_load;
    m_checked = false;
    m_worker->Run<QVector<bool>>(
        [paths] {
            QVector<bool> missing;
            missing.reserve(paths.size());
            for (const QString &p : paths)
                missing.append(!QFileInfo(p).isFile());
            return missing;
        },
        [this, load](const QVector<bool> &missing) {
            if (load != m_load)
                return;
            QTreeWidgetItem *root = m_tree->topLevelItem(0);
            // Results are matched to nodes by index and bounded by both counts. Only missing nodes
            // are changed, because OpenProject builds fresh nodes for each load.
            for (int i = 0; root && i < root->childCount() && i < missing.size(); ++i) {
                if (!missing[i])
                    continue;
                QTreeWidgetItem *node = root->child(i);
                node->setData(0, kMissingRole, true);
                node->setForeground(0, palette().color(QPalette::Disabled, QPalette::Text));
                QFont f = node->font(0);
                f.setItalic(true);
                node->setFont(0, f);
                node->setToolTip(0, ResStringFormat(918, node->data(0, kPathRole).toString()));
            }
            // m_checked turns true only once the latest check's result has been applied.
            m_checked = true;
            emit MembersCheckedChanged();
        });
}

void ProjectSheet::openMember(const QString &path)
{
    // A member gone from the disk is said as such; no empty document is opened for it.
    if (!QFileInfo(path).exists()) {
        Prompts::instance().message(window(), ResStringFormat(918, path), MsgStyle::Exclamation,
                                    QStringLiteral("Scrivolant"));
        return;
    }
    // OpenFileHook takes precedence over the frame service; with neither, nothing is opened.
    if (OpenFileHook)
        OpenFileHook(path);
    else if (Services::frame)
        Services::frame->docs().OpenNewFile(path);
}

QAction *ProjectSheet::Button(const QString &key) const
{
    // Finds the action by the object name set from the constructor's table, for example "Remove".
    return m_bar->findChild<QAction *>(key);
}

QString ProjectSheet::ProjectName() const
{
    return m_name->text();
}

void ProjectSheet::clearBoxes(bool initial)
{
    m_title->setText(initial ? QStringLiteral("(Title)") : QString());
    m_pathBox->setText(initial ? QStringLiteral("(File Path)") : QString());
    m_pathBox->setToolTip(QString());
    m_description->setText(initial ? QStringLiteral("(Description)") : QString());
}

// Returns true only for Ok; every other status shows a message and returns false. WriteFailed has
// its own text with the write error, while the other statuses become a reason inside string 913,
// with Unreadable falling to the default.
bool ProjectSheet::report(Status status, const QString &path, const QString &why)
{
    if (status == Status::Ok)
        return true;
    QString reason;
    switch (status) {
    case Status::TooLarge: reason = ResString(915); break;
    case Status::NotProject: reason = ResString(914); break;
    case Status::WriteFailed:
        Prompts::instance().message(window(), ResStringFormat(917, path, why), MsgStyle::Exclamation,
                                    QStringLiteral("Scrivolant"));
        return false;
    default: reason = ResString(916); break;
    }
    Prompts::instance().message(window(), ResStringFormat(913, path, reason), MsgStyle::Exclamation,
                                QStringLiteral("Scrivolant"));
    return false;
}

bool ProjectSheet::OpenProject(const QString &path)
{
    // On failure nothing has been touched yet, so the tree and the open project stay as they were.
    const Project project = Load(path);
    if (!report(project.status, path))
        return false;
    m_tree->clear();
    QStyle *s = style();
    auto *root = new QTreeWidgetItem(m_tree, {ResString(232)});
    root->setData(0, kPositionRole, -1);
    root->setIcon(0, s->standardIcon(QStyle::SP_DirIcon));
    const QIcon fileIcon = s->standardIcon(QStyle::SP_FileIcon);
    QList<QTreeWidgetItem *> nodes;
    nodes.reserve(project.members.size());
    for (int i = 0; i < project.members.size(); ++i) {
        const Member &m = project.members[i];
        // Nodes are created unparented and added to the root in one call.
        auto *node = new QTreeWidgetItem({m.title});
        node->setData(0, kPathRole, m.path);
        node->setData(0, kDescriptionRole, m.description);
        node->setData(0, kPositionRole, i);
        node->setData(0, Qt::UserRole + 3, QStringLiteral("File%1").arg(i)); // the node's key
        node->setIcon(0, fileIcon);
        node->setToolTip(0, m.path);
        nodes.append(node);
    }
    root->addChildren(nodes);
    // The name changes only after a successful load, so later edits target this file.
    m_name->setText(path);
    root->setExpanded(true);
    // Signals are blocked so clearing the selection does not run showMember. The boxes are then
    // emptied, not reset to placeholders.
    m_tree->blockSignals(true);
    m_tree->setCurrentItem(nullptr);
    m_tree->blockSignals(false);
    clearBoxes(false);
    for (const char *key : {"Props", "Add", "AddEllipsis", "Remove"})
        Button(QLatin1String(key))->setEnabled(true);
    // The check starts after the tree is built, because it reads the paths from the nodes.
    checkMembers();
    return true;
}

int ProjectSheet::SelectedPosition() const
{
    const QTreeWidgetItem *n = m_tree->currentItem();
    // Returns -1 when nothing is selected and also for the root.
    return n ? n->data(0, kPositionRole).toInt() : -1;
}

void ProjectSheet::SelectNode(QTreeWidgetItem *node)
{
    m_tree->setCurrentItem(node);
    // setCurrentItem emits only on a change, so the explicit call refreshes the boxes when the
    // node was already current.
    showMember(node);
}

void ProjectSheet::showMember(QTreeWidgetItem *node)
{
    if (!node || node->data(0, kPositionRole).toInt() < 0) {
        clearBoxes(false);
        return;
    }
    m_title->setText(node->text(0));
    m_pathBox->setText(node->data(0, kPathRole).toString());
    m_pathBox->setToolTip(m_pathBox->text());
    m_pathBox->setCursorPosition(0);
    m_description->setText(node->data(0, kDescriptionRole).toString());
}

bool ProjectSheet::AddProjFile(const QString &path)
{
    QString why;
    const QString project = ProjectName();
    // The project is reloaded after the write so that node positions match the file again.
    if (!report(AddMember(project, path, &why), project, why))
        return false;
    return OpenProject(project);
}

void ProjectSheet::FullAddProjFile(const QString &given)
{
    QString path = given;
    // An empty path opens a single-file dialog that starts in the project's folder.
    if (path.isEmpty()) {
        const QStringList chosen = Prompts::instance().openFiles(window(), ResString(876), FolderOf(ProjectName()),
                                                                 allFilesFilter(), false);
        if (chosen.isEmpty())
            return; // cancelled: the project stays as it was
        path = chosen.first();
    }
    if (!AddProjFile(path))
        return;
    QTreeWidgetItem *root = m_tree->topLevelItem(0);
    // AddMember appends, so the last child is the new member; its properties dialog then opens at
    // once.
    if (root && root->childCount() > 0)
        SelectNode(root->child(root->childCount() - 1));
    Props();
}

bool ProjectSheet::RemoveProjFile(int position)
{
    QString why;
    const QString project = ProjectName();
    if (!report(RemoveMember(project, position, &why), project, why))
        return false;
    return OpenProject(project);
}

void ProjectSheet::OpenProj()
{
    // The dialog starts in the folder of the open project, if any.
    const QStringList chosen = Prompts::instance().openFiles(window(), ResString(875), FolderOf(ProjectName()),
                                                             projectFilter(), false);
    if (!chosen.isEmpty())
        OpenProject(chosen.first());
}

void ProjectSheet::NewProj()
{
    QString path = Prompts::instance().saveFile(window(), ResString(850), FolderOf(ProjectName()), projectFilter());
    if (path.isEmpty())
        return; // cancelled: the open project and its file stay as they were
    // A name typed without an extension gets the project one, as save dialogs add theirs, so the
    // Open Project dialog lists it. The dialog asked only about the name as typed.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".svp");
        // The overwrite question is asked only when the extension was added and that file exists.
        // The second button is the default, and any answer but Yes cancels.
        if (QFileInfo::exists(path)
            && Prompts::instance().message(window(), ResStringFormat(849, FileNameOf(path)),
                                           MsgStyle::YesNo | MsgStyle::Exclamation | MsgStyle::DefaultButton2,
                                           ResString(850)) != MsgResult::Yes)
            return;
    }
    QString why;
    // A failed Create is reported as a write failure, and the open project stays loaded.
    if (!Create(path, &why)) {
        report(Status::WriteFailed, path, why);
        return;
    }
    OpenProject(path);
}

void ProjectSheet::Props()
{
    QTreeWidgetItem *node = m_tree->currentItem();
    const int position = SelectedPosition();
    // Nothing happens when nothing is selected or the root is selected.
    if (!node || position < 0)
        return;
    frmProjectProps dialog(window());
    dialog.ShowProps(m_title->text(), m_pathBox->text(), m_description->text());
    dialog.setProperty("Tag", position);
    if (dialog.Run() != QDialog::Accepted)
        return;
    QString why;
    const QString project = ProjectName();
    // The reload clears the selection, so the edited member is selected again by its position.
    if (report(SetMember(project, position, {dialog.Path(), dialog.Title(), dialog.Description()}, &why), project, why)
        && OpenProject(project)) {
        QTreeWidgetItem *root = m_tree->topLevelItem(0);
        if (root && position < root->childCount())
            SelectNode(root->child(position));
    }
}

void ProjectSheet::Add()
{
    QString path;
    // The active document's file name is used. Without a frame or a document the path stays empty,
    // and FullAddProjFile asks with a dialog.
    if (Services::frame)
        if (frmProgramming *doc = Services::frame->ActiveDocument())
            path = doc->CurFilename();
    FullAddProjFile(path);
}

void ProjectSheet::AddEllipsis()
{
    FullAddProjFile(QString());
}

void ProjectSheet::Remove()
{
    const int position = SelectedPosition();
    if (position < 0)
        return;
    const QTreeWidgetItem *root = m_tree->topLevelItem(0);
    // At least two members are required, so the last member of a project cannot be removed; a
    // message is shown instead.
    if (root && root->childCount() >= 2) {
        RemoveProjFile(position);
    } else {
        Prompts::instance().message(window(), ResString(879), MsgStyle::OkOnly | MsgStyle::Critical, ResString(880));
    }
}

void ProjectSheet::setStatus(const QString &text)
{
    // The status pane is found by object name in the window; if it is absent, nothing is shown.
    if (auto *pane = window()->findChild<QLabel *>(QStringLiteral("sbPanel1")))
        pane->setText(text);
}

void ProjectSheet::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    auto tw = [this](double t) { return Twips::ToPx(t, this); };
    const int W = width(), H = height();
    const int boxW = std::max(0, W - tw(40));
    const int barH = m_bar->sizeHint().height();
    const int boxH = m_title->sizeHint().height();
    // The tree takes what the three boxes and the toolbar below it leave: boxes of this desktop
    // are taller than the 1500 twips once left for them.
    const int gap = tw(60);
    // The smaller bound wins. For example, with H = 600, tw(1500) = 100, barH = 26, boxH = 22 and
    // gap = 4: 600 - 100 = 500 and 600 - 26 - 66 - 16 = 492, so the tree gets 492 px.
    const int treeH = std::max(0, std::min(H - tw(1500), H - barH - 3 * boxH - 4 * gap));
    m_tree->setGeometry(0, 0, boxW, treeH);
    m_title->setGeometry(0, treeH + gap, boxW, boxH);
    m_pathBox->setGeometry(0, treeH + 2 * gap + boxH, boxW, boxH);
    m_description->setGeometry(0, treeH + 3 * gap + 2 * boxH, boxW, boxH);
    // The toolbar is pinned to the bottom edge, below the three boxes.
    m_bar->setGeometry(0, H - barH, boxW, barH);
}

bool ProjectSheet::eventFilter(QObject *watched, QEvent *e)
{
    // Events of other watched objects are passed on unchanged.
    if (watched != m_pathBox)
        return QWidget::eventFilter(watched, e);
    auto underline = [this](bool on) {
        QFont f = m_pathBox->font();
        f.setUnderline(on);
        m_pathBox->setFont(f);
    };
    switch (e->type()) {
    case QEvent::Enter:
        m_linkHover = true;
        underline(true);
        // The tooltip holds the member's path, set in showMember, or is empty when no member is
        // shown.
        setStatus(m_pathBox->toolTip());
        break;
    case QEvent::Leave:
        m_linkHover = false;
        underline(false);
        setStatus(QStringLiteral("Scrivolant"));
        break;
    case QEvent::MouseButtonRelease:
        // Only a member's path is a link; the boxes' own texts are not files.
        if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton && SelectedPosition() >= 0
            && !m_pathBox->text().isEmpty()) {
            openMember(m_pathBox->text());
        }
        break;
    default:
        break;
    }
    // The base result is returned, so the line edit still receives every event it watched.
    return QWidget::eventFilter(watched, e);
}
