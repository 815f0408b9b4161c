// Browser windows in the real main window: a child like a document, the caption, the address
// list, the program's links, the help search bar and sessions.
#include "BrowserFixture.h"
#include "LocalHttpServer.h"

#include "AppFolder.h"
#include "Forms.h"
#include "HelpSheets.h"
#include "ResStrings.h"
#include "SessionSaving.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>

using BrowserWindowTest = BrowserFixture;

TEST_F(BrowserWindowTest, IsAChildWindowLikeADocument)
{
    const QUrl a = page("a.html", "<html><head><title>Seite A</title></head><body>A</body></html>");
    frmBrowser *b = openAndWait(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->objectName(), "frmBrowser");
    EXPECT_TRUE(web->IsBrowserWindow(b));
    EXPECT_EQ(w->ActiveChild(), b);
    EXPECT_EQ(w->ActiveDocument(), nullptr);
    EXPECT_FALSE(w->DocumentCommandsOn());
    ASSERT_TRUE(waitFor([&] { return b->windowTitle() == "Seite A"; })) << b->windowTitle().toStdString();
    // Its tab follows the caption; the Window menu lists it.
    const int tab = w->tabs()->count() - 1;
    EXPECT_EQ(w->tabs()->tabText(tab), "Seite A");
    QMenu *open = w->findChild<QMenu *>("mnuWindowOpenWindows");
    ASSERT_TRUE(open);
    emit open->aboutToShow();
    QStringList entries;
    for (QAction *x : open->actions())
        entries << x->text();
    EXPECT_TRUE(entries.contains("Seite A"));
    // The toolbar tells its buttons in the interface language; the menu entries exist where they
    // belong.
    QStringList tips;
    for (QAction *x : b->tbToolBar->actions())
        tips << x->objectName() + "=" + x->toolTip();
    EXPECT_EQ(tips, (QStringList{"Back=Back", "Forward=Forward", "Stop=Stop", "Refresh=Refresh",
                                 "Home=Go to the Scrivolant home page"}));
    QAction *browserEntry = w->actionNamed("mnuViewBrowser");
    ASSERT_TRUE(browserEntry);
    EXPECT_EQ(browserEntry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    EXPECT_EQ(browserEntry->parent(), w->menuNamed("mnuFileNew"));
    EXPECT_TRUE(w->actionNamed("mnuFileOpenURL"));
    QAction *preview = w->actionNamed("mnuSpecialsForDevelopers");
    ASSERT_TRUE(preview);
    EXPECT_FALSE(preview->isEnabled()); // a browser window is active, not a document
    // Closing it through its tab leaves the documents.
    const int docs = int(documents().size());
    emit w->tabs()->tabCloseRequested(tab);
    ASSERT_TRUE(waitFor([&] { return browsers().isEmpty(); }));
    EXPECT_EQ(int(documents().size()), docs);
}

TEST_F(BrowserWindowTest, CaptionWhileLoadingAndAfter)
{
    LocalHttpServer server;
    server.routes["/slow"] = {200, "text/html", "", true};
    const QUrl a = page("plain.html", "<html><body>no title</body></html>");
    frmBrowser *b = openAndWait(a);
    ASSERT_TRUE(b);
    // Without a title the caption is the location's name.
    EXPECT_TRUE(waitFor([&] { return b->windowTitle() == "plain.html"; })) << b->windowTitle().toStdString();
    b->Navigate(QUrl(server.url("/slow")));
    EXPECT_TRUE(waitFor([&] { return b->windowTitle() == frmBrowser::BusyCaption(); }));
    EXPECT_EQ(b->windowTitle(), "Busy...");
    QTest::qWait(300);
    EXPECT_EQ(b->windowTitle(), frmBrowser::BusyCaption()); // a page that never ends stays busy
    b->findChild<QAction *>("Stop")->trigger();
    EXPECT_NE(b->windowTitle(), frmBrowser::BusyCaption());
    EXPECT_FALSE(b->timTimer->isActive());
    navigateAndWait(b, page("t.html", "<html><head><title>Titel T</title></head></html>"));
    EXPECT_TRUE(waitFor([&] { return b->windowTitle() == "Titel T"; })) << b->windowTitle().toStdString();
}

TEST_F(BrowserWindowTest, AddressListHoldsEachAddressOnceLatestFirst)
{
    const QUrl a = page("a.html", "<title>A</title>");
    const QUrl bUrl = page("b.html", "<title>B</title>");
    frmBrowser *b = openAndWait(a);
    ASSERT_TRUE(b);
    navigateAndWait(b, bUrl);
    navigateAndWait(b, a);
    EXPECT_TRUE(waitFor([&] { return b->Addresses().value(0) == a.toString(); }));
    EXPECT_EQ(b->Addresses(), (QStringList{a.toString(), bUrl.toString()}));
    EXPECT_EQ(b->cboAddress->currentText(), a.toString());
    // Back goes through the history; the list only reorders.
    b->findChild<QAction *>("Back")->trigger();
    EXPECT_TRUE(shown(b, bUrl));
    EXPECT_TRUE(waitFor([&] { return b->Addresses() == QStringList{bUrl.toString(), a.toString()}; }));

    // "Preview" (the interface's word) typed with Enter opens temp.htm of the application folder.
    TestEnv::writeFile(AppFolderRoot() + "temp.htm", "<title>temp</title>");
    b->cboAddress->setEditText("Preview");
    QTest::keyClick(b->cboAddress->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(shown(b, QUrl::fromLocalFile(AppFolderRoot() + "temp.htm")));

    // A typed address with a space is encoded; typed scripts and data never run.
    const QUrl spaced = page("with space.html", "<title>S</title>");
    b->cboAddress->setEditText(spaced.toLocalFile());
    QTest::keyClick(b->cboAddress->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(shown(b, spaced));
    for (const char *bad : {"javascript:document.title='ran'", "data:text/html,<title>ran</title>"}) {
        EXPECT_FALSE(b->NavigateTyped(QString::fromLatin1(bad)));
        QTest::qWait(200);
        EXPECT_EQ(b->Control()->LocationURL(), spaced) << bad;
        EXPECT_NE(b->windowTitle(), "ran");
    }
}

TEST_F(BrowserWindowTest, ProgramLinksActAndOtherSchemesAreRefused)
{
    const QUrl links = page("links.html", R"(<html><head><title>Links</title></head><body>
        <a id="help" href="kx-help://Topic-one/">help</a>
        <a id="evil" href="kx-help://../../etc/passwd/">evil</a>
        <a id="new" href="svfunc://createNew/">new</a>
        <a id="other" href="svfunc://format/">other</a>
        <a id="mail" href="mailto:someone@example.org?subject=Hi">mail</a>
        <a id="ftp" href="ftp://example.org/x">ftp</a>
        <a id="js" href="javascript:document.title='ran'">js</a></body></html>)");
    frmBrowser *b = openAndWait(links);
    ASSERT_TRUE(b);
    auto click = [&](const char *id) { clickElement(b, QLatin1String(id)); };
    // The topic keeps the case of its page in the help folder.
    TestEnv::writeFile(WebWindows::HelpFolder() + "Topic-one.html", "<title>one</title>");
    click("help");
    EXPECT_TRUE(waitFor([&] { return help.topics == QStringList{"Topic-one"}; })) << help.topics.join(",").toStdString();
    // No host name at all: the engine refuses it before the help is asked.
    click("evil");
    QTest::qWait(300);
    EXPECT_EQ(help.topics.size(), 1);

    const int docs = int(documents().size());
    click("new");
    EXPECT_TRUE(waitFor([&] { return int(documents().size()) == docs + 1; }));
    ASSERT_TRUE(w->ActiveDocument());
    w->ActivateChild(b);
    click("other");
    click("mail");
    EXPECT_TRUE(waitFor([&] { return external.size() == 1; }));
    EXPECT_EQ(external.value(0).scheme(), "mailto");
    click("ftp");
    QTest::qWait(300);
    EXPECT_EQ(external.size(), 1); // refused, not handed to the desktop
    EXPECT_EQ(int(documents().size()), docs + 1);
    // Through all of it the window kept its page, and only one browser window is open.
    EXPECT_EQ(b->Control()->LocationURL(), links);
    EXPECT_EQ(browsers().size(), 1);
    EXPECT_EQ(script(b, "document.title"), "Links");
}

TEST_F(BrowserWindowTest, WebPagesCannotRunProgramCommands)
{
    LocalHttpServer server;
    server.routes["/page"] = {200, "text/html", "<title>Web</title><a id='new' href='svfunc://createNew/'>n</a>"};
    frmBrowser *b = openAndWait(QUrl(server.url("/page")));
    ASSERT_TRUE(b);
    const int docs = int(documents().size());
    clickElement(b, "new");
    QTest::qWait(300);
    EXPECT_EQ(int(documents().size()), docs);
}

TEST_F(BrowserWindowTest, HelpSearchBar)
{
    frmBrowser *b = openAndWait(page("a.html", "<title>A</title>"));
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->SearchBarShown());
    EXPECT_EQ(b->txtSearchTerm->text(), ResString(304));
    EXPECT_FALSE(b->cmdStartSearch->isEnabled());
    EXPECT_EQ(b->cmdCloseSearch->text(), "x");
    EXPECT_EQ(b->cmdCloseSearch->toolTip(), ResString(302));
    QAction *toggle = b->tbSearchHelp->actions().value(0);
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->text(), ResString(300));
    EXPECT_TRUE(toggle->icon().isNull());
    toggle->trigger();
    EXPECT_TRUE(b->SearchBarShown());
    const double dpi = b->logicalDpiY() > 0 ? b->logicalDpiY() : 96;
    EXPECT_EQ(b->picSearch->height(), qRound(1335 * dpi / 1440));
    b->cmdCloseSearch->click();
    EXPECT_FALSE(b->SearchBarShown());
    EXPECT_FALSE(toggle->isChecked());
    web->ShowSearchBar(b, true);
    EXPECT_TRUE(b->SearchBarShown());
    EXPECT_TRUE(toggle->isChecked());
    // The box's text is selected when it gets the focus: typing replaces it.
    b->cmdCloseSearch->click();
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    web->ShowSearchBar(b, true);
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == b->txtSearchTerm; }));
    ASSERT_TRUE(waitFor([&] { return b->txtSearchTerm->selectedText() == ResString(304); }));
    QTest::keyClicks(QApplication::focusWidget(), "Wait");
    EXPECT_EQ(b->txtSearchTerm->text(), "Wait");
    // Back with the keyboard from another field, it is selected again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == b->txtSearchTerm; }));
    ASSERT_TRUE(waitFor([&] { return b->txtSearchTerm->selectedText() == "Wait"; }));
    QTest::keyClicks(QApplication::focusWidget(), "Stop");
    EXPECT_EQ(b->txtSearchTerm->text(), "Stop");

    b->txtSearchTerm->setText("   ");
    EXPECT_TRUE(b->cmdStartSearch->isEnabled()); // blanks are a term too
    b->txtSearchTerm->clear();
    EXPECT_FALSE(b->cmdStartSearch->isEnabled());

    // Without a help service the bar shows the page of the search function the help gave at
    // start-up: the help pages holding the term.
    Services::help = nullptr;
    const QString folder = WebWindows::HelpFolder();
    TestEnv::writeFile(folder + "zz-findme.html", "<html><body>The Quokka lives here. quokka!</body></html>");
    b->txtSearchTerm->setText("Quokka");
    b->chkMatchCase->setChecked(true);
    QTest::keyClick(b->txtSearchTerm, Qt::Key_Return);
    const QUrl results = QUrl::fromLocalFile(folder + "SearchResults.html");
    EXPECT_TRUE(shown(b, results));
    const QString first = QString::fromUtf8(TestEnv::readFile(folder + "SearchResults.html"));
    EXPECT_TRUE(first.contains("Page: zz-findme.html</a></dt>\r\n<dd><p>Hits: 1</p>")) << first.toStdString();

    // The help's own search takes over when there is a help, with the bar's flags and window.
    Services::help = &help;
    b->txtSearchTerm->setText("Wort");
    b->chkMatchCase->setChecked(false);
    b->chkWholeWord->setChecked(true);
    b->cmdStartSearch->click();
    EXPECT_EQ(help.searches, QStringList{"Wort|0|1|frmBrowser"});
}

