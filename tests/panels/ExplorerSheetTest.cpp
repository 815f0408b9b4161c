/*
 * Drives the explorer sheet of the side panel through its folder tree, file list, pattern box,
 * path box and context menu, against files made in a fresh temporary folder for each test. The
 * fixture starts the program and brings sheet 0 to the front. reveal opens the tree node by node
 * and waits for each background read. list then selects a folder and waits until its files and
 * sizes are shown. Every wait polls through waitFor, so the sheet's reads finish while the test
 * runs events. TearDown puts back the static read hook and time-out that one test changes.
 */
#include "ExplorerListModel.h"
#include "ExplorerLogic.h"
#include "ExplorerSheet.h"
#include "PanelTestSupport.h"
#include "ResStrings.h"
#include "frmTooltip.h"

#include <QClipboard>
#include <QCompleter>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>
#include <atomic>
#include <thread>

namespace {
class ExplorerTest : public PanelProgram
{
protected:
    // Showing sheet 0 is what builds the explorer, which exists only once its sheet is shown, so
    // explorer() is not null in any test.
    void SetUp() override
    {
        PanelProgram::SetUp();
        start();
        panel()->ShowSheet(0);
        settle();
        // base keeps a trailing slash, so base + "a.txt" names a file inside the folder, and
        // list(base) matches ListFolder without adding another slash.
        base = dir.path() + QLatin1Char('/');
    }
    void TearDown() override
    {
        // Both are static and shared by every sheet; without this reset a lowered 200 ms time-out
        // or a blocking hook would carry into the tests that follow.
        ExplorerSheet::ReadHookForTesting = nullptr;
        ExplorerSheet::ReadTimeoutMs = 3000;
        PanelProgram::TearDown();
    }
    ExplorerSheet *explorer() const { return panel()->Explorer(); }
    // Expands the tree from the root down to the folder, as a user would.
    QTreeWidgetItem *reveal(const QString &folder)
    {
        // Node keys end in a slash; for the folder /t/x the walk looks up "/", then "/t/", then
        // "/t/x/".
        QString key = QStringLiteral("/");
        QTreeWidgetItem *node = explorer()->NodeOf(key);
        // cleanPath drops a trailing or doubled slash, and SkipEmptyParts drops the empty piece
        // before the leading slash, so base with or without its slash gives the same walk.
        for (const QString &part : QDir::cleanPath(folder).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            // A missing parent node ends the walk with null instead of looking up its child.
            if (!node)
                return nullptr;
            // An unread node has not listed its sub-folders yet, so NodeOf would not find the
            // child; expanding starts the read, and the walk gives up if it has not finished
            // within waitFor's 5 seconds.
            if (ExplorerSheet::IsUnread(node)) {
                node->setExpanded(true);
                if (!waitFor([node] { return !ExplorerSheet::IsUnread(node); }))
                    return nullptr;
            }
            key += part + QLatin1Char('/');
            node = explorer()->NodeOf(key);
        }
        return node;
    }
    // Clicks the folder's node and waits until the list shows its files and their sizes.
    bool list(const QString &folder)
    {
        QTreeWidgetItem *node = reveal(folder);
        if (!node)
            return false;
        explorer()->SelectFolder(node);
        ExplorerListModel *m = explorer()->ListModel();
        // Done when the list names this folder, given with its trailing slash, and its last row
        // has a size of zero or more; an empty folder has no rows to wait for.
        return waitFor([&] {
            return explorer()->ListFolder() == folder + (folder.endsWith('/') ? "" : "/")
                   && (m->rowCount() == 0 || m->Size(m->rowCount() - 1) >= 0);
        });
    }
    // -1 when the name is not listed.
    int rowOf(const QString &name) const { return int(explorer()->ListModel()->Names().indexOf(name)); }
    // Empty while no tip box exists.
    QString tipHeadline() const { return w->TipBox() ? w->TipBox()->Headline() : QString(); }

    QTemporaryDir dir;
    QString base;
};
} // namespace

