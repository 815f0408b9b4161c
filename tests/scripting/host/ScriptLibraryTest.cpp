// The script library: its file operations on their own, and the window driven as a user would.
#include "Macros.h"
#include "ResStrings.h"
#include "ScriptHostFixture.h"
#include "ScriptLibrary.h"
#include "ScriptTools.h"
#include "frmInterpreter.h"
#include "frmScriptManagement.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

TEST(ScriptLibraryFiles, SizesInKilobytes)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // `SizeText` divides by 1024 and keeps at most two decimals with trailing zeros dropped. For
    // example, 1300/1024 ≈ 1.2695 shows as 1.27, 1029 → 1, 100 → 0.1 and 5 → 0. Only the decimal
    // separator follows the locale.
    const struct { qint64 bytes; const char *en; const char *de; } cases[] = {
        {1536, "1.5", "1,5"},   {1024, "1", "1"},       {0, "0", "0"},     {100, "0.1", "0,1"},
        {1300, "1.27", "1,27"}, {5, "0", "0"},          {1029, "1", "1"}, {1024 * 1024 * 3, "3072", "3072"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ScriptLibrary::SizeText(c.bytes, english), QLatin1String(c.en)) << c.bytes;
        EXPECT_EQ(ScriptLibrary::SizeText(c.bytes, german), QLatin1String(c.de)) << c.bytes;
    }
}

TEST(ScriptLibraryFiles, ListsScriptsInAnyCaseByName)
{
    const QString dir = TestEnv::appDir() + QStringLiteral("librarylist/");
    // The folder is removed first, so the empty result on the next line is `List` reporting a
    // folder that does not exist.
    QDir(dir).removeRecursively();
    EXPECT_TRUE(ScriptLibrary::List(dir).isEmpty());
    TestEnv::writeFile(dir + QStringLiteral("b.svm"), "12345");
    TestEnv::writeFile(dir + QStringLiteral("A.SVM"), "");
    TestEnv::writeFile(dir + QStringLiteral("c.txt"), "");
    QDir().mkpath(dir + QStringLiteral("folder.svm"));
    // Only files ending in .svm in any letter case are listed, sorted without regard to case.
    // "c.txt" and the folder named "folder.svm" are left out.
    const QList<ScriptLibrary::Entry> list = ScriptLibrary::List(dir);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].name, QStringLiteral("A.SVM"));
    EXPECT_EQ(list[1].name, QStringLiteral("b.svm"));
    // `bytes` is the file's size on disk: "12345" is 5 bytes.
    EXPECT_EQ(list[1].bytes, 5);
}

TEST(ScriptLibraryFiles, NewNames)
{
    const QString dir = TestEnv::appDir() + QStringLiteral("librarynames/");
    QDir(dir).removeRecursively();
    TestEnv::writeFile(dir + QStringLiteral("there.svm"), "keep");
    using N = ScriptLibrary::NewName;
    // ".svm" is appended unless the answer already ends in exactly ".svm". Any path separator or
    // parent reference makes a name Invalid, and `file` still receives the computed name for every
    // result except Empty.
    const struct { const char *answer; N result; const char *file; } cases[] = {
        {"", N::Empty, ""},
        {"Test", N::Ok, "Test.svm"},
        {"Test.svm", N::Ok, "Test.svm"},
        {"Test.SVM", N::Ok, "Test.SVM.svm"}, // the extension is compared exactly
        {"there", N::Exists, "there.svm"},
        {"there.svm", N::Exists, "there.svm"},
        {"../x", N::Invalid, "../x.svm"},
        {"sub/x", N::Invalid, "sub/x.svm"},
        {"..\\x", N::Invalid, "..\\x.svm"},
        {"/etc/passwd", N::Invalid, "/etc/passwd.svm"},
    };
    for (const auto &c : cases) {
        QString file;
        EXPECT_EQ(ScriptLibrary::CheckNewName(dir, QString::fromLatin1(c.answer), &file), c.result) << c.answer;
        if (c.result != N::Empty)
            EXPECT_EQ(file, QLatin1String(c.file)) << c.answer;
    }
    // Checking names never writes: "there.svm" keeps its contents after both Exists cases.
    EXPECT_EQ(TestEnv::readFile(dir + QStringLiteral("there.svm")), QByteArray("keep"));
}

