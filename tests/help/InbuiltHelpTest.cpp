// The built-in help in the running program: the Help menu, the help tree, topics in browser
// windows, the reference lookup, the web services, the start page and the search.
#include "Documents.h"
#include "EditControl.h"
#include "HelpFolder.h"
#include "HelpSheets.h"
#include "InbuiltHelp.h"
#include "PanelFrame.h"
#include "RunningProgram.h"
#include "StartPage.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>

namespace {
// Browser windows as plain child windows that remember their address.
class FakeWeb : public WebService
{
public:
    // Besides "new" and "show", opening the search bar adds "search bar <url>". Tests compare the
    // whole sequence of browser actions.
    QStringList log; // "new <url>" or "show <url>"
    // Reuses the active child only when it is a browser window, storing the address in its url
    // property. Any other active child, or none, gets a new window.
    QWidget *ShowURLInBrowser(const QString &url) override
    {
        QWidget *active = Services::frame->ActiveChild();
        if (!IsBrowserWindow(active))
            return NewBrowserWindow(url);
        log << "show " + url;
        active->setProperty("url", url);
        return active;
    }
    // A plain widget named frmBrowser, added as a child of the main frame; that name is all
    // IsBrowserWindow checks.
    QWidget *NewBrowserWindow(const QString &url) override
    {
        log << "new " + url;
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("frmBrowser"));
        w->setProperty("url", url);
        Services::frame->AddChildWindow(w);
        return w;
    }
    bool IsBrowserWindow(const QWidget *w) const override { return w && w->objectName() == QLatin1String("frmBrowser"); }
    bool StartURL(const QString &) override { return false; }
    // Works like ShowURLInBrowser but on a given window. Anything that is not a fake browser is
    // refused and leaves no log entry.
    bool Navigate(QWidget *browser, const QString &url) override
    {
        if (!IsBrowserWindow(browser))
            return false;
        log << "show " + url;
        browser->setProperty("url", url);
        return true;
    }
    void ShowSearchBar(QWidget *browser, bool show) override
    {
        if (show)
            log << "search bar " + browser->property("url").toString();
    }
    // Kept so the help can hand over its search function; nothing in the fake calls it.
    void SetHelpSearch(HelpSearchFunction search) override { this->search = std::move(search); }
    void UpdatePreview(frmProgramming *, qint64) override {}
    QWidget *RestoreBrowserWindow(const QString &) override { return nullptr; }
    HelpSearchFunction search;
};

// Runs the whole program for each test. SetUp makes each start a later one (count 5) with no
// document opened at start. It routes OpenExternal into the external list and returns success, so
// external openings are recorded instead of performed.
class InbuiltHelpTest : public RunningProgram
{
protected:
    void SetUp() override
    {
        RunningProgram::SetUp();
        SaveSetting(AppName::E, "Start Daten", "Anzahl Starts", "5");
        SaveSetting(AppName::E, "StartupActions", "LoadNewDocument", "0");
        InbuiltHelp::OpenExternal = [this](const QUrl &url) {
            external << url;
            return true;
        };
    }
    // The fake is a fixture member, so the service pointer is cleared once the program is down and
    // before the fake is destroyed.
    void TearDown() override
    {
        RunningProgram::TearDown();
        Services::web = nullptr;
    }
    void startHelp()
    {
        // The fake is installed only after start(), so whatever the program does while starting
        // goes through its own web service. The help service must be an InbuiltHelp.
        start();
        Services::web = &web;
        help = dynamic_cast<InbuiltHelp *>(Services::help);
        ASSERT_NE(help, nullptr);
    }
    QAction *action(const char *name) { return w->findChild<QAction *>(QLatin1String(name)); }
    // Each sheet is made as it is first shown: these show it first.
    HelpTreeSheet *helpTree() const { return shown(5, &InbuiltHelp::HelpTree); }
    ReferenceSheet *reference() const { return shown(3, &InbuiltHelp::Reference); }
    WebServicesSheet *services() const { return shown(4, &InbuiltHelp::WebServices); }
    StartPage *startPage() const { return shown(6, &InbuiltHelp::Start); }
    // Calls the getter through a member pointer after ShowSheet(index): 3 is the reference, 4 the
    // web services, 5 the help tree and 6 the start page.
    template <typename Sheet> Sheet *shown(int index, Sheet *(InbuiltHelp::*get)() const) const
    {
        Services::panels->ShowSheet(index);
        return (help->*get)();
    }
    // The address form the fake logs: the language's help folder, then the topic and .html, as a
    // fully encoded file URL.
    static QString topicUrl(const QString &topic, const QString &language = "English")
    {
        return QUrl::fromLocalFile(HelpFolder::ForLanguage(language) + topic + ".html").toString(QUrl::FullyEncoded);
    }

