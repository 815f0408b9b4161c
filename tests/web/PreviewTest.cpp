// The preview of a document: its file beside the document (or in a private folder), the bound
// browser window reused, the file removed when either window closes.
#include "BrowserFixture.h"

#include "EditControl.h"
#include "Forms.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
void closeWindow(QWidget *child)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(child->parentWidget()))
        sub->close();
    QApplication::processEvents();
}

struct stat lstatOf(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        st.st_nlink = 0; // marks "not there"
    return st;
}

int modeOf(const QString &path) { return int(lstatOf(path).st_mode & 07777); }
}

class PreviewTest : public BrowserFixture
{
protected:
    frmProgramming *savedDocument(const QByteArray &html)
    {
        const QString path = TestEnv::writeFile(pages.path() + "/site/index.html", html);
        TestEnv::writeFile(pages.path() + "/site/style.css", "h1 { color: rgb(1, 2, 3); }");
        return w->docs().OpenNewFile(path);
    }
};

TEST_F(PreviewTest, WritesBesideTheDocumentAndReusesTheBoundWindow)
{
    frmProgramming *doc = savedDocument("<html><head><link rel=stylesheet href=style.css><title>One</title></head>"
                                        "<body><h1 id=h>Eins</h1></body></html>");
    ASSERT_TRUE(doc);
    const QString previewFile = pages.path() + "/site/_sv_temp.htm";
    w->actionNamed("mnuSpecialsForDevelopers")->trigger();
    ASSERT_EQ(browsers().size(), 1);
    frmBrowser *b = browsers().first();
    EXPECT_EQ(doc->BoundBrowserhWnd, HwndOf(b));
    EXPECT_TRUE(shown(b, QUrl::fromLocalFile(previewFile)));
    EXPECT_EQ(TestEnv::readFile(previewFile), QByteArray("\xEF\xBB\xBF") + doc->txtText->Text().toUtf8());
    // Relative addresses resolve from the document's folder: the style sheet applies.
    EXPECT_EQ(script(b, "getComputedStyle(document.getElementById('h')).color"), "rgb(1, 2, 3)");

    // The next preview shows the changed text in the same window, the current text, unsaved.
    w->ActivateChild(doc);
    doc->txtText->SetText(QString::fromUtf8("<html><head><title>Zwei</title></head><body>Grüße</body></html>"));
    w->actionNamed("mnuSpecialsForDevelopers")->trigger();
    EXPECT_EQ(browsers().size(), 1);
    EXPECT_EQ(w->ActiveChild(), b);
    EXPECT_TRUE(waitFor([&] { return b->windowTitle() == "Zwei"; })) << b->windowTitle().toStdString();
    EXPECT_EQ(script(b, "document.body.textContent"), QString::fromUtf8("Grüße"));

    // Closing the document removes the file; the browser window stays.
    doc->SetChanged(false);
    closeWindow(doc);
    EXPECT_FALSE(QFileInfo::exists(previewFile));
    EXPECT_EQ(browsers().size(), 1);
}

TEST_F(PreviewTest, ClosingTheBrowserRemovesTheFileAndTheNextPreviewOpensAnother)
{
    frmProgramming *doc = savedDocument("<title>P</title>");
    ASSERT_TRUE(doc);
    const QString previewFile = pages.path() + "/site/_sv_temp.htm";
    doc->UpdatePreview(doc->BoundBrowserhWnd);
    ASSERT_EQ(browsers().size(), 1);
    frmBrowser *first = browsers().first();
    EXPECT_TRUE(QFileInfo::exists(previewFile));
    closeWindow(first);
    EXPECT_TRUE(waitFor([&] { return browsers().isEmpty(); }));
    EXPECT_FALSE(QFileInfo::exists(previewFile));
    doc->UpdatePreview(doc->BoundBrowserhWnd);
    ASSERT_EQ(browsers().size(), 1);
    EXPECT_EQ(doc->BoundBrowserhWnd, HwndOf(browsers().first()));
    EXPECT_TRUE(shown(browsers().first(), QUrl::fromLocalFile(previewFile)));
}

