/*
 * A browser window: a strip with navigation buttons, an editable address box and a toggle for the
 * help search bar, with the browser control from the engine loader filling the rest, or a label
 * saying why there is none. Typed addresses go through NavigateTyped and LinkRules, and the
 * control asks onNavigation before each navigation, which lets the page load or hands the link to
 * WebWindows. Each navigation starts a 5 ms timer: while the control is busy the caption shows
 * BusyCaption, and once it is idle the page title or location replaces it. Load runs once, at the
 * first show, and opens the starting address.
 */
#include "frmBrowser.h"

#include "AppFolder.h"
#include "BrowserControl.h"
#include "FileHelpers.h"
#include "Forms.h"
#include "LinkRules.h"
#include "ResStrings.h"
#include "Services.h"
#include "WebEngineLoader.h"
#include "WebWindows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Falls back to the style's standard pixmap when the icon theme has no icon of that name.
QIcon themed(const char *name, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QLatin1String(name), QApplication::style()->standardIcon(fallback));
}
// Typed into the address box, this word opens the preview page.
QString previewWord()
{
    return ResString(861);
}
}

QString frmBrowser::BusyCaption()
{
    return ResString(860);
}

frmBrowser::frmBrowser(WebWindows *windows, QWidget *parent) : QWidget(parent), m_windows(windows)
{
    setObjectName(QLatin1String(kName));
    setAttribute(Qt::WA_DeleteOnClose);
    // The ampersand marking a shortcut letter is dropped from the window title.
    setWindowTitle(ResString(151).remove(QLatin1Char('&')));
    auto *layout = new QVBoxLayout(this);
    // 45 twips beside the control, 50 above it.
    layout->setContentsMargins(twips(45), 0, twips(45), twips(45));
    layout->setSpacing(twips(50));
    buildAddressStrip();
    buildSearchBar();
    layout->addWidget(picAddress);
    layout->addWidget(picSearch);
    // Added after the address strip and search bar, so the control, or the error label, sits below
    // them and takes the stretch.
    createControl();

    timTimer = new QTimer(this);
    timTimer->setObjectName(QStringLiteral("timTimer"));
    // onTick polls Busy at this interval; every navigation starts the timer and onTick stops it
    // once the control is idle.
    timTimer->setInterval(5);
    connect(timTimer, &QTimer::timeout, this, &frmBrowser::onTick);
}

frmBrowser::~frmBrowser() = default;

// 1440 twips make an inch: at 96 dpi twips(45) = round(45*96/1440) = 3 pixels and twips(1335) =
// 89. 96 dpi is used when there is no screen or it reports no dpi.
int frmBrowser::twips(int value) const
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const double dpi = s && s->logicalDotsPerInch() > 0 ? s->logicalDotsPerInch() : 96.0;
    return qRound(value * dpi / 1440.0);
}

