/*
 * These tests build QML fixtures through the shared engine. They check that the mouse reader
 * reports positions relative to itself, and that the colour, picture and symbol catalogues seen
 * from QML follow the palette. They also check that the keyboard watcher reports no keyboard, and
 * that VisualEffect renders the expected shades in screenshots.
 */
#include "UICore/Appearance.h"
#include "UICore/Assets.h"
#include "UICore/Colors.h"
#include "UICore/Images.h"
#include "UICore/KeyboardWatcher.h"
#include "UICore/QmlEngine.h"
#include "UICore/Screenshot.h"
#include "UICore/VisualEffect.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestData.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

using namespace tarnvik;
using tarnvik::testing::testDataUrl;

namespace {

// Returns null and logs the component's errors as a test failure when creation fails, so callers
// ASSERT on the result.
std::unique_ptr<QObject> create(const char* name)
{
    QQmlComponent component(&uicore::sharedQmlEngine(), testDataUrl(name));
    std::unique_ptr<QObject> object(component.create());
    EXPECT_TRUE(object) << component.errorString().toStdString();
    return object;
}

// Compares only red, green and blue, allowing a difference of up to 2 in each channel; alpha is
// ignored.
bool sameColor(QRgb a, QColor b, int tolerance = 2)
{
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance
        && std::abs(qBlue(a) - b.blue()) <= tolerance;
}

} // namespace

TEST(QmlComponentsTest, TheMouseReaderReportsPointsInItsOwnCoordinates)
{
    // The view is attached to the window's content item, and the window must be exposed before
    // mouse events will reach it.
    QQuickWindow window;
    window.resize(200, 200);
    std::unique_ptr<QObject> view = create("MouseReaderView.qml");
    auto* root = qobject_cast<QQuickItem*>(view.get());
    ASSERT_NE(root, nullptr);
    root->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QObject* reader = root->findChild<QObject*>(QStringLiteral("reader"));
    ASSERT_NE(reader, nullptr);
    QSignalSpy spy(reader, SIGNAL(change(QPointF)));
    // The reports show the reader is offset by (50, 20) in the window: (60, 30) becomes (10, 10)
    // and (149, 119) becomes (99, 99). The move to (190, 190) emits nothing, so exactly 2 signals
    // arrive.
    QTest::mouseMove(&window, QPoint(60, 30));
    QTest::mouseMove(&window, QPoint(149, 119));
    QTest::mouseMove(&window, QPoint(190, 190)); // outside the reader

    ASSERT_EQ(spy.size(), 2);
    EXPECT_EQ(spy[0][0].toPointF(), QPointF(10, 10));
    EXPECT_EQ(spy[1][0].toPointF(), QPointF(99, 99));
}

TEST(QmlComponentsTest, CatalogsGiveQmlTheNamedColoursPicturesAndSymbols)
{
    std::unique_ptr<QObject> reader = create("CatalogReader.qml");
    ASSERT_TRUE(reader);

    EXPECT_EQ(reader->property("ink").value<QColor>(), uicore::Colors::ink());
    EXPECT_EQ(reader->property("background").toUrl(), uicore::Images::url(QStringLiteral("LoginBackground")));
    EXPECT_EQ(reader->property("microphone").toUrl(), uicore::SystemImages::url(QStringLiteral("mic.fill")));
    // The property "nothing" resolves to an empty URL.
    EXPECT_TRUE(reader->property("nothing").toUrl().isEmpty());
    // The test starts under the default, non-dark palette.
    EXPECT_FALSE(reader->property("dark").toBool());

    // A darker palette turns the catalogue to the dark values at once.
    const QPalette saved = QGuiApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, Qt::black);
    dark.setColor(QPalette::WindowText, Qt::white);
    QGuiApplication::setPalette(dark);
    // The change reaches QML properties at once, with no event loop turn.
    EXPECT_TRUE(reader->property("dark").toBool());
    EXPECT_EQ(
        reader->property("ink").value<QColor>(), uicore::Assets::colors().value(QStringLiteral("ink")).dark);
    // Restores the palette for later tests; the EXPECTs above do not return early.
    QGuiApplication::setPalette(saved);
    EXPECT_EQ(
        reader->property("ink").value<QColor>(), uicore::Assets::colors().value(QStringLiteral("ink")).light);
}

TEST(QmlComponentsTest, TheKeyboardWatcherNeverReportsAKeyboard)
{
    std::unique_ptr<QObject> reader = create("CatalogReader.qml");
    ASSERT_TRUE(reader);
    // The fixture exposes the watcher as a property, which lets C++ reach it.
    auto* watcher = reader->property("watcher").value<uicore::KeyboardWatcher*>();
    ASSERT_NE(watcher, nullptr);
    EXPECT_TRUE(watcher->keyboardRect().isNull());
    // With no keyboard, any rectangle overlaps it by zero height and has an empty intersection.
    EXPECT_EQ(watcher->intersectionHeight(QRectF(0, 0, 800, 600)), 0);
    EXPECT_TRUE(watcher->intersection(QRectF(0, 0, 800, 600)).isNull());
}

TEST(QmlComponentsTest, TheVisualEffectDrawsItsMaterialInTheGivenAppearance)
{
    // The two screenshots differ only in the "appearance" value. Pixel (10, 25) must match
    // canvasControlRed, while pixel (75, 25) must be light (gray above 180) in the first and dark
    // (below 80) in the second.
    const auto light = uicore::Screenshot::of(uicore::sharedQmlEngine(), testDataUrl("Swatch.qml"),
        QSizeF(100, 50), {{QStringLiteral("appearance"), 2}});
    const auto dark = uicore::Screenshot::of(uicore::sharedQmlEngine(), testDataUrl("Swatch.qml"),
        QSizeF(100, 50), {{QStringLiteral("appearance"), 3}});
    ASSERT_TRUE(light && dark);

    EXPECT_TRUE(sameColor(light->pixel(10, 25), uicore::Colors::canvasControlRed()));
    EXPECT_GT(qGray(light->pixel(75, 25)), 180);
    EXPECT_LT(qGray(dark->pixel(75, 25)), 80);
}

TEST(QmlComponentsTest, ADarkVisualEffectIsDarkOnALightDesktop)
{
    // Needs a light desktop, or the two shots below would not differ.
    ASSERT_FALSE(uicore::Appearance::isDarkNow());
    // Sets "effect" only when one is given, so nullopt leaves the fixture's default, which follows
    // the desktop.
    const auto shot = [](const std::optional<uicore::VisualEffect>& effect) {
        QVariantMap properties;
        if (effect)
            properties.insert(QStringLiteral("effect"), QVariant::fromValue(*effect));
        return uicore::Screenshot::of(
            uicore::sharedQmlEngine(), testDataUrl("Effect.qml"), QSizeF(40, 20), properties);
    };
    const auto followingTheDesktop = shot(std::nullopt);
    const auto dark = shot(uicore::VisualEffect::dark());
    ASSERT_TRUE(followingTheDesktop && dark);

    EXPECT_GT(qGray(followingTheDesktop->pixel(20, 10)), 180);
    EXPECT_LT(qGray(dark->pixel(20, 10)), 80);
}