TEST_F(PreviewTest, UnsavedOrUnwritableGoesToAPrivateFolder)
{
    // Never saved: not the root folder, a private one that only the user can enter.
    frmProgramming *unsaved = w->docs().LoadNewDoc();
    unsaved->txtText->SetText("<title>Neu</title>");
    const QString privatePath = web->PreviewPath(unsaved);
    EXPECT_FALSE(privatePath.startsWith(QDir::rootPath() + "_sv_temp"));
    EXPECT_TRUE(privatePath.endsWith("/_sv_temp.htm"));
    unsaved->UpdatePreview(0);
    ASSERT_EQ(browsers().size(), 1);
    EXPECT_TRUE(shown(browsers().first(), QUrl::fromLocalFile(privatePath)));
    const QFileInfo privateFolder(QFileInfo(QFileInfo(privatePath).absolutePath()).absolutePath());
    EXPECT_EQ(privateFolder.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), 0);
    // The copy of the text and its own folder are the user's alone.
    EXPECT_EQ(modeOf(privatePath), 0600);
    EXPECT_EQ(modeOf(QFileInfo(privatePath).absolutePath()), 0700);
    unsaved->SetChanged(false);
    closeWindow(unsaved);
    EXPECT_FALSE(QFileInfo::exists(privatePath));

    // Saved in a folder that has gone since: the private folder too.
    const QString gone = TestEnv::writeFile(pages.path() + "/gone/doc.html", "<title>G</title>");
    frmProgramming *orphan = w->docs().OpenNewFile(gone);
    QDir(pages.path() + "/gone").removeRecursively();
    EXPECT_NE(QFileInfo(web->PreviewPath(orphan)).absolutePath(), pages.path() + "/gone");

    // A folder the user may not write (root may write anywhere: nothing to show then).
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root: every folder is writable";
    const QString locked = TestEnv::writeFile(pages.path() + "/locked/doc.html", "<title>L</title>");
    QFile::setPermissions(pages.path() + "/locked", QFile::ReadOwner | QFile::ExeOwner);
    frmProgramming *ro = w->docs().OpenNewFile(locked);
    EXPECT_NE(QFileInfo(web->PreviewPath(ro)).absolutePath(), pages.path() + "/locked");
    QFile::setPermissions(pages.path() + "/locked", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// In a folder others may write (sticky, like /tmp), another user puts something under the
// preview's name. The preview never writes through it or into it, shows the text from the
// private folder instead, and leaves the planted entry as it found it.
TEST_F(PreviewTest, SomethingPlantedUnderThePreviewNameIsNeverWrittenThrough)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "planting entries as a second user needs root (CI runs as root)";
    constexpr uid_t kOther = 65534; // "nobody": not the user who previews
    const QString victim = pages.path() + "/home/victim.txt";
    const QString missing = pages.path() + "/home/created-by-the-preview";
    const QString readOnly = pages.path() + "/home/read-only.txt";
    const struct {
        const char *what;
        std::function<void(const QString &name)> plant;
        bool theirs; // owned by the other user (a hard link has the owner of the file it names)
    } cases[] = {
        {"link to the user's file", [&](const QString &n) { QFile::link(victim, n); }, true},
        {"link to a missing file", [&](const QString &n) { QFile::link(missing, n); }, true},
        {"link to a read-only file", [&](const QString &n) { QFile::link(readOnly, n); }, true},
        {"hard link to the user's file", [&](const QString &n) { ::link(QFile::encodeName(victim).constData(), QFile::encodeName(n).constData()); }, false},
        {"the other user's own file", [&](const QString &n) { TestEnv::writeFile(n, "theirs"); }, true},
    };
    int i = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestEnv::writeFile(victim, "ssh-ed25519 AAAA the user's key\n");
        ::chmod(QFile::encodeName(victim).constData(), 0600);
        QFile::remove(missing);
        TestEnv::writeFile(readOnly, "kept as it is\n");
        ::chmod(QFile::encodeName(readOnly).constData(), 0444);

        const QString folder = pages.path() + QStringLiteral("/shared%1").arg(++i);
        const QString doc = TestEnv::writeFile(folder + "/notes.html", "<title>N</title>");
        ::chmod(QFile::encodeName(folder).constData(), 01777);
        const QString planted = folder + "/_sv_temp.htm";
        c.plant(planted);
        if (c.theirs)
            ASSERT_EQ(::fchownat(AT_FDCWD, QFile::encodeName(planted).constData(), kOther, kOther, AT_SYMLINK_NOFOLLOW), 0);
        const struct stat before = lstatOf(planted);

        frmProgramming *d = w->docs().OpenNewFile(doc);
        ASSERT_TRUE(d);
        d->txtText->SetText("<title>Attacker's text</title>");
        d->UpdatePreview(d->BoundBrowserhWnd);
        auto *b = qobject_cast<frmBrowser *>(FormByHwnd(d->BoundBrowserhWnd));
        ASSERT_TRUE(b);
        ASSERT_TRUE(waitFor([&] { return !b->Control()->Busy() && b->Control()->LocationURL().isLocalFile(); }));
        const QString shownFile = b->Control()->LocationURL().toLocalFile();
        EXPECT_NE(QFileInfo(shownFile).absolutePath(), folder);
        EXPECT_EQ(TestEnv::readFile(shownFile), QByteArray("\xEF\xBB\xBF") + d->txtText->Text().toUtf8());

        // Nothing the planted entry leads to has changed, and the entry is still there.
        EXPECT_EQ(TestEnv::readFile(victim), "ssh-ed25519 AAAA the user's key\n");
        EXPECT_EQ(modeOf(victim), 0600);
        EXPECT_FALSE(QFileInfo::exists(missing));
        EXPECT_EQ(TestEnv::readFile(readOnly), "kept as it is\n");
        EXPECT_EQ(modeOf(readOnly), 0444);
        d->SetChanged(false);
        closeWindow(d);
        closeWindow(b);
        const struct stat after = lstatOf(planted);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        if (QString(c.what) == "the other user's own file")
            EXPECT_EQ(TestEnv::readFile(planted), "theirs");
        EXPECT_FALSE(QFileInfo::exists(shownFile));
    }
}

// The preview removes only the file it wrote: whatever has taken the name since stays.
TEST_F(PreviewTest, OnlyTheFileThePreviewWroteIsRemoved)
{
    frmProgramming *doc = savedDocument("<title>P</title>");
    ASSERT_TRUE(doc);
    const QString previewFile = pages.path() + "/site/_sv_temp.htm";
    // A leftover of the user's own (an earlier run that ended abruptly) is replaced.
    TestEnv::writeFile(previewFile, "left over");
    doc->UpdatePreview(doc->BoundBrowserhWnd);
    ASSERT_EQ(browsers().size(), 1);
    EXPECT_TRUE(shown(browsers().first(), QUrl::fromLocalFile(previewFile)));
    EXPECT_EQ(TestEnv::readFile(previewFile), QByteArray("\xEF\xBB\xBF") + doc->txtText->Text().toUtf8());
    EXPECT_EQ(modeOf(previewFile), 0600);

    // Another file is moved under the name: closing the document leaves it alone.
    const QString other = TestEnv::writeFile(pages.path() + "/site/other.htm", "someone's page");
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(previewFile).constData()), 0);
    doc->SetChanged(false);
    closeWindow(doc);
    EXPECT_EQ(TestEnv::readFile(previewFile), "someone's page");
}
