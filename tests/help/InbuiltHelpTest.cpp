// The built-in help in the running program: the Help menu, the help tree, topics in browser
// windows, the reference lookup, the web services, the start page and the search.
#include "Documents.h"
#include "EditControl.h"
#include "HelpFolder.h"
#include "HelpSheets.h"
#include "InbuiltHelp.h"
#include "RunningProgram.h"
#include "StartPage.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>

namespace {
// Browser windows as plain child windows that remember their address.
class FakeWeb : public WebService
{
public:
    QStringList log; // "new <url>" or "show <url>"
    QWidget *ShowURLInBrowser(const QString &url) override
    {
        QWidget *active = Services::frame->ActiveChild();
        if (!IsBrowserWindow(active))
            return NewBrowserWindow(url);
        log << "show " + url;
        active->setProperty("url", url);
        return active;
    }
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
    bool Navigate(QWidget *browser, const QString &url) override
    {
        if (!IsBrowserWindow(browser))
            return false;
        log << "show " + url;
        browser->setProperty("url", url);
        return true;
    }
    void ShowSearchBar(QWidget *, bool) override {}
    void SetHelpSearch(HelpSearchFunction) override {}
    void UpdatePreview(frmProgramming *, qint64) override {}
    QWidget *RestoreBrowserWindow(const QString &) override { return nullptr; }
};

class FakePanels : public PanelService
{
public:
    QWidget pages[7];
    int shown = -1;
    QWidget *SheetPage(int index) override { return index >= 0 && index < 7 ? &pages[index] : nullptr; }
    void ShowSheet(int index) override { shown = index; }
};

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
    void TearDown() override
    {
        RunningProgram::TearDown();
        Services::web = nullptr;
        Services::panels = nullptr;
    }
    void startHelp()
    {
        Services::panels = &panels;
        start();
        Services::web = &web;
        help = dynamic_cast<InbuiltHelp *>(Services::help);
        ASSERT_NE(help, nullptr);
    }
    QAction *action(const char *name) { return w->findChild<QAction *>(QLatin1String(name)); }
    static QString topicUrl(const QString &topic, const QString &language = "English")
    {
        return QUrl::fromLocalFile(HelpFolder::ForLanguage(language) + topic + ".html").toString(QUrl::FullyEncoded);
    }

    FakeWeb web;
    FakePanels panels;
    InbuiltHelp *help = nullptr;
    QList<QUrl> external;
};
} // namespace

TEST_F(InbuiltHelpTest, WelcomePageOpensOnlyAtTheFirstStart)
{
    SaveSetting(AppName::E, "Start Daten", "Anzahl Starts", "0");
    Services::web = &web;
    start();
    EXPECT_EQ(web.log, QStringList({"new " + topicUrl("WelcomePage")}));
    w->close();
    web.log.clear();
    start();
    EXPECT_TRUE(web.log.isEmpty());
}

TEST_F(InbuiltHelpTest, HelpMenuOpensTheManualWhereTheRulesSay)
{
    startHelp();
    QMenu *menu = w->findChild<QMenu *>("mnuHelp");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "&Help");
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
    w->docs().LoadNewDoc();
    action("mnuHelpCmd6")->trigger();
    action("mnuHelpCmd4")->trigger();
    EXPECT_EQ(web.log, QStringList({"new " + topicUrl("WelcomePage"), "show https://scrivolant.org/bugs/"}));

    action("mnuHelpCmd8")->trigger();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, "About Scrivolant");
    EXPECT_TRUE(prompts.messages[0].text.contains("Version"));
}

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

TEST_F(InbuiltHelpTest, HelpTreeShowsTheContentsAndOpensThePages)
{
    startHelp();
    QTreeWidget *tree = help->HelpTree()->Tree();
    EXPECT_EQ(help->HelpTree()->parentWidget(), &panels.pages[5]);
    ASSERT_GE(tree->topLevelItemCount(), 10);
    QTreeWidgetItem *first = tree->topLevelItem(0);
    EXPECT_EQ(first->text(0), "Getting started");
    EXPECT_EQ(HelpTreeSheet::Topic(first), "Scrivolant-main");
    EXPECT_EQ(HelpTreeSheet::Topic(first->child(0)), "WelcomePage");
    const qint64 closedBook = first->icon(0).cacheKey();
    first->setExpanded(true);
    EXPECT_NE(first->icon(0).cacheKey(), closedBook) << "an open book while expanded";

    emit tree->itemClicked(first->child(1), 0);
    emit tree->itemClicked(first, 0);
    EXPECT_EQ(web.log, QStringList({"new " + topicUrl("getting-started"), "show " + topicUrl("Scrivolant-main")}));
}

TEST_F(InbuiltHelpTest, TheTreeFollowsTheInterfaceLanguage)
{
    SaveSetting(AppName::E, "Konfig", "Language", "Deutsch");
    startHelp();
    EXPECT_EQ(help->HelpTree()->Tree()->topLevelItem(0)->text(0), "Erste Schritte");
    help->ShowTopicInActiveBrowser("WelcomePage");
    EXPECT_EQ(web.log, QStringList({"new " + topicUrl("WelcomePage", "Deutsch")}));
}

TEST_F(InbuiltHelpTest, MissingOrBrokenHelpXmlLeavesTheTreeEmpty)
{
    const QString path = HelpFolder::ForLanguage("English") + "Help.xml";
    const QByteArray kept = TestEnv::readFile(path);
    TestEnv::writeFile(path, "<help><toc><section name=");
    startHelp();
    EXPECT_EQ(help->HelpTree()->Tree()->topLevelItemCount(), 0);
    TestEnv::writeFile(path, kept);
}