    FakeWeb web;
    InbuiltHelp *help = nullptr;
    QList<QUrl> external;
};
} // namespace

TEST_F(InbuiltHelpTest, WelcomePageOpensOnlyAtTheFirstStart)
{
    // The real browser windows: the page opens while the main window loads.
    auto browserAddresses = [this] {
        QStringList addresses;
        for (QWidget *c : w->ChildWindows())
            if (Services::web && Services::web->IsBrowserWindow(c))
                addresses << c->property("StartingAddress").toString();
        return addresses;
    };
    // A count of 0 marks the first start, overriding SetUp's 5; the fake is not installed in this
    // test.
    SaveSetting(AppName::E, "Start Daten", "Anzahl Starts", "0");
    start();
    // Only once the main window is shown and idle.
    EXPECT_TRUE(w->isVisible());
    // Waits up to 60 seconds, reading the StartingAddress property of each browser window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !browserAddresses().isEmpty(); }, 60000));
    EXPECT_EQ(browserAddresses(), QStringList({topicUrl("WelcomePage")}));
    w->close();
    // Starting again within the same test must open no page.
    start();
    EXPECT_TRUE(browserAddresses().isEmpty());
}

TEST_F(InbuiltHelpTest, HelpMenuOpensTheManualWhereTheRulesSay)
{
    startHelp();
    QMenu *menu = w->findChild<QMenu *>("mnuHelp");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "&Help");
    // Command 2 stays hidden and command 0 is bound to F1; the other commands are reached by their
    // object names.
    EXPECT_FALSE(action("mnuHelpCmd2")->isVisible());
    EXPECT_EQ(action("mnuHelpCmd0")->shortcut(), QKeySequence(Qt::Key_F1));

    // Welcome page with no window open: nothing.
    action("mnuHelpCmd6")->trigger();
    EXPECT_TRUE(web.log.isEmpty());
    // Contents with no window: a new browser window; again, in that window.
    action("mnuHelpCmd0")->trigger();
    action("mnuHelpCmd6")->trigger();
    EXPECT_EQ(web.log, QStringList({"new " + topicUrl("Scrivolant-main"), "show " + topicUrl("WelcomePage")}));
    // With a document in front: a new browser window.
    web.log.clear();
    // The new document becomes the active child, so the welcome page needs a new window. That
    // window is then active, so command 4's address is shown in it.
    w->docs().LoadNewDoc();
    action("mnuHelpCmd6")->trigger();
    action("mnuHelpCmd4")->trigger();
    EXPECT_EQ(web.log, QStringList({"new " + topicUrl("WelcomePage"), "show https://scrivolant.org/bugs/"}));

    // Search Help: the manual with its search bar open.
    web.log.clear();
    // The contents page goes to the window left active by the previous step, and the search bar
    // opens on that same address.
    action("mnuHelpCmd1")->trigger();
    EXPECT_EQ(web.log, QStringList({"show " + topicUrl("Scrivolant-main"), "search bar " + topicUrl("Scrivolant-main")}));

    // Command 8 shows the About message through the prompt recorder rather than a browser.
    action("mnuHelpCmd8")->trigger();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, "About Scrivolant");
    EXPECT_TRUE(prompts.messages[0].text.contains("Version"));
}

// Each bad topic leaves status panel 1 naming it and opens nothing. With the third argument true,
// a good topic goes to OpenExternal as its file URL instead of to any browser window.
TEST_F(InbuiltHelpTest, TopicsThatLeaveTheHelpFolderAreRefused)
{
    startHelp();
    for (const char *bad : {"../user", "/etc/passwd", "", "sub/page"}) {
        help->ShowHelpTopic(QString::fromUtf8(bad));
        EXPECT_EQ(w->StatusPanelText(1), QStringLiteral("The help page %1 cannot be shown.").arg(bad));
    }
    EXPECT_TRUE(web.log.isEmpty());
    help->ShowHelpTopic("dialogue-options-general", nullptr, true);
    EXPECT_EQ(external, QList<QUrl>({QUrl(topicUrl("dialogue-options-general"))}));
    EXPECT_TRUE(web.log.isEmpty());
}