TEST_F(BrowserWindowTest, ShowURLInBrowserReusesTheActiveBrowserWindow)
{
    const QUrl a = page("a.html", "<title>A</title>");
    const QUrl bUrl = page("b.html", "<title>B</title>");
    auto *first = qobject_cast<frmBrowser *>(web->ShowURLInBrowser(a.toString()));
    ASSERT_TRUE(first);
    EXPECT_TRUE(shown(first, a));
    EXPECT_EQ(web->ShowURLInBrowser(bUrl.toString()), first);
    EXPECT_TRUE(shown(first, bUrl));
    // From a document the address gets a window of its own.
    w->docs().LoadNewDoc();
    auto *second = qobject_cast<frmBrowser *>(web->ShowURLInBrowser(a.toString()));
    EXPECT_NE(second, first);
    EXPECT_EQ(browsers().size(), 2);
}

TEST_F(BrowserWindowTest, SessionsKeepAndRestoreBrowserWindows)
{
    const QUrl a = page("a.html", "<title>A</title>");
    const QUrl bUrl = page("b.html", "<title>B</title>");
    const QString doc = file("session doc.txt", "text");
    w->docs().OpenNewFile(doc);
    frmBrowser *first = openAndWait(a);
    ASSERT_TRUE(first);
    frmBrowser *second = openAndWait(bUrl);
    ASSERT_TRUE(second);
    w->ActivateChild(first);
    for (frmProgramming *d : documents())
        d->SetChanged(false);
    w->close();
    ASSERT_TRUE(w->Ended());
    const QString saved = QString::fromUtf8(TestEnv::readFile(SessionSaving::AutosavePath()));
    // The active browser window comes first, marked current.
    EXPECT_LT(saved.indexOf("<browser current=\"true\">" + a.toString() + "</browser>"), saved.indexOf(doc))
        << saved.toStdString();
    EXPECT_TRUE(saved.contains("<browser>" + bUrl.toString() + "</browser>"));

    // A preview's file and a refused address are not reopened.
    const QString session = saved;
    QString extended = session;
    extended.replace("</session>", "<browser>file:///gone/_sv_temp.htm</browser><browser>javascript:alert(1)</browser>"
                                   "</session>");
    TestEnv::writeFile(SessionSaving::AutosavePath(), extended.toUtf8());
    w.reset();
    start();
    w->RecoverLastSession();
    ASSERT_EQ(browsers().size(), 2);
    EXPECT_TRUE(shown(browsers()[0], a));
    EXPECT_TRUE(shown(browsers()[1], bUrl));
    EXPECT_EQ(w->ActiveChild(), browsers()[0]); // the one that was active
    EXPECT_EQ(int(documents().size()), 2);      // the start's new document and the restored one
}

