/*
 * Builds the test scene: a slideshow with a temporary draft folder is shown in a QQuickView
 * through the SlideContainerView QML, with the scene's own camera feed passed in as an initial
 * property. Tests then find items by walking the visible item tree and drive them with synthesized
 * mouse, key and drag-and-drop events sent to that window. After each click, double click and drag
 * the scene waits longer than the double-click interval, so that the next input is taken as a
 * separate gesture. Menus are handled either by keyboard navigation down to an item's text or by a
 * mouse click on the item.
 */
#include "tests/Recorder/CanvasViews/SlideScene.h"

#include "UICore/QmlEngine.h"
#include "Util/Scheduler.h"
#include "tests/Recorder/Canvas/CanvasTestSupport.h"
#include "tests/support/Devices/FakeCaptureDeviceProvider.h"
#include "tests/support/ScreenRecorder/WindowTestHelpers.h"

#include <QMimeData>
#include <QPointer>
#include <QStyleHints>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Tarnvik_RecorderPlugin)

namespace tarnvik::testing {

namespace {

// Depth-first and in child order, returning the first match. A hidden item is skipped together
// with its whole subtree, so items under a hidden parent are never found.
QQuickItem* findVisible(QQuickItem* root, const std::function<bool(QQuickItem*)>& matches)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (matches(root))
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findVisible(child, matches))
            return found;
    return nullptr;
}

} // namespace

// Uses the default device manager and the platform's camera preview.
SlideScene::SlideScene(QSize size) : SlideScene(size, makeDeviceManager())
{
}

// `m_draft` is declared before `m_slideshow`, so it already exists when its path is read here;
// changing the member order would break this.
SlideScene::SlideScene(QSize size, std::unique_ptr<recorder::DeviceManager> devices,
    std::unique_ptr<platform::CameraPreview> cameraPreview)
    : m_slideshow(std::make_unique<recorder::Slideshow>(
        QUrl::fromLocalFile(m_draft.path()), util::MainThreadScheduler::shared(), std::move(devices))),
      m_cameraFeed(std::move(cameraPreview)), m_window(&uicore::sharedQmlEngine(), nullptr)
{
    m_slideshow->setAspectRatio(util::AspectRatio::widescreen);
    // The root item follows the view's size, so the resize below sets the container's size.
    m_window.setResizeMode(QQuickView::SizeRootObjectToView);
    // These properties are set before `setSource` so that the root object has them when it is
    // created.
    m_window.setInitialProperties({{QStringLiteral("slideshow"), QVariant::fromValue(m_slideshow.get())},
        {QStringLiteral("cameraFeed"), QVariant::fromValue(&m_cameraFeed)}});
    m_window.setSource(
        QUrl(QStringLiteral("qrc:/qt/qml/Tarnvik/Recorder/CanvasViews/qml/SlideContainerView.qml")));
    // A constructor cannot use gtest's ASSERT macros, so a load failure is recorded and
    // construction goes on.
    EXPECT_EQ(m_window.status(), QQuickView::Ready) << loadErrors(m_window);
    m_window.resize(size);
    m_window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_window));
}

SlideScene::~SlideScene() = default;

std::unique_ptr<recorder::DeviceManager> SlideScene::devicesWithCameraOn(
    QList<platform::CaptureDevice> cameras)
{
    // The first camera is both the provider's selected device and the one switched on; the second
    // provider, given no devices, leaves no microphone.
    const platform::CaptureDevice chosen = cameras.first();
    auto devices = std::make_unique<recorder::DeviceManager>(
        std::make_shared<FakeCaptureDeviceProvider>(std::move(cameras), chosen),
        std::make_shared<FakeCaptureDeviceProvider>());
    devices->updateCamera(chosen);
    return devices;
}

recorder::SlideEditor& SlideScene::editor() const
{
    // The editor is the one the container currently shows, read through its `currentEditor`
    // property.
    auto* editor = container()->property("currentEditor").value<recorder::SlideEditor*>();
    EXPECT_NE(editor, nullptr);
    return *editor;
}

QQuickItem* SlideScene::item(const QString& objectName) const
{
    return findVisible(
        m_window.contentItem(), [&](QQuickItem* item) { return item->objectName() == objectName; });
}

QQuickItem* SlideScene::itemWhere(const std::function<bool(QQuickItem*)>& matches) const
{
    return findVisible(m_window.contentItem(), matches);
}

// Gives QPoint() when the object has no visible view.
QPoint SlideScene::centreOf(const QString& objectId) const
{
    QQuickItem* object = item(QStringLiteral("canvasObject:") + objectId);
    if (!object)
        return {};
    return object->mapToScene(QPointF(object->width() / 2, object->height() / 2)).toPoint();
}

