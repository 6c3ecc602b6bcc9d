/*
 * Runs one conformance test against both QtCameraPreview and FakeCameraPreview. Each is made fresh
 * per test, with spies on its frameChanged and failed signals, and a camera that is not present
 * must fail with a worded message and send no frame. Two further tests check the fake and the null
 * preview. The fake shows a red picture for a connected camera until it is switched off. The null
 * preview throws its reason for a camera but accepts having no camera.
 */
#include "Platform/Camera/CameraPreview.h"
#include "Platform/Camera/NullCameraPreview.h"
#include "Platform/Camera/QtCameraPreview.h"
#include "tests/support/Devices/FakeCameraPreview.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

using namespace tarnvik;
using tarnvik::testing::FakeCameraPreview;

namespace {

// A named factory; through the lambda in INSTANTIATE_TEST_SUITE_P, the name becomes the suffix of
// the test name.
struct CameraPreviewUnderTest {
    const char* name;
    std::function<std::unique_ptr<platform::CameraPreview>()> make;
};

const CameraPreviewUnderTest qtMultimedia {
    "QtMultimedia", [] { return std::make_unique<platform::QtCameraPreview>(); }};
const CameraPreviewUnderTest fake {"Fake", [] { return std::make_unique<FakeCameraPreview>(); }};

// A camera no machine of the tests has.
const platform::CaptureDevice missingCamera {
    QStringLiteral("/dev/video-missing"), QStringLiteral("Missing Camera")};

class CameraPreviewConformanceTest : public ::testing::TestWithParam<const CameraPreviewUnderTest*> {
protected:
    // Declared before the two spies, so they attach to an object that already exists.
    std::unique_ptr<platform::CameraPreview> preview = GetParam()->make();
    QSignalSpy frames {preview.get(), &platform::CameraPreview::frameChanged};
    QSignalSpy failures {preview.get(), &platform::CameraPreview::failed};
};

} // namespace

TEST_P(CameraPreviewConformanceTest, ACameraThatIsNotConnectedIsReportedInWordsAndShowsNothing)
{
    preview->setCamera(missingCamera);

    // The failure may arrive asynchronously, so the event loop is turned for up to 5 seconds until
    // failed has been emitted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !failures.isEmpty(); }, 5000));
    EXPECT_EQ(failures.first().first().toString(), "the camera \"Missing Camera\" is not connected");
    EXPECT_TRUE(frames.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Implementations, CameraPreviewConformanceTest,
    ::testing::Values(&qtMultimedia, &fake),
    [](const ::testing::TestParamInfo<const CameraPreviewUnderTest*>& info) {
        return std::string(info.param->name);
    });

TEST(FakeCameraPreviewTest, AConnectedCameraShowsItsPictureUntilItIsSwitchedOff)
{
    // The fake is told that /dev/video7 is connected, so choosing that device produces a frame.
    FakeCameraPreview preview({QStringLiteral("/dev/video7")});
    QSignalSpy frames(&preview, &platform::CameraPreview::frameChanged);

    preview.setCamera(platform::CaptureDevice {QStringLiteral("/dev/video7"), QStringLiteral("Test Camera")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames.size() == 1; }, 5000));
    EXPECT_EQ(frames.first().first().value<QImage>().pixelColor(10, 10), QColor(Qt::red));

    // After the camera is switched off, a forced frame must not be emitted, so the count stays at
    // the single frame seen before.
    preview.setCamera(std::nullopt);
    preview.sendFrame();
    EXPECT_EQ(frames.size(), 1);
}

TEST(NullCameraPreviewTest, ACameraIsUnavailableForTheReasonGivenAndNoCameraIsNothing)
{
    platform::NullCameraPreview preview(QStringLiteral("camera pictures need a graphical program"));
    EXPECT_NO_THROW(preview.setCamera(std::nullopt));
    try {
        preview.setCamera(missingCamera);
        ADD_FAILURE() << "no error";
    } catch (const platform::CameraPreviewError& error) {
        EXPECT_EQ(error.message(), "unavailable: camera pictures need a graphical program");
    }
}
