#include "AppFolder.h"
#include "CommandLine.h"
#include "Startup.h"
#include "frmMain.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

int main(int argc, char **argv)
{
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

    // The shell has already split the arguments; join them back so the file-name rules see the
    // command line as typed.
    QStringList args = QApplication::arguments();
    args.removeFirst();
    frmMain *w = Main(JoinArguments(args));
    const int rc = QApplication::exec();
    delete w;
    return rc;
}
