/*
 * Checks CameraFeed against a fake preview that knows only the desk camera. Frames arrive
 * unchanged while a camera is set, and choosing the same camera again sends no new request.
 * Failures become a message for the user and one log line. A null preview shows how a platform
 * without cameras reports itself.
 */
#include "Recorder/LiveCamera/CameraFeed.h"

#include "Platform/Camera/NullCameraPreview.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/Devices/FakeCameraPreview.h"
#include "tests/support/QtPrinters.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik;
using tarnvik::testing::FakeCameraPreview;

namespace {

const platform::CaptureDevice deskCamera {QStringLiteral("/dev/video0"), QStringLiteral("Desk camera")};
const platform::CaptureDevice busyCamera {QStringLiteral("/dev/video9"), QStringLiteral("Busy camera")};

class CameraFeedTest : public ::testing::Test {
protected:
    // Kept as a raw pointer after ownership passes to the feed, so tests can push frames and
    // failures and read the requests. It is declared first so it exists when the feed is built.
    FakeCameraPreview* preview = new FakeCameraPreview({deskCamera.id}); // owned by the feed
    recorder::CameraFeed feed {std::unique_ptr<platform::CameraPreview>(preview)};
    tarnvik::testing::ScopedLogCapture log;
};

} // namespace

TEST_F(CameraFeedTest, ShowsTheCamerasFramesAndNothingOnceItIsSwitchedOff)
{
    feed.setCamera(deskCamera);
    ASSERT_TRUE(QTest::qWaitFor([&] { return feed.hasPicture(); }));
    EXPECT_EQ(feed.frame(), FakeCameraPreview::testPicture()) << "as the camera sees it: the view mirrors it";
    EXPECT_TRUE(feed.problem().isEmpty());

    feed.setCamera(std::nullopt);
    EXPECT_FALSE(feed.hasPicture());
    preview->sendFrame();
    EXPECT_FALSE(feed.hasPicture());
}

TEST_F(CameraFeedTest, TheCameraShownAlreadyOrNoneAgainChangesNothing)
{
    feed.setCamera(deskCamera);
    feed.setCamera(platform::CaptureDevice {deskCamera.id, QStringLiteral("Renamed")});
    // A camera with the same id but another name counts as the one already shown, so only the
    // first call reaches the preview.
    EXPECT_EQ(preview->requests.size(), 1);

    feed.setCamera(std::nullopt);
    feed.setCamera(std::nullopt);
    // The first switch-off adds a request; the second adds none.
    EXPECT_EQ(preview->requests.size(), 2);
}

// Each way a camera fails ends in words for the user and a log line; the picture goes, and choosing
// a camera again, the same one too, tries again.
TEST_F(CameraFeedTest, ACameraThatFailsIsExplainedInWordsUntilTheNextChange)
{
    const struct {
        const char* name;
        std::function<void()> fail;
        const char* problem;
    } cases[] = {
        {"not connected", [&] { feed.setCamera(busyCamera); },
            "The camera cannot be shown: the camera \"Busy camera\" is not connected"},
        {"gone while shown",
            [&] {
                feed.setCamera(deskCamera);
                // An ASSERT inside a lambda only leaves the lambda, so a picture that never comes
                // records a failure and the case carries on.
                ASSERT_TRUE(QTest::qWaitFor([&] { return feed.hasPicture(); }));
                preview->fail(QStringLiteral("the camera \"Desk camera\" was disconnected"));
            },
            "The camera cannot be shown: the camera \"Desk camera\" was disconnected"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Each case starts from no camera, so the previous case's picture and problem do not carry
        // over.
        feed.setCamera(std::nullopt);
        // Counts the log lines with this prefix, so exactly one new line must follow each failure.
        const auto logged = [&] { return log.texts().filter("updating camera - ").size(); };
        const qsizetype loggedBefore = logged();

        each.fail();

        EXPECT_EQ(feed.problem(), each.problem);
        EXPECT_FALSE(feed.hasPicture());
        EXPECT_EQ(logged(), loggedBefore + 1);

        feed.setCamera(deskCamera);
        EXPECT_TRUE(feed.problem().isEmpty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return feed.hasPicture(); }));
    }
}

TEST(CameraFeedWithoutCamerasTest, APlatformThatCannotShowCamerasSaysWhy)
{
    recorder::CameraFeed feed(std::make_unique<platform::NullCameraPreview>(
        QStringLiteral("camera pictures need a graphical program")));

    feed.setCamera(deskCamera);

    // The problem joins the feed's fixed lead-in, the word unavailable and the reason the null
    // preview was given.
    EXPECT_EQ(
        feed.problem(), "The camera cannot be shown: unavailable: camera pictures need a graphical program");
}