TEST_F(BrowserWindowTest, WebServicesShowInTheSheetsOwnBrowserControl)
{
    LocalHttpServer server;
    for (const char *term : {"quokka", "wombat"})
        server.routes[QByteArray("/find?q=") + term] = {200, "text/html", "<html><head><title>Found</title></head><body>hits</body></html>", false};
    ASSERT_TRUE(Services::panels);
    Services::panels->ShowSheet(4);
    auto *sheet = w->findChild<WebServicesSheet *>();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(waitFor([&] { return sheet->isVisible(); }));
    sheet->Fill({{QStringLiteral("Local"), server.url("/find") + QStringLiteral("?q=$s$")}});
    sheet->Services()->setCurrentIndex(0);
    const int windows = int(browsers().size());
    w->activateWindow();
    QApplication::setActiveWindow(w.get());
    sheet->Term()->setFocus();
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == sheet->Term(); }));
    QTest::keyClicks(QApplication::focusWidget(), "quokka");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return web->AreaControl(sheet->BrowserArea()) != nullptr; }));
    BrowserControl *control = web->AreaControl(sheet->BrowserArea());
    EXPECT_TRUE(waitFor([&] { return control->Title() == "Found"; })) << control->Title().toStdString();
    EXPECT_EQ(control->LocationURL().toString(), server.url("/find") + "?q=quokka");
    EXPECT_EQ(control->Widget()->parentWidget(), sheet->BrowserArea());
    EXPECT_EQ(int(browsers().size()), windows) << "no browser window opened";
    // The next search uses the same control.
    sheet->Term()->setText("wombat");
    sheet->GoButton()->click();
    EXPECT_TRUE(waitFor([&] { return control->LocationURL().toString().endsWith("q=wombat"); }));
    EXPECT_EQ(web->AreaControl(sheet->BrowserArea()), control);
}