// Nothing of a sheet is made or read before it is first shown; a restored sheet is shown as it was.
TEST_F(InbuiltHelpTest, EachSheetIsMadeWhenFirstShown)
{
    startHelp();
    EXPECT_TRUE(help->Start()) << "the start page is in front at the first start";
    EXPECT_TRUE(help->Start()->isVisible());
    EXPECT_FALSE(help->HelpTree());
    EXPECT_FALSE(help->Reference());
    EXPECT_FALSE(help->WebServices());
    // Index 5 is the help tree; making it reads the installed Help.xml, which must give at least
    // ten sections.
    Services::panels->ShowSheet(5);
    ASSERT_TRUE(help->HelpTree());
    EXPECT_TRUE(help->HelpTree()->isVisible());
    EXPECT_GE(help->HelpTree()->Tree()->topLevelItemCount(), 10);
    EXPECT_FALSE(help->WebServices());
    w->close();

    // ActivePanel is saved under AppName::T, not E. Panel 4 is the web services sheet, which must
    // list at least six services; with it restored, neither the start page nor the tree is made.
    SaveSetting(AppName::T, "Settings", "ActivePanel", "4");
    startHelp();
    ASSERT_TRUE(help->WebServices());
    EXPECT_TRUE(help->WebServices()->isVisible());
    EXPECT_GE(help->WebServices()->Services()->count(), 6);
    EXPECT_FALSE(help->Start());
    EXPECT_FALSE(help->HelpTree());
}

// Closing with a browser window open: the main window is off the screen before the browser
// windows (and with them the engine) go down; the document before it is still asked.
TEST_F(InbuiltHelpTest, ClosingLeavesTheScreenBeforeTheBrowserWindowsGo)
{
    startHelp();
    // A programming document is open so that closing has a document to ask about, with a fake
    // browser window beside it.
    w->docs().LoadNewProgrammingDoc(QString());
    QWidget *browser = web.NewBrowserWindow("about:blank");
    // At the browser's Close event, records whether the main window was still visible. Returning
    // false lets the event go on.
    struct CloseSpy : QObject {
        std::function<void()> seen;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Close)
                seen();
            return false;
        }
    } spy;
    std::optional<bool> frameShown;
    spy.seen = [&] { frameShown = w->isVisible(); };
    browser->installEventFilter(&spy);
    w->close();
    EXPECT_TRUE(w->Ended());
    // The spy must have fired, so the browser window really received a Close event.
    ASSERT_TRUE(frameShown.has_value());
    EXPECT_FALSE(*frameShown);
}

TEST_F(InbuiltHelpTest, HelpTreeShowsTheContentsAndOpensThePages)
{
    startHelp();
    // The sheet lives on sheet page 5. The first section and its first entry are checked by topic
    // id, and the icon's cache key must differ once the item is expanded.
    QTreeWidget *tree = helpTree()->Tree();
    EXPECT_EQ(helpTree()->parentWidget(), Services::panels->SheetPage(5));
    ASSERT_GE(tree->topLevelItemCount(), 10);
    QTreeWidgetItem *first = tree->topLevelItem(0);
    EXPECT_EQ(first->text(0), "Getting started");
    EXPECT_EQ(HelpTreeSheet::Topic(first), "Scrivolant-main");
    EXPECT_EQ(HelpTreeSheet::Topic(first->child(0)), "WelcomePage");
    const qint64 closedBook = first->icon(0).cacheKey();
    first->setExpanded(true);
    EXPECT_NE(first->icon(0).cacheKey(), closedBook) << "an open book while expanded";

    // Clicking an entry with no browser open makes a new window. Clicking the section then shows
    // its homepage in that window, which is now active.
    emit tree->itemClicked(first->child(1), 0);
    emit tree->itemClicked(first, 0);
    EXPECT_EQ(web.log, QStringList({"new " + topicUrl("getting-started"), "show " + topicUrl("Scrivolant-main")}));
}

