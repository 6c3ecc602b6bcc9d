/*
 * Checks the integration's display list against Qt's primary screen: the main display's pixel
 * frame and point frame, and its id as displayId reports it. Then, with DISPLAY unset and with
 * DISPLAY pointing at a server that is not there, listing displays and starting a screen input
 * must each throw an unavailable ScreenCaptureError whose message says why. DISPLAY is put back at
 * the end.
 */
#include "Platform/Desktop/DisplayIdentity.h"
#include "Platform/Integration/Integration.h"
#include "Platform/Media/CaptureInput.h"
#include "Platform/Screen/ScreenCaptureError.h"
#include "tests/support/QtPrinters.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

using namespace tarnvik::platform;

TEST(DisplayListTest, ListsTheTestScreenAsTheMainDisplayUnderTheIdTheDesktopUses)
{
    const auto displays = integration().displayList()->displays();

    ASSERT_FALSE(displays.isEmpty());
    const auto main = integration().displayList()->mainDisplay();
    ASSERT_TRUE(main);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Pixel frame is the screen's size in points times its ratio, at the origin; for example 1920
    // × 1080 at a ratio of 2 gives 3840 × 2160.
    EXPECT_EQ(main->pixelFrame, QRect(QPoint(0, 0), screen->geometry().size() * screen->devicePixelRatio()));
    EXPECT_EQ(main->frame(), QRectF(screen->geometry()));
    // displayId returns an optional, so the main id is wrapped to compare; a screen without an id
    // fails here.
    EXPECT_EQ(std::optional<quint32>(main->id), displayId(*screen));
    EXPECT_EQ(integration().displayList()->display(main->id), main);
    // An id 1000 past the main one is expected to match no display.
    EXPECT_FALSE(integration().displayList()->display(main->id + 1000));
}

TEST(DisplayListTest, WithoutAnXServerEveryCaptureIsUnavailableAndSaysWhy)
{
    // Saved before any row changes it, and put back after the loop for the tests that follow in
    // this process.
    const QByteArray display = qgetenv("DISPLAY");
    const auto main = integration().displayList()->mainDisplay();
    ASSERT_TRUE(main);
    struct Case {
        const char* name;
        std::optional<QByteArray> display;
        QString reason;
    };
    const Case cases[] = {
        {"no DISPLAY", std::nullopt,
            "unavailable: screen capture needs an X11 display, and DISPLAY is not set"},
        {"an X server that is not there", QByteArray(":9999"),
            "unavailable: the X display :9999 cannot be reached"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        if (row.display)
            qputenv("DISPLAY", *row.display);
        else
            qunsetenv("DISPLAY");
        // Runs one use that must fail; a ScreenCaptureError with the wrong kind or message fails
        // the expectations, and no exception at all adds a failure.
        const auto expectUnavailable = [&](const std::function<void()>& use) {
            try {
                use();
                ADD_FAILURE() << "no error";
            } catch (const ScreenCaptureError& error) {
                EXPECT_EQ(error.kind(), ScreenCaptureErrorKind::unavailable);
                EXPECT_EQ(error.message(), row.reason);
            }
        };
        // The returned list is discarded; only the exception counts.
        expectUnavailable([] { integration().displayList()->displays(); });
        // Starting with a null sink is enough, as the failure is expected before any frame could
        // be sent.
        expectUnavailable([&] { integration().makeScreenInput(*main)->start(nullptr); });
    }
    qputenv("DISPLAY", display);
}
