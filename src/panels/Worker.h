#pragma once
#include <QMutex>
#include <QObject>
#include <QThreadPool>
#include <functional>
#include <memory>

// Runs reading work on threads of its own and hands each answer to the receiver on the window
// thread, unless the receiver is gone by then. A thread stuck on a device that does not answer
// is left alone: nothing ever waits for it, not even the end of the program.
class Worker
{
public:
    explicit Worker(QObject *receiver) : m_channel(std::make_shared<Channel>()) { m_channel->target = receiver; }
    ~Worker()
    {
        QMutexLocker lock(&m_channel->mutex);
        m_channel->target = nullptr;
    }
    Worker(const Worker &) = delete;
    Worker &operator=(const Worker &) = delete;

    template <class R>
    void Run(std::function<R()> work, std::function<void(const R &)> done)
    {
        std::shared_ptr<Channel> channel = m_channel;
        pool()->start([channel, work = std::move(work), done = std::move(done)] {
            R result = work();
            Post(channel, [done, result] { done(result); });
        });
    }
    // From a worker thread: runs `f` on the receiver's thread while the receiver exists.
    struct Channel {
        QMutex mutex;
        QObject *target = nullptr;
    };
    static void Post(const std::shared_ptr<Channel> &channel, std::function<void()> f)
    {
        QMutexLocker lock(&channel->mutex);
        if (channel->target)
            QMetaObject::invokeMethod(channel->target, std::move(f), Qt::QueuedConnection);
    }
    std::shared_ptr<Channel> channel() const { return m_channel; }
    static void Start(std::function<void()> job) { pool()->start(std::move(job)); }

private:
    static QThreadPool *pool()
    {
        // Never destroyed: destroying a pool waits for its threads.
        static QThreadPool *p = [] {
            auto *q = new QThreadPool;
            q->setMaxThreadCount(32);
            return q;
        }();
        return p;
    }
    std::shared_ptr<Channel> m_channel;
};