void frmBrowser::buildAddressStrip()
{
    picAddress = new QWidget(this);
    picAddress->setObjectName(QStringLiteral("picAddress"));
    auto *row = new QHBoxLayout(picAddress);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(twips(20));

    tbToolBar = new QToolBar(picAddress);
    tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar->setIconSize(QSize(16, 16));
    // key serves as both the action's object name and the branch chosen in the handler; tip is the
    // resource number of its tool tip.
    const struct { const char *key; int tip; const char *icon; QStyle::StandardPixmap fallback; } buttons[] = {
        {"Back", 855, "go-previous", QStyle::SP_ArrowBack},
        {"Forward", 856, "go-next", QStyle::SP_ArrowForward},
        {"Stop", 857, "process-stop", QStyle::SP_BrowserStop},
        {"Refresh", 858, "view-refresh", QStyle::SP_BrowserReload},
        {"Home", 859, "go-home", QStyle::SP_DirHomeIcon},
    };
    for (const auto &b : buttons) {
        QAction *a = tbToolBar->addAction(themed(b.icon, b.fallback), QString());
        a->setObjectName(QLatin1String(b.key));
        a->setToolTip(ResString(b.tip));
        const QString key = QLatin1String(b.key);
        connect(a, &QAction::triggered, this, [this, key] {
            // Started before every button so the caption goes busy; without a control the next
            // tick stops it again.
            timTimer->start();
            if (!m_control)
                return;
            if (key == QLatin1String("Back"))
                m_control->GoBack();
            else if (key == QLatin1String("Forward"))
                m_control->GoForward();
            else if (key == QLatin1String("Refresh"))
                m_control->Refresh();
            else if (key == QLatin1String("Home"))
                Navigate(QUrl(WebWindows::HomePage()));
            else {
                // Stopped before Stop so that updateCaption, which waits while the control is busy
                // and the timer runs, sets the caption at once.
                timTimer->stop();
                m_control->Stop();
                updateCaption();
            }
        });
    }
    row->addWidget(tbToolBar);

    cboAddress = new QComboBox(picAddress);
    cboAddress->setObjectName(QStringLiteral("cboAddress"));
    cboAddress->setEditable(true);
    // Entries are added only by onLoadFinished, after a page has loaded, so addresses that fail
    // never join the list.
    cboAddress->setInsertPolicy(QComboBox::NoInsert);
    cboAddress->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cboAddress->setEditText(previewWord());
    // The key goes to whichever has the focus: the combo box (which hands it to its line edit
    // directly, past any filter there) or the line edit itself.
    cboAddress->installEventFilter(this);
    cboAddress->lineEdit()->installEventFilter(this);
    // A choice from the list; Enter in the box is taken by the event filter.
    connect(cboAddress, &QComboBox::activated, this, [this](int index) {
        // Ignored while onLoadFinished rewrites the list, so reordering the entries never starts a
        // navigation.
        if (!m_suppress)
            NavigateTyped(cboAddress->itemText(index));
    });
    row->addWidget(cboAddress, 1);

    auto *thSearchBar = new QWidget(picAddress);
    thSearchBar->setObjectName(QStringLiteral("thSearchBar"));
    auto *hostRow = new QHBoxLayout(thSearchBar);
    hostRow->setContentsMargins(0, 0, 0, 0);
    tbSearchHelp = new QToolBar(thSearchBar);
    tbSearchHelp->setObjectName(QStringLiteral("tbSearchHelp"));
    tbSearchHelp->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_searchToggle = tbSearchHelp->addAction(QStringLiteral("300"));
    m_searchToggle->setObjectName(QStringLiteral("tbSearchHelpToggle"));
    m_searchToggle->setProperty(UiTag::Caption, QStringLiteral("300"));
    m_searchToggle->setCheckable(true);
    // ShowSearchBar sets the check only when it differs, so this signal and that call do not loop.
    connect(m_searchToggle, &QAction::toggled, this, [this](bool on) { ShowSearchBar(on); });
    hostRow->addWidget(tbSearchHelp);
    row->addWidget(thSearchBar);
}

void frmBrowser::buildSearchBar()
{
    picSearch = new QWidget(this);
    picSearch->setObjectName(QStringLiteral("picSearch"));
    auto *grid = new QVBoxLayout(picSearch);
    grid->setContentsMargins(twips(60), twips(30), twips(60), twips(30));
    auto *head = new QHBoxLayout;
    auto *label1 = new QLabel(QStringLiteral("301"), picSearch);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setProperty(UiTag::Tag, QStringLiteral("301"));
    QFont bold = label1->font();
    bold.setBold(true);
    label1->setFont(bold);
    head->addWidget(label1, 1);
    cmdCloseSearch = new QPushButton(QStringLiteral("x"), picSearch);
    cmdCloseSearch->setObjectName(QStringLiteral("cmdCloseSearch"));
    cmdCloseSearch->setFlat(true);
    // Just wide enough for the "x" plus 16 pixels of padding.
    cmdCloseSearch->setFixedWidth(cmdCloseSearch->fontMetrics().horizontalAdvance(QStringLiteral("x")) + 16);
    connect(cmdCloseSearch, &QPushButton::clicked, this, [this] { ShowSearchBar(false); });
    head->addWidget(cmdCloseSearch);
    grid->addLayout(head);

    auto *line = new QHBoxLayout;
    auto *label2 = new QLabel(QStringLiteral("303"), picSearch);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setProperty(UiTag::Tag, QStringLiteral("303"));
    line->addWidget(label2);
    txtSearchTerm = new QLineEdit(picSearch);
    txtSearchTerm->setObjectName(QStringLiteral("txtSearchTerm"));
    // The box holds "Search term" as its text: typing replaces it.
    SelectAllOnFocus(txtSearchTerm);
    label2->setBuddy(txtSearchTerm);
    line->addWidget(txtSearchTerm, 1);
    cmdStartSearch = new QPushButton(QStringLiteral("307"), picSearch);
    cmdStartSearch->setObjectName(QStringLiteral("cmdStartSearch"));
    cmdStartSearch->setProperty(UiTag::Tag, QStringLiteral("307"));
    line->addWidget(cmdStartSearch);
    grid->addLayout(line);

    auto *options = new QHBoxLayout;
    chkMatchCase = new QCheckBox(QStringLiteral("305"), picSearch);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    chkMatchCase->setProperty(UiTag::Tag, QStringLiteral("305"));
    chkWholeWord = new QCheckBox(QStringLiteral("306"), picSearch);
    chkWholeWord->setObjectName(QStringLiteral("chkWholeWord"));
    chkWholeWord->setProperty(UiTag::Tag, QStringLiteral("306"));
    options->addWidget(chkMatchCase);
    options->addWidget(chkWholeWord);
    options->addStretch(1);
    grid->addLayout(options);

    connect(txtSearchTerm, &QLineEdit::textChanged, this,
            [this](const QString &text) { cmdStartSearch->setEnabled(!text.isEmpty()); });
    connect(txtSearchTerm, &QLineEdit::returnPressed, this, &frmBrowser::StartSearch);
    connect(cmdStartSearch, &QPushButton::clicked, this, &frmBrowser::StartSearch);
    // Collapsed to one pixel while hidden; ShowSearchBar gives it its full height.
    picSearch->setFixedHeight(1);
    picSearch->hide();
}

