/*
 * Checks that LocalSocketInstanceChannel and FakeInstanceChannel behave alike as single-instance
 * channels. The first launch to claim becomes primary, and later launches hand it their URLs or a
 * reopen and become secondary. A launch to a stopped instance fails after 3 s, an overlong link is
 * refused at once, and after the instance ends the next launch is primary. Each implementation
 * supplies a Launches value whose two factories share one temporary folder or one fake lock. Later
 * launches run on other threads while the main loop serves the instance.
 */
#include "Platform/Desktop/DesktopError.h"
#include "Platform/Desktop/LocalSocketInstanceChannel.h"
#include "Platform/Integration/Integration.h"
#include "tests/support/FakeInstanceChannel.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"

#include <QCoro/QCoroTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using namespace std::chrono_literals;
using Role = platform::InstanceChannel::Role;

namespace {

// One implementation: how a launch is made (each channel stands for one process of the same user), and
// an instance that holds the lock but does not answer, as a stopped process; it ends when let go.
struct Launches {
    std::function<std::unique_ptr<platform::InstanceChannel>()> launch;
    std::function<std::shared_ptr<void>()> holdStopped;
    // Keeps the folder or lock shared by both factories alive for as long as the Launches value
    // exists.
    std::shared_ptr<void> shared;
};

// A stopped instance as later launches see it: it holds the lock, and the system queues connections to
// its socket that nobody takes.
class StoppedInstance {
public:
    // Uses the channel only for its lock and socket paths. Takes the exclusive lock without
    // waiting, binds the socket path and listens with a backlog of 4 but never accepts. Later
    // launches therefore connect and then wait for an answer that never comes.
    explicit StoppedInstance(const platform::LocalSocketInstanceChannel& paths)
        : m_lock(::open(QFile::encodeName(paths.lockPath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)),
          m_socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(paths.socketPath());
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        // The three steps run in order and stop at the first failure, whose errno is reported.
        const bool holding = ::flock(m_lock, LOCK_EX | LOCK_NB) == 0
            && ::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
            && ::listen(m_socket, 4) == 0;
        if (!holding)
            ADD_FAILURE() << "cannot stand in for a stopped instance: " << std::strerror(errno);
        m_path = path;
    }
    ~StoppedInstance()
    {
        ::unlink(m_path.constData());
        ::close(m_socket);
        ::close(m_lock);
    }
    StoppedInstance(const StoppedInstance&) = delete;
    StoppedInstance& operator=(const StoppedInstance&) = delete;

private:
    int m_lock;
    int m_socket;
    QByteArray m_path;
};

struct InstanceChannelImplementation {
    const char* name;
    std::function<Launches()> make;
};

const InstanceChannelImplementation instanceChannelImplementations[] = {
    {"LocalSocketInstanceChannel",
        [] {
            // One temporary folder per test, shared by both factories, so a stopped instance and
            // later launches use the same paths.
            auto folder = std::make_shared<QTemporaryDir>();
            return Launches {
                [folder] { return std::make_unique<platform::LocalSocketInstanceChannel>(folder->path()); },
                [folder] {
                    return std::make_shared<StoppedInstance>(
                        platform::LocalSocketInstanceChannel(folder->path()));
                },
                folder};
        }},
    {"FakeInstanceChannel",
        [] {
            auto lock = std::make_shared<support::FakeInstanceLock>();
            return Launches {[lock] { return std::make_unique<support::FakeInstanceChannel>(lock); },
                [lock]() -> std::shared_ptr<void> {
                    // Claims the shared lock and then stops answering, so it holds the instance
                    // role without taking hand-overs.
                    auto instance = std::make_shared<support::FakeInstanceChannel>(lock);
                    instance->claim({});
                    instance->answering = false;
                    return instance;
                },
                lock};
        }},
};

class InstanceChannelConformance : public ::testing::TestWithParam<InstanceChannelImplementation> {
protected:
    // A later launch runs in its own process; here a thread stands in for it, as its blocking hand-over
    // must not stop the main loop that serves it.
    std::future<Role> launchLater(QList<QUrl> urls)
    {
        // Returns at once, and get on the future blocks the calling thread. Each launch makes its
        // own channel on the new thread and claims with urls.
        return std::async(
            std::launch::async, [launch = launches.launch, urls] { return launch()->claim(urls); });
    }

    Launches launches = GetParam().make();
};

// Turns the main loop in 5 ms sleeps until the future is ready, then returns its value. It is used
// where the other side needs the main loop to turn, which a plain get would block.
template <typename T>
T waitServing(std::future<T>& result)
{
    const auto serve = [&]() -> QCoro::Task<> {
        while (result.wait_for(0s) != std::future_status::ready)
            co_await QCoro::sleepFor(5ms);
    };
    support::runTask(serve());
    return result.get();
}

const QUrl recordUrl(QStringLiteral("tarnvik://record?series_id=42"));
const QUrl webUrl(QStringLiteral("https://tarnvik.com/"));

} // namespace

