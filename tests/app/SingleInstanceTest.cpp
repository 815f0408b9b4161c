#include "BackupFiles.h"
#include "CommandLine.h"
#include "EditControl.h"
#include "RunningProgram.h"
#include "SingleInstance.h"
#include "frmRecover.h"

#include <QDir>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QLocalSocket>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {
class SingleInstanceTest : public RunningProgram
{
protected:
    void SetUp() override
    {
        RunningProgram::SetUp();
        // A private runtime folder: the program's socket never meets a real running copy.
        ASSERT_TRUE(runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        QDir(BackupFiles::RecoveryRoot()).removeRecursively();
    }
    void TearDown() override
    {
        RunningProgram::TearDown();
        BackupFiles::ReleaseRecoveryFolder();
    }
    // Keeps this copy's events running (it may be the one that answers) until `done` or 30 s.
    static bool waitUntil(const std::function<bool()> &done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 30000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return done();
    }
    static bool serverAnswers()
    {
        QLocalSocket s;
        s.connectToServer(SingleInstance::ServerName());
        return s.waitForConnected(1000);
    }

    QTemporaryDir runtime;
};
}

TEST(ProgramArguments, NewInstanceIsAnOptionAndNamesBecomeAbsolute)
{
    const struct {
        QStringList args;
        QStringList files;
        bool newInstance;
    } cases[] = {
        {{}, {}, false},
        {{"a.txt", "--new-instance", "sub/b c.txt", "/abs/d.txt"}, {"/w/a.txt", "/w/sub/b c.txt", "/abs/d.txt"}, true},
        // After "--" every argument is a name, the option's spelling too.
        {{"--", "--new-instance"}, {"/w/--new-instance"}, false},
        {{"--new-instance", "--", "x"}, {"/w/x"}, true},
    };
    for (const auto &c : cases) {
        const ProgramArguments parsed = ParseProgramArguments(c.args, "/w");
        EXPECT_EQ(parsed.files, c.files) << c.args.join(" ").toStdString();
        EXPECT_EQ(parsed.newInstance, c.newInstance) << c.args.join(" ").toStdString();
    }
}

// A second start hands its names, made absolute in its own working folder, to the running copy
// and ends without a window of its own.
TEST_F(SingleInstanceTest, SecondStartHandsItsFilesToTheRunningCopy)
{
    // Each argument is one whole name, quotes and blanks included, in both copies.
    const QString folder = TestEnv::appDir() + "docs/there/";
    const QString first = file("there/my \"quoted\" file.txt", "first");
    file("there/notes.txt", "notes");
    file("there/sub dir/'Other' \"File\".txt", "other");
    w.reset(StartProgram({first}, QDir::currentPath()));
    ASSERT_TRUE(w);
    ASSERT_TRUE(serverAnswers());

    QProcess second;
    second.setWorkingDirectory(folder);
    second.start(QCoreApplication::applicationDirPath() + "/scrivolant", {"notes.txt", "sub dir/'Other' \"File\".txt"});
    ASSERT_TRUE(waitUntil([&] { return second.state() == QProcess::NotRunning; }));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();

    auto names = [this] {
        QStringList list;
        for (frmProgramming *d : documents())
            if (!d->CurFilename().isEmpty())
                list << d->CurFilename();
        return list;
    };
    ASSERT_TRUE(waitUntil([&] { return names().size() == 3; })) << names().join(", ").toStdString();
    EXPECT_EQ(names(), QStringList({first, folder + "notes.txt", folder + "sub dir/'Other' \"File\".txt"}));
    EXPECT_EQ(w->ActiveDocument()->txtText->Text(), "other");
}