TEST_F(InbuiltHelpTest, ReferenceLookupShowsTheEntryOfTheWordAtTheCaret)
{
    startHelp();
    frmProgramming *doc = w->docs().LoadNewProgrammingDoc("Python");
    doc->txtText->SetText("def main():\n    pass\n");
    doc->txtText->SetSelStart(1); // inside "def"
    help->Reference()->LookUpAction()->trigger();
    const QString page = QString::fromUtf8(TestEnv::readFile(TestEnv::appDir() + "temphelp.htm"));
    EXPECT_TRUE(page.startsWith("<html><head><style>"));
    EXPECT_TRUE(page.contains("<h1>def</h1>Defines a function."));
    EXPECT_TRUE(page.contains("<i>See also:</i> return, lambda, class</p>"));
    EXPECT_TRUE(help->Reference()->Browser()->toPlainText().contains("Defines a function."));
    EXPECT_EQ(panels.shown, 3);

    // A word without an entry, or plain text: the sheet stays as it was.
    doc->txtText->SetSelStart(6); // "main" has no entry
    help->LookUpReference();
    EXPECT_EQ(w->StatusPanelText(1), "No reference entry for main.");
    frmProgramming *plain = w->docs().LoadNewProgrammingDoc(QString());
    plain->txtText->SetText("def");
    TestEnv::writeFile(TestEnv::appDir() + "temphelp.htm", "old");
    help->LookUpReference();
    EXPECT_EQ(TestEnv::readFile(TestEnv::appDir() + "temphelp.htm"), "old");
}

TEST_F(InbuiltHelpTest, WebServicesOpenTheChosenServiceWithTheTermEncoded)
{
    startHelp();
    WebServicesSheet *sheet = help->WebServices();
    EXPECT_EQ(sheet->parentWidget(), &panels.pages[4]);
    ASSERT_GE(sheet->Services()->count(), 6);
    EXPECT_FALSE(sheet->GoButton()->isEnabled()) << "no service chosen yet";
    sheet->Term()->setText("a&b #c");
    sheet->Go();
    EXPECT_TRUE(web.log.isEmpty());
    sheet->Services()->setCurrentIndex(0);
    EXPECT_TRUE(sheet->GoButton()->isEnabled());
    sheet->GoButton()->click();
    EXPECT_EQ(web.log, QStringList({"new https://duckduckgo.com/?q=a%26b%20%23c"}));
}

TEST_F(InbuiltHelpTest, StartPageShowsTipsAndItsLinksAct)
{
    startHelp();
    StartPage *page = help->Start();
    EXPECT_EQ(page->parentWidget(), &panels.pages[6]);
    const QString first = page->CurrentTip();
    EXPECT_FALSE(first.isEmpty());
    EXPECT_NE(first, "No tips file is installed.");
    for (int i = 0; i < 20; ++i) {
        const QString before = page->CurrentTip();
        page->NextTipLink()->Clicked();
        EXPECT_NE(page->CurrentTip(), before);
    }

    page->Link("lblNewAction1")->Clicked();
    ASSERT_EQ(documents().size(), 1);
    EXPECT_EQ(documents()[0]->Language(), "");

    // The recent-file links follow the files opened.
    const QString path = file("notes.txt", "text");
    page->Link("lblOpenAction0")->Clicked(); // never held a file: nothing
    EXPECT_EQ(documents().size(), 1);
    w->docs().OpenNewFile(path);
    EXPECT_EQ(page->Link("lblOpenAction0")->toolTip(), path);
    EXPECT_EQ(page->Link("lblOpenAction1")->text(), "· (MRU 2)");
    w->CloseActive();
    settle();
    page->Link("lblOpenAction0")->Clicked();
    EXPECT_EQ(documents().size(), 2);

    page->Link("lblAction3")->Clicked();
    EXPECT_EQ(web.log.last(), "new " + topicUrl("Scrivolant-main"));
}

TEST_F(InbuiltHelpTest, TipsFilesWithoutTipsAreSaidSo)
{
    const QString path = HelpFolder::ForLanguage("English") + "Tips.txt";
    const QByteArray kept = TestEnv::readFile(path);
    const struct { const char *name; bool write; QByteArray bytes; QString shown; bool next; } cases[] = {
        {"missing", false, "", "No tips file is installed.", false},
        {"empty", true, "\r\n\r\n", "The tips file holds no tips.", false},
        {"one tip", true, "The only tip.\r\n", "The only tip.", false},
        {"two tips", true, "One.\r\nTwo.\r\n", "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        if (c.write)
            TestEnv::writeFile(path, c.bytes);
        startHelp();
        if (!c.shown.isEmpty())
            EXPECT_EQ(help->Start()->CurrentTip(), c.shown);
        EXPECT_EQ(help->Start()->NextTipLink()->isEnabled(), c.next);
        help->Start()->NextTipLink()->Clicked(); // never a crash, never an endless draw
        w->close();
        w.reset();
    }
    TestEnv::writeFile(path, kept);
}

TEST_F(InbuiltHelpTest, SearchWritesTheResultsPageAndShowsIt)
{
    startHelp();
    QSignalSpy finished(help, &InbuiltHelp::SearchFinished);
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
