/*
 * Builds and runs the new-document dialog. The General tab lists plain text and every language
 * from DocumentTypeNames; the Templates tab lists the categories and, once one is chosen, its
 * files. The panel picLabel lies over the template list, and whether it shows decides the OK
 * button: while it shows, no template can be chosen. A click on an entry, the OK button or Enter
 * leads to Ok, which hides the dialog, asks the frame's Documents for the new document and closes
 * with Accepted.
 */
#include "frmNewDoc.h"

#include "Documents.h"
#include "FileHelpers.h"
#include "Prompts.h"
#include "ResStrings.h"
#include "Services.h"
#include "Templates.h"
#include "frmProgramming.h"

#include <QAction>
#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Item data roles: kKeyRole holds a document entry's type key ("TextFile" or the language name)
// and kIconRole its icon key. kPathRole holds the folder or file path of a template category or
// file.
const int kKeyRole = Qt::UserRole;
const int kIconRole = Qt::UserRole + 1;
const int kPathRole = Qt::UserRole + 2;

// Looks up the theme icon for a key, falling back first to the generic text icon and then to the
// style's file icon. A key not in the table gets the style's file icon directly.
QIcon iconFor(const QString &key)
{
    static const struct { const char *key, *theme; } names[] = {
        {"TextFile", "text-x-generic"}, {"BASFile", "text-x-basic"}, {"CPPFile", "text-x-c++src"},
        {"PASFile", "text-x-pascal"},   {"JAVFile", "text-x-java"},   {"HTMLFile", "text-html"},
        {"XMLFile", "text-xml"},        {"langfile", "text-x-script"},
    };
    const QIcon fallback = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    for (const auto &n : names)
        if (key == QLatin1String(n.key))
            return QIcon::fromTheme(QLatin1String(n.theme), QIcon::fromTheme(QStringLiteral("text-x-generic"), fallback));
    return fallback;
}

// Both lists share this set-up. Mouse tracking makes itemEntered fire, which the constructor uses
// to select the entry under the pointer.
QListWidget *iconList(QWidget *parent, const char *name)
{
    auto *l = new QListWidget(parent);
    l->setObjectName(QLatin1String(name));
    l->setViewMode(QListView::IconMode);
    l->setIconSize(QSize(32, 32));
    l->setGridSize(QSize(104, 72));
    l->setResizeMode(QListView::Adjust);
    l->setMovement(QListView::Static);
    l->setWordWrap(true);
    l->setMouseTracking(true);
    return l;
}
} // namespace

QString frmNewDoc::IconKeyOf(const QListWidgetItem *item)
{
    // A null item gives an empty key.
    return item ? item->data(kIconRole).toString() : QString();
}

