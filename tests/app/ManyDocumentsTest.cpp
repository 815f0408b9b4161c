// Many documents at once: files from the command line and from a session, closing them all,
// and the window tabs, which follow each opening, renaming and closing one tab at a time.
#include "CommandLine.h"
#include "Documents.h"
#include "EditControl.h"
#include "RecentFiles.h"
#include "ResStrings.h"
#include "RunningProgram.h"
#include "SessionSaving.h"
#include "Settings.h"
#include "TestEnv.h"
#include "frmMain.h"
#include "frmProgramming.h"

#include <QDir>
#include <QFile>
#include <QTabBar>
#include <ctime>
#include <gtest/gtest.h>

namespace {
class ManyDocumentsTest : public RunningProgram
{
protected:
    void SetUp() override
    {
        RunningProgram::SetUp();
        docsDir = TestEnv::appDir() + "docs/";
        QDir().mkpath(docsDir);
        SaveSetting(AppName::E, "StartupActions", "LoadNewDocument", "0");
    }
    QStringList makeFiles(int count)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths << file(QStringLiteral("file%1.c").arg(i), "int main(void) { return 0; }\n");
        return paths;
    }
    QStringList tabTexts() const
    {
        QStringList texts;
        for (int i = 0; i < w->tabs()->count(); ++i)
            texts << w->tabs()->tabText(i);
        return texts;
    }
    QStringList captions() const
    {
        QStringList texts;
        for (frmProgramming *d : documents())
            texts << d->Caption();
        return texts;
    }
    // Processor time, which a machine busy with other work does not stretch much.
    static double cpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

    QString docsDir;
};

// Answers the close prompts and notes how many tabs were shown while each one waited.
class CountingPrompts : public ScriptedPrompts
{
public:
    std::function<int()> tabCount;
    QList<int> tabsWhileAsking;
    int choice(QWidget *owner, const QString &text, const QString &title, const QStringList &buttons,
               int def) override
    {
        tabsWhileAsking.append(tabCount());
        return ScriptedPrompts::choice(owner, text, title, buttons, def);
    }
};
}

TEST_F(ManyDocumentsTest, ManyFilesFromTheCommandLineOpenAndCloseQuickly)
{
    // Rebuilding every tab on each opening made 100 files take 13 s of processor time, and
    // closing was worse; both are well under a second now. The bounds leave room for slow
    // builds and busy machines while catching work that grows with the square of the count.
    const QStringList files = makeFiles(150);
    double t = cpuSeconds();
    start(JoinArguments(files));
    EXPECT_LT(cpuSeconds() - t, 8.0);
    ASSERT_EQ(documents().size(), files.size());

    QStringList names;
    for (const QString &f : files)
        names << QFileInfo(f).fileName();
    EXPECT_EQ(captions(), names);
    EXPECT_EQ(tabTexts(), names);
    EXPECT_TRUE(w->tabs()->isVisible());
    EXPECT_EQ(w->tabs()->currentIndex(), files.size() - 1);
    EXPECT_EQ(w->ActiveDocument(), documents().last());
    EXPECT_TRUE(w->DocumentCommandsOn());
    EXPECT_EQ(w->windowTitle(), names.last() + " \u2014 Scrivolant");
    // Recorded as if opened one after the other.
    EXPECT_EQ(RecentFiles::List(), QStringList({files[149], files[148], files[147], files[146]}));
    EXPECT_EQ(GetSetting(AppName::T, "Konfig", "Pfad"), docsDir);

    t = cpuSeconds();
    w->close();
    EXPECT_LT(cpuSeconds() - t, 4.0);
    EXPECT_TRUE(w->Ended());
}

TEST_F(ManyDocumentsTest, SessionOfManyDocumentsRestoresWithItsTabs)
{
    const QStringList files = makeFiles(60);
    SessionSaving::Entry current{SessionSaving::Entry::Editor, files.first()};
    QList<SessionSaving::Entry> others;
    for (const QString &f : files.mid(1))
        others.append({SessionSaving::Entry::Editor, f});
    ASSERT_TRUE(SessionSaving::SaveSession(&current, others, SessionSaving::AutosavePath()));
    SaveSetting(AppName::E, "StartupActions", "RestorePrevSession", "1");
    start();
    ASSERT_EQ(documents().size(), files.size());
    EXPECT_EQ(tabTexts(), captions());
    // The document that was current when the session was written is current again.
    EXPECT_EQ(w->tabs()->currentIndex(), 0);
    EXPECT_EQ(w->ActiveDocument()->CurFilename(), files.first());
    // The start-up actions leave the last-used folder alone.
    EXPECT_NE(GetSetting(AppName::T, "Konfig", "Pfad"), docsDir);
}

