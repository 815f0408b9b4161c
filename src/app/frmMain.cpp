#include "frmMain.h"

#include "AppFolder.h"
#include "CommandLine.h"
#include "LoadSettings.h"
#include "ResStrings.h"
#include "Settings.h"
#include "Startup.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

std::function<bool(const QString &)> frmMain::OpenFileHook;

namespace {
const QString kSettings = QStringLiteral("Settings");

QAction *menuAction(QMenu *menu, const char *name, int caption, const QKeySequence &keys = {})
{
    auto *a = menu->addAction(QString::number(caption));
    a->setObjectName(QLatin1String(name));
    if (!keys.isEmpty())
        a->setShortcut(keys);
    return a;
}
}

frmMain::frmMain(const QString &commandLine, QWidget *parent)
    : QMainWindow(parent), m_commandLine(commandLine)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Scrivolant"));
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_mdi);
    resize(900, 640); // the design size; the stored position replaces it
    buildMenus();
    buildStatusBar();
}

void frmMain::buildMenus()
{
    auto *file = menuBar()->addMenu(QStringLiteral("101"));
    file->setObjectName(QStringLiteral("mnuFile"));
    connect(menuAction(file, "mnuFileExit", 117, QKeySequence(Qt::CTRL | Qt::Key_F4)), &QAction::triggered, this,
            &QWidget::close);
    auto *window = menuBar()->addMenu(QStringLiteral("175"));
    window->setObjectName(QStringLiteral("mnuWindow"));
    connect(menuAction(window, "mnuWindowCascade", 177), &QAction::triggered, m_mdi, &QMdiArea::cascadeSubWindows);
    connect(menuAction(window, "mnuWindowTile", 178), &QAction::triggered, m_mdi, &QMdiArea::tileSubWindows);
}

void frmMain::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("sbStatusBar"));
    const char *texts[6] = {"Scrivolant", "", "", "FEST", "EINFG", ""};
    for (int i = 0; i < 6; ++i) {
        m_panels[i] = new QLabel(QString::fromUtf8(texts[i]), bar);
        m_panels[i]->setObjectName(QStringLiteral("sbPanel%1").arg(i + 1));
        m_panels[i]->setProperty("StatusPanel", i);
        if (i == 0)
            bar->addWidget(m_panels[i], 1);
        else
            bar->addPermanentWidget(m_panels[i]);
    }
    // Panels 2 and 3 explain themselves with interface strings 221 and 222.
    bar->setProperty(UiTag::PanelToolTipTags, QStringList{QString(), QStringLiteral("221"), QStringLiteral("222")});
}

double frmMain::twipsPerPixel() const
{
    const QScreen *s = screen() ? screen() : QApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInch() : 96.0;
    return 1440.0 / (dpi > 0 ? dpi : 96.0);
}

void frmMain::restorePosition()
{
    const double tpp = twipsPerPixel();
    if (!isMinimized()) {
        // A value that cannot be read counts as absent: the window keeps its current value.
        auto read = [&](const char *key, int current) {
            const QString text = GetSetting(AppName::T, kSettings, QLatin1String(key));
            const auto v = SettingForm::StrictDecimal(text);
            return v ? qRound(*v / tpp) : current;
        };
        const int left = read("MainLeft", x());
        const int top = read("MainTop", y());
        const int width = read("MainWidth", this->width());
        const int height = read("MainHeight", this->height());
        move(left, top);
        if (width > 0 && height > 0)
            resize(width, height);
    }
    const auto state = SettingForm::StrictInt(GetSetting(AppName::T, kSettings, QStringLiteral("WindowState")));
    if (state) {
        if (*state == 1)
            showMinimized();
        else if (*state == 2)
            showMaximized();
        else
            showNormal();
    }
}

void frmMain::Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    ApplyInterfaceStrings(this);
    restorePosition();
    m_mdi->setViewMode(QMdiArea::TabbedView);
    m_mdi->setTabsClosable(true);

    m_lastFolder = GetSetting(AppName::T, QStringLiteral("Konfig"), QStringLiteral("Pfad"), AppFolderRoot());

    const int starts = SettingForm::LenientInt(
        GetSetting(AppName::E, QStringLiteral("Start Daten"), QStringLiteral("Anzahl Starts"), QStringLiteral("0")));
    SaveSetting(AppName::E, QStringLiteral("Start Daten"), QStringLiteral("Anzahl Starts"), QString::number(starts + 1));

    if (m_commandLine.isEmpty()) {
        // Start-up actions; the last-used folder they may change is put back afterwards.
        SaveSetting(AppName::T, QStringLiteral("Konfig"), QStringLiteral("Pfad"), m_lastFolder);
    }

    if (m_commandLine.size() >= 5)
        OpenFiles(ParseCommandLine(m_commandLine));
}

bool frmMain::closeChildren()
{
    for (QMdiSubWindow *w : m_mdi->subWindowList())
        w->close();
    return m_mdi->subWindowList().isEmpty();
}

void frmMain::storeSettings()
{
    const double tpp = twipsPerPixel();
    if (!isMinimized()) {
        const QRect g = isMaximized() ? normalGeometry() : QRect(pos(), size());
        SaveSetting(AppName::T, kSettings, QStringLiteral("MainLeft"), SettingForm::DecimalText(g.x() * tpp));
        SaveSetting(AppName::T, kSettings, QStringLiteral("MainTop"), SettingForm::DecimalText(g.y() * tpp));
        SaveSetting(AppName::T, kSettings, QStringLiteral("MainWidth"), SettingForm::DecimalText(g.width() * tpp));
        SaveSetting(AppName::T, kSettings, QStringLiteral("MainHeight"), SettingForm::DecimalText(g.height() * tpp));
    }
    const int state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    SaveSetting(AppName::T, kSettings, QStringLiteral("WindowState"), QString::number(state));

    const QString print = QStringLiteral("Druckeinstellungen");
    SaveSetting(AppName::T, print, QStringLiteral("PrQuality"), QString::number(Vars::PrQuality));
    SaveSetting(AppName::T, print, QStringLiteral("PrScale1"), QString::number(Vars::PrScale1));
    SaveSetting(AppName::T, print, QStringLiteral("PrStops1"), QString::number(Vars::PrStops1));
    SaveSetting(AppName::T, print, QStringLiteral("PrStops2"), QString::number(Vars::PrStops2));
    SaveSetting(AppName::T, print, QStringLiteral("PrStops3"), QString::number(Vars::PrStops3));
    SaveSetting(AppName::T, print, QStringLiteral("PrStops4"), QString::number(Vars::PrStops4));
    SaveSetting(AppName::T, print, QStringLiteral("PrOrientation"), QString::number(Vars::PrOrientation));
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (m_ended) {
        event->accept();
        return;
    }
    if (!closeChildren()) {
        // A window refused: nothing is stored. Ask the remaining windows once more and end only
        // if they all close now.
        if (!closeChildren()) {
            event->ignore();
            return;
        }
        m_ended = true;
        event->accept();
        QCoreApplication::quit();
        return;
    }
    storeSettings();
    m_ended = true;
    event->accept();
    QCoreApplication::quit();
}
