#include "AppFolder.h"
#include "Startup.h"
#include "StartupTrace.h"
#include "frmMain.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QTimer>

int main(int argc, char **argv)
{
    StartupTrace::Mark("main");
    QApplication app(argc, argv);
    StartupTrace::Mark("application object (display connection, platform plug-in)");
    QApplication::setApplicationName(QStringLiteral("Scrivolant"));
    QApplication::setApplicationDisplayName(QStringLiteral("Scrivolant"));
    QApplication::setOrganizationName(QStringLiteral("Scrivolant"));
    QApplication::setDesktopFileName(QStringLiteral("scrivolant"));
    // Outside a desktop session no icon theme is set; the freedesktop default theme fills in.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    InitAppFolder(QApplication::applicationDirPath(),
                  QDir::cleanPath(QApplication::applicationDirPath() + QStringLiteral("/../share/scrivolant")));

    // A running copy takes the file names (unless --new-instance): nothing more to do here.
    frmMain *w = StartProgram(QApplication::arguments().mid(1), QDir::currentPath());
    if (!w)
        return 0;
    if (StartupTrace::Enabled()) {
        // The first turn of the event loop with nothing left to do: painted and ready for keys.
        QTimer::singleShot(0, [] { StartupTrace::Mark("event loop idle"); });
    }
    const int rc = QApplication::exec();
    delete w;
    return rc;
}
