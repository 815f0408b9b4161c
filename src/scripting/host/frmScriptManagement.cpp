/*
 * Builds the script library dialog and carries out its actions on the Scripts folder. The
 * constructor lays out a two-column list of name and size beside a column of buttons, fills the
 * list through FillList and shows Stop only while the host is running a script; ShowRunning
 * changes that later. Run, Edit and Delete act on the name from SelectedName and do nothing when
 * it is empty. New and Delete change the folder through ScriptLibrary and then call FillList,
 * which keeps the selection by name across the refill.
 */
#include "frmScriptManagement.h"

#include "FileStream.h"
#include "Macros.h"
#include "Prompts.h"
#include "ResStrings.h"
#include "ScriptHost.h"
#include "ScriptLibrary.h"
#include "ScriptTools.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Buttons given no tag, such as cmdStop, get no UiTag::Tag property at all.
QPushButton *button(QWidget *parent, const char *name, const QString &text, const char *tag = nullptr)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    if (tag)
        b->setProperty(UiTag::Tag, QLatin1String(tag));
    return b;
}
} // namespace

frmScriptManagement::frmScriptManagement(ScriptTools *tools, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                         | Qt::MSWindowsFixedSizeDialogHint),
      m_tools(tools)
{
    setObjectName(QStringLiteral("frmScriptManagement"));
    setWindowTitle(ResString(510));
    // The tag repeats the title's resource number, the same pairing used for the header labels and
    // the buttons.
    setProperty(UiTag::Tag, QStringLiteral("510"));

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    // A flat list: items have no children, so no expand decoration is drawn.
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels({ResString(864), ResString(865)});
    ListView1->setProperty(UiTag::HeaderTags, QStringList{QStringLiteral("864"), QStringLiteral("865")});
    // Automatic sorting stays off, so rows that FillList adds keep the folder's order until a
    // header is clicked again.
    ListView1->setSortingEnabled(false);
    ListView1->header()->setSectionsClickable(true);
    ListView1->setMinimumSize(320, 260);
    // A header click sorts by that column's text, ascending.
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        ListView1->sortItems(column, Qt::AscendingOrder);
        ListView1->header()->setSortIndicatorShown(true);
        ListView1->header()->setSortIndicator(column, Qt::AscendingOrder);
    });
    // A double-click does the same as the Edit button.
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { Edit(); });

    // These four start with built-in text; each tag holds the resource number that pairs with the
    // button.
    Command1 = button(this, "Command1", QStringLiteral("&Ausführen"), "572");
    Command2 = button(this, "Command2", QStringLiteral("&Bearbeiten..."), "573");
    Command4 = button(this, "Command4", QStringLiteral("Neu..."), "574");
    Command3 = button(this, "Command3", QStringLiteral("Löschen"), "575");
    Command5 = button(this, "Command5", ResString(821), "821");
    connect(Command1, &QPushButton::clicked, this, &frmScriptManagement::Run);
    connect(Command2, &QPushButton::clicked, this, &frmScriptManagement::Edit);
    connect(Command4, &QPushButton::clicked, this, &frmScriptManagement::New);
    connect(Command3, &QPushButton::clicked, this, &frmScriptManagement::Delete);
    connect(Command5, &QPushButton::clicked, this, &QDialog::reject);
    // As the default button, Run is what Enter triggers.
    Command1->setDefault(true);
    cmdStop = button(this, "cmdStop", ResStringOrBuiltIn(984));
    // Only asks ScriptTools to stop; the button's visibility is changed through ShowRunning.
    connect(cmdStop, &QPushButton::clicked, this, [this] { m_tools->StopMacro(); });

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {Command1, Command2, Command4, Command3})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(cmdStop);
    buttons->addWidget(Command5);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(ListView1, 1);
    layout->addLayout(buttons);
    // With a fixed size constraint the dialog follows the layout's size hint, so the minimum width
    // FillList sets also resizes the dialog.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    FillList();
    ShowRunning(m_tools->Host().isRunning());
    // Centring happens only when the owner has a screen; adjustSize comes first so that rect()
    // already has its final size.
    if (QScreen *screen = owner ? owner->screen() : nullptr) {
        adjustSize();
        move(screen->availableGeometry().center() - rect().center());
    }
}