frmNewDoc::frmNewDoc(FrameService &frame, QWidget *parent) : QDialog(parent), m_frame(frame)
{
    setObjectName(QStringLiteral("frmNewDoc"));
    setProperty(UiTag::Tag, 516);
    setModal(true);

    TabStrip1 = new QTabBar(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    TabStrip1->addTab(QStringLiteral("Allgemein"));
    TabStrip1->addTab(QStringLiteral("Vorlagen"));
    TabStrip1->setTabData(0, QStringLiteral("General"));
    TabStrip1->setTabData(1, QStringLiteral("Templates"));
    // The tabs follow the interface language: "General" and "Templates" are texts it has.
    TabStrip1->setProperty(UiTag::TabTags, QStringList{QStringLiteral("700"), QStringLiteral("642")});

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setIconSize(QSize(16, 16));
    // Each action passes its mode to setView (0 large icons, 1 small icons, 2 a plain list); the
    // tool tips come from the interface strings.
    const struct { const char *key; int tip; QStyle::StandardPixmap pixmap; int mode; } views[] = {
        {"big", 862, QStyle::SP_FileDialogContentsView, 0},
        {"small", 863, QStyle::SP_FileDialogListView, 1},
        {"list", 873, QStyle::SP_FileDialogDetailedView, 2},
    };
    for (const auto &v : views) {
        QAction *a = Toolbar1->addAction(style()->standardIcon(v.pixmap), QString());
        a->setObjectName(QLatin1String(v.key));
        a->setToolTip(ResString(v.tip));
        const int mode = v.mode;
        connect(a, &QAction::triggered, this, [this, mode] { setView(mode); });
    }

    lvDocuments = iconList(this, "lvDocuments");
    picTemplates = new QWidget(this);
    picTemplates->setObjectName(QStringLiteral("picTemplates"));
    Label2 = new QLabel(picTemplates);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setProperty(UiTag::Tag, 641);
    Label3 = new QLabel(picTemplates);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setProperty(UiTag::Tag, 642);
    lvTemplateDirs = new QTreeWidget(picTemplates);
    lvTemplateDirs->setObjectName(QStringLiteral("lvTemplateDirs"));
    lvTemplateDirs->setHeaderLabels({QStringLiteral("Name")});
    lvTemplateDirs->setRootIsDecorated(false);
    lvTemplateDirs->setMaximumWidth(200);
    lvTemplateFiles = iconList(picTemplates, "lvTemplateFiles");
    picLabel = new QWidget(picTemplates);
    picLabel->setObjectName(QStringLiteral("picLabel"));
    picLabel->setAutoFillBackground(true);
    picLabel->setBackgroundRole(QPalette::Base);
    Label1 = new QLabel(picLabel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setProperty(UiTag::Tag, 643);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(picLabel))->addWidget(Label1);
    auto *grid = new QGridLayout(picTemplates);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(Label3, 0, 1);
    grid->addWidget(lvTemplateDirs, 1, 0);
    grid->addWidget(lvTemplateFiles, 1, 1);
    grid->addWidget(picLabel, 1, 1); // over the template list until a category is chosen
    grid->setColumnStretch(1, 1);
    // Tab 0 is current at start, so only the document list shows.
    picTemplates->hide();

    cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setProperty(UiTag::Tag, 820);
    cmdOK->setDefault(true);
    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setProperty(UiTag::Tag, 821);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Toolbar1);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(Command2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TabStrip1);
    layout->addWidget(lvDocuments, 1);
    layout->addWidget(picTemplates, 1);
    layout->addLayout(buttons);
    resize(600, 420);

    // 1. Document types.
    auto *text = new QListWidgetItem(QStringLiteral("635"), lvDocuments);
    // The plain-text entry is marked by the key "TextFile"; its caption is set from string 635
    // once the interface strings have been applied.
    text->setData(kKeyRole, QStringLiteral("TextFile"));
    text->setData(kIconRole, QStringLiteral("TextFile"));
    // Each language uses its name as both key and caption, and DocumentIconKey picks the icon from
    // that name.
    for (const QString &name : DocumentTypeNames()) {
        auto *item = new QListWidgetItem(name, lvDocuments);
        item->setData(kKeyRole, name);
        item->setData(kIconRole, DocumentIconKey(name));
    }
    // Icons are set in a second pass over every row, the plain-text entry included.
    for (int i = 0; i < lvDocuments->count(); ++i)
        lvDocuments->item(i)->setIcon(iconFor(lvDocuments->item(i)->data(kIconRole).toString()));
    // 2. Categories.
    for (const TemplateCategory &c : TemplateCategories()) {
        auto *item = new QTreeWidgetItem(lvTemplateDirs, {c.name});
        // The category's path is stored in kPathRole, where categoryChosen reads it.
        item->setData(0, kPathRole, c.path);
    }
    // 3. Interface strings.
    ApplyInterfaceStrings(this);
    text->setText(ResString(635));
    // 4. No category chosen.
    lvTemplateDirs->setCurrentItem(nullptr);
    lvTemplateDirs->clearSelection();
    // Row 0 is the plain-text entry, so pressing OK at once makes a plain document.
    lvDocuments->setCurrentRow(0);

    connect(TabStrip1, &QTabBar::currentChanged, this, &frmNewDoc::tabChanged);
    connect(lvTemplateDirs, &QTreeWidget::itemClicked, this, [this] { categoryChosen(); });
    connect(cmdOK, &QPushButton::clicked, this, &frmNewDoc::Ok);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    for (QListWidget *l : {lvDocuments, lvTemplateFiles}) {
        // The entry under the pointer becomes the current one, so the single click handled below
        // opens the entry the pointer is on.
        connect(l, &QListWidget::itemEntered, l, [l](QListWidgetItem *item) { l->setCurrentItem(item); });
        // A click opens the entry at once; nothing happens when the list has no current item.
        connect(l, &QListWidget::itemClicked, this, [this, l] {
            if (l->currentItem())
                Ok();
        });
    }
    auto *next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    // With two tabs, (index + 1) % 2 switches between them, so the forward and both backward
    // shortcuts all land on the other tab.
    connect(next, &QShortcut::activated, this, [this] { SelectTab((TabStrip1->currentIndex() + 1) % 2); });
    auto *previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
    connect(previous, &QShortcut::activated, this, [this] { SelectTab((TabStrip1->currentIndex() + 1) % 2); });
    auto *previous2 = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), this);
    connect(previous2, &QShortcut::activated, this, [this] { SelectTab((TabStrip1->currentIndex() + 1) % 2); });
}

