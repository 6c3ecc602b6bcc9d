/*
 * Drives a live slide scene through its input paths: files dropped onto the slide, two-finger
 * pinches on a touch screen, and clicks that open and use the emoji palette. Each test waits until
 * the slide's model shows the change. It then checks the views made for it: their sizes and
 * scales, and where the palette opens in the window.
 */
#include "tests/Recorder/Canvas/CanvasTestSupport.h"
#include "tests/Recorder/CanvasViews/SlideScene.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

using namespace tarnvik::recorder;
using tarnvik::testing::SlideScene;

namespace {

QString writePicture(const QString& folder, const QString& name, QSize size, QColor color)
{
    // A solid colour is enough because the tests only check sizes and placement. A failed save is
    // recorded, but the path is still returned.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(color);
    const QString path = folder + u'/' + name;
    EXPECT_TRUE(picture.save(path));
    return path;
}

// Two fingers on a touch screen, spreading from `startGap` to `endGap` points apart around `centre`.
void pinch(QWindow& window, QPoint centre, int startGap, int endGap)
{
    // The device is created once and reused by every pinch in the process.
    static QPointingDevice* touchScreen = QTest::createTouchDevice();
    const int steps = 8;
    QTest::touchEvent(&window, touchScreen)
        .press(0, centre - QPoint(startGap / 2, 0))
        .press(1, centre + QPoint(startGap / 2, 0));
    for (int step = 1; step <= steps; ++step) {
        // Integer arithmetic: from 100 to 150 the gaps are 106, 112, 118, 125 and so on up to 150,
        // and the last step always lands exactly on endGap.
        const int gap = startGap + (endGap - startGap) * step / steps;
        QTest::touchEvent(&window, touchScreen)
            .move(0, centre - QPoint(gap / 2, 0))
            .move(1, centre + QPoint(gap / 2, 0));
        // The short waits let the event loop deliver each move before the next, so the handler
        // sees a gradual spread.
        QTest::qWait(10);
    }
    QTest::touchEvent(&window, touchScreen)
        .release(0, centre - QPoint(endGap / 2, 0))
        .release(1, centre + QPoint(endGap / 2, 0));
    QTest::qWait(20);
}

} // namespace

TEST(ObjectSceneTest, APictureDroppedOnTheSlideBecomesAnImageObjectWhereItWasDropped)
{
    SlideScene scene;
    QTemporaryDir source;
    const QString path =
        writePicture(source.path(), QStringLiteral("wide.png"), QSize(1600, 900), Qt::darkGreen);

    scene.dropFiles({QUrl::fromLocalFile(path)}, QPoint(300, 200));
    // The drop is handled asynchronously, so the test polls the model for up to 10 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.slide().canvasObjects.size() == 1; }, 10'000));
    const CanvasObject image = scene.slide().canvasObjects.first();
    EXPECT_TRUE(image.isImage());
    // The translation is measured from the canvas centre, here (400, 225), which puts the
    // picture's centre at (300, 200).
    EXPECT_EQ(image.translation(), QPointF(300 - 400, 200 - 225)) << "centred on the drop point";
    ASSERT_TRUE(scene.waitForObject(image.id));
    QQuickItem* view = scene.item(QStringLiteral("canvasObject:") + image.id);
    // 60 % of 800 gives 480 wide, and 480 × 900 / 1600 = 270 high.
    EXPECT_EQ(view->size(), QSizeF(480, 270)) << "60 % of an 800-point canvas, at the picture's ratio";
}

