// The preview of a document: its file beside the document (or in a private folder), the bound
// browser window reused, the file removed when either window closes.
#include "BrowserFixture.h"

#include "EditControl.h"
#include "Forms.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <unistd.h>

namespace {
void closeWindow(QWidget *child)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(child->parentWidget()))
        sub->close();
    QApplication::processEvents();
}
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