void frmBrowser::createControl()
{
    // On failure the loader fills m_engineError, which the label then shows.
    BrowserEngine *engine = WebEngineLoader::Engine(&m_engineError);
    if (!engine) {
        // The window stays usable as a frame; it says why it shows nothing.
        auto *why = new QLabel(m_engineError, this);
        why->setObjectName(QStringLiteral("brwWebBrowser"));
        why->setWordWrap(true);
        why->setAlignment(Qt::AlignCenter);
        // layout() is the QVBoxLayout made in the constructor.
        static_cast<QVBoxLayout *>(layout())->addWidget(why, 1);
        return;
    }
    m_engineError.clear();
    BrowserEvents events;
    events.loadStarted = [this] { timTimer->start(); };
    events.loadFinished = [this](bool) { onLoadFinished(); };
    events.titleChanged = [this](const QString &) { updateCaption(); };
    events.navigationRequested = [this](const QUrl &url, bool mainFrame, bool typed) {
        return onNavigation(url, mainFrame, typed);
    };
    // Opens another browser window and gives the engine its control; a nullptr means the engine
    // opens no new window.
    events.newWindowRequested = [this]() -> BrowserControl * {
        auto *other = qobject_cast<frmBrowser *>(m_windows->NewBrowserWindow(QString()));
        return other ? other->Control() : nullptr;
    };
    m_control = engine->CreateControl(this, std::move(events));
    // Same object name as the error label, so either one can be found under that name.
    m_control->Widget()->setObjectName(QStringLiteral("brwWebBrowser"));
    static_cast<QVBoxLayout *>(layout())->addWidget(m_control->Widget(), 1);
}

void frmBrowser::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs at every show; the m_loaded flag lets only the first one do anything.
    Load();
}

void frmBrowser::Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    ApplyInterfaceStrings(this);
    cmdCloseSearch->setToolTip(ResString(302));
    txtSearchTerm->setText(ResString(304));
    cmdStartSearch->setEnabled(false);
    // The starting address joins the list and goes through NavigateTyped, so LinkRules treats it
    // like typed text.
    if (!m_startingAddress.isEmpty()) {
        cboAddress->addItem(m_startingAddress);
        cboAddress->setEditText(m_startingAddress);
        timTimer->start();
        NavigateTyped(m_startingAddress);
    }
}

QString frmBrowser::LocationURL() const
{
    return m_control ? m_control->LocationURL().toString() : QString();
}

void frmBrowser::Navigate(const QUrl &url)
{
    if (!m_control || !url.isValid())
        return;
    timTimer->start();
    m_control->Navigate(url);
}

bool frmBrowser::NavigateTyped(const QString &text)
{
    // Only an exact match with the resource word opens temp.htm in the program folder.
    if (text == previewWord()) {
        Navigate(QUrl::fromLocalFile(AppFolderRoot() + QStringLiteral("temp.htm")));
        return true;
    }
    const QUrl url = LinkRules::TypedAddress(text);
    if (!url.isValid())
        return false;
    // Typed scripts and data never run: the box only goes to addresses.
    const auto decision = LinkRules::Classify(url.toString(QUrl::FullyEncoded));
    if (decision.action == LinkRules::Action::Refuse)
        return false;
    // Help topics, commands and mail go to onNavigation as typed input, which lets commands run;
    // the comma discards its answer and reports the text as handled.
    if (decision.action != LinkRules::Action::Navigate)
        return onNavigation(url, true, true), true;
    Navigate(url);
    return true;
}

QStringList frmBrowser::Addresses() const
{
    QStringList list;
    for (int i = 0; i < cboAddress->count(); ++i)
        list << cboAddress->itemText(i);
    return list;
}

