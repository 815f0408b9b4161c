#pragma once
// The browser control as the browser windows see it. The web engine lives in a module of its own
// (scrivolant_webengine) that is loaded at the first browser window, so a start without browser
// windows neither loads the engine's libraries nor creates its graphics context. Plain C++ on
// both sides of the boundary: no signals, no shared static state.
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;
class BrowserControl;

struct BrowserEvents {
    std::function<void()> loadStarted;
    std::function<void(bool ok)> loadFinished;
    std::function<void(const QString &title)> titleChanged;
    // Asked before every navigation of the control or one of its frames; false cancels it.
    std::function<bool(const QUrl &url, bool mainFrame, bool userTyped)> navigationRequested;
    // A page opens a new window (a link with a target, window.open): the control to load it in.
    std::function<BrowserControl *()> newWindowRequested;
};

class BrowserControl
{
public:
    virtual ~BrowserControl() = default;
    // The control's widget; it belongs to the parent given at creation.
    virtual QWidget *Widget() = 0;
    virtual void Navigate(const QUrl &url) = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual void Stop() = 0;
    virtual void Refresh() = 0;
    // The address shown now (empty before the first navigation).
    virtual QUrl LocationURL() const = 0;
    // The page title; empty while the page has none.
    virtual QString Title() const = 0;
    virtual bool Busy() const = 0;
    // Runs a script in the page (tests drive pages with it); the result goes to `done`.
    virtual void RunJavaScript(const QString &script, std::function<void(const QString &)> done) = 0;
};

class BrowserEngine
{
public:
    virtual ~BrowserEngine() = default;
    virtual BrowserControl *CreateControl(QWidget *parent, BrowserEvents events) = 0;
};

// The module's one entry point.
#define SCRIVOLANT_BROWSER_ENGINE_ENTRY "ScrivolantBrowserEngine"
using BrowserEngineEntry = BrowserEngine *(*)();
