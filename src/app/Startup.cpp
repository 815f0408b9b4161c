#include "Startup.h"

#include "AppFolder.h"
#include "LoadSettings.h"
#include "ResStrings.h"
#include "frmMain.h"

frmMain *Main(const QString &commandLine)
{
    // Each step stands alone: a failing one is skipped and the next runs.
    LoadSettings();
    LoadStringTable(AppFolder(QStringLiteral("Languages")) + InterfaceLanguage() + QStringLiteral(".svl"));
    auto *w = new frmMain(commandLine);
    w->show();
    w->Load();
    return w;
}

void OpenFiles(const QStringList &names)
{
    for (const QString &name : names) {
        if (name.isEmpty())
            continue;
        frmMain::OpenFileHook(name);
    }
}