// Answers whether the engine may load the address. Help topics and commands run later, on a zero
// timer tied to m_windows, so they act after the engine's check returns and do not depend on this
// window staying open.
bool frmBrowser::onNavigation(const QUrl &url, bool mainFrame, bool typed)
{
    const QString address = url.toString(QUrl::FullyEncoded);
    const auto decision = LinkRules::Classify(address, mainFrame);
    switch (decision.action) {
    case LinkRules::Action::Navigate:
        return true;
    case LinkRules::Action::HelpTopic:
        // A new window; this one keeps its page.
        QTimer::singleShot(0, m_windows, [w = m_windows, topic = decision.value] { w->OpenHelpTopic(topic); });
        return false;
    case LinkRules::Action::AppCommand: {
        // Only the program's own pages (and the user's typing) run commands, never a web page.
        const QString scheme = m_control ? m_control->LocationURL().scheme() : QString();
        // An empty scheme (nothing loaded yet), a local file or an about page counts as the
        // program's own.
        const bool local = scheme.isEmpty() || scheme == QLatin1String("file") || scheme == QLatin1String("about");
        if (typed || local)
            QTimer::singleShot(0, m_windows, [w = m_windows, command = decision.value] { w->RunAppCommand(command); });
        return false;
    }
    case LinkRules::Action::Mail:
        m_windows->OpenMail(url);
        return false;
    case LinkRules::Action::Refuse:
        return false;
    }
    return false;
}

bool frmBrowser::eventFilter(QObject *watched, QEvent *event)
{
    // Both the combo box and its line edit are watched, since either may hold the focus.
    if ((watched == cboAddress || watched == cboAddress->lineEdit()) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (!m_suppress) {
                timTimer->start();
                NavigateTyped(cboAddress->currentText());
            }
            // Enter is consumed even while suppressed, so the combo box's own Enter handling never
            // runs.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmBrowser::onLoadFinished()
{
    // Counts every finished load the control reports, failed ones included.
    ++m_loadsFinished;
    const QString address = LocationURL();
    if (!address.isEmpty()) {
        m_suppress = true;
        // Moves the loaded address to the top: with [a, b, c] and b loaded, b is removed at index
        // 1 and inserted at 0, giving [b, a, c]. The match is exact and case-sensitive.
        const int old = cboAddress->findText(address, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (old >= 0)
            cboAddress->removeItem(old);
        cboAddress->insertItem(0, address);
        cboAddress->setCurrentIndex(0);
        m_suppress = false;
    }
    // Sets the caption now if the control is already idle, or keeps the busy caption until it is.
    onTick();
}

void frmBrowser::onTick()
{
    // While busy the timer keeps running; the title is set only when it differs, avoiding a
    // repaint on each tick.
    if (m_control && m_control->Busy()) {
        if (windowTitle() != BusyCaption())
            setWindowTitle(BusyCaption());
        return;
    }
    timTimer->stop();
    updateCaption();
}

QString frmBrowser::locationName() const
{
    if (!m_control)
        return QString();
    const QUrl url = m_control->LocationURL();
    // A local file shows just its file name; other addresses show their display form.
    if (url.isLocalFile())
        return QFileInfo(url.toLocalFile()).fileName();
    return url.toDisplayString();
}

void frmBrowser::updateCaption()
{
    // Skipped while a load is still being polled, so a title arriving mid-load does not replace
    // the busy caption.
    if (!m_control || (m_control->Busy() && timTimer->isActive()))
        return;
    const QString title = m_control->Title();
    const QString caption = title.isEmpty() ? locationName() : title;
    // An empty caption keeps the previous title.
    if (!caption.isEmpty() && caption != windowTitle())
        setWindowTitle(caption);
}

// --- Help search bar -----------------------------------------------------------------------

void frmBrowser::ShowSearchBar(bool show)
{
    if (show) {
        picSearch->setFixedHeight(twips(1335));
        picSearch->show();
    } else {
        picSearch->hide();
        picSearch->setFixedHeight(1);
    }
    // Keeps the toolbar toggle in step when the bar is opened or closed by other means.
    if (m_searchToggle->isChecked() != show)
        m_searchToggle->setChecked(show);
    if (show)
        txtSearchTerm->setFocus();
}

bool frmBrowser::SearchBarShown() const { return !picSearch->isHidden(); }

void frmBrowser::StartSearch()
{
    const QString term = txtSearchTerm->text();
    if (term.isEmpty())
        return;
    // The help searches off the window thread with a progress window and shows its page here.
    if (Services::help && Services::help->RunHelpSearch(term, chkMatchCase->isChecked(), chkWholeWord->isChecked(), this))
        return;
    const QString page = m_windows->SearchHelp(term, chkMatchCase->isChecked(), chkWholeWord->isChecked());
    const QString path = WebWindows::HelpFolder() + QStringLiteral("SearchResults.html");
    // The results page is written into the help folder and opened only when the atomic write
    // succeeded.
    if (WriteFileAtomic(path, page.toUtf8()))
        Navigate(QUrl::fromLocalFile(path));
}
