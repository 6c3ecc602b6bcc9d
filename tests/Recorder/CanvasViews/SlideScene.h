#pragma once

#include "Platform/Camera/CameraPreview.h"
#include "Recorder/Canvas/Slideshow.h"
#include "Recorder/CanvasViews/SlideEditor.h"
#include "Recorder/LiveCamera/CameraFeed.h"

#include <QPoint>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace tarnvik::testing {

// A slideshow shown by a SlideContainerView filling a window of its own on the offscreen platform,
// driven with real mouse, key and drop events the way a person would. The slideshow's draft folder is
// a temporary one; the camera bubble's feed is the scene's, as it is the canvas window's.
class SlideScene {
public:
    explicit SlideScene(QSize size = QSize(800, 450));
    // With these devices (a camera that is on shows the bubble), its pictures from this camera preview
    // (by default the platform's, which has no camera on a test machine).
    SlideScene(QSize size, std::unique_ptr<recorder::DeviceManager> devices,
        std::unique_ptr<platform::CameraPreview> cameraPreview = platform::makeCameraPreview());
    // Devices with these cameras (by default one, "Desk camera"), the first chosen and switched on, and no
    // microphone.
    static std::unique_ptr<recorder::DeviceManager> devicesWithCameraOn(
        QList<platform::CaptureDevice> cameras = {
            {.id = QStringLiteral("fake-webcam"), .name = QStringLiteral("Desk camera")}});
    ~SlideScene();

    recorder::Slideshow& slideshow() { return *m_slideshow; }
    QQuickView& window() { return m_window; }
    QQuickItem* container() const { return m_window.rootObject(); }
    recorder::SlideEditor& editor() const;
    recorder::CameraFeed& cameraFeed() { return m_cameraFeed; }
    const recorder::Slide& slide() const { return m_slideshow->currentSlide(); }
    QUrl draftFolder() const { return QUrl::fromLocalFile(m_draft.path()); }

    // The visible item with this object name, or null.
    QQuickItem* item(const QString& objectName) const;
    // The first visible item that matches, or null.
    QQuickItem* itemWhere(const std::function<bool(QQuickItem*)>& matches) const;
    // The centre of an object's view, in the window.
    QPoint centreOf(const QString& objectId) const;
    // Waits until the object's view is laid out and shown.
    bool waitForObject(const QString& objectId) const;

    void click(QPoint point, Qt::KeyboardModifiers modifiers = {});
    void doubleClick(QPoint point);
    void rightClick(QPoint point);
    // Presses at `from`, moves in `steps` even steps to `to`, releases there.
    void drag(QPoint from, QPoint to, int steps = 5);
    // Types the (ASCII) text with the keyboard.
    void type(const QString& text);
    // Chooses the open menu's item with this text and waits until the menu has closed; false when there
    // is no such item or the menu stays open.
    bool chooseMenuItem(const QString& text);
    // Clicks with the mouse on the item with this text of an open menu, once it is shown (an item
    // with a submenu opens it); false when none is shown.
    bool clickMenuItem(const QString& text);
    // Drags the files over the window from outside and drops them at `point`.
    void dropFiles(const QList<QUrl>& files, QPoint point);

private:
    QTemporaryDir m_draft;
    std::unique_ptr<recorder::Slideshow> m_slideshow;
    recorder::CameraFeed m_cameraFeed;
    QQuickView m_window;
};

} // namespace tarnvik::testing
