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
#include <Qsci/qsciscintillabase.h>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Runs the helper process until it has killed itself.
void killVictim(const QString &mode, const QString &file, const QStringList &programArgs = {})
{
    QProcess victim;
    victim.start(QCoreApplication::applicationDirPath() + "/recovery_victim", QStringList{mode, file} + programArgs);
    ASSERT_TRUE(victim.waitForFinished(30000));
    ASSERT_EQ(victim.exitStatus(), QProcess::CrashExit) << victim.readAllStandardError().constData();
}

// Starts the program in this process, restores everything the recovery dialog offers and
// returns the window.
std::unique_ptr<frmMain> startAndRecover(bool *dialogSeen)
{
    QTimer::singleShot(0, [dialogSeen] {
        auto *dialog = qobject_cast<frmRecover *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        *dialogSeen = true;
        dialog->cmdRecover->click();
        dialog->cmdRecover->click();
    });
    return std::unique_ptr<frmMain>(Main(QString()));
}

void enableRecoveryFiles()
{
    SetExecutableNameForSettings("scrivolant");
    SaveSetting(AppName::T, "Autosave", "Autosave", "True");
    SaveSetting(AppName::T, "Autosave", "Interval", "100");
    // A returning user: no welcome page in front of the recovered documents.
    SaveSetting(AppName::E, "Start Daten", "Anzahl Starts", "1");
}
}

// A changed document's recovery file survives a SIGKILL, and the next start restores the exact
// text, awkward characters and line ends included; also the files of a copy that ran beside
// another one (--new-instance), which live in a folder of their own.
TEST(CrashRecovery, KilledProcessIsRecoveredAtTheNextStart)
{
    ScriptedPrompts prompts;
    enableRecoveryFiles();
    const QString text = QString::fromUtf8("if (a < b && c) { x = \"]]>\"; }\r\nÜmlaut 中文 😀 &amp;\r\n\r\n]]]]><![CDATA[\r\n");
    const QString source = TestEnv::writeFile(TestEnv::appDir() + "victim-text.txt", text.toUtf8());

    for (const QStringList &programArgs : {QStringList(), QStringList{"--new-instance"}}) {
        SCOPED_TRACE(programArgs.join(" ").toStdString());
        killVictim("text", source, programArgs);
        BackupFiles::AdoptOrphanedFolders();
        ASSERT_TRUE(BackupFiles::HasRecoveryFiles());

        bool dialogSeen = false;
        std::unique_ptr<frmMain> w = startAndRecover(&dialogSeen);
        EXPECT_TRUE(dialogSeen);
        frmProgramming *doc = w->ActiveDocument();
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->txtText->Text(), text);
        EXPECT_TRUE(doc->Changed());
        EXPECT_TRUE(doc->CurFilename().isEmpty());
        doc->SetChanged(false);
        w->close();
        EXPECT_FALSE(BackupFiles::HasRecoveryFiles());
        BackupFiles::ReleaseRecoveryFolder();
    }
    // The emptied folder of the copy that crashed is gone.
    EXPECT_TRUE(QDir(BackupFiles::RecoveryRoot()).entryList({"instance-*"}, QDir::Dirs).isEmpty());
}

// A recovered document saves as the original would have: a Windows-1252 file with CR LF comes
// back as Windows-1252 with CR LF, also in the lines added after the recovery.
TEST(CrashRecovery, RecoveredDocumentKeepsEncodingAndLineEnds)
{
    ScriptedPrompts prompts;
    enableRecoveryFiles();
    const QString path = TestEnv::writeFile(TestEnv::appDir() + "docs/K\xc3\xb6ln.txt",
                                            "Gr\xfc\xdf" "e aus K\xf6ln\r\nZweite Zeile\r\n");
    killVictim("open", path);

    bool dialogSeen = false;
    std::unique_ptr<frmMain> w = startAndRecover(&dialogSeen);
    ASSERT_TRUE(dialogSeen);
    frmProgramming *doc = w->ActiveDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->CurFilename(), path);
    doc->txtText->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    doc->txtText->SendScintilla(QsciScintillaBase::SCI_NEWLINE);
    doc->txtText->SetSelText(QString::fromUtf8("Schluss \u00e4"));
    ASSERT_TRUE(doc->Save());
    EXPECT_EQ(TestEnv::readFile(path), QByteArray("Gr\xfc\xdf" "e aus K\xf6ln\r\nZweite Zeile\r\nZeile \xe9\x80\r\n\r\nSchluss \xe4"));
    w->close();
}