// Typing an address and pressing Enter or keypad Enter, with the keys going where a user's go:
// to the window's focus widget.
TEST_F(BrowserWindowTest, EnterInTheAddressBoxGoesToTheTypedAddress)
{
    LocalHttpServer server;
    server.routes["/typed"] = {200, "text/html", "<title>Typed</title>"};
    server.routes["/keypad"] = {200, "text/html", "<title>Keypad</title>"};
    frmBrowser *b = openAndWait(page("a.html", "<title>A</title>"));
    ASSERT_TRUE(b);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    b->cboAddress->setFocus();
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() != nullptr; }));
    const struct { Qt::Key key; Qt::KeyboardModifiers modifiers; const char *path; } keys[] = {
        {Qt::Key_Return, Qt::NoModifier, "/typed"}, {Qt::Key_Enter, Qt::KeypadModifier, "/keypad"}};
    for (const auto &k : keys) {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus == b->cboAddress || focus == b->cboAddress->lineEdit()) << focus->objectName().toStdString();
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        // Without a scheme, as users type it: http:// is added.
        QTest::keyClicks(focus, QUrl(server.url(k.path)).toString(QUrl::RemoveScheme).mid(2));
        QTest::keyClick(focus, k.key, k.modifiers);
        EXPECT_TRUE(shown(b, QUrl(server.url(k.path)))) << k.path << " " << b->LocationURL().toStdString();
    }
}