TEST_F(ExplorerTest, ListsFilesWithSizesAndOpensOneOnASingleClick)
{
    TestEnv::writeFile(base + "b.txt", QByteArray(1536, 'x'));
    TestEnv::writeFile(base + "a.txt", "alpha\n");
    // A hidden file and a folder are made so the expected names show that the list leaves both
    // out.
    TestEnv::writeFile(base + ".hidden", "h");
    QDir().mkdir(base + "sub");
    ASSERT_TRUE(list(base));
    ExplorerListModel *m = explorer()->ListModel();
    // Sorted by name: a.txt comes first although b.txt was written first.
    EXPECT_EQ(m->Names(), (QStringList{"a.txt", "b.txt"}));
    // Column 1 holds the size, compared through FileSizeText so the check holds in any locale.
    EXPECT_EQ(m->index(1, 1).data().toString(), ExplorerLogic::FileSizeText(1536));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Size");

    QTreeView *view = explorer()->List();
    const QRect r = view->visualRect(m->index(rowOf("a.txt"), 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    settle();
    // A single click was enough to open the file.
    ASSERT_EQ(documents().size(), 2); // the new document of the start, and the file
    EXPECT_EQ(w->ActiveDocument()->CurFilename(), base + "a.txt");
}

TEST_F(ExplorerTest, AFolderChosenWithTheKeyboardIsListed)
{
    TestEnv::writeFile(base + "alpha/a1.txt", "a");
    TestEnv::writeFile(base + "beta/b1.txt", "b");
    TestEnv::writeFile(base + "gamma/g1.txt", "g");
    ASSERT_TRUE(list(base));
    QTreeWidgetItem *top = reveal(base);
    ASSERT_TRUE(top);
    // All three sub-folders must exist as nodes before the keys move between them.
    top->setExpanded(true);
    ASSERT_TRUE(waitFor([&] { return explorer()->NodeOf(base + "gamma/") != nullptr; }));
    // Key clicks go to the focus widget, and the tree only keeps focus once the main window is
    // active.
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    explorer()->Tree()->setFocus();
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == explorer()->Tree(); }));
    auto shows = [&](const QString &folder, const QString &file) {
        // Up to 10 seconds per step, since each move waits for a background read of the new
        // folder.
        return waitFor([&] {
            return explorer()->ListFolder() == base + folder && explorer()->ListModel()->Names() == QStringList{file};
        }, 10000);
    };
    // From the base folder's node, Down moves to its first child, alpha, and moving alone lists
    // the folder.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(shows("alpha/", "a1.txt")) << explorer()->ListFolder().toStdString();
    // Typing "gam" jumps by keyboard search to gamma.
    QTest::keyClicks(QApplication::focusWidget(), "gam");
    EXPECT_TRUE(shows("gamma/", "g1.txt")) << explorer()->ListFolder().toStdString();
    // Up goes to the sibling above gamma, beta.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_TRUE(shows("beta/", "b1.txt")) << explorer()->ListFolder().toStdString();
}

TEST_F(ExplorerTest, SizesFollowTheLocale)
{
    TestEnv::writeFile(base + "b.bin", QByteArray(1536, 'x'));
    const QLocale before;
    // The default locale is process-wide; German uses a decimal comma, and 1536 bytes is 1.5 ×
    // 1024, hence "1,5 KB".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_TRUE(list(base));
    EXPECT_EQ(explorer()->ListModel()->index(0, 1).data().toString(), "1,5 KB");
    QLocale::setDefault(before);
}

