#include "tests/support/Devices/CaptureDeviceProviderConformance.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"

#include <QCoro/QCoroTimer>
#include <QSet>

using namespace std::chrono_literals;

namespace tarnvik::testing {

std::string providerName(const ::testing::TestParamInfo<ProviderFactory>& info)
{
    return info.param.name;
}

namespace {

bool lists(const QList<platform::CaptureDevice>& devices, const QString& id)
{
    return std::any_of(devices.begin(), devices.end(), [&](const auto& device) { return device.id == id; });
}

// Turns the event loop until the condition holds, for events the provider hands to the main thread.
bool eventually(const std::function<bool()>& condition)
{
    const auto poll = [&]() -> QCoro::Task<bool> {
        for (int i = 0; i < 500 && !condition(); ++i)
            co_await QCoro::sleepFor(10ms);
        co_return condition();
    };
    return runTask(poll());
}

} // namespace

TEST_P(CaptureDeviceProviderConformance, ListsEachDeviceOnceWithTheDefaultAmongThem)
{
    const QList<platform::CaptureDevice> devices = m_subject.provider->devices();
    QSet<QString> ids;
    for (const platform::CaptureDevice& device : devices) {
        EXPECT_FALSE(device.id.isEmpty());
        EXPECT_FALSE(ids.contains(device.id)) << device.id.toStdString();
        ids.insert(device.id);
    }
    if (const std::optional<platform::CaptureDevice> defaultDevice = m_subject.provider->defaultDevice()) {
        EXPECT_TRUE(ids.contains(defaultDevice->id)) << defaultDevice->id.toStdString();
    }
    EXPECT_EQ(m_subject.provider->devices(), devices);
}

TEST_P(CaptureDeviceProviderConformance, TellsOfADevicePluggedInAndPulledOut)
{
    if (!m_subject.plugIn)
        GTEST_SKIP() << "no device of this kind can be plugged in by a test";
    QStringList connected;
    QStringList disconnected;
    QObject::connect(m_subject.provider.get(), &platform::CaptureDeviceProvider::deviceConnected,
        m_subject.provider.get(),
        [&](const platform::CaptureDevice& device) { connected.append(device.id); });
    QObject::connect(m_subject.provider.get(), &platform::CaptureDeviceProvider::deviceDisconnected,
        m_subject.provider.get(),
        [&](const platform::CaptureDevice& device) { disconnected.append(device.id); });

    const QString id = m_subject.plugIn();
    ASSERT_TRUE(eventually([&] { return connected.contains(id); })) << connected.join(u' ').toStdString();
    EXPECT_TRUE(lists(m_subject.provider->devices(), id));
    EXPECT_EQ(connected.count(id), 1);

    m_subject.pullOut(id);
    ASSERT_TRUE(eventually([&] { return disconnected.contains(id); }));
    EXPECT_FALSE(lists(m_subject.provider->devices(), id));
    EXPECT_EQ(disconnected.count(id), 1);
}

} // namespace tarnvik::testing
