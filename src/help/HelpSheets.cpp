/*
 * Holds three help panels. The first is a contents tree whose items carry a topic id and an icon
 * kind. The second is a reference browser that shows a generated page. The third is a web services
 * picker that builds an address from the chosen service and the typed text. The panels report to
 * their owner through the TopicChosen and OpenAddress callbacks, called only when set and only
 * with a non-empty topic or address.
 */
#include "HelpSheets.h"

#include "ResStrings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The topic id of an item: a section's homepage-id or an entry's topic-id.
constexpr int kTopicRole = Qt::UserRole;
// The icon kind 1, 2 or 3 is stored with each item, so the expand and collapse handlers can tell a
// section from an entry.
constexpr int kPictureRole = Qt::UserRole + 1;

// 1: closed book (section), 2: page (entry), 3: open book (expanded section). Looked up once: a
// theme lookup per item made filling the tree slow.
QIcon picture(int n)
{
    // The icons are built on the first call and shared afterwards. Each theme icon falls back to
    // the style's standard icon.
    static const QIcon icons[3] = {
        QIcon::fromTheme(QStringLiteral("folder"), QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon)),
        QIcon::fromTheme(QStringLiteral("text-html"), QApplication::style()->standardIcon(QStyle::SP_FileIcon)),
        QIcon::fromTheme(QStringLiteral("folder-open"), QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon)),
    };
    // Out-of-range kinds are clamped: 0 shows the closed book and 7 the open one.
    return icons[qBound(1, n, 3) - 1];
}

void setPicture(QTreeWidgetItem *item, int n)
{
    item->setData(0, kPictureRole, n);
    item->setIcon(0, picture(n));
}
} // namespace

// --- Help contents ----------------------------------------------------------------------------

HelpTreeSheet::HelpTreeSheet(QWidget *parent) : QWidget(parent), tvwHelptree(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("picSheet5"));
    tvwHelptree->setObjectName(QStringLiteral("tvwHelptree"));
    tvwHelptree->setHeaderHidden(true);
    tvwHelptree->setColumnCount(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 0, 0);
    layout->addWidget(tvwHelptree);
    connect(tvwHelptree, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem *item) {
        // Only sections change their picture; an entry, kind 2, is never switched.
        if (item->data(0, kPictureRole).toInt() == 1)
            setPicture(item, 3);
    });
    connect(tvwHelptree, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem *item) {
        if (item->data(0, kPictureRole).toInt() == 3)
            setPicture(item, 1);
    });
    connect(tvwHelptree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        const QString topic = Topic(item);
        // A section without a homepage has an empty topic, so clicking it opens nothing.
        if (!topic.isEmpty() && TopicChosen)
            TopicChosen(topic);
    });
    // The keyboard opens a page with Enter as the mouse does with a click.
    connect(tvwHelptree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        const QString topic = Topic(item);
        // Activation while a mouse button is held is skipped, leaving mouse clicks to the
        // itemClicked handler.
        if (!topic.isEmpty() && TopicChosen && QApplication::mouseButtons() == Qt::NoButton)
            TopicChosen(topic);
    });
}

void HelpTreeSheet::Fill(const QList<HelpSection> &sections)
{
    // Refilling drops every item of the previous contents first.
    tvwHelptree->clear();
    for (const HelpSection &s : sections) {
        auto *top = new QTreeWidgetItem(tvwHelptree, {s.name});
        top->setData(0, kTopicRole, s.homepage);
        setPicture(top, 1);
        for (const HelpEntry &e : s.entries) {
            auto *item = new QTreeWidgetItem(top, {e.title});
            item->setData(0, kTopicRole, e.topic);
            setPicture(item, 2);
        }
    }
}

QString HelpTreeSheet::Topic(const QTreeWidgetItem *item)
{
    // A null item gives an empty topic, which the handlers treat as nothing to open.
    return item ? item->data(0, kTopicRole).toString() : QString();
}

// --- Reference lookup -------------------------------------------------------------------------

