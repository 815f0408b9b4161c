// Makes the editor tests independent of how the runner passes the environment: when the data
// and fixture folders were not given, they come from the source tree this binary was built from.
#include "TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

namespace {
void copyMissing(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + QDir(from).relativeFilePath(src);
        QDir().mkpath(QFileInfo(dst).absolutePath());
        if (!QFile::exists(dst)) QFile::copy(src, dst);
    }
}

class EditorTestSetup : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("SCRIVOLANT_FIXTURES"))
            qputenv("SCRIVOLANT_FIXTURES", SCRIVOLANT_SOURCE_DIR "/tests/fixtures");
        if (!QDir(TestEnv::appDir() + "Proglanguages").exists())
            copyMissing(QStringLiteral(SCRIVOLANT_SOURCE_DIR "/data"), TestEnv::appDir());
    }
};
const auto *registered = ::testing::AddGlobalTestEnvironment(new EditorTestSetup);
}
