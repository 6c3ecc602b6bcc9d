/*
 * These are shared checks that any capture device provider built by a ProviderFactory must pass. A
 * listing must name each device once, by a non-empty id, and must include the default device if
 * there is one. A provider whose test can plug a device in must emit exactly one connect and one
 * disconnect for it. It must also list that device only while it is present. Listings are awaited
 * to completion through runTask.
 */
#include "tests/support/Devices/CaptureDeviceProviderConformance.h"

#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"

#include <QSet>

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

platform::CaptureDeviceList listed(platform::CaptureDeviceProvider& provider)
{
    return runTask(provider.listDevices());
}

} // namespace

TEST_P(CaptureDeviceProviderConformance, ListsEachDeviceOnceWithTheDefaultAmongThem)
{
    const platform::CaptureDeviceList listing = listed(*m_subject.provider);
    QSet<QString> ids;
    for (const platform::CaptureDevice& device : listing.devices) {
        EXPECT_FALSE(device.id.isEmpty());
        EXPECT_FALSE(ids.contains(device.id)) << device.id.toStdString();
        ids.insert(device.id);
    }
    if (const std::optional<platform::CaptureDevice>& defaultDevice = listing.defaultDevice) {
        EXPECT_TRUE(ids.contains(defaultDevice->id)) << defaultDevice->id.toStdString();
    }
}

TEST_P(CaptureDeviceProviderConformance, TellsOfADevicePluggedInAndPulledOut)
{
    // plugIn is an empty std::function for providers that cannot have a device added by a test, so
    // the test is skipped rather than failed.
    if (!m_subject.plugIn)
        GTEST_SKIP() << "no device of this kind can be plugged in by a test";
    // The first listing, after which a provider follows the platform.
    listed(*m_subject.provider);
    QStringList connected;
    QStringList disconnected;
    QObject::connect(m_subject.provider.get(), &platform::CaptureDeviceProvider::deviceConnected,
        m_subject.provider.get(),
        [&](const platform::CaptureDevice& device) { connected.append(device.id); });
    QObject::connect(m_subject.provider.get(), &platform::CaptureDeviceProvider::deviceDisconnected,
        m_subject.provider.get(),
        [&](const platform::CaptureDevice& device) { disconnected.append(device.id); });

    const QString id = m_subject.plugIn();
    // ASSERT ends the test when the signal never arrives, because the later checks on this id
    // would mean nothing.
    ASSERT_TRUE(waitUntil([&] { return connected.contains(id); })) << connected.join(u' ').toStdString();
    EXPECT_TRUE(lists(listed(*m_subject.provider).devices, id));
    // A count of exactly 1 catches a provider that reports the same plug-in twice.
    EXPECT_EQ(connected.count(id), 1);

    m_subject.pullOut(id);
    ASSERT_TRUE(waitUntil([&] { return disconnected.contains(id); }));
    EXPECT_FALSE(lists(listed(*m_subject.provider).devices, id));
    EXPECT_EQ(disconnected.count(id), 1);
}

} // namespace tarnvik::testing
