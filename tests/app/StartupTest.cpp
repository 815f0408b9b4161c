/*
 * Starts the main window in this process through Main, with the AppName::T settings file removed
 * before each test, and checks what a start and a close read and write there: the start count, the
 * window position, size and state, and the print settings. Other tests check how the command line
 * turns into files to open, how a child window that refuses to close stops the shutdown, and that
 * the interface language reaches Qt's own dialogs. Files named on the command line are never
 * loaded, because the fixture's hook only records their names. The last test runs the built
 * program as a separate process and reads its start-up trace from standard error.
 */
#include "LoadSettings.h"
#include "ResStrings.h"
#include "Settings.h"
#include "Startup.h"
#include "TestEnv.h"
#include "frmMain.h"
#include "frmProgramming.h"

#include <QCloseEvent>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {
// A child window that refuses to close a given number of times.
class StubbornChild : public QWidget
{
public:
    // How many more close requests to refuse; each refusal uses one up.
    int refusals = 0;
    // Counts every close request, whether it was refused or accepted.
    int asked = 0;

protected:
    void closeEvent(QCloseEvent *e) override
    {
        ++asked;
        // While refusals remain, ignoring the event keeps the child open, and the tests below
        // expect that to cancel the frame's own close.
        if (refusals > 0) {
            --refusals;
            e->ignore();
        } else {
            e->accept();
        }
    }
};

class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The name is set before the AppName::T file is removed, so each test starts with nothing
        // stored there; the AppName::E file is left as it is.
        SetExecutableNameForSettings("scrivolant");
        QFile::remove(SettingsFilePath(AppName::T));
        opened.clear();
        // Each file the program would open is only recorded here and reported as opened, so the
        // tests compare names without loading any file.
        frmMain::OpenFileHook = [this](const QString &name) {
            opened.append(name);
            return true;
        };
    }
    // Cleared so that the hook, which captures this fixture, is not called after the fixture is
    // gone.
    void TearDown() override { frmMain::OpenFileHook = nullptr; }

    // The unique_ptr owns the frame that Main returns and deletes it when the test's scope ends.
    std::unique_ptr<frmMain> start(const QString &commandLine = QString())
    {
        return std::unique_ptr<frmMain>(Main(commandLine));
    }
    // A key that was never written comes back as "<absent>", which is how the tests see that a
    // close stored nothing.
    QString setting(const char *section, const char *key)
    {
        return GetSetting(AppName::T, section, key, "<absent>");
    }

    QStringList opened;
};
}

TEST_F(StartupTest, FirstStartThenRestartCountsStartsAndKeepsThePosition)
{
    {
        auto w = start();
        // The first start shows the welcome page beside the new document; with the document
        // active it fills the frame: the title names it, and the program once.
        for (QWidget *c : w->ChildWindows())
            if (qobject_cast<frmProgramming *>(c))
                w->ActivateChild(c);
        EXPECT_EQ(w->windowTitle(), ResString(260) + "1 \u2014 Scrivolant");
        EXPECT_EQ(w->objectName(), "frmMain");
        // The start counter is written during the start itself, while MainLeft, which is stored
        // only on close, is still missing.
        EXPECT_EQ(setting("Start Daten", "Anzahl Starts"), "1");
        EXPECT_EQ(setting("Settings", "MainLeft"), "<absent>");
        // The menus carry interface strings from the shipped English file.
        EXPECT_FALSE(w->menuBar()->actions().first()->text().isEmpty());
        EXPECT_NE(w->menuBar()->actions().first()->text(), "101");
        w->move(60, 80); // on the test screen of 800 x 600 pixels
        w->resize(700, 500);
        w->close();
        EXPECT_TRUE(w->Ended());
    }
    // Stored sizes use 15 units per pixel (1440 / 96), so the 700-pixel width comes back as 10500,
    // within one unit.
    const double tpp = 1440.0 / 96.0;
    EXPECT_NEAR(SettingForm::StrictDecimal(setting("Settings", "MainWidth")).value_or(0), 700 * tpp, 1);
    EXPECT_EQ(setting("Settings", "WindowState"), "0");
    EXPECT_EQ(setting("Druckeinstellungen", "PrQuality"), "2");
    {
        auto w = start();
        EXPECT_EQ(setting("Start Daten", "Anzahl Starts"), "2");
        // The second start reads back the pixel position and size that the first close stored.
        EXPECT_EQ(w->pos(), QPoint(60, 80));
        EXPECT_EQ(w->size(), QSize(700, 500));
        w->close();
    }
}

