/*
 * Checks the single-instance hand-over over a local socket: the first channel to claim a path
 * becomes primary, and each later claimer becomes secondary after passing it URLs, or a bare
 * reopen when it has none. Later launches call claim on a worker thread through std::async, while
 * the main thread runs a coroutine loop so the primary's socket can accept and read them. Signal
 * spies record what the primary emits. Oversize, non-URL and non-JSON messages are sent raw and
 * must raise neither signal, and a socket file with no listener must not stop a new primary.
 */
#include "Platform/Desktop/LocalSocketInstanceChannel.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"

#include <QCoro/QCoroTimer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <future>
#include <gtest/gtest.h>
#include <thread>

using namespace tarnvik;
namespace support = tarnvik::testing;
using namespace std::chrono_literals;
using Role = platform::InstanceChannel::Role;

namespace {

// A later launch runs in its own process; here a thread stands in for it, as its blocking hand-over
// must not stop the main loop that serves it.
std::future<Role> launchLater(const QString& socketPath, QList<QUrl> urls)
{
    // The lambda copies the path and URLs so the thread does not depend on the caller's frame; the
    // channel is created, used and destroyed on that thread.
    return std::async(std::launch::async, [socketPath, urls] {
        platform::LocalSocketInstanceChannel channel(socketPath);
        return channel.claim(urls);
    });
}

template <typename T>
T waitServing(std::future<T>& result)
{
    // Polls the future every 5 ms with sleeps that yield to the event loop, so the primary keeps
    // serving connections while the worker waits; get() then returns the result or rethrows the
    // worker's exception.
    const auto serve = [&]() -> QCoro::Task<> {
        while (result.wait_for(0s) != std::future_status::ready)
            co_await QCoro::sleepFor(5ms);
    };
    support::runTask(serve());
    return result.get();
}

} // namespace

TEST(InstanceChannelTest, TheFirstLaunchRunsAndLaterOnesHandTheirUrlsOrAReopenToIt)
{
    QTemporaryDir runtime;
    const QString socketPath = runtime.filePath(QStringLiteral("instance"));
    platform::LocalSocketInstanceChannel first(socketPath);
    QSignalSpy opened(&first, &platform::InstanceChannel::openUrlsRequested);
    QSignalSpy reopened(&first, &platform::InstanceChannel::reopenRequested);
    // The spies are attached before claiming, so an emission caused by an early connection cannot
    // be missed.
    ASSERT_EQ(first.claim({}), Role::primary);

    const QUrl record(QStringLiteral("tarnvik://record?series_id=42"));
    auto second = launchLater(socketPath, {record, QUrl(QStringLiteral("https://tarnvik.com/"))});
    EXPECT_EQ(waitServing(second), Role::secondary);
    // The signal may already have fired while waitServing ran the loop, so the recorded count is
    // checked before waiting for more.
    ASSERT_TRUE(opened.size() == 1 || opened.wait(5000));
    // Both URLs arrive in one emission as a single list, in the order the later launch gave them.
    EXPECT_EQ(opened.first().first().value<QList<QUrl>>(),
        QList<QUrl>({record, QUrl(QStringLiteral("https://tarnvik.com/"))}));

    // An empty URL list asks for a reopen instead of an open; the open count staying at 1 confirms
    // no empty open was emitted as well.
    auto third = launchLater(socketPath, {});
    EXPECT_EQ(waitServing(third), Role::secondary);
    ASSERT_TRUE(reopened.size() == 1 || reopened.wait(5000));
    EXPECT_EQ(opened.size(), 1);
}

TEST(InstanceChannelTest, ASocketLeftByAnInstanceThatEndedIsTakenOver)
{
    QTemporaryDir runtime;
    const QString socketPath = runtime.filePath(QStringLiteral("instance"));
    {
        // Destroying the primary at the end of this scope may or may not remove its socket file;
        // the file is recreated below if it is gone, so either way the path ends up occupied with
        // nothing listening.
        platform::LocalSocketInstanceChannel crashed(socketPath);
        ASSERT_EQ(crashed.claim({}), Role::primary);
    }
    // A file nobody listens on, as a crash leaves it.
    QFile stale(socketPath);
    if (!stale.exists()) {
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.close();
    }

    platform::LocalSocketInstanceChannel next(socketPath);
    // claim must tell a file with no listener from a live primary and take the path over.
    EXPECT_EQ(next.claim({}), Role::primary);
}

TEST(InstanceChannelTest, MessagesThatAreTooLongOrNotUrlsAreDropped)
{
    QTemporaryDir runtime;
    const QString socketPath = runtime.filePath(QStringLiteral("instance"));
    platform::LocalSocketInstanceChannel first(socketPath);
    QSignalSpy opened(&first, &platform::InstanceChannel::openUrlsRequested);
    QSignalSpy reopened(&first, &platform::InstanceChannel::reopenRequested);
    ASSERT_EQ(first.claim({}), Role::primary);

    // Each message goes through a bare QLocalSocket on a worker thread, bypassing the channel's
    // own encoding; the sender returns false only if it cannot connect, and otherwise waits for
    // the primary to close the connection.
    auto send = [&](QByteArray message) {
        return std::async(std::launch::async, [socketPath, message] {
            QLocalSocket socket;
            socket.connectToServer(socketPath);
            if (!socket.waitForConnected(3000))
                return false;
            socket.write(message);
            socket.waitForBytesWritten(3000);
            socket.waitForDisconnected(3000);
            return true;
        });
    };
    // Ten bytes over the limit, all 'x', so the length alone is what must cause the drop.
    auto tooLong = send(QByteArray(platform::LocalSocketInstanceChannel::maximumMessageBytes + 10, 'x'));
    EXPECT_TRUE(waitServing(tooLong));
    // Valid JSON whose list holds a string that is not a URL and a number.
    auto notUrls = send("{\"open\": [\"not a url\", 42]}\n");
    EXPECT_TRUE(waitServing(notUrls));
    // A newline-ended line that is not JSON at all.
    auto notJson = send("open tarnvik://record\n");
    EXPECT_TRUE(waitServing(notJson));

    // No emission of either kind shows that each message was dropped, with no reopen sent in its
    // place.
    EXPECT_EQ(opened.size(), 0);
    EXPECT_EQ(reopened.size(), 0);
}