TEST_F(ManyDocumentsTest, TabsFollowOpeningRenamingAndClosingOneByOne)
{
    start();
    const QStringList files = makeFiles(4);
    prompts.openAnswers = {files};
    w->FileOpen();
    settle();
    ASSERT_EQ(documents().size(), 4);
    EXPECT_EQ(tabTexts(), QStringList({"file0.c", "file1.c", "file2.c", "file3.c"}));
    EXPECT_EQ(RecentFiles::List().first(), files[3]);

    // The close button of the second tab: its tab goes, the others still lead to their windows.
    emit w->tabs()->tabCloseRequested(1);
    settle();
    EXPECT_EQ(tabTexts(), QStringList({"file0.c", "file2.c", "file3.c"}));
    w->tabs()->setCurrentIndex(1);
    ASSERT_NE(w->ActiveDocument(), nullptr);
    EXPECT_EQ(w->ActiveDocument()->Caption(), "file2.c");
    EXPECT_EQ(w->windowTitle(), "file2.c \u2014 Scrivolant");

    // Changed mark and a new name change that one tab.
    frmProgramming *doc = w->ActiveDocument();
    doc->txtText->SetText("changed");
    EXPECT_EQ(tabTexts(), QStringList({"file0.c", "file2.c*", "file3.c"}));
    prompts.saveAnswers = {docsDir + "renamed.c"};
    ASSERT_TRUE(doc->SaveAs());
    EXPECT_EQ(tabTexts(), QStringList({"file0.c", "renamed.c", "file3.c"}));
    EXPECT_EQ(w->windowTitle(), "renamed.c \u2014 Scrivolant");

    // A new document adds its tab at the end and makes it current.
    w->docs().LoadNewDoc();
    settle();
    ASSERT_EQ(w->tabs()->count(), 4);
    EXPECT_EQ(w->tabs()->tabText(3), ResString(260) + QString::number(w->docs().RunningNumber()));
    EXPECT_EQ(w->tabs()->currentIndex(), 3);
}

TEST_F(ManyDocumentsTest, CloseAllKeepsTheTabOfTheWindowThatRefused)
{
    CountingPrompts asking;
    start();
    asking.tabCount = [this] { return w->tabs()->count(); };
    const QStringList files = makeFiles(5);
    w->OpenFiles(files);
    settle();
    ASSERT_EQ(documents().size(), 5);
    documents()[2]->txtText->SetText("unsaved");
    w->ActivateChild(documents()[4]);

    asking.choiceAnswers = {2}; // cancel the close of the changed document
    w->CloseAll();
    settle();
    ASSERT_EQ(documents().size(), 1);
    // While the question waited, the two windows closed before it had no tabs any more.
    EXPECT_EQ(asking.tabsWhileAsking, QList<int>({3}));
    EXPECT_EQ(tabTexts(), QStringList({"file2.c*"}));
    EXPECT_TRUE(w->tabs()->isVisible());
    EXPECT_EQ(w->tabs()->currentIndex(), 0);
    EXPECT_EQ(w->ActiveDocument(), documents().first());
    EXPECT_TRUE(w->DocumentCommandsOn());

    asking.choiceAnswers = {1}; // now close without saving
    w->CloseAll();
    settle();
    EXPECT_TRUE(documents().isEmpty());
    EXPECT_EQ(w->tabs()->count(), 0);
    EXPECT_FALSE(w->tabs()->isVisible());
    EXPECT_FALSE(w->DocumentCommandsOn());
    EXPECT_EQ(w->windowTitle(), "Scrivolant");
}

// Fifty names that cannot be opened, handed over at once, are told in one message listing them.
TEST_F(ManyDocumentsTest, NamesThatCannotBeOpenedAreToldInOneMessage)
{
    start();
    QStringList names;
    for (int i = 0; i < 50; ++i)
        names << docsDir + QStringLiteral("missing%1.txt").arg(i);
    names.insert(25, file("there.txt", "text\n"));
    prompts.messages.clear();
    w->OpenFiles(names);
    ASSERT_EQ(prompts.messages.size(), 1);
    const QString text = prompts.messages[0].text;
    EXPECT_TRUE(text.startsWith(ResStringFormatOrBuiltIn(963, QStringLiteral("50")))) << text.toStdString();
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(text.contains(docsDir + QStringLiteral("missing%1.txt").arg(i) + QLatin1Char(' '))) << i;
    EXPECT_FALSE(text.contains(QStringLiteral("there.txt")));
    EXPECT_TRUE(captions().contains(QStringLiteral("there.txt")));
}

// A device, or a file larger than a document may be, is refused saying exactly that, not asking
// the user to check that the file exists and may be read.
TEST_F(ManyDocumentsTest, ADeviceOrAFileOverTheLimitIsRefusedSayingWhy)
{
    start();
    const QString big = docsDir + QStringLiteral("huge.log");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(EditControl::kMaxFileSize + 1)); // sparse: takes no room on the disk
    }
    const QString checkHint = ResStringFormat(274, QStringLiteral("x")).section(QLatin1Char('\n'), 1).trimmed();
    ASSERT_FALSE(checkHint.isEmpty());
    const struct {
        QString path;
        const char *says;
    } cases[] = {
        {QStringLiteral("/dev/zero"), "device"},
        {big, "too large"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        prompts.messages.clear();
        w->docs().OpenNewFile(c.path);
        ASSERT_EQ(prompts.messages.size(), 1);
        const QString text = prompts.messages[0].text;
        EXPECT_TRUE(text.startsWith(ResStringFormatOrBuiltIn(962, c.path))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.says))) << text.toStdString();
        EXPECT_FALSE(text.contains(checkHint)) << text.toStdString();
    }
    QFile::remove(big);
}