TEST(ObjectSceneTest, AFileThatHoldsNoPictureIsRefusedInWords)
{
    SlideScene scene;
    QTemporaryDir source;
    const QString path = source.filePath(QStringLiteral("holiday.heic"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The byte count is given because the literal holds NUL bytes, and without it the array would
    // end at the first of them.
    file.write(QByteArray("\0\0\0\x18"
                          "ftypheic\0\0\0\0mif1heic",
        24));
    file.close();
    // The spy records each message the container's failed signal carries.
    QSignalSpy failures(scene.container(), SIGNAL(failed(QString)));

    scene.dropFiles({QUrl::fromLocalFile(path)}, QPoint(300, 200));
    ASSERT_TRUE(QTest::qWaitFor([&] { return failures.count() == 1; }, 10'000));
    EXPECT_TRUE(failures.first().first().toString().contains(QStringLiteral("HEIC")))
        << failures.first().first().toString().toStdString();
    // A refused file leaves the slide with no objects.
    EXPECT_TRUE(scene.slide().canvasObjects.isEmpty());
}

TEST(ObjectSceneTest, ASecondPinchScalesFromWhereTheFirstLeftTheImage)
{
    SlideScene scene;
    QTemporaryDir source;
    const QString path = writePicture(source.path(), QStringLiteral("square.png"), QSize(400, 400), Qt::blue);
    scene.dropFiles({QUrl::fromLocalFile(path)}, QPoint(400, 225));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.slide().canvasObjects.size() == 1; }, 10'000));
    const QString id = scene.slide().canvasObjects.first().id;
    ASSERT_TRUE(scene.waitForObject(id));

    // The handler starts measuring once the fingers have moved past its threshold, so a spread from
    // 100 to 150 points scales by a little less than 1.5, by how much depending on how the moves arrive.
    // The same spread again multiplies what the first left; from 1 again it would stay near `first`.
    pinch(scene.window(), QPoint(400, 225), 100, 150);
    const double first = scene.slide().object(id)->scale();
    EXPECT_GT(first, 1.15);
    pinch(scene.window(), QPoint(400, 225), 100, 150);
    const double second = scene.slide().object(id)->scale();
    EXPECT_GT(second, first * 1.1) << "not back to about " << first;
    // The second spread can at most multiply by its full 1.5.
    EXPECT_LE(second, first * 1.5 + 1e-9);
    QQuickItem* view = scene.item(QStringLiteral("canvasObject:") + id);
    // The view's scale mirrors the object's scale. Its size stays the unscaled frame: 270 × 270,
    // which is 60 % of the 450-point canvas height for a square.
    EXPECT_NEAR(view->scale(), scene.slide().object(id)->scale(), 1e-9);
    EXPECT_EQ(view->size(), QSizeF(270, 270)) << "a square picture's frame takes no scale of its own";
}

TEST(ObjectSceneTest, AnEmojiChosenFromThePaletteReplacesTheEmoji)
{
    SlideScene scene;
    CanvasObject emoji = CanvasObject::emoji(QStringLiteral("😀"));
    scene.slideshow().sendToCurrentSlide(Slide::InsertObject {emoji});
    ASSERT_TRUE(scene.waitForObject(emoji.id));

    // The first click selects the emoji. Only a second click on the selected emoji opens the
    // palette.
    scene.click(scene.centreOf(emoji.id));
    EXPECT_EQ(scene.item(QStringLiteral("emojiPalette")), nullptr) << "the first tap only selects";
    scene.click(scene.centreOf(emoji.id));
    QQuickItem* search = nullptr;
    // The lambda assigns the found item, so the pointer is set once the wait succeeds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (search = scene.item(QStringLiteral("emojiSearch"))); }));
    scene.type(QStringLiteral("party popper"));
    QQuickItem* choice = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (choice = scene.item(QStringLiteral("emoji:🎉"))); }));
    // The search's matches are laid out anew (the category row goes away): click where the choice ends up.
    ASSERT_TRUE(QQuickTest::qWaitForPolish(&scene.window()));
    // Clicks the centre of the match in scene coordinates, taken after the relayout.
    scene.click(choice->mapToScene(QPointF(choice->width() / 2, choice->height() / 2)).toPoint());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return scene.slide().object(emoji.id)->content == QStringLiteral("🎉"); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return scene.item(QStringLiteral("emojiGrid")) == nullptr; }))
        << "the palette closes";
}

// The palette opened under the emoji, past the window's bottom edge for an emoji low on the slide.
TEST(ObjectSceneTest, ThePaletteOfAnEmojiLowOnTheSlideOpensOverItInsideTheWindow)
{
    SlideScene scene;
    CanvasObject emoji = CanvasObject::emoji(QStringLiteral("😀"));
    // Moves the emoji 160 points below the centre of the 450-point-high canvas, close to its
    // bottom edge.
    emoji.setTranslation(QPointF(0, 160));
    scene.slideshow().sendToCurrentSlide(Slide::InsertObject {emoji});
    ASSERT_TRUE(scene.waitForObject(emoji.id));
    QQuickItem* emojiView = scene.item(QStringLiteral("canvasObject:") + emoji.id);
    ASSERT_NE(emojiView, nullptr);
    const QRectF emojiRect = emojiView->mapRectToScene(emojiView->boundingRect());

    scene.click(scene.centreOf(emoji.id));
    scene.click(scene.centreOf(emoji.id));

    QQuickItem* search = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (search = scene.item(QStringLiteral("emojiSearch"))); }));
    // The palette is taken to be the search field's grandparent item.
    QQuickItem* palette = search->parentItem()->parentItem();
    // Waits until the opening animation reaches full opacity and scale, because a scaled item maps
    // to a smaller scene rectangle.
    ASSERT_TRUE(QTest::qWaitFor([&] { return palette->opacity() == 1 && palette->scale() == 1; }));
    const QRectF paletteRect = palette->mapRectToScene(palette->boundingRect());
    EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(scene.window().size())).contains(paletteRect))
        << paletteRect.x() << "," << paletteRect.y() << " " << paletteRect.width() << "×"
        << paletteRect.height();
    EXPECT_LE(paletteRect.bottom(), emojiRect.top()) << "over the emoji, which stays in sight";
    EXPECT_NEAR(paletteRect.center().x(), emojiRect.center().x(), 1);
    // Saves a screenshot next to the test binary for inspection. The test itself never reads it.
    scene.window().grabWindow().save(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("emoji-palette-low-emoji.png")));
}