// A view of zero size has not been laid out yet, so the wait lasts until both sides are positive,
// within qWaitFor's default timeout.
bool SlideScene::waitForObject(const QString& objectId) const
{
    return QTest::qWaitFor([&] {
        QQuickItem* object = item(QStringLiteral("canvasObject:") + objectId);
        return object && object->width() > 0 && object->height() > 0;
    });
}

void SlideScene::click(QPoint point, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(&m_window, Qt::LeftButton, modifiers, point);
    // Far enough apart that two clicks are never taken for a double click.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
}

void SlideScene::doubleClick(QPoint point)
{
    QTest::mouseDClick(&m_window, Qt::LeftButton, {}, point);
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
}

void SlideScene::rightClick(QPoint point)
{
    // Unlike the left-button helpers it does not wait afterwards, so a menu it opens can be read
    // at once.
    QTest::mouseClick(&m_window, Qt::RightButton, {}, point);
}

// Each position is worked out in integers: from (0, 0) to (100, 0) in 5 steps moves to x = 20, 40,
// 60, 80 and 100, each move 16 ms after the previous one.
void SlideScene::drag(QPoint from, QPoint to, int steps)
{
    QTest::mousePress(&m_window, Qt::LeftButton, {}, from);
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(&m_window, from + (to - from) * step / steps, 16);
    QTest::mouseRelease(&m_window, Qt::LeftButton, {}, to, 16);
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
}

// Any visible menu item leads to its menu, and the wait lasts until that menu reports itself
// opened.
bool SlideScene::chooseMenuItem(const QString& text)
{
    QObject* menu = nullptr;
    QStringList texts;
    const bool opened = QTest::qWaitFor([&] {
        QQuickItem* menuItem = findVisible(
            m_window.contentItem(), [&](QQuickItem* item) { return item->inherits("QQuickMenuItem"); });
        menu = menuItem ? menuItem->property("menu").value<QObject*>() : nullptr;
        return menu && menu->property("opened").toBool();
    });
    if (!opened)
        return false;
    // The menu's items in order, chosen with the keyboard as a person may.
    const int count = menu->property("count").toInt();
    // Collects every entry's text through the menu's `itemAt`; an entry that returns no item is
    // recorded as an empty text.
    for (int index = 0; index < count; ++index) {
        QObject* item = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt",
            Q_RETURN_ARG(QQuickItem*, *reinterpret_cast<QQuickItem**>(&item)), Q_ARG(int, index));
        texts.append(item ? item->property("text").toString() : QString());
    }
    const qsizetype position = texts.indexOf(text);
    if (position < 0)
        return false;
    // One Down key per entry with text, up to and including the wanted one: for ["Copy", "",
    // "Delete"], choosing "Delete" presses Down twice.
    for (qsizetype step = 0; step <= position; ++step) {
        if (!texts[step].isEmpty())
            QTest::keyClick(&m_window, Qt::Key_Down);
    }
    // A menu still closing would take the next click for one outside it; an object's menu goes with the
    // object its item deletes.
    const QPointer<QObject> chosenFrom(menu);
    // Space activates the highlighted item. The wait ends when the menu is hidden or, through the
    // QPointer, when it has been deleted.
    QTest::keyClick(&m_window, Qt::Key_Space);
    return QTest::qWaitFor([&] { return !chosenFrom || !chosenFrom->property("visible").toBool(); });
}

bool SlideScene::clickMenuItem(const QString& text)
{
    QQuickItem* menuItem = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        menuItem = findVisible(m_window.contentItem(), [&](QQuickItem* item) {
            if (!item->inherits("QQuickMenuItem") || item->property("text").toString() != text)
                return false;
            const auto* menu = item->property("menu").value<QObject*>();
            return menu && menu->property("opened").toBool();
        });
        return menuItem != nullptr;
    });
    if (!shown)
        return false;
    // Clicks the middle of the item; nothing waits for the menu to close afterwards.
    QTest::mouseClick(&m_window, Qt::LeftButton, {},
        menuItem->mapToScene(QPointF(menuItem->width() / 2, menuItem->height() / 2)).toPoint());
    return true;
}

void SlideScene::type(const QString& text)
{
    // Each character is sent as its Latin-1 key code, which is why the text is meant to be ASCII.
    for (const QChar character : text)
        QTest::keyClick(&m_window, character.toLatin1());
}

void SlideScene::dropFiles(const QList<QUrl>& files, QPoint point)
{
    // The same data goes through enter, move and drop at one point, offering a copy, in the order
    // a real drag from outside the window would deliver them.
    QMimeData data;
    data.setUrls(files);
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&m_window, &enter);
    QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&m_window, &move);
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&m_window, &drop);
}

} // namespace tarnvik::testing