TEST_F(StartupTest, GarbagePositionKeepsTheDesignedSizeAndTheLoadGoesOn)
{
    // Neither value is a number; the start must still use the design width and go on to open the
    // command line's file.
    SaveSetting(AppName::T, "Settings", "MainWidth", "wide");
    SaveSetting(AppName::T, "Settings", "WindowState", "x");
    auto w = start("/tmp/a.txt");
    EXPECT_EQ(w->width(), 1000); // the design width
    EXPECT_EQ(opened, QStringList({"/tmp/a.txt"}));
    w->close();
}

TEST_F(StartupTest, ShortCommandLinesAreIgnoredLongOnesOpenTheirFiles)
{
    {
        // A command line as short as "a.c" opens nothing.
        auto w = start("a.c");
        EXPECT_TRUE(opened.isEmpty());
        w->close();
    }
    {
        // The quoted name keeps its space and the unquoted one follows; both reach the hook in
        // that order.
        auto w = start("\"/home/u/My Notes.txt\" /tmp/b.txt");
        EXPECT_EQ(opened, QStringList({"/home/u/My Notes.txt", "/tmp/b.txt"}));
        w->close();
    }
}

TEST_F(StartupTest, RefusingChildStopsTheCloseAndNothingIsStored)
{
    auto w = start();
    // The child joins the frame's MDI area, and two refusals make both close requests of the first
    // close fail.
    auto *child = new StubbornChild;
    child->refusals = 2;
    w->mdiArea()->addSubWindow(child)->show();
    w->close();
    EXPECT_FALSE(w->Ended());
    EXPECT_EQ(child->asked, 2); // asked, then asked once more by the ordinary close
    EXPECT_EQ(w->mdiArea()->subWindowList().size(), 1);
    // A cancelled close writes neither the window settings nor the print settings.
    EXPECT_EQ(setting("Settings", "WindowState"), "<absent>");
    EXPECT_EQ(setting("Druckeinstellungen", "PrQuality"), "<absent>");

    // Cancelled once only: the second asking closes it and the program ends, still storing
    // nothing.
    child->refusals = 1;
    // With one refusal left, the first request is refused and the second accepted, so the frame
    // ends; the window state is still not written.
    w->close();
    EXPECT_TRUE(w->Ended());
    EXPECT_EQ(setting("Settings", "WindowState"), "<absent>");
}

TEST_F(StartupTest, ClosingMinimisedStoresTheStateButKeepsThePosition)
{
    SaveSetting(AppName::T, "Settings", "MainLeft", SettingForm::DecimalText(1500));
    auto w = start();
    w->showMinimized();
    // The short wait lets the window system apply the minimise; a platform plugin that ignores it
    // would make the checks meaningless, so the test is skipped.
    QTest::qWait(10);
    if (!w->isMinimized())
        GTEST_SKIP() << "this platform plugin does not minimise windows";
    w->close();
    // The state is stored as "1", the left position keeps the 1500 written before the start, and
    // no width is written at all.
    EXPECT_EQ(setting("Settings", "WindowState"), "1");
    EXPECT_EQ(SettingForm::StrictDecimal(setting("Settings", "MainLeft")).value_or(0), 1500.f);
    EXPECT_EQ(setting("Settings", "MainWidth"), "<absent>");
}

TEST_F(StartupTest, PositionOnAScreenThatIsGoneIsNotRestored)
{
    // -90000 * 15 stored units is -90000 pixels, far off any screen, so the start must place the
    // window somewhere else.
    SaveSetting(AppName::T, "Settings", "MainLeft", SettingForm::DecimalText(-90000 * 15.0));
    SaveSetting(AppName::T, "Settings", "MainTop", SettingForm::DecimalText(-90000 * 15.0));
    auto w = start();
    EXPECT_GT(w->x(), -90000);
    w->close();
}

