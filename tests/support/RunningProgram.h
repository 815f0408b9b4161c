#pragma once
// The real program started offscreen with scripted prompts and an empty settings store: the
// base of the tests that drive the main window. Header-only: only tests that link the program's
// libraries include it.
#include "ScriptedPrompts.h"
#include "Settings.h"
#include "Startup.h"
#include "TestEnv.h"
#include "frmMain.h"
#include "frmProgramming.h"

#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

class RunningProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetExecutableNameForSettings("scrivolant");
        QFile::remove(SettingsFilePath(AppName::T));
        // A returning user: the first start also opens the welcome page in a browser window,
        // which the tests of that start ask for by setting the counter back to 0.
        SaveSetting(AppName::E, QStringLiteral("Start Daten"), QStringLiteral("Anzahl Starts"), QStringLiteral("1"));
        frmMain::OpenFileHook = nullptr;
    }
    void TearDown() override
    {
        if (w && !w->Ended()) {
            // Leave without prompts: nothing is changed any more.
            for (frmProgramming *d : documents())
                d->SetChanged(false);
            w->close();
        }
    }
    void start(const QString &commandLine = QString())
    {
        w.reset(Main(commandLine));
        settle();
    }
    QList<frmProgramming *> documents() const
    {
        QList<frmProgramming *> list;
        for (QWidget *c : w->ChildWindows())
            if (auto *d = qobject_cast<frmProgramming *>(c))
                list << d;
        return list;
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    static QString file(const QString &name, const QByteArray &bytes)
    {
        return TestEnv::writeFile(TestEnv::appDir() + QStringLiteral("docs/") + name, bytes);
    }

    ScriptedPrompts prompts;
    std::unique_ptr<frmMain> w;
};