class Library : public ScriptHostFixture
{
protected:
    // Each test starts with the library dialog shown over the scripts folder from
    // `Macros::Folder()`.
    void SetUp() override
    {
        ScriptHostFixture::SetUp();
        folder = Macros::Folder();
        lib = w->scriptTools().ShowLibrary();
        ASSERT_TRUE(lib);
    }
    void TearDown() override
    {
        // The editor's modified flag is cleared before closing so the close does not stop to ask
        // about unsaved changes.
        if (frmInterpreter *ed = w->scriptTools().Editor()) {
            ed->CodeMax1->setModified(false);
            ed->close();
        }
        // Only the files the test recorded in `created` are removed, so the shipped scripts in the
        // same folder stay.
        for (const QString &f : created)
            QFile::remove(folder + f);
        // `lib` is a `QPointer` and may already be null if the dialog was deleted when it closed.
        if (lib)
            lib->close();
        ScriptHostFixture::TearDown();
    }
    QStringList names() const
    {
        QStringList list;
        for (int i = 0; i < lib->ListView1->topLevelItemCount(); ++i)
            list << lib->ListView1->topLevelItem(i)->text(0);
        return list;
    }
    QTreeWidgetItem *item(const QString &name) const
    {
        for (int i = 0; i < lib->ListView1->topLevelItemCount(); ++i)
            if (lib->ListView1->topLevelItem(i)->text(0) == name)
                return lib->ListView1->topLevelItem(i);
        return nullptr;
    }
    void choose(const QString &name) const
    {
        QTreeWidgetItem *it = item(name);
        ASSERT_TRUE(it) << name.toStdString();
        lib->ListView1->setCurrentItem(it);
    }
    // The file is recorded for removal before it is written. `FillList` then rereads the folder so
    // the new entry can be chosen.
    QString script(const QString &name, const QByteArray &text)
    {
        created << name;
        TestEnv::writeFile(folder + name, text);
        lib->FillList();
        return folder + name;
    }

    QString folder;
    QPointer<frmScriptManagement> lib;
    QStringList created;
};

TEST_F(Library, OpensFromTheToolsMenuWithTheShippedScriptsAndTheirSizes)
{
    // The library opened in `SetUp` is closed so the menu entry opens it afresh.
    lib->close();
    QAction *entry = w->actionNamed(QStringLiteral("mnuToolsScript"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), ResString(190));
    // The scripting entries head the Tools menu.
    QStringList order;
    for (QAction *a : w->menuNamed(QStringLiteral("mnuSpecials"))->actions())
        order << (a->menu() ? a->menu()->objectName() : a->objectName());
    ASSERT_GE(order.size(), 3);
    // The first three entries of the Tools menu are the script library, the macros submenu,
    // identified by its menu's object name, and Evaluate Line.
    EXPECT_EQ(order.mid(0, 3), (QStringList{"mnuToolsScript", "mnuToolsMacros", "mnuToolsEvaluateLine"}));
    entry->trigger();
    lib = w->scriptTools().Library();
    ASSERT_TRUE(lib);
    EXPECT_TRUE(lib->isVisible());
    EXPECT_TRUE(lib->isModal());
    EXPECT_EQ(lib->windowTitle(), ResString(510));
    EXPECT_EQ(lib->Command1->text(), ResString(572));
    EXPECT_EQ(lib->Command3->text(), ResString(575));
    EXPECT_EQ(lib->ListView1->headerItem()->text(0), QStringLiteral("Script name"));
    EXPECT_EQ(lib->ListView1->headerItem()->text(1), QStringLiteral("Size"));
    QStringList expected;
    for (const QString &n : Macros::Names())
        expected << n + QStringLiteral(".svm");
    // The expected names are the shipped macros with ".svm" added, sorted without regard to case
    // to match `List`.
    std::sort(expected.begin(), expected.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(names(), expected);
    EXPECT_GE(names().size(), 6);
    script(QStringLiteral("lib size.svm"), QByteArray(1536, 'x'));
    EXPECT_EQ(item(QStringLiteral("lib size.svm"))->text(1), ScriptLibrary::SizeText(1536));
    // A header click sorts by that column.
    lib->ListView1->sortItems(1, Qt::AscendingOrder);
    emit lib->ListView1->header()->sectionClicked(0);
    EXPECT_EQ(names(), [&] { QStringList s = names(); s.sort(); return s; }());
}

TEST_F(Library, NewCreatesTheEmptyScriptAndOpensItInTheEditor)
{
    // The name is recorded before the click so `TearDown` removes the file even if a check fails.
    created << QStringLiteral("Lib Test.svm");
    prompts.inputAnswers = {QStringLiteral("Lib Test")};
    lib->Command4->click();
    // The input question itself is logged as the first message, with the "New Script" title.
    EXPECT_EQ(prompts.messages.value(0).title, QStringLiteral("New Script"));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("Lib Test.svm")).isFile());
    EXPECT_EQ(TestEnv::readFile(folder + QStringLiteral("Lib Test.svm")), QByteArray());
    frmInterpreter *ed = w->scriptTools().Editor();
    EXPECT_TRUE(ed->isVisible());
    EXPECT_EQ(ed->FileName(), QStringLiteral("Lib Test.svm"));
    EXPECT_TRUE(lib.isNull() || !lib->isVisible());
    // The macros menu shows it the next time the Tools menu opens.
    emit w->menuNamed(QStringLiteral("mnuSpecials"))->aboutToShow();
    QStringList captions;
    for (QAction *a : w->menuNamed(QStringLiteral("mnuToolsMacros"))->actions())
        captions << a->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("Lib Test")));
}