TEST_F(InbuiltHelpTest, TheTreeFollowsTheInterfaceLanguage)
{
    // The German setting picks both the tree's titles and the folder the topic's address comes
    // from. With no browser open, the topic gets a new window.
    SaveSetting(AppName::E, "Konfig", "Language", "Deutsch");
    startHelp();
    EXPECT_EQ(helpTree()->Tree()->topLevelItem(0)->text(0), "Erste Schritte");
    help->ShowTopicInActiveBrowser("WelcomePage");
    EXPECT_EQ(web.log, QStringList({"new " + topicUrl("WelcomePage", "Deutsch")}));
}

TEST_F(InbuiltHelpTest, MissingOrBrokenHelpXmlLeavesTheTreeEmpty)
{
    const QString path = HelpFolder::ForLanguage("English") + "Help.xml";
    // The installed Help.xml is held in memory and written back after the check, since the other
    // tests read the same file.
    const QByteArray kept = TestEnv::readFile(path);
    TestEnv::writeFile(path, "<help><toc><section name=");
    startHelp();
    EXPECT_EQ(helpTree()->Tree()->topLevelItemCount(), 0);
    TestEnv::writeFile(path, kept);
}

TEST_F(InbuiltHelpTest, ReferenceLookupShowsTheEntryOfTheWordAtTheCaret)
{
    // Caret index 1 lies inside "def". The lookup writes its page to temphelp.htm in the program
    // folder, shows it in the reference browser and brings sheet 3 to the front.
    startHelp();
    frmProgramming *doc = w->docs().LoadNewProgrammingDoc("Python");
    doc->txtText->SetText("def main():\n    pass\n");
    doc->txtText->SetSelStart(1); // inside "def"
    reference()->LookUpAction()->trigger();
    const QString page = QString::fromUtf8(TestEnv::readFile(TestEnv::appDir() + "temphelp.htm"));
    EXPECT_TRUE(page.startsWith("<html><head><style>"));
    EXPECT_TRUE(page.contains("<h1>def</h1>Defines a function."));
    EXPECT_TRUE(page.contains("<i>See also:</i> return, lambda, class</p>"));
    EXPECT_TRUE(reference()->Browser()->toPlainText().contains("Defines a function."));
    EXPECT_EQ(static_cast<PanelFrame *>(Services::panels)->ActivePanelIndex(), 3);

    // Every lookup shows its own entry, though the page's file name stays the same.
    doc->txtText->SetText("def main():\n    return 1\n");
    // "def main():" takes characters 0 to 10 and its line break is 11; the indent fills 12 to 15.
    // So "return" spans 16 to 21, and 18 is inside it.
    doc->txtText->SetSelStart(18); // inside "return"
    help->LookUpReference();
    EXPECT_TRUE(reference()->Browser()->toPlainText().contains("return")) << reference()->Browser()->toPlainText().toStdString();
    EXPECT_FALSE(reference()->Browser()->toPlainText().contains("Defines a function."));
    doc->txtText->SetSelStart(1);
    help->LookUpReference();
    EXPECT_TRUE(reference()->Browser()->toPlainText().contains("Defines a function."));

    // A word without an entry, or plain text: the sheet stays as it was.
    doc->txtText->SetSelStart(6); // "main" has no entry
    // Index 6 falls in "main", which spans 4 to 7 on the first line.
    help->LookUpReference();
    EXPECT_EQ(w->StatusPanelText(1), "No reference entry for main.");
    // A document with no language has no reference, so the lookup leaves the file exactly as the
    // test wrote it.
    frmProgramming *plain = w->docs().LoadNewProgrammingDoc(QString());
    plain->txtText->SetText("def");
    TestEnv::writeFile(TestEnv::appDir() + "temphelp.htm", "old");
    help->LookUpReference();
    EXPECT_EQ(TestEnv::readFile(TestEnv::appDir() + "temphelp.htm"), "old");
}