// Back and Forward between the program's local pages and web pages, both ways.
TEST_F(BrowserWindowTest, BackAndForwardCrossBetweenLocalAndWebPages)
{
    LocalHttpServer server;
    server.routes["/web"] = {200, "text/html", "<title>Web</title>"};
    const QUrl local = page("local.html", "<title>Local</title>");
    const QUrl web(server.url("/web"));
    const QUrl local2 = page("local2.html", "<title>Local 2</title>");
    frmBrowser *b = openAndWait(local);
    ASSERT_TRUE(b);
    navigateAndWait(b, web);
    navigateAndWait(b, local2);
    QAction *back = b->findChild<QAction *>("Back");
    QAction *forward = b->findChild<QAction *>("Forward");
    const struct { QAction *button; QUrl expected; } steps[] = {
        {back, web}, {back, local}, {forward, web}, {forward, local2}, {back, web}};
    for (const auto &s : steps) {
        s.button->trigger();
        EXPECT_TRUE(shown(b, s.expected)) << s.expected.toString().toStdString() << " " << b->LocationURL().toStdString();
        EXPECT_TRUE(waitFor([&] { return b->windowTitle() == script(b, "document.title"); }))
            << b->windowTitle().toStdString();
        EXPECT_NE(script(b, "document.title"), "");
    }
}

// Refused links and program links on a local page leave the caption on the page's title.
TEST_F(BrowserWindowTest, CaptionReturnsToTheTitleAfterRefusedAndProgramLinks)
{
    const QUrl links = page("links.html", R"(<html><head><title>Links</title></head><body>
        <a id="evil" href="kx-help://../../">evil</a>
        <a id="ftp" href="ftp://example.org/x">ftp</a>
        <a id="open" href="svfunc://open/">open</a></body></html>)");
    frmBrowser *b = openAndWait(links);
    ASSERT_TRUE(b);
    for (const char *id : {"evil", "ftp", "open", "evil", "open"}) {
        clickElement(b, QLatin1String(id));
        EXPECT_TRUE(waitFor([&] { return b->windowTitle() == "Links"; })) << id << ": " << b->windowTitle().toStdString();
    }
    QTest::qWait(500);
    EXPECT_EQ(b->windowTitle(), "Links");
    EXPECT_FALSE(b->timTimer->isActive());
}

// Close, Close All and Ctrl+W close browser windows as they close documents.
TEST_F(BrowserWindowTest, CloseCommandsCloseBrowserWindows)
{
    const int docs = int(documents().size());
    frmBrowser *first = openAndWait(page("a.html", "<title>A</title>"));
    ASSERT_TRUE(first);
    QAction *close = w->actionNamed("mnuFileClose");
    QAction *closeAll = w->actionNamed("mnuFileCloseAll");
    ASSERT_TRUE(close && closeAll);
    EXPECT_TRUE(close->isEnabled());
    EXPECT_TRUE(closeAll->isEnabled());
    // Ctrl+W as a user presses it, in the browser window.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    first->cboAddress->setFocus();
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() != nullptr; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return browsers().isEmpty(); }));
    EXPECT_EQ(int(documents().size()), docs);

    ASSERT_TRUE(openAndWait(page("b.html", "<title>B</title>")));
    close->trigger();
    EXPECT_TRUE(waitFor([&] { return browsers().isEmpty(); }));
    ASSERT_TRUE(openAndWait(page("c.html", "<title>C</title>")));
    ASSERT_TRUE(openAndWait(page("d.html", "<title>D</title>")));
    for (frmProgramming *d : documents())
        d->SetChanged(false);
    closeAll->trigger();
    EXPECT_TRUE(waitFor([&] { return browsers().isEmpty() && documents().isEmpty(); }));
    EXPECT_FALSE(close->isEnabled());
}
