#pragma once

#include "Recorder/Laser/LaserStrokes.h"
#include "Tarnvik/ScreenRecorder/RegionGeometry.h"
#include "UICore/QmlEngine.h"

#include <QQuickView>

#include <optional>

class QScreen;

namespace tarnvik::platform {
class WindowSystem;
}
namespace tarnvik::util {
class Scheduler;
}

namespace tarnvik::app {

class ScreenRecorder;

// The region picker: a frameless window over a whole screen (ScreenRegionPickerView.qml) in which the
// user draws the region to record by dragging outside the current one, moves it by dragging inside,
// resizes it by its edges and corners, and nudges it with the arrow keys (Shift: 10 points). Every
// change goes to the recorder as regionRect (window coordinates), screenRegionRect (desktop
// coordinates) and displayID, kept inside the screen and at least RegionGeometry::minimumSize.
//
// While the recorder is idle the picker takes the keyboard (Escape closes it) and the pointer; while it
// records with the laser pointer on, the pointer draws strokes; while it records without, every click
// goes through to what lies beneath. Without a compositor the window's shape leaves the region out, so
// the region shows the real screen and is recorded as it is. Main thread only.
class ScreenRegionPickerWindow final : public QQuickView {
    Q_OBJECT

public:
    ScreenRegionPickerWindow(
        ScreenRecorder& recorder, platform::WindowSystem& windowSystem, util::Scheduler& scheduler);
    // Releases the view first, then writes "*** deinit: <…>" to standard output.
    ~ScreenRegionPickerWindow() override;

    // Covers the screen, loads the view and follows the recorder; a recorder without a region gets the
    // default one, centred on the screen.
    void setup(QScreen& screen);

    // The part of the region the point (window coordinates) touches.
    Anchor anchorAt(const QPointF& point) const;
    // Publishes the region (window coordinates), kept inside the window.
    void setRegion(const QRectF& rect);
    // Whether the region can be changed: the recorder is idle.
    bool isEditable() const { return m_editable; }

    recorder::LaserStrokes& strokes() { return m_strokes; }

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRectF bounds() const { return QRectF(QPointF(), QSizeF(size())); }
    void recorderStateDidChange();
    void setDragSession(std::optional<DragSession> session);
    void updateCursor(const QPointF& point);
    // Without a compositor: the window's shape, everything but the region plus what is drawn over it.
    void scheduleShapeUpdate();
    void updateShape();

    // Keeps the QML engine the base class was made with until the window goes.
    uicore::QmlEngineHold m_engineHold;
    ScreenRecorder& m_recorder;
    platform::WindowSystem& m_windowSystem;
    recorder::LaserStrokes m_strokes;
    const bool m_compositing;
    bool m_editable = true;
    std::optional<DragSession> m_dragSession;
    QRectF m_startRect;
    std::optional<quint32> m_displayID; // of the window's screen
    bool m_isShapeUpdateScheduled = false;
};

} // namespace tarnvik::app