TEST_F(StartupTest, TheStoredGeometryComesBackExactlyStartAfterStart)
{
    const double tpp = 1440.0 / 96.0;
    SaveSetting(AppName::T, "Settings", "MainLeft", SettingForm::DecimalText(40 * tpp));
    SaveSetting(AppName::T, "Settings", "MainTop", SettingForm::DecimalText(30 * tpp));
    SaveSetting(AppName::T, "Settings", "MainWidth", SettingForm::DecimalText(600 * tpp));
    SaveSetting(AppName::T, "Settings", "MainHeight", SettingForm::DecimalText(450 * tpp));
    // Three rounds of start and close: any rounding in the conversion would move the window a
    // little each round, so every round expects the same rectangle and the same stored top, 30 *
    // 15 = 450.
    for (int round = 0; round < 3; ++round) {
        auto w = start();
        EXPECT_EQ(w->geometry(), QRect(40, 30, 600, 450)) << "start " << round;
        w->close();
        EXPECT_EQ(setting("Settings", "MainTop"), SettingForm::DecimalText(30 * tpp));
    }
}

TEST_F(StartupTest, ATitleBarAboveTheScreenComesBackOnIt)
{
    // A stored top of -300 puts the title bar above the screen; the whole frame must come back
    // inside the available area.
    SaveSetting(AppName::T, "Settings", "MainTop", "-300");
    SaveSetting(AppName::T, "Settings", "MainLeft", "150");
    auto w = start();
    const QRect screen = w->screen()->availableGeometry();
    EXPECT_GE(w->frameGeometry().top(), screen.top());
    EXPECT_TRUE(screen.contains(w->frameGeometry())) << w->frameGeometry().x() << "," << w->frameGeometry().y();
    w->close();
}

// With the German interface, Qt's own dialogs speak German too.
TEST_F(StartupTest, QtDialogsFollowTheInterfaceLanguage)
{
    // The language is read from the AppName::E file, which the fixture does not remove.
    SaveSetting(AppName::E, "Konfig", "Language", "Deutsch");
    auto w = start();
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), "Speichern unter");
    EXPECT_EQ(w->StatusPanelText(5), "EINFG");
    w->close();
}

// The start-up trace: with the variable set, the program writes one line per step to standard
// error, the times since the start growing, up to the idle event loop.
TEST(StartupTraceTest, TheVariablePrintsEachStep)
{
    // A returning user: the first start would open the welcome page.
    SetExecutableNameForSettings("scrivolant");
    SaveSetting(AppName::E, "Start Daten", "Anzahl Starts", "3");
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The variable turns the trace on; the offscreen platform lets the program run without a
    // display.
    env.insert("SCRIVOLANT_TRACE_STARTUP", "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    const QString file = TestEnv::writeFile(TestEnv::appDir() + "docs/traced.txt", "text");
    // The program built beside the test binary runs as its own process, with one file to open.
    program.start(QCoreApplication::applicationDirPath() + "/scrivolant", {"--new-instance", file});
    QByteArray err;
    // Standard error is read inside the poll because it is not read again after the loop; the wait
    // ends at the idle line, when the process ends, or after 60 seconds.
    const bool idle = QTest::qWaitFor([&] {
        err += program.readAllStandardError();
        return err.contains("event loop idle") || program.state() == QProcess::NotRunning;
    }, 60000);
    // The program is still running at its idle event loop, so it is killed rather than closed.
    program.kill();
    program.waitForFinished(30000);
    ASSERT_TRUE(idle && err.contains("event loop idle")) << err.constData();
    // A trace line is the prefix, the total milliseconds with one decimal, the step's own time
    // after "(+", then the step name, e.g. the prefix followed by "12.5 ms (+  0.4) files opened".
    const QRegularExpression line(R"(^scrivolant-trace +(\d+\.\d) ms \(\+ *(\d+\.\d)\) (.+)$)");
    double last = 0;
    QStringList steps;
    for (const QByteArray &l : err.split('\n')) {
        // Other output on standard error is skipped, but every line with the prefix must match the
        // whole pattern.
        if (!l.startsWith("scrivolant-trace"))
            continue;
        const auto m = line.match(QString::fromUtf8(l));
        ASSERT_TRUE(m.hasMatch()) << l.constData();
        // Total times may repeat but must never fall.
        EXPECT_GE(m.captured(1).toDouble(), last) << l.constData();
        last = m.captured(1).toDouble();
        steps << m.captured(3).trimmed();
    }
    // All four named steps must appear; other steps may come between them.
    for (const char *step : {"main", "main window shown", "files opened", "event loop idle"})
        EXPECT_TRUE(steps.contains(step)) << step << " in " << err.constData();
}
