#include "Util/SerialQueue.h"

#include "Util/Error.h"

#include <QThread>
#include <QTimer>

namespace tarnvik::util {

SerialQueue::SerialQueue(QString label)
    : m_label(std::move(label)), m_thread(std::make_unique<QThread>()), m_context(std::make_unique<QObject>())
{
    m_thread->setObjectName(m_label);
    m_context->setObjectName(m_label);
    m_context->moveToThread(m_thread.get());
    m_thread->start();
}

SerialQueue::~SerialQueue()
{
    // Quitting is itself a queued task, so everything queued before it still runs. The timers of
    // delayed tasks are the context's children and must be stopped on their own thread.
    post([this] {
        qDeleteAll(m_context->children());
        m_thread->quit();
    });
    m_thread->wait();
}

bool SerialQueue::isCurrent() const
{
    return QThread::currentThread() == m_thread.get();
}

void SerialQueue::async(std::function<void()> task)
{
    post([this, task = std::move(task)] { run(task); });
}

void SerialQueue::asyncAfter(std::chrono::milliseconds delay, std::function<void()> task)
{
    // The timer must be started on the worker, so the deadline is taken now and the rest waited there.
    const auto deadline = std::chrono::steady_clock::now() + delay;
    post([this, deadline, task = std::move(task)] {
        const auto remaining =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        auto* timer = new QTimer(m_context.get());
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, m_context.get(), [this, timer, task] {
            timer->deleteLater();
            run(task);
        });
        timer->start(std::max(remaining, std::chrono::milliseconds(0)));
    });
}

void SerialQueue::post(std::function<void()> task)
{
    QMetaObject::invokeMethod(m_context.get(), std::move(task), Qt::QueuedConnection);
}

void SerialQueue::run(const std::function<void()>& task) const
{
    try {
        task();
    } catch (...) {
        qCritical("[%s] a task ended with an uncaught exception: %s", qPrintable(m_label),
            qPrintable(describeCurrentException()));
    }
}

} // namespace tarnvik::util