ReferenceSheet::ReferenceSheet(QWidget *parent)
    : QWidget(parent), tbHelp(new QToolBar(this)), wbHelp(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("picSheet3"));
    tbHelp->setObjectName(QStringLiteral("tbHelp"));
    tbHelp->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbHelp->setIconSize(QSize(16, 16));
    m_lookUp = tbHelp->addAction(QIcon::fromTheme(QStringLiteral("edit-find"),
                                                   QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView)),
                                 QStringLiteral("953"));
    m_lookUp->setObjectName(QStringLiteral("tbHelp_LookUp"));
    // The caption id is kept in the UiTag::Caption property, and the visible text is then set from
    // interface string 953.
    m_lookUp->setProperty(UiTag::Caption, QStringLiteral("953"));
    m_lookUp->setText(ResString(953));
    wbHelp->setObjectName(QStringLiteral("wbHelp"));
    // The browser does not follow clicked links by itself.
    wbHelp->setOpenLinks(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tbHelp);
    layout->addWidget(wbHelp, 1);
}

void ReferenceSheet::ShowPage(const QString &path)
{
    // Every lookup rewrites the same file, and the browser skips a source it already shows:
    // read it afresh then.
    const QUrl url = QUrl::fromLocalFile(path);
    if (wbHelp->source() == url)
        wbHelp->reload();
    else
        wbHelp->setSource(url, QTextDocument::HtmlResource);
    // Clearing the history after each load leaves nothing to go back to from one lookup to the
    // next.
    wbHelp->clearHistory();
}

// --- Web services -----------------------------------------------------------------------------

WebServicesSheet::WebServicesSheet(QWidget *parent)
    : QWidget(parent), cmbService(new QComboBox(this)), txtWebServices(new QLineEdit(this)),
      cmdWebServices(new QPushButton(QStringLiteral("-->"), this)), wbWebServices(new QWidget(this))
{
    setObjectName(QStringLiteral("picSheet4"));
    cmbService->setObjectName(QStringLiteral("cmbService"));
    cmbService->setEditable(false);
    txtWebServices->setObjectName(QStringLiteral("txtWebServices"));
    txtWebServices->setClearButtonEnabled(true);
    cmdWebServices->setObjectName(QStringLiteral("cmdWebServices"));
    // The arrow button is fixed to the width of its text plus 24 pixels rather than stretching.
    cmdWebServices->setFixedWidth(cmdWebServices->fontMetrics().horizontalAdvance(QStringLiteral("-->")) + 24);
    auto *row = new QHBoxLayout;
    row->addWidget(txtWebServices, 1);
    row->addWidget(cmdWebServices);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(cmbService);
    layout->addLayout(row);
    wbWebServices->setObjectName(QStringLiteral("wbWebServices"));
    layout->addWidget(wbWebServices, 1);
    connect(cmdWebServices, &QPushButton::clicked, this, &WebServicesSheet::Go);
    connect(txtWebServices, &QLineEdit::returnPressed, this, &WebServicesSheet::Go);
    connect(cmbService, &QComboBox::currentIndexChanged, this, &WebServicesSheet::updateButton);
    // At construction the combo box is still empty, so the button starts out disabled.
    updateButton();
}

void WebServicesSheet::Fill(const QList<StartPageData::WebService> &services)
{
    cmbService->clear();
    m_addresses.clear();
    for (const auto &s : services) {
        cmbService->addItem(s.title);
        // The tooltip shows the service's URL. m_addresses keeps the same URLs at the same indexes
        // for Address().
        cmbService->setItemData(cmbService->count() - 1, s.url, Qt::ToolTipRole);
        m_addresses.append(s.url);
    }
    // No service is preselected, so the button stays disabled until the user picks one.
    cmbService->setCurrentIndex(-1);
    updateButton();
}

QString WebServicesSheet::Address() const
{
    const int i = cmbService->currentIndex();
    // With no selection the address is empty, and Go() then does nothing.
    if (i < 0 || i >= m_addresses.size())
        return QString();
    return StartPageData::WebServiceUrl(m_addresses[i], txtWebServices->text());
}

void WebServicesSheet::Go()
{
    const QString address = Address();
    // Nothing happens without an address or when OpenAddress is unset.
    if (!address.isEmpty() && OpenAddress)
        OpenAddress(address);
}

void WebServicesSheet::updateButton()
{
    cmdWebServices->setEnabled(cmbService->currentIndex() >= 0);
}