TEST_F(Library, NewRefusesEmptyExistingAndOutsideNames)
{
    const QString existing = script(QStringLiteral("lib existing.svm"), "Sub Main\r\nEnd Sub\r\n");
    const QStringList before = QDir(folder).entryList(QDir::Files);
    struct Case { const char *answer; const char *message; };
    const Case cases[] = {
        {"", nullptr},
        {"lib existing", "The file already exists."},
        {"lib existing.svm", "The file already exists."},
        {"../lib outside", "The name"},
        {"sub/lib x", "The name"},
    };
    for (const Case &c : cases) {
        prompts.messages.clear();
        prompts.inputAnswers = {QString::fromLatin1(c.answer)};
        lib->New();
        // An empty answer ends silently after the question. Every other refused answer adds a
        // second message titled "Error".
        if (!c.message) {
            EXPECT_EQ(prompts.messages.size(), 1) << c.answer; // only the question
        } else {
            ASSERT_EQ(prompts.messages.size(), 2) << c.answer;
            EXPECT_TRUE(prompts.messages[1].text.startsWith(QString::fromUtf8(c.message))) << c.answer;
            EXPECT_EQ(prompts.messages[1].style, MsgStyle::Exclamation);
            EXPECT_EQ(prompts.messages[1].title, QStringLiteral("Error"));
        }
    }
    // Cancelled input does nothing either.
    prompts.inputAnswers = {QString()};
    lib->New();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), before);
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("../lib outside.svm")));
    EXPECT_EQ(TestEnv::readFile(existing), QByteArray("Sub Main\r\nEnd Sub\r\n"));
    EXPECT_FALSE(w->scriptTools().Editor()->isVisible());
}

TEST_F(Library, DeleteAsksAndKeepsTheFileOnNo)
{
    const QString file = script(QStringLiteral("lib delete me.svm"), "Sub Main\r\nEnd Sub\r\n");
    // The file is made read-only to show that deletion does not depend on write permission.
    QFile::setPermissions(file, QFileDevice::ReadOwner); // read-only: deleted all the same
    // Nothing selected: nothing happens.
    lib->ListView1->setCurrentItem(nullptr);
    lib->ListView1->clearSelection();
    lib->Command3->click();
    EXPECT_TRUE(prompts.messages.isEmpty());
    choose(QStringLiteral("lib delete me.svm"));
    prompts.messageAnswers = {MsgResult::No};
    lib->Command3->click();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Do you really want to delete the script lib delete me.svm?"));
    EXPECT_EQ(prompts.messages[0].style, MsgStyle::YesNo | MsgStyle::Question);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Delete"));
    EXPECT_TRUE(QFileInfo::exists(file));
    // The item is chosen again so that the second click acts on it whatever the refused click did
    // to the selection.
    choose(QStringLiteral("lib delete me.svm"));
    prompts.messageAnswers = {MsgResult::Yes};
    lib->Command3->click();
    EXPECT_FALSE(QFileInfo::exists(file));
    // After Yes, the file is gone and the list no longer shows it.
    EXPECT_FALSE(item(QStringLiteral("lib delete me.svm")));
}

TEST_F(Library, RunAndEditTheSelectedScript)
{
    script(QStringLiteral("lib run.svm"), "Sub Main\r\n  SetText \"from the library\"\r\nEnd Sub\r\n");
    choose(QStringLiteral("lib run.svm"));
    // `Command1` runs the chosen script against the active document.
    lib->Command1->click();
    EXPECT_EQ(edit()->Text(), QStringLiteral("from the library"));
    EXPECT_TRUE(lib.isNull() || !lib->isVisible()); // every run closes the library
    // The library closed after the run, so it is shown again before the edit step.
    lib = w->scriptTools().ShowLibrary();
    choose(QStringLiteral("lib run.svm"));
    lib->Command2->click();
    frmInterpreter *ed = w->scriptTools().Editor();
    EXPECT_EQ(ed->FileName(), QStringLiteral("lib run.svm"));
    // The editor shows the file's exact text, including its CRLF line endings.
    EXPECT_EQ(ed->CodeMax1->Text(), QStringLiteral("Sub Main\r\n  SetText \"from the library\"\r\nEnd Sub\r\n"));
}

TEST_F(Library, AMissingFolderIsRecreatedWithAWarning)
{
    lib->close();
    const QString aside = TestEnv::appDir() + QStringLiteral("Scripts aside");
    QDir(aside).removeRecursively();
    // The real scripts folder is moved aside so that showing the library finds it missing.
    ASSERT_TRUE(QDir().rename(folder, aside));
    lib = w->scriptTools().ShowLibrary();
    // Whether the folder came back is recorded before the original folder is restored, so later
    // tests see the shipped scripts even if a check below fails.
    const bool recreated = QDir(folder).exists();
    QDir(folder).removeRecursively();
    QDir().rename(aside, folder);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(prompts.messages[0].style, MsgStyle::Exclamation);
    EXPECT_TRUE(prompts.messages[0].text.contains(QString::fromUtf8("“Scripts”")));
    EXPECT_TRUE(recreated);
    // The recreated folder was empty when the list was filled, so the list shows no scripts.
    EXPECT_TRUE(names().isEmpty());
}