TEST_F(InbuiltHelpTest, WebServicesOpenTheChosenServiceWithTheTermEncoded)
{
    startHelp();
    WebServicesSheet *sheet = services();
    EXPECT_EQ(sheet->parentWidget(), Services::panels->SheetPage(4));
    ASSERT_GE(sheet->Services()->count(), 6);
    // Go stays disabled until a service is picked, and Go called directly with none picked logs
    // nothing.
    EXPECT_FALSE(sheet->GoButton()->isEnabled()) << "no service chosen yet";
    sheet->Term()->setText("a&b #c");
    sheet->Go();
    EXPECT_TRUE(web.log.isEmpty());
    sheet->Services()->setCurrentIndex(0);
    EXPECT_TRUE(sheet->GoButton()->isEnabled());
    sheet->GoButton()->click();
    // The term is percent-encoded before it goes into the service address: & as %26, the blank as
    // %20 and # as %23.
    EXPECT_EQ(web.log, QStringList({"new https://duckduckgo.com/?q=a%26b%20%23c"}));
}

TEST_F(InbuiltHelpTest, StartPageShowsTipsAndItsLinksAct)
{
    startHelp();
    StartPage *page = startPage();
    EXPECT_EQ(page->parentWidget(), Services::panels->SheetPage(6));
    // The installed tips file must give a real tip, not the no-file message. Twenty Next clicks
    // must each change the tip, so the next one drawn is never the one shown.
    const QString first = page->CurrentTip();
    EXPECT_FALSE(first.isEmpty());
    EXPECT_NE(first, "No tips file is installed.");
    for (int i = 0; i < 20; ++i) {
        const QString before = page->CurrentTip();
        page->NextTipLink()->Clicked();
        EXPECT_NE(page->CurrentTip(), before);
    }

    // lblNewAction1 opens a plain document, one whose language is empty.
    page->Link("lblNewAction1")->Clicked();
    ASSERT_EQ(documents().size(), 1);
    EXPECT_EQ(documents()[0]->Language(), "");

    // The recent-file links follow the files opened.
    const QString path = file("notes.txt", "text");
    page->Link("lblOpenAction0")->Clicked(); // never held a file: nothing
    EXPECT_EQ(documents().size(), 1);
    // Opening the file makes it the first recent entry: slot 0's tooltip becomes its path, while
    // slot 1 keeps its placeholder text.
    w->docs().OpenNewFile(path);
    EXPECT_EQ(page->Link("lblOpenAction0")->toolTip(), path);
    EXPECT_EQ(page->Link("lblOpenAction1")->text(), "· (MRU 2)");
    // Once the file's document is closed, slot 0 reopens it, so the plain document and the file
    // make two.
    w->CloseActive();
    settle();
    page->Link("lblOpenAction0")->Clicked();
    EXPECT_EQ(documents().size(), 2);

    // lblAction3 opens the contents topic. No browser was opened in this test, so it gets a new
    // window.
    page->Link("lblAction3")->Clicked();
    EXPECT_EQ(web.log.last(), "new " + topicUrl("Scrivolant-main"));
}

TEST_F(InbuiltHelpTest, ALongRecentPathIsShortenedNotCutOffAtTheSheetsEdge)
{
    startHelp();
    Services::panels->ShowSheet(6);
    StartPage *page = startPage();
    // Waits until the start page is on screen, since the checks below measure against its width.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->isVisible(); }, 10000));
    // Thirty nested "deep/" folders make the path far wider than the sheet.
    const QString path = file(QString("deep/").repeated(30) + "a file with a long name.txt", "x");
    w->docs().OpenNewFile(path);
    settle();
    LinkLabel *link = page->Link("lblOpenAction0");
    EXPECT_EQ(link->toolTip(), path);
    // The full path stays in FullText and the tooltip, while the shown text is shortened with an
    // ellipsis character.
    EXPECT_TRUE(link->FullText().endsWith("a file with a long name.txt"));
    EXPECT_TRUE(link->text().contains(QChar(0x2026))) << link->text().toStdString();
    // Every link ends inside the sheet.
    for (LinkLabel *l : page->findChildren<LinkLabel *>()) {
        if (!l->isVisible())
            continue;
        const QPoint right = l->mapTo(page, QPoint(l->width(), 0));
        EXPECT_LE(right.x(), page->width()) << l->objectName().toStdString();
        // Labels that do not wrap must fit their text inside their contents rectangle, with one
        // pixel of slack.
        if (!l->wordWrap())
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width() + 1)
                << l->objectName().toStdString();
    }
}

