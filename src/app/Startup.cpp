#include "Startup.h"

#include "AppFolder.h"
#include "FileTypes.h"
#include "LanguageScheme.h"
#include "LoadSettings.h"
#include "QtTranslations.h"
#include "ResStrings.h"
#include "frmMain.h"

frmMain *Main(const QString &commandLine)
{
    // Each step stands alone: a failing one is skipped and the next runs.
    LoadSettings();
    RegisterLanguages();
    LoadStringTable(AppFolder(QStringLiteral("Languages")) + InterfaceLanguage() + QStringLiteral(".svl"));
    InstallQtTranslations(InterfaceLanguage());
    BuildFileFilter();
    auto *w = new frmMain(commandLine);
    w->show();
    w->Load();
    return w;
}

