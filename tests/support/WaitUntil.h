#pragma once
// Waits for a condition while the event loop runs. Unlike QTest::qWaitFor, which sleeps 10 ms
// between rounds of events, the loop here wakes for every event as it arrives: the web engine
// posts hundreds of small tasks to the window thread for one page, and a sleep after each round
// turns a 50 ms load into seconds.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <functional>

inline bool WaitUntil(const std::function<bool()> &done, int ms)
{
    bool met = done();
    if (!met) {
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(2);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!met && done()) {
                met = true;
                loop.quit();
            }
        });
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        poll.start();
        loop.exec();
    }
    // A nested loop leaves deferred deletions to the outer one; windows closed meanwhile go now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return met || done();
}