void frmNewDoc::SelectTab(int tab)
{
    // When the index differs, currentChanged is emitted and tabChanged swaps the panels.
    TabStrip1->setCurrentIndex(tab);
}

void frmNewDoc::tabChanged(int tab)
{
    // The General tab can always create a document, so OK is enabled there. The Templates tab
    // turns OK off while picLabel covers the list and otherwise leaves it as categoryChosen set
    // it.
    if (tab == 0) {
        picTemplates->hide();
        lvDocuments->show();
        cmdOK->setEnabled(true);
    } else {
        picTemplates->show();
        lvDocuments->hide();
        if (!picLabel->isHidden())
            cmdOK->setEnabled(false);
    }
}

bool frmNewDoc::ChooseCategory(const QString &name)
{
    // Only top-level rows are searched, and the first row with exactly that text wins.
    for (int i = 0; i < lvTemplateDirs->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvTemplateDirs->topLevelItem(i);
        if (item->text(0) == name) {
            lvTemplateDirs->setCurrentItem(item);
            categoryChosen();
            return true;
        }
    }
    return false;
}

void frmNewDoc::categoryChosen()
{
    const QTreeWidgetItem *dir = lvTemplateDirs->currentItem();
    // With no current row the panel is left as it is.
    if (!dir)
        return;
    picLabel->hide();
    lvTemplateFiles->clear();
    // Template icons come from the file icon provider, not from the key table used for document
    // entries.
    const QFileIconProvider icons;
    const QList<TemplateFile> files = TemplateFiles(dir->data(0, kPathRole).toString());
    for (const TemplateFile &f : files) {
        auto *item = new QListWidgetItem(icons.icon(QFileInfo(f.path)), f.caption, lvTemplateFiles);
        item->setData(kPathRole, f.path);
    }
    // An empty category shows message 644 in picLabel over the empty list, which disables OK in
    // the next step.
    if (files.isEmpty()) {
        Label1->setText(ResStringFormat(644));
        picLabel->show();
    }
    // OK follows picLabel: it is enabled exactly when the category has at least one template.
    cmdOK->setEnabled(picLabel->isHidden());
    lvTemplateFiles->setFocus();
}

void frmNewDoc::setView(int mode)
{
    // Only the list of the current tab changes; the other keeps its view until a button is pressed
    // while its tab is current.
    QListWidget *list = TabStrip1->currentIndex() == 0 ? lvDocuments : lvTemplateFiles;
    // List mode drops the grid, so rows take the height of their text. The icon modes use a 104x72
    // grid with 32-pixel icons or a 150x24 grid with 16-pixel icons.
    if (mode == 2) {
        list->setViewMode(QListView::ListMode);
        list->setIconSize(QSize(16, 16));
        list->setGridSize(QSize());
    } else {
        list->setViewMode(QListView::IconMode);
        list->setIconSize(mode == 0 ? QSize(32, 32) : QSize(16, 16));
        list->setGridSize(mode == 0 ? QSize(104, 72) : QSize(150, 24));
    }
}

void frmNewDoc::Ok()
{
    hide();
    Documents &docs = m_frame.docs();
    if (TabStrip1->currentIndex() == 0) {
        if (const QListWidgetItem *item = lvDocuments->currentItem()) {
            // The plain-text entry makes a document without a language, as the start page does.
            const QString key = item->data(kKeyRole).toString();
            // A language entry passes its caption, the language name such as "Java"; the
            // plain-text entry passes an empty name.
            docs.LoadNewProgrammingDoc(key == QLatin1String("TextFile") ? QString() : item->text());
        }
    } else if (const QListWidgetItem *item = lvTemplateFiles->currentItem(); item && cmdOK->isEnabled()) {
        // Reached only when a template is current and OK is enabled, that is, when an open
        // category has templates.
        const QString path = item->data(kPathRole).toString();
        QString error;
        // A document can come back together with an error text; it is kept, set up, and the error
        // is shown afterwards.
        if (frmProgramming *doc = docs.OpenProgDoc(path, &error)) {
            // An untitled document: saving asks for a name and leaves the template alone.
            doc->SetCurFilename(QString());
            // The caption joins string 260 with the running number from Documents, since there is
            // no file name to show.
            doc->SetCaption(ResString(260) + QString::number(docs.RunningNumber()));
            doc->SetCursor(QLatin1String(kCursorMarker));
            if (!error.isEmpty())
                Prompts::instance().message(parentWidget(), ResStringFormatOrBuiltIn(936, path, error),
                                            MsgStyle::Exclamation, QStringLiteral("Scrivolant"));
        }
    }
    // The dialog ends as accepted in every case, even when no entry was current or the template
    // could not be opened.
    done(QDialog::Accepted);
}
