#pragma once
// The real main window with browser windows: pages come from a temporary folder or a server on
// 127.0.0.1, never from the network.
#include "BrowserControl.h"
#include "Documents.h"
#include "RunningProgram.h"
#include "Services.h"
#include "WaitUntil.h"
#include "WebWindows.h"
#include "frmBrowser.h"

#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QUrl>

// Records the topics asked for, as the help would show them.
class FakeHelp : public HelpService
{
public:
    QStringList topics;
    QStringList searches;
    void ShowHelpTopic(const QString &topic, QWidget *, bool) override { topics << topic; }
    bool RunHelpSearch(const QString &term, bool matchCase, bool wholeWord, QWidget *browser) override
    {
        searches << QStringLiteral("%1|%2|%3|%4").arg(term).arg(matchCase).arg(wholeWord).arg(browser->objectName());
        return true;
    }
};

class BrowserFixture : public RunningProgram
{
protected:
    void SetUp() override
    {
        RunningProgram::SetUp();
        start();
        ASSERT_TRUE(Services::web);
        web = static_cast<WebWindows *>(Services::web);
        web->OpenExternal = [this](const QUrl &url) {
            external << url;
            return true;
        };
        Services::help = &help;
    }
    void TearDown() override
    {
        Services::help = nullptr;
        RunningProgram::TearDown();
    }
    static bool waitFor(const std::function<bool()> &done, int ms = 20000) { return WaitUntil(done, ms); }
    QList<frmBrowser *> browsers() const
    {
        QList<frmBrowser *> list;
        for (QWidget *c : w->ChildWindows())
            if (auto *b = qobject_cast<frmBrowser *>(c))
                list << b;
        return list;
    }
    // A page in the temporary folder; returns its address.
    QUrl page(const QString &name, const QByteArray &html)
    {
        return QUrl::fromLocalFile(TestEnv::writeFile(pages.path() + QLatin1Char('/') + name, html));
    }
    // Opens a browser window on the address and waits until the page is shown.
    frmBrowser *openAndWait(const QUrl &url)
    {
        auto *b = qobject_cast<frmBrowser *>(web->NewBrowserWindow(url.toString()));
        EXPECT_TRUE(b && b->Control()) << (b ? b->EngineError().toStdString() : "no window");
        if (b && b->Control())
            EXPECT_TRUE(shown(b, url)) << b->LocationURL().toStdString();
        return b;
    }
    static bool shown(frmBrowser *b, const QUrl &url)
    {
        return waitFor([&] { return !b->Control()->Busy() && b->Control()->LocationURL() == url; });
    }
    static void navigateAndWait(frmBrowser *b, const QUrl &url)
    {
        b->Navigate(url);
        EXPECT_TRUE(shown(b, url)) << url.toString().toStdString();
    }
    // Runs a script and waits for its answer.
    static QString script(frmBrowser *b, const QString &js)
    {
        QString result;
        bool done = false;
        b->Control()->RunJavaScript(js, [&](const QString &r) {
            result = r;
            done = true;
        });
        waitFor([&] { return done; });
        return result;
    }

    // Clicks the middle of an element with the mouse, as a user would.
    static void clickElement(frmBrowser *b, const QString &id)
    {
        const QStringList xy = script(b, QStringLiteral("(function(){var r=document.getElementById('%1')"
                                                         ".getBoundingClientRect();return Math.round(r.left+r.width/2)"
                                                         "+','+Math.round(r.top+r.height/2);})()")
                                                 .arg(id))
                                   .split(QLatin1Char(','));
        QWidget *target = b->Control()->Widget()->focusProxy() ? b->Control()->Widget()->focusProxy()
                                                                : b->Control()->Widget();
        const QPoint at(xy.value(0).toInt(), xy.value(1).toInt());
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        QTest::qWait(200);
    }

    WebWindows *web = nullptr;
    FakeHelp help;
    QList<QUrl> external;
    QTemporaryDir pages;
};