TEST_F(InbuiltHelpTest, TipsFilesWithoutTipsAreSaidSo)
{
    const QString path = HelpFolder::ForLanguage("English") + "Tips.txt";
    const QByteArray kept = TestEnv::readFile(path);
    // An empty shown value skips the tip check. Next must be enabled only in the two-tip case.
    const struct { const char *name; bool write; QByteArray bytes; QString shown; bool next; } cases[] = {
        {"missing", false, "", "No tips file is installed.", false},
        {"empty", true, "\r\n\r\n", "The tips file holds no tips.", false},
        {"one tip", true, "The only tip.\r\n", "The only tip.", false},
        {"two tips", true, "One.\r\nTwo.\r\n", "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file first gives the missing case; every other case writes its bytes. The
        // program is closed and reset after each case, so the next start reads the file again.
        QFile::remove(path);
        if (c.write)
            TestEnv::writeFile(path, c.bytes);
        startHelp();
        if (!c.shown.isEmpty())
            EXPECT_EQ(startPage()->CurrentTip(), c.shown);
        EXPECT_EQ(startPage()->NextTipLink()->isEnabled(), c.next);
        startPage()->NextTipLink()->Clicked(); // never a crash, never an endless draw
        w->close();
        w.reset();
    }
    // The installed tips file is written back once all four cases have run.
    TestEnv::writeFile(path, kept);
}

TEST_F(InbuiltHelpTest, SearchWritesTheResultsPageAndShowsIt)
{
    startHelp();
    QSignalSpy finished(help, &InbuiltHelp::SearchFinished);
    // The search runs in the background, so it is still running right after the call.
    // SearchFinished carries the results page's path in the English help folder, and that page
    // opens in a new browser window.
    help->RunHelpSearch("bookmark", false, false);
    EXPECT_TRUE(help->SearchRunning());
    ASSERT_TRUE(finished.wait(10000));
    const QString results = HelpFolder::ForLanguage("English") + "SearchResults.html";
    EXPECT_EQ(finished.at(0).at(0).toString(), results);
    const QString page = QString::fromUtf8(TestEnv::readFile(results));
    EXPECT_TRUE(page.contains("Page: find-replace.html"));
    EXPECT_TRUE(page.contains("<strong>bookmark</strong>"));
    EXPECT_EQ(web.log, QStringList({"new " + QUrl::fromLocalFile(results).toString(QUrl::FullyEncoded)}));
}

// Every kind of bad input the help meets, through the running program: each gives a clear
// result and never a crash or a page that runs script from a term.
TEST_F(InbuiltHelpTest, BadInputGivesClearResults)
{
    const QString helpFolder = HelpFolder::ForLanguage("English");
    const QString python = TestEnv::appDir() + "Proglanguages/Python.xml";
    struct Row {
        const char *input;
        std::function<void()> prepare;
        std::function<void()> check;
    };
    const QList<Row> rows = {
        {"Help.xml missing", [&] { QFile::remove(helpFolder + "Help.xml"); },
         [this] { EXPECT_EQ(helpTree()->Tree()->topLevelItemCount(), 0); }},
        {"Help.xml empty", [&] { TestEnv::writeFile(helpFolder + "Help.xml", ""); },
         [this] { EXPECT_EQ(helpTree()->Tree()->topLevelItemCount(), 0); }},
        {"Help.xml not XML", [&] { TestEnv::writeFile(helpFolder + "Help.xml", "\xff\xfe<<toc>"); },
         [this] { EXPECT_EQ(helpTree()->Tree()->topLevelItemCount(), 0); }},
        {"Help.xml attributes missing",
         [&] {
             // The first section has neither a name nor a homepage and is dropped. In S, the entry
             // with no topic-id is dropped and the other takes its topic as its title.
             TestEnv::writeFile(helpFolder + "Help.xml",
                                "<h><toc><section><section-entry topic-id='a'/></section>"
                                "<section name='S'><section-entry/><section-entry topic-id='editing'/></section></toc></h>");
         },
         [this] {
             QTreeWidget *tree = helpTree()->Tree();
             ASSERT_EQ(tree->topLevelItemCount(), 1);
             ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
             EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), "editing");
             // S has no homepage-id, so clicking it must log nothing.
             emit tree->itemClicked(tree->topLevelItem(0), 0); // no page: nothing opens
             EXPECT_TRUE(web.log.isEmpty());
         }},
        {"page neither HTML nor UTF-8",
         [&] { TestEnv::writeFile(helpFolder + "odd.html", QByteArray("\x00\xff<p>needle Gr\xf6\xdf" "e <b", 20)); },
         [this] {
             // The 20-byte page holds zero bytes and bytes outside UTF-8, yet it must still be
             // listed.
             QSignalSpy finished(help, &InbuiltHelp::SearchFinished);
             help->RunHelpSearch("needle", false, false);
             ASSERT_TRUE(finished.wait(10000));
             EXPECT_TRUE(TestEnv::readFile(finished.at(0).at(0).toString()).contains("Page: odd.html"));
         }},
        {"search term with markup, quotes and pattern characters", [] {},
         [this] {
             QSignalSpy finished(help, &InbuiltHelp::SearchFinished);
             // Match case is on. The term's markup, quotes, ampersand and pattern characters must
             // come out escaped in the heading and never as a script tag.
             help->RunHelpSearch("<script>alert(\"&\")</script>.*", true, false);
             ASSERT_TRUE(finished.wait(10000));
             const QByteArray page = TestEnv::readFile(finished.at(0).at(0).toString());
             EXPECT_FALSE(page.contains("<script>"));
             EXPECT_TRUE(page.contains("<em>&lt;script&gt;alert(&quot;&amp;&quot;)&lt;/script&gt;.*</em>"));
         }},
        {"topic id with ../", [] {},
         [this] {
             // Two parent steps would leave the help folder; the topic is refused before any
             // browser is asked.
             help->ShowHelpTopic("../../Languages/English");
             EXPECT_TRUE(web.log.isEmpty());
         }},
        {"help section malformed",
         [&] {
             QByteArray xml = TestEnv::readFile(python);
             // Puts an unclosed entry for def at the start of Python.xml's help section, after
             // which the lookup finds no entry for def.
             xml.replace("<help>", "<help><entry lookup='def'><title>broken");
             TestEnv::writeFile(python, xml);
         },
         [this] {
             frmProgramming *doc = w->docs().LoadNewProgrammingDoc("Python");
             doc->txtText->SetText("def");
             help->LookUpReference();
             EXPECT_EQ(w->StatusPanelText(1), "No reference entry for def.");
         }},
        {"Tips.txt with one line", [&] { TestEnv::writeFile(helpFolder + "Tips.txt", "Only tip"); },
         [this] {
             EXPECT_EQ(startPage()->CurrentTip(), "Only tip");
             EXPECT_FALSE(startPage()->NextTipLink()->isEnabled());
         }},
        {"Tips.txt with none", [&] { TestEnv::writeFile(helpFolder + "Tips.txt", ""); },
         [this] { EXPECT_EQ(startPage()->CurrentTip(), "The tips file holds no tips."); }},
        {"user.xml entry without $s$",
         [&] {
             // The only service's URL has no $s$ marker, so the term is not put in and the address
             // opens as written.
             TestEnv::writeFile(TestEnv::appDir() + "user.xml",
                                "<u><webservices><s title='About' url='https://example.org/about'/></webservices></u>");
         },
         [this] {
             services()->Services()->setCurrentIndex(0);
             services()->Term()->setText("a b&c");
             services()->Go();
             EXPECT_EQ(web.log, QStringList({"new https://example.org/about"}));
         }},
        {"user.xml missing", [&] { QFile::remove(TestEnv::appDir() + "user.xml"); },
         [this] {
             // With user.xml gone the service list is empty and Go stays disabled.
             EXPECT_EQ(services()->Services()->count(), 0);
             EXPECT_FALSE(services()->GoButton()->isEnabled());
         }},
    };
    // The four files the rows change are read once before any row and written back after each row.
    // The odd.html one row adds is removed as well.
    const QStringList kept = {helpFolder + "Help.xml", helpFolder + "Tips.txt", python, TestEnv::appDir() + "user.xml"};
    QList<QByteArray> originals;
    for (const QString &path : kept)
        originals.append(TestEnv::readFile(path));
    // An ASSERT inside a check returns only from that lambda, so the cleanup below still runs for
    // every row.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.input);
        row.prepare();
        startHelp();
        row.check();
        // Closing and resetting the program lets the next row start fresh and read its own
        // prepared files.
        w->close();
        w.reset();
        web.log.clear();
        for (int i = 0; i < kept.size(); ++i)
            TestEnv::writeFile(kept[i], originals[i]);
        QFile::remove(helpFolder + "odd.html");
    }
}