TEST_P(InstanceChannelConformance, TheFirstLaunchIsTheInstanceAndLaterOnesHandItTheirUrlsOrAReopen)
{
    const auto instance = launches.launch();
    QSignalSpy opened(instance.get(), &platform::InstanceChannel::openUrlsRequested);
    QSignalSpy reopened(instance.get(), &platform::InstanceChannel::reopenRequested);
    // The instance must claim before any later launch starts.
    ASSERT_EQ(instance->claim({}), Role::primary);

    // The instance takes a launch even while its main loop is held up (here by the wait for the
    // launch); what was handed over arrives once the loop turns again.
    EXPECT_EQ(launchLater({recordUrl, webUrl}).get(), Role::secondary);
    // The signal may already have arrived during the wait; if not, the spy waits up to 5 s for it.
    ASSERT_TRUE(opened.size() == 1 || opened.wait(5000));
    EXPECT_EQ(opened.first().first().value<QList<QUrl>>(), QList<QUrl>({recordUrl, webUrl}));

    // A launch with no URLs asks for a reopen instead of an open, so opened stays at one.
    auto third = launchLater({});
    EXPECT_EQ(waitServing(third), Role::secondary);
    ASSERT_TRUE(reopened.size() == 1 || reopened.wait(5000));
    EXPECT_EQ(opened.size(), 1);
}

TEST_P(InstanceChannelConformance, ALaunchAStoppedInstanceDoesNotAnswerFailsInWords)
{
    // Held in a shared_ptr; resetting it below ends the stopped instance.
    auto stopped = launches.holdStopped();

    try {
        // A plain get is enough here because the stopped instance never needs the loop; the launch
        // gives up after 3 s.
        launchLater({recordUrl}).get();
        ADD_FAILURE() << "the launch was taken";
    } catch (const platform::DesktopError& error) {
        EXPECT_EQ(error.kind(), platform::DesktopErrorKind::instanceNotAnswering);
        EXPECT_TRUE(
            error.message().startsWith(QStringLiteral("the running instance did not answer within 3 s")))
            << error.what();
    }

    // Once the stopped instance ends, the next launch is the instance.
    stopped.reset();
    EXPECT_EQ(launchLater({}).get(), Role::primary);
}

TEST_P(InstanceChannelConformance, ALinkLongerThanAHandOverCarriesIsRefusedAtOnceInWords)
{
    const auto instance = launches.launch();
    QSignalSpy opened(instance.get(), &platform::InstanceChannel::openUrlsRequested);
    ASSERT_EQ(instance->claim({}), Role::primary);
    // The series id alone is 6 KiB longer than maximumHandOverBytes, so the link is reported as 71
    // KiB against the 64 KiB limit.
    const QUrl longLink(QStringLiteral("tarnvik://record?series_id=")
        + QString(platform::InstanceChannel::maximumHandOverBytes + 6 * 1024, u'7'));

    try {
        launchLater({longLink}).get();
        ADD_FAILURE() << "the launch was taken";
    } catch (const platform::DesktopError& error) {
        EXPECT_EQ(error.kind(), platform::DesktopErrorKind::handOverTooLong);
        EXPECT_EQ(error.message(),
            QStringLiteral("the link is 71 KiB long, longer than the 64 KiB the running Tarnvik takes"));
    }
    // The refused launch must deliver nothing to the instance.
    EXPECT_TRUE(opened.isEmpty());

    // A link of an ordinary length still goes through.
    EXPECT_EQ(launchLater({recordUrl}).get(), Role::secondary);
    ASSERT_TRUE(opened.size() == 1 || opened.wait(5000));
    EXPECT_EQ(opened.first().first().value<QList<QUrl>>(), QList<QUrl>({recordUrl}));
}

TEST_P(InstanceChannelConformance, WhenTheInstanceEndsTheNextLaunchIsTheInstance)
{
    auto instance = launches.launch();
    ASSERT_EQ(instance->claim({}), Role::primary);

    // Ending the instance must free the role, so that the next launch can claim it.
    instance.reset();

    auto next = launchLater({recordUrl});
    // Served through waitServing, so the main loop keeps turning while the launch claims.
    EXPECT_EQ(waitServing(next), Role::primary);
}

INSTANTIATE_TEST_SUITE_P(Implementations, InstanceChannelConformance,
    ::testing::ValuesIn(instanceChannelImplementations),
    [](const ::testing::TestParamInfo<InstanceChannelImplementation>& info) {
        return std::string(info.param.name);
    });