// A copy started with --new-instance beside a running one neither offers nor deletes the running
// one's recovery files. When the running one is killed, the next start takes over its stale
// socket and offers its files.
TEST_F(SingleInstanceTest, NewInstanceLeavesTheRunningCopysFilesAlone)
{
    SaveSetting(AppName::T, "Autosave", "Autosave", "True");
    SaveSetting(AppName::T, "Autosave", "Interval", "100");
    const QString source = file("first.txt", "text of the first copy");

    QProcess first;
    first.start(QCoreApplication::applicationDirPath() + "/recovery_victim", {"stay", source});
    ASSERT_TRUE(waitUntil([&] { return first.canReadLine() || first.state() == QProcess::NotRunning; }));
    ASSERT_EQ(first.readLine().trimmed(), "ready") << first.readAllStandardError().constData();
    const QStringList firstFiles = QDir(BackupFiles::RecoveryRoot()).entryList(QDir::Files);
    ASSERT_EQ(firstFiles.size(), 1);

    // The second copy: no recovery dialog, and its own files go elsewhere.
    bool offered = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<frmRecover *>(QApplication::activeModalWidget())) {
            offered = true;
            dialog->reject();
        }
    });
    watch.start(10);
    w.reset(StartProgram({"--new-instance"}, QDir::currentPath()));
    watch.stop();
    ASSERT_TRUE(w);
    EXPECT_FALSE(offered);
    frmProgramming *doc = documents().value(0);
    ASSERT_NE(doc, nullptr);
    doc->txtText->SetText("text of the second copy");
    doc->AutosaveDocument();
    EXPECT_NE(BackupFiles::RecoveryFolder(), BackupFiles::RecoveryRoot());
    EXPECT_EQ(QDir(BackupFiles::RecoveryFolder()).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(QDir(BackupFiles::RecoveryRoot()).entryList(QDir::Files), firstFiles);

    // Its normal exit deletes its own file and nothing of the first copy's.
    doc->SetChanged(false);
    w->close();
    w.reset();
    EXPECT_EQ(QDir(BackupFiles::RecoveryRoot()).entryList(QDir::Files), firstFiles);
    EXPECT_TRUE(QDir(BackupFiles::RecoveryRoot()).entryList({"instance-*"}, QDir::Dirs).isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);

    // The first copy crashes; the next start serves in its place and offers its document.
    first.kill();
    ASSERT_TRUE(first.waitForFinished(10000));
    ASSERT_TRUE(QFileInfo::exists(SingleInstance::ServerName())); // the socket it left
    EXPECT_FALSE(serverAnswers());
    bool dialogSeen = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<frmRecover *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialogSeen = true;
        dialog->cmdRecover->click();
        dialog->cmdRecover->click();
    });
    w.reset(StartProgram({}, QDir::currentPath()));
    ASSERT_TRUE(w);
    EXPECT_TRUE(dialogSeen);
    ASSERT_NE(w->ActiveDocument(), nullptr);
    EXPECT_EQ(w->ActiveDocument()->txtText->Text(), "text of the first copy");
    EXPECT_TRUE(serverAnswers());
}

// A client of the same user that sends too much, or something that is no hand-over, is cut off
// as soon as that shows, without the running copy keeping what it sent; a proper hand-over
// still arrives afterwards.
TEST_F(SingleInstanceTest, OversizedOrMalformedHandOversAreDropped)
{
    SingleInstance server;
    ASSERT_EQ(server.Start({}), SingleInstance::Outcome::Serving);
    QList<QStringList> received;
    QObject::connect(&server, &SingleInstance::FilesReceived, [&](const QStringList &names) { received << names; });
    auto message = [](quint32 count, const QStringList &names = {}) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << quint32(0x53764f70) << count;
        for (const QString &n : names)
            out << n;
        return bytes;
    };
    QStringList tooMany;
    for (quint32 i = 0; i <= SingleInstance::kMaxNames; ++i)
        tooMany << QStringLiteral("/f%1").arg(i);
    const qint64 MB = 1 << 20;
    const struct {
        const char *what;
        QByteArray head;
        qint64 streamed; // zero bytes sent after the head, as long as the connection lasts
    } cases[] = {
        {"a 2 GB file name announced and sent", message(1) + QByteArray("\x7f\xff\xff\xfe", 4), 256 * MB},
        {"four billion names announced", message(0xFFFFFFFF), 0},
        {"one name more than a hand-over may hold", message(quint32(tooMany.size()), tooMany), 0},
        {"a name longer than a hand-over may be", message(1, {QString(600000, QLatin1Char('x'))}), 0},
        {"another program's request", "GET / HTTP/1.0\r\n\r\n", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QLocalSocket client;
        client.connectToServer(SingleInstance::ServerName());
        ASSERT_TRUE(client.waitForConnected(5000));
        client.write(c.head);
        qint64 sent = 0;
        const QByteArray chunk(MB, '\0');
        ASSERT_TRUE(waitUntil([&] {
            if (client.state() == QLocalSocket::UnconnectedState)
                return true;
            if (sent < c.streamed && client.bytesToWrite() < MB) {
                client.write(chunk);
                sent += MB;
            }
            return false;
        }));
        // Cut off long before the end of what the client meant to send.
        EXPECT_LT(sent, 16 * MB);
        EXPECT_TRUE(received.isEmpty());
    }

    QLocalSocket client;
    client.connectToServer(SingleInstance::ServerName());
    ASSERT_TRUE(client.waitForConnected(5000));
    client.write(message(2, {"/docs/a.txt", "/docs/b.txt"}));
    ASSERT_TRUE(waitUntil([&] { return !received.isEmpty(); }));
    EXPECT_EQ(received.value(0), QStringList({"/docs/a.txt", "/docs/b.txt"}));
}
