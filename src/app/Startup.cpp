#include "Startup.h"

#include "AppFolder.h"
#include "BackupFiles.h"
#include "FileTypes.h"
#include "LanguageScheme.h"
#include "LoadSettings.h"
#include "QtTranslations.h"
#include "ResStrings.h"
#include "SingleInstance.h"
#include "StartupTrace.h"
#include "EditControl.h"
#include "frmMain.h"
#include "frmProgramming.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {
template <typename Files> frmMain *startMain(const Files &files)
{
    // Each step stands alone: a failing one is skipped and the next runs.
    LoadSettings();
    StartupTrace::Mark("settings read");
    RegisterLanguages();
    StartupTrace::Mark("language definitions registered");
    LoadInterfaceStrings(AppFolder(QStringLiteral("Languages")) + InterfaceLanguage() + QStringLiteral(".svl"));
    InstallQtTranslations(InterfaceLanguage());
    StartupTrace::Mark("interface strings and translations");
    BuildFileFilter();
    StartupTrace::Mark("file filter");
    auto *w = new frmMain(files);
    StartupTrace::Mark("main window built");
    w->show();
    StartupTrace::Mark("main window shown");
    w->Load();
    StartupTrace::Mark("main window loaded");
    return w;
}
}

frmMain *Main(const QString &commandLine) { return startMain(commandLine); }

frmMain *Main(const QStringList &files) { return startMain(files); }

ProgramArguments ParseProgramArguments(const QStringList &arguments, const QString &workingDir)
{
    ProgramArguments parsed;
    bool options = true;
    const QDir base(workingDir);
    for (const QString &a : arguments) {
        if (options && a == QLatin1String("--")) {
            options = false;
            continue;
        }
        if (options && a == QLatin1String("--new-instance")) {
            parsed.newInstance = true;
            continue;
        }
        // Names relative to the terminal's folder are made absolute, so recent files, sessions,
        // the last-used folder and a running copy in another folder get full paths.
        parsed.files.append(a.isEmpty() ? a : QFileInfo(base, a).absoluteFilePath());
    }
    return parsed;
}

frmMain *StartProgram(const QStringList &arguments, const QString &workingDir)
{
    const ProgramArguments parsed = ParseProgramArguments(arguments, workingDir);
    auto *instance = new SingleInstance;
    if (!parsed.newInstance) {
        if (instance->Start(parsed.files) == SingleInstance::Outcome::HandedOver) {
            delete instance;
            return nullptr;
        }
    }
    StartupTrace::Mark("single instance");
    // The read of a big file overlaps the building of the window; opening it takes the read over.
    frmProgramming::PreloadFiles(parsed.files);
    // A copy beside a running one (asked for, or when the running one did not answer) keeps its
    // recovery files apart; the claim falls back to that by itself while another copy lives.
    BackupFiles::ClaimRecoveryFolder(parsed.newInstance);

    // Names handed over while the window is still loading (the recovery dialog may be open) wait
    // until it is there.
    QStringList early;
    QPointer<frmMain> window;
    QObject::connect(instance, &SingleInstance::FilesReceived, [&early, &window](const QStringList &names) {
        if (!window)
            early.append(names);
    });
    // Each argument is already one file name: quotes and blanks in it belong to the name.
    window = Main(parsed.files);
    // Opened by now, or not at all (its window refused, or the session took another path).
    EditControl::DropPreload();
    QObject::disconnect(instance, &SingleInstance::FilesReceived, nullptr, nullptr);
    instance->setParent(window);
    if (!instance->IsServing()) {
        delete instance;
        return window;
    }
    frmMain *w = window;
    QObject::connect(instance, &SingleInstance::FilesReceived, w, [w](const QStringList &names) {
        w->OpenFiles(names);
        if (w->isMinimized())
            w->showNormal();
        w->raise();
        w->activateWindow();
    });
    if (!early.isEmpty())
        w->OpenFiles(early);
    return w;
}
