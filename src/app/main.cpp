#include "AppFolder.h"
#include "Startup.h"
#include "WebEngineLoader.h"
#include "frmMain.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

int main(int argc, char **argv)
{
    WebEngineLoader::PrepareBeforeApplication();
    QApplication app(argc, argv);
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
    const int rc = QApplication::exec();
    delete w;
    return rc;
}
