#pragma once
// The private surroundings of a benchmark that runs parts of the program: offscreen, with a
// settings folder and a copy of the shipped data of its own under a temporary `root`, so that no
// run touches the user's files. SCRIVOLANT_SOURCE_DATA is the source tree's data folder.
#include "AppFolder.h"
#include "Settings.h"

#include <QString>

namespace BenchEnvironment {
// Before the application object is made.
inline void BeforeApplication(const QString &root)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
}
// After it: the data copied to root/app and used as the application folder, the settings kept
// under the program's own name.
inline void AfterApplication(const QString &root)
{
    SeedFolder(QStringLiteral(SCRIVOLANT_SOURCE_DATA), root + QStringLiteral("/app"));
    qputenv("SCRIVOLANT_APPDIR", (root + QStringLiteral("/app")).toUtf8());
    InitAppFolder(QString(), QString());
    SetExecutableNameForSettings(QStringLiteral("scrivolant"));
}
} // namespace BenchEnvironment
