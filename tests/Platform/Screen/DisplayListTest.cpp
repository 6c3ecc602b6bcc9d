#include "Platform/Desktop/DisplayIdentity.h"
#include "Platform/Screen/ScreenCapture.h"
#include "Platform/Screen/ScreenCaptureError.h"
#include "tests/support/QtPrinters.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

using namespace tarnvik::platform;

TEST(DisplayListTest, ListsTheTestScreenAsTheMainDisplayUnderTheIdTheDesktopUses)
{
    const auto displays = ScreenCapture::displayList()->displays();

    ASSERT_FALSE(displays.isEmpty());
    const auto main = ScreenCapture::displayList()->mainDisplay();
    ASSERT_TRUE(main);
    const QScreen* screen = QGuiApplication::primaryScreen();
    EXPECT_EQ(main->pixelFrame, QRect(QPoint(0, 0), screen->geometry().size() * screen->devicePixelRatio()));
    EXPECT_EQ(main->frame(), QRectF(screen->geometry()));
    EXPECT_EQ(std::optional<quint32>(main->id), displayId(*screen));
    EXPECT_EQ(ScreenCapture::displayList()->display(main->id), main);
    EXPECT_FALSE(ScreenCapture::displayList()->display(main->id + 1000));
}

TEST(DisplayListTest, WithoutAnXDisplayCaptureIsUnavailable)
{
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    try {
        ScreenCapture::displayList()->displays();
        ADD_FAILURE() << "no error";
    } catch (const ScreenCaptureError& error) {
        EXPECT_EQ(error.kind(), ScreenCaptureErrorKind::unavailable);
        EXPECT_TRUE(error.message().startsWith("unavailable: ")) << error.what();
    }
    qputenv("DISPLAY", display);
}
