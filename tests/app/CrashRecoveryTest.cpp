#include "BackupFiles.h"
#include "EditControl.h"
#include "ScriptedPrompts.h"
#include "Settings.h"
#include "Startup.h"
#include "TestEnv.h"
#include "frmMain.h"
#include "frmProgramming.h"
#include "frmRecover.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

// A changed document's recovery file survives a SIGKILL, and the next start restores the exact
// text, awkward characters and line ends included.
TEST(CrashRecovery, KilledProcessIsRecoveredAtTheNextStart)
{
    ScriptedPrompts prompts;
    SetExecutableNameForSettings("scrivolant");
    SaveSetting(AppName::T, "Autosave", "Autosave", "True");
    SaveSetting(AppName::T, "Autosave", "Interval", "100");
    const QString text = QString::fromUtf8("if (a < b && c) { x = \"]]>\"; }\r\nÜmlaut 中文 😀 &amp;\r\n\r\n]]]]><![CDATA[\r\n");
    const QString source = TestEnv::writeFile(TestEnv::appDir() + "victim-text.txt", text.toUtf8());

    QProcess victim;
    victim.start(QCoreApplication::applicationDirPath() + "/recovery_victim", {source});
    ASSERT_TRUE(victim.waitForFinished(30000));
    ASSERT_EQ(victim.exitStatus(), QProcess::CrashExit) << victim.readAllStandardError().constData();
    ASSERT_TRUE(BackupFiles::HasRecoveryFiles());

    bool dialogSeen = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<frmRecover *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialogSeen = true;
        dialog->cmdRecover->click();
        dialog->cmdRecover->click();
    });
    std::unique_ptr<frmMain> w(Main(QString()));
    EXPECT_TRUE(dialogSeen);
    frmProgramming *doc = w->ActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->txtText->Text(), text);
    EXPECT_TRUE(doc->Changed());
    EXPECT_TRUE(doc->CurFilename().isEmpty());
    doc->SetChanged(false);
    w->close();
}