TEST_F(ExplorerTest, PatternMarksMatchingNamesUntilTheFolderChanges)
{
    for (const char *name : {"readme.txt", "README.TXT", "notes.doc"})
        TestEnv::writeFile(base + name, "x");
    QDir().mkdir(base + "other");
    TestEnv::writeFile(base + "other/z.txt", "x");
    ASSERT_TRUE(list(base));
    ExplorerListModel *m = explorer()->ListModel();
    EXPECT_FALSE(m->PatternOn()); // "*.*" is in the box, but nothing is marked yet
    explorer()->PatternBox()->setText("*.txt");
    // README.TXT does not match "*.txt", so the match is case-sensitive.
    const int yes = rowOf("readme.txt"), no = rowOf("README.TXT"), doc = rowOf("notes.doc");
    // A match is shown bold and black; a name that does not match is neither.
    EXPECT_TRUE(m->index(yes, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(m->index(yes, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_FALSE(m->index(no, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_NE(m->index(no, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    EXPECT_FALSE(m->Marked(doc));

    // Listing another folder turns the pattern off, and no font is given at all any more.
    ASSERT_TRUE(list(base + "other"));
    EXPECT_FALSE(m->PatternOn());
    EXPECT_FALSE(m->index(0, 0).data(Qt::FontRole).isValid());
}

TEST_F(ExplorerTest, TheListFollowsChangesOnDisk)
{
    TestEnv::writeFile(base + "one.txt", "1");
    ASSERT_TRUE(list(base));
    TestEnv::writeFile(base + "two.txt", "2");
    QFile::remove(base + "one.txt");
    // The list follows the disk on its own, without the test listing again.
    EXPECT_TRUE(waitFor([&] { return explorer()->ListModel()->Names() == QStringList{"two.txt"}; }));
}

TEST_F(ExplorerTest, FoldersWithoutSubFoldersHaveNoExpandButton)
{
    QDir().mkpath(base + "parent/child");
    QDir().mkdir(base + "leaf");
    QTreeWidgetItem *parent = reveal(base + "parent");
    QTreeWidgetItem *leaf = reveal(base + "leaf");
    ASSERT_TRUE(parent && leaf);
    // parent has a sub-folder, so it stays unread, with its expand button, until opened; leaf has
    // none and shows no children.
    EXPECT_TRUE(ExplorerSheet::IsUnread(parent));
    EXPECT_EQ(leaf->childCount(), 0);
    // FolderPathOf gives the path without the trailing slash that the node's key has.
    EXPECT_EQ(ExplorerSheet::FolderPathOf(leaf), base + "leaf");
}

// A folder gone from under its node: the tips say so and nothing else changes.
TEST_F(ExplorerTest, AVanishedFolderGivesTheNotReadyTips)
{
    QDir().mkpath(base + "gone/inner");
    TestEnv::writeFile(base + "keep.txt", "k");
    ASSERT_TRUE(list(base));
    QTreeWidgetItem *gone = reveal(base + "gone");
    ASSERT_TRUE(gone);
    // The folder is removed after its node exists, so the node now stands for a folder that is not
    // there.
    ASSERT_TRUE(QDir(base + "gone").removeRecursively());

    gone->setExpanded(true);
    // The failed read still counts as done: the node is marked read and stays empty.
    ASSERT_TRUE(waitFor([&] { return !ExplorerSheet::IsUnread(gone); }));
    EXPECT_EQ(tipHeadline(), ResString(285));
    EXPECT_EQ(gone->childCount(), 0);

    explorer()->SelectFolder(gone);
    ASSERT_TRUE(waitFor([&] { return tipHeadline() == QString("Device not available"); }));
    // The list keeps the folder it showed before.
    EXPECT_EQ(explorer()->ListFolder(), base);
    EXPECT_EQ(explorer()->ListModel()->Names(), QStringList{"keep.txt"});
}

// A device that does not answer: the window goes on, the tip comes after the time-out, the
// node can be tried again, and the late answer still fills it.
TEST_F(ExplorerTest, ADeviceThatDoesNotAnswerNeverStopsTheWindow)
{
    QDir().mkpath(base + "slow/a");
    QTreeWidgetItem *slow = reveal(base + "slow");
    ASSERT_TRUE(slow);
    auto release = std::make_shared<std::atomic<bool>>(false);
    const QString slowKey = base + "slow/";
    // The hook gets the key of each folder being read and blocks only for slow's key until
    // released. The flag is atomic and shared-owned because the read runs off the GUI thread, as
    // the timing check shows, and the lambda keeps its own copy.
    ExplorerSheet::ReadHookForTesting = [release, slowKey](const QString &key) {
        if (key == slowKey)
            while (!*release)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    // A short time-out so the not-ready tip comes within the 2 second waits below.
    ExplorerSheet::ReadTimeoutMs = 200;
    QElapsedTimer t;
    t.start();
    slow->setExpanded(true);
    EXPECT_LT(t.elapsed(), 100); // expanding returned at once
    ASSERT_TRUE(waitFor([&] { return tipHeadline() == ResString(285); }, 2000));
    // After the time-out the node is collapsed and still unread, so a later expand tries it again.
    EXPECT_FALSE(slow->isExpanded());
    EXPECT_TRUE(ExplorerSheet::IsUnread(slow));

    // Selecting it waits no longer either; the list stays as it was.
    explorer()->SelectFolder(slow);
    ASSERT_TRUE(waitFor([&] { return tipHeadline() == QString("Device not available"); }, 2000));
    EXPECT_NE(explorer()->ListFolder(), slowKey);

    *release = true;
    EXPECT_TRUE(waitFor([&] { return !ExplorerSheet::IsUnread(slow); }));
    ASSERT_EQ(slow->childCount(), 1);
    EXPECT_EQ(slow->child(0)->text(0), "a");
}

TEST_F(ExplorerTest, PathBoxOpensWhatIsTypedOnEnter)
{
    const QString file = TestEnv::writeFile(base + "typed.txt", "t\n");
    QLineEdit *box = explorer()->PathBox();
    EXPECT_EQ(box->placeholderText(), ResString(215));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return); // empty: the hint shows, nothing opens
    settle();
    EXPECT_EQ(documents().size(), 1);
    box->setText(file);
    QTest::keyClick(box, Qt::Key_Return);
    settle();
    EXPECT_EQ(w->ActiveDocument()->CurFilename(), file);
    // The box keeps the typed path after opening it.
    EXPECT_EQ(box->text(), file);
}

TEST_F(ExplorerTest, ContextMenuCopiesTheFolderPath)
{
    QDir().mkdir(base + "copy me");
    QTreeWidgetItem *node = reveal(base + "copy me");
    ASSERT_TRUE(node);
    QTreeWidget *tree = explorer()->Tree();
    tree->scrollToItem(node);
    const QPoint at = tree->visualItemRect(node).center();
    // The signal is emitted directly, at the node's centre, in place of a real right-click.
    emit tree->customContextMenuRequested(at);
    QMenu *menu = explorer()->ContextMenu();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->defaultAction()->objectName(), "mnuCopyFolderPath");
    // The node becomes current without its folder being listed.
    EXPECT_EQ(tree->currentItem(), node);
    EXPECT_NE(explorer()->ListFolder(), base + "copy me/"); // selected without listing
    // The menu is closed first, then its default action run, as choosing it would; the copied path
    // has no trailing slash.
    menu->close();
    menu->defaultAction()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), base + "copy me");
}

TEST_F(ExplorerTest, PathBoxCompletesFromTheFolderTyped)
{
    TestEnv::writeFile(base + "alpha.txt", "a");
    TestEnv::writeFile(base + "alpine.txt", "a");
    QDir().mkdir(base + "alps");
    QLineEdit *box = explorer()->PathBox();
    box->setFocus();
    settle();
    // "al" matches two files and one folder in base.
    QTest::keyClicks(box, base + "al");
    ASSERT_TRUE(box->completer());
    // Completions arrive after the typing, so the test waits until all three are there.
    ASSERT_TRUE(waitFor([&] { return box->completer()->completionCount() == 3; }));
    QStringList seen;
    // setCurrentRow returns false past the last row, which ends the loop.
    for (int i = 0; box->completer()->setCurrentRow(i); ++i)
        seen << box->completer()->currentCompletion();
    // The folder comes first with a trailing slash, then the files by name.
    EXPECT_EQ(seen, (QStringList{base + "alps/", base + "alpha.txt", base + "alpine.txt"}));
}