void frmScriptManagement::FillList()
{
    // Interface strings are applied again on each refill.
    ApplyInterfaceStrings(this);
    // Read before clear(), which drops the current item.
    const QString selected = SelectedName();
    ListView1->clear();
    const QString folder = Macros::EnsureFolder(this);
    const QIcon icon = QIcon::fromTheme(QStringLiteral("text-x-script"), QIcon::fromTheme(QStringLiteral("text-x-generic")));
    for (const ScriptLibrary::Entry &e : ScriptLibrary::List(folder)) {
        auto *item = new QTreeWidgetItem(ListView1, {e.name, ScriptLibrary::SizeText(e.bytes)});
        item->setIcon(0, icon);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Frame on both sides plus the scroll bar plus every column: with frame 1, scroll bar 16 and
    // columns of 180 and 60 this is 258, which the clamp raises to 320.
    int width = 2 * ListView1->frameWidth() + ListView1->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < ListView1->columnCount(); ++c) {
        ListView1->resizeColumnToContents(c);
        width += ListView1->columnWidth(c);
    }
    // Wide enough for the names, within reason: a very long one scrolls.
    ListView1->setMinimumWidth(std::clamp(width, 320, 700));
    // A name that is no longer listed, such as a deleted script, leaves nothing selected.
    select(selected);
}

void frmScriptManagement::select(const QString &name)
{
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
        if (ListView1->topLevelItem(i)->text(0) == name)
            ListView1->setCurrentItem(ListView1->topLevelItem(i));
}

QString frmScriptManagement::SelectedName() const
{
    const QTreeWidgetItem *item = ListView1->currentItem();
    // An item can be current without being selected; only a selected one counts.
    return item && item->isSelected() ? item->text(0) : QString();
}

void frmScriptManagement::Run()
{
    const QString name = SelectedName();
    if (name.isEmpty())
        return;
    // The run closes this window first (every run does), so the name is read before.
    m_tools->Host().ExecuteNamed(name, Macros::Text(name), QStringLiteral("Main"), true);
}

void frmScriptManagement::ShowRunning(bool running)
{
    cmdStop->setVisible(running);
}

void frmScriptManagement::Edit()
{
    const QString name = SelectedName();
    if (!name.isEmpty())
        m_tools->EditScript(name);
}

void frmScriptManagement::New()
{
    bool ok = false;
    // ok stays false when the user cancels the prompt.
    const QString answer = Prompts::instance().input(this, ResString(866), ResString(867), QString(), &ok);
    if (!ok)
        return;
    QString name;
    const QString folder = Macros::Folder();
    // CheckNewName writes the file name to use into name; only Ok goes on, and an Empty answer
    // ends without a message.
    switch (ScriptLibrary::CheckNewName(folder, answer, &name)) {
    case ScriptLibrary::NewName::Empty:
        return;
    case ScriptLibrary::NewName::Invalid:
        Prompts::instance().message(this, ResStringFormat(868, answer), MsgStyle::Exclamation, ResString(869));
        return;
    case ScriptLibrary::NewName::Exists:
        Prompts::instance().message(this, ResString(870), MsgStyle::Exclamation, ResString(869));
        return;
    case ScriptLibrary::NewName::Ok:
        break;
    }
    QString error;
    // On failure the message shows the full path and the error text that Create reported.
    if (!ScriptLibrary::Create(folder, name, &error)) {
        Prompts::instance().message(this, ResStringFormat(871, QDir(folder).filePath(name), error),
                                    MsgStyle::Critical, ResString(869));
        return;
    }
    // The list is refilled before select() so that the new script's row exists, and then the
    // editor opens it.
    FillList();
    select(name);
    m_tools->EditScript(name);
}

void frmScriptManagement::Delete()
{
    const QString name = SelectedName();
    if (name.isEmpty())
        return;
    // The dialog's title is the Delete button's text with its '&' accelerator mark removed.
    if (Prompts::instance().message(this, ResStringFormat(872, name), MsgStyle::YesNo | MsgStyle::Question,
                                    ResString(575).remove(QLatin1Char('&')))
        != MsgResult::Yes)
        return;
    // The list is refilled even after a failed removal, so it shows what the folder actually
    // holds.
    if (!ScriptLibrary::Remove(Macros::Folder(), name))
        Prompts::instance().message(this, ResStringFormat(874, name), MsgStyle::Exclamation, ResString(869));
    FillList();
}