TEST(LocalSocketInstanceChannelTest, ASocketLeftByAnInstanceThatEndedIsTakenOver)
{
    QTemporaryDir runtime;
    platform::LocalSocketInstanceChannel next(runtime.path());
    // A file nobody listens on, as a crash leaves it.
    QFile stale(next.socketPath());
    // A plain file at the socket path, as a crashed instance leaves it; with no lock held, claim
    // must still become primary.
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    EXPECT_EQ(next.claim({}), Role::primary);
}

TEST(LocalSocketInstanceChannelTest, AProgramTheInstanceStartedDoesNotKeepTheLockAfterIt)
{
    QTemporaryDir runtime;
    auto instance = std::make_unique<platform::LocalSocketInstanceChannel>(runtime.path());
    ASSERT_EQ(instance->claim({}), Role::primary);
    QProcess child;
    // The child is started while the instance holds the lock and outlives the instance. The next
    // claim succeeds only if the child did not inherit a hold on the lock.
    child.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(child.waitForStarted());

    instance.reset();

    platform::LocalSocketInstanceChannel next(runtime.path());
    EXPECT_EQ(next.claim({}), Role::primary);
    child.kill();
    child.waitForFinished();
}

TEST(LocalSocketInstanceChannelTest, MessagesThatAreTooLongNotUrlsOrNeverFinishedAreDropped)
{
    QTemporaryDir runtime;
    platform::LocalSocketInstanceChannel instance(runtime.path());
    QSignalSpy opened(&instance, &platform::InstanceChannel::openUrlsRequested);
    QSignalSpy reopened(&instance, &platform::InstanceChannel::reopenRequested);
    ASSERT_EQ(instance.claim({}), Role::primary);

    // Each send connects from another thread, writes raw bytes and waits for the instance to close
    // the connection; it returns false only if it cannot connect.
    auto send = [&](QByteArray message) {
        return std::async(std::launch::async, [path = instance.socketPath(), message] {
            QLocalSocket socket;
            socket.connectToServer(path);
            if (!socket.waitForConnected(3000))
                return false;
            socket.write(message);
            socket.waitForBytesWritten(3000);
            socket.waitForDisconnected(3000);
            return true;
        });
    };
    // Ten bytes over maximumMessageBytes, with no newline anywhere.
    auto tooLong = send(QByteArray(platform::LocalSocketInstanceChannel::maximumMessageBytes + 10, 'x'));
    EXPECT_TRUE(waitServing(tooLong));
    // JSON whose open list holds a string that is not a URL and a number.
    auto notUrls = send("{\"open\": [\"not a url\", 42]}\ndone\n");
    EXPECT_TRUE(waitServing(notUrls));
    auto notJson = send("open tarnvik://record\ndone\n");
    EXPECT_TRUE(waitServing(notJson));
    // Writes an encoded hand-over with no URLs and reads the first reply line without ever
    // finishing. The instance must still answer ok.
    auto neverFinished = std::async(std::launch::async, [path = instance.socketPath()] {
        QLocalSocket socket;
        socket.connectToServer(path);
        socket.waitForConnected(3000);
        socket.write(platform::LocalSocketInstanceChannel::encode({}));
        socket.waitForReadyRead(3000);
        return socket.readLine();
    });
    EXPECT_EQ(waitServing(neverFinished), QByteArray("ok\n"));

    // A launch that finishes is heard after all of them.
    std::future<Role> last = std::async(std::launch::async,
        [path = runtime.path()] { return platform::LocalSocketInstanceChannel(path).claim({recordUrl}); });
    EXPECT_EQ(waitServing(last), Role::secondary);
    ASSERT_TRUE(opened.size() == 1 || opened.wait(5000));
    EXPECT_EQ(opened.first().first().value<QList<QUrl>>(), QList<QUrl>({recordUrl}));
    // None of the dropped messages, including the unfinished empty one, was taken as a reopen.
    EXPECT_TRUE(reopened.isEmpty());
}

TEST(InstanceChannelChoiceTest, WithoutTheLockTheChannelSaysWhy)
{
    // The channel of the null integration cannot claim, and it fails with kind unavailable and a
    // worded reason.
    const std::unique_ptr<platform::InstanceChannel> channel =
        platform::makeIntegration(QStringLiteral("null"))->makeInstanceChannel();

    try {
        channel->claim({});
        ADD_FAILURE() << "no error";
    } catch (const platform::DesktopError& error) {
        EXPECT_EQ(error.kind(), platform::DesktopErrorKind::unavailable);
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("unavailable: "))) << error.what();
    }
}
