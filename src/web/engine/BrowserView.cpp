// The web engine side of the browser control: a QWebEngineView whose page asks the browser
// window before every navigation. Built as a module loaded at the first browser window.
#include "BrowserControl.h"

#include <QQuickWindow>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

// Sets up the graphics context the engine shares with the windows. The program cannot call it
// before the application object exists without loading the engine at every start; called here,
// before the first view exists, it does the same work.
namespace QtWebEngineCore {
void initialize();
}

namespace {

// The program's own link schemes never load anything: the window acts on them before the
// navigation. A resource of such an address (an image) fails here instead of going elsewhere.
class RefusingSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob *job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

class Page : public QWebEnginePage
{
public:
    Page(QWebEngineProfile *profile, BrowserEvents *events, QObject *parent)
        : QWebEnginePage(profile, parent), m_events(events)
    {
    }
    bool refused = false;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        const bool userTyped = type == NavigationTypeTyped;
        if (!m_events->navigationRequested || m_events->navigationRequested(url, isMainFrame, userTyped))
            return true;
        // The engine still reports a start and a failed end for the page shown: not a load.
        if (isMainFrame)
            refused = true;
        return false;
    }
    QWebEnginePage *createWindow(WebWindowType) override
    {
        BrowserControl *other = m_events->newWindowRequested ? m_events->newWindowRequested() : nullptr;
        auto *view = other ? qobject_cast<QWebEngineView *>(other->Widget()) : nullptr;
        return view ? view->page() : nullptr;
    }
    // Silent: script messages and errors stay in the page.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int, const QString &) override {}

private:
    BrowserEvents *m_events;
};

class View : public QWebEngineView, public BrowserControl
{
public:
    View(QWidget *parent, BrowserEvents events) : QWebEngineView(parent), m_events(std::move(events))
    {
        m_page = new Page(QWebEngineProfile::defaultProfile(), &m_events, this);
        setPage(m_page);
        // The engine may report the start of a navigation before it asks whether to go there:
        // busy follows the engine's start and end whatever the answer, and a refused
        // navigation's end is no load for the window.
        connect(m_page, &QWebEnginePage::loadStarted, this, [this] {
            m_busy = true;
            if (!m_page->refused && m_events.loadStarted)
                m_events.loadStarted();
        });
        connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
            m_busy = false;
            if (m_page->refused) {
                m_page->refused = false;
                if (!ok)
                    return;
            }
            if (m_events.loadFinished)
                m_events.loadFinished(ok);
        });
        connect(m_page, &QWebEnginePage::titleChanged, this, [this](const QString &title) {
            if (m_events.titleChanged)
                m_events.titleChanged(title);
        });
    }

    QWidget *Widget() override { return this; }
    void Navigate(const QUrl &url) override
    {
        load(url);
    }
    void GoBack() override { back(); }
    void GoForward() override { forward(); }
    void Stop() override
    {
        stop();
        m_busy = false;
    }
    void Refresh() override { reload(); }
    QUrl LocationURL() const override { return url(); }
    QString Title() const override
    {
        // Without a title of its own the engine gives the address: that is no title.
        const QString t = title();
        return t == url().toString() || t == url().toDisplayString() ? QString() : t;
    }
    bool Busy() const override { return m_busy; }
    void RunJavaScript(const QString &script, std::function<void(const QString &)> done) override
    {
        m_page->runJavaScript(script, [done = std::move(done)](const QVariant &v) {
            if (done)
                done(v.toString());
        });
    }

private:
    BrowserEvents m_events;
    Page *m_page = nullptr;
    bool m_busy = false;
};

class Engine : public BrowserEngine
{
public:
    Engine()
    {
        // Before any engine object exists; later registrations would be ignored.
        for (const char *name : {"kx-help", "svfunc"}) {
            QWebEngineUrlScheme scheme(name);
            scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
            scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
            QWebEngineUrlScheme::registerScheme(scheme);
        }
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGLRhi);
        QtWebEngineCore::initialize();
        QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
        auto *handler = new RefusingSchemeHandler(profile);
        // Without a handler the engine blocks these addresses before the window is asked.
        profile->installUrlSchemeHandler("kx-help", handler);
        profile->installUrlSchemeHandler("svfunc", handler);
        QWebEngineSettings *s = profile->settings();
        s->setAttribute(QWebEngineSettings::ErrorPageEnabled, true);
        // Other schemes reach the window's check only from a click; it decides about them.
        s->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowUnknownUrlSchemesFromUserInteraction);
    }
    BrowserControl *CreateControl(QWidget *parent, BrowserEvents events) override
    {
        return new View(parent, std::move(events));
    }
};

} // namespace

extern "C" Q_DECL_EXPORT BrowserEngine *ScrivolantBrowserEngine()
{
    static Engine *engine = new Engine;
    return engine;
}
