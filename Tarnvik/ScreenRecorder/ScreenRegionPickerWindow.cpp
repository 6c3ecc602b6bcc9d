/*
 * Runs the region picker's input and shape. setup must be called once after construction: it
 * covers the screen, loads the QML view and wires the recorder's and the stroke model's signals.
 * While the recorder is idle, drags and arrow keys are turned into regions by RegionGeometry, and
 * setRegion publishes each one in window and desktop coordinates. recorderStateDidChange switches
 * between editing, clicking through and laser drawing. Without a compositor, changes are coalesced
 * by scheduleShapeUpdate into one updateShape, which cuts the region out of the window and adds
 * back the handles, the size label and the strokes.
 */
#include "Tarnvik/ScreenRecorder/ScreenRegionPickerWindow.h"

#include "Platform/WindowSystem/WindowSystem.h"
#include "Recorder/Laser/LaserPointerView.h"
#include "Tarnvik/Logging.h"
#include "Tarnvik/ScreenRecorder/RecordingWindows.h"
#include "Tarnvik/ScreenRecorder/ScreenRecorder.h"
#include "Tarnvik/WindowKit/Screens.h"
#include "Tarnvik/WindowKit/ViewRelease.h"
#include "UICore/QmlEngine.h"
#include "Util/Error.h"
#include "Util/StandardOutput.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QQuickItem>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace tarnvik::app {

namespace {

// Edges get resize cursors; the four corners fall through to the arrow cursor.
Qt::CursorShape cursorFor(Anchor anchor)
{
    switch (anchor) {
    case Anchor::inside:
        return Qt::OpenHandCursor;
    case Anchor::outside:
        return Qt::CrossCursor;
    case Anchor::top:
    case Anchor::bottom:
        return Qt::SizeVerCursor;
    case Anchor::left:
    case Anchor::right:
        return Qt::SizeHorCursor;
    case Anchor::topLeft:
    case Anchor::topRight:
    case Anchor::bottomLeft:
    case Anchor::bottomRight:
        break;
    }
    return Qt::ArrowCursor;
}

// The rectangle is rounded outward to whole pixels before the ellipse is cut. For example, centre
// (10,10) and diameter 8 give the rect (6,6,8,8).
QRegion disc(const QPointF& centre, double diameter)
{
    return {QRectF(centre - QPointF(diameter, diameter) / 2, QSizeF(diameter, diameter)).toAlignedRect(),
        QRegion::Ellipse};
}

// The pixels a stroke covers: its line and, when asked, its end dot (the glow is left out).
QRegion strokeRegion(const recorder::LaserPointer& stroke, bool withDot)
{
    const QList<QPointF>& points = stroke.points();
    // A stroke with no points covers nothing, and one with a single point covers at most its dot.
    if (points.isEmpty())
        return {};
    QRegion region;
    if (points.size() > 1) {
        QPainterPath path(points.first());
        for (qsizetype i = 1; i < points.size(); ++i)
            path.lineTo(points[i]);
        QPainterPathStroker stroker;
        // Two pixels wider than the drawn line, so the hole around it keeps a one-pixel margin on
        // each side. Round caps and joins match the line's ends and bends.
        stroker.setWidth(recorder::LaserPointerView::lineWidth + 2);
        stroker.setCapStyle(Qt::RoundCap);
        stroker.setJoinStyle(Qt::RoundJoin);
        // WindingFill keeps the areas where the stroke crosses itself filled.
        region = QRegion(stroker.createStroke(path).toFillPolygon().toPolygon(), Qt::WindingFill);
    }
    if (withDot)
        region += disc(points.last(), recorder::LaserPointerView::dotDiameter);
    return region;
}

} // namespace

// The compositing flag is read once here and kept const, so every shaping decision follows the
// value at construction.
ScreenRegionPickerWindow::ScreenRegionPickerWindow(
    ScreenRecorder& recorder, platform::WindowSystem& windowSystem, util::Scheduler& scheduler)
    : QQuickView(&uicore::QmlEngineHold::engineForNextHold(), nullptr), m_recorder(recorder),
      m_windowSystem(windowSystem), m_strokes(scheduler), m_compositing(windowSystem.isCompositing())
{
}

ScreenRegionPickerWindow::~ScreenRegionPickerWindow()
{
    // The view shows this window's strokes, which go before the base class would let the view go.
    releaseView(*this);
    util::printLine(
        QString::asprintf("*** deinit: <ScreenRegionPickerWindow: %p>", static_cast<const void*>(this)));
}

void ScreenRegionPickerWindow::setup(QScreen& screen)
{
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    QSurfaceFormat surface = requestedFormat();
    // An 8-bit alpha buffer with a transparent clear colour lets the screen show through wherever
    // the view draws nothing.
    surface.setAlphaBufferSize(8);
    setFormat(surface);
    setColor(Qt::transparent);
    setTitle(QStringLiteral("Region"));
    setScreen(&screen);
    setGeometry(screen.geometry());
    setResizeMode(QQuickView::SizeRootObjectToView);
    loadRecordingView(*this, QStringLiteral("ScreenRegionPickerView.qml"),
        {{QStringLiteral("recorder"), QVariant::fromValue(&m_recorder)},
            {QStringLiteral("strokes"), QVariant::fromValue(&m_strokes)},
            {QStringLiteral("compositing"), m_compositing}});
    // The native window is created here, before keepOnAllDesktops acts on it.
    create();
    keepOnAllDesktops(*this, m_windowSystem);
    // m_displayID goes to the recorder with every setRegion. It follows screenChanged and becomes
    // nullopt when the window has no screen.
    m_displayID = Screens::displayID(screen);
    connect(this, &QWindow::screenChanged, this,
        [this](QScreen* now) { m_displayID = now ? Screens::displayID(*now) : std::nullopt; });

    // A region the recorder already has is kept; the geometry connections below refit it to this
    // window.
    if (m_recorder.regionRect().isNull())
        setRegion(RegionGeometry::defaultRegion(screen.geometry().size()));
    // Moved to another screen, or the screen changed size: the region is made to fit again.
    for (const auto changed :
        {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(this, changed, this, [this] { setRegion(m_recorder.regionRect()); });

    // The recording state and the annotation switch both decide focus, click-through, pointer
    // capture and shape, so both lead to the same handler.
    connect(
        &m_recorder, &ScreenRecorder::stateChanged, this, &ScreenRegionPickerWindow::recorderStateDidChange);
    connect(&m_recorder, &ScreenRecorder::annotationToolsEnabledChanged, this,
        &ScreenRegionPickerWindow::recorderStateDidChange);
    // Applied once now so that the window matches a recorder that is already recording.
    recorderStateDidChange();
    // The shape is refreshed whenever the region moves or a stroke is added, removed or extended.
    connect(&m_recorder, &ScreenRecorder::regionRectChanged, this,
        &ScreenRegionPickerWindow::scheduleShapeUpdate);
    connect(&m_strokes, &recorder::LaserStrokes::rowsInserted, this,
        &ScreenRegionPickerWindow::scheduleShapeUpdate);
    connect(&m_strokes, &recorder::LaserStrokes::rowsRemoved, this,
        &ScreenRegionPickerWindow::scheduleShapeUpdate);
    connect(&m_strokes, &recorder::LaserStrokes::currentStrokeChanged, this,
        &ScreenRegionPickerWindow::scheduleShapeUpdate);
    // The first shape is set right away, not deferred.
    updateShape();
}

Anchor ScreenRegionPickerWindow::anchorAt(const QPointF& point) const
{
    return RegionGeometry::anchor(point, m_recorder.regionRect());
}

void ScreenRegionPickerWindow::setRegion(const QRectF& rect)
{
    // The region is clamped to the window, then published twice. For example, with the window at
    // (1920,0), the region (100,50,400,300) is also sent as (2020,50,400,300) in desktop
    // coordinates.
    const QRectF region = RegionGeometry::keptInside(rect, bounds());
    m_recorder.setRegionRect(region);
    m_recorder.setScreenRegionRect(region.translated(position()));
    m_recorder.setDisplayID(m_displayID);
}

void ScreenRegionPickerWindow::recorderStateDidChange()
{
    m_editable = m_recorder.isIdle();
    // A window that can't be edited takes no focus, so typing goes to the applications beneath.
    setFlag(Qt::WindowDoesNotAcceptFocus, !m_editable);
    if (!m_editable) {
        // Any drag in progress ends when recording starts, and the recorder's isDrawingRegion is
        // cleared with it.
        setDragSession(std::nullopt);
        unsetCursor();
    }
    // Recording without the laser pointer: the user works in the applications beneath.
    const bool annotating = m_recorder.isRecording() && m_recorder.annotationToolsEnabled();
    try {
        // Clicks pass through only while recording without the laser. When idle, or when recording
        // with the laser, the window keeps the pointer.
        m_windowSystem.setInputTransparent(*this, m_recorder.isRecording() && !annotating);
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("letting clicks through the region picker: ") + util::describe(error));
    }
    // Without a compositor the region is a hole in the window, and the pointer over it would reach the
    // applications beneath instead of drawing the strokes that are to be recorded there.
    if (!m_compositing) {
        try {
            m_windowSystem.setPointerTaken(*this, annotating);
        } catch (const std::exception& error) {
            logger().error(QStringLiteral("taking the pointer for the laser: ") + util::describe(error));
        }
    }
    scheduleShapeUpdate();
}

void ScreenRegionPickerWindow::setDragSession(std::optional<DragSession> session)
{
    m_dragSession = std::move(session);
    // The recorder's isDrawingRegion always mirrors whether a drag session exists.
    m_recorder.setIsDrawingRegion(m_dragSession.has_value());
}

void ScreenRegionPickerWindow::updateCursor(const QPointF& point)
{
    setCursor(cursorFor(anchorAt(point)));
}

void ScreenRegionPickerWindow::mousePressEvent(QMouseEvent* event)
{
    // When the region is locked, events go to the base view so that the QML items get them.
    if (!m_editable) {
        QQuickView::mousePressEvent(event);
        return;
    }
    // The press is only accepted; the drag begins on the first move with the button held.
    event->accept();
}

void ScreenRegionPickerWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_editable) {
        QQuickView::mouseMoveEvent(event);
        return;
    }
    event->accept();
    const QPointF point = event->position();
    // Hovering without the left button only updates the cursor for the anchor beneath it.
    if (!(event->buttons() & Qt::LeftButton)) {
        updateCursor(point);
        return;
    }
    // The first movement of a press starts the drag; the region follows from the next one.
    if (!m_dragSession) {
        // m_startRect is the region at drag start. The session starts with its start, previous and
        // end points all at the press's first moved position.
        m_startRect = m_recorder.regionRect();
        setDragSession(DragSession {point, point, point, anchorAt(point)});
        return;
    }
    DragSession session = *m_dragSession;
    session.endPoint = point;
    // The session with the new end point is published before draggedRegion runs. previousPoint
    // still holds the last move, and it is advanced only after the region is set.
    setDragSession(session);
    setRegion(RegionGeometry::draggedRegion(session, m_startRect, m_recorder.regionRect(), bounds()));
    session.previousPoint = point;
    setDragSession(session);
}

void ScreenRegionPickerWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_editable) {
        QQuickView::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // Releasing ends the drag and clears isDrawingRegion.
    setDragSession(std::nullopt);
}

void ScreenRegionPickerWindow::keyPressEvent(QKeyEvent* event)
{
    if (m_editable) {
        // An arrow key moves 1 point, or 10 with Shift; the region is kept inside the window.
        const double step = event->modifiers().testFlag(Qt::ShiftModifier) ? 10 : 1;
        std::optional<QPointF> move;
        switch (event->key()) {
        case Qt::Key_Escape:
            // Escape closes the picker only while it is editable; otherwise the key goes to the
            // base view.
            close();
            return;
        case Qt::Key_Up:
            move = QPointF(0, -step);
            break;
        case Qt::Key_Down:
            move = QPointF(0, step);
            break;
        case Qt::Key_Left:
            move = QPointF(-step, 0);
            break;
        case Qt::Key_Right:
            move = QPointF(step, 0);
            break;
        default:
            break;
        }
        if (move) {
            setRegion(RegionGeometry::nudged(m_recorder.regionRect(), *move, bounds()));
            return;
        }
    }
    // Keys that aren't handled above, and every key while recording, go to the base view.
    QQuickView::keyPressEvent(event);
}

void ScreenRegionPickerWindow::scheduleShapeUpdate()
{
    // std::exchange sets the flag and returns its old value, so any further call before the timer
    // fires does nothing, and a burst of changes makes one update. With a compositor no update is
    // ever scheduled.
    if (m_compositing || std::exchange(m_isShapeUpdateScheduled, true))
        return;
    // After the view has laid itself out for the change (the size label's width follows the region).
    QTimer::singleShot(0, this, [this] {
        // The flag is cleared before updateShape, so a change made during it schedules a new
        // update.
        m_isShapeUpdateScheduled = false;
        updateShape();
    });
}

void ScreenRegionPickerWindow::updateShape()
{
    if (m_compositing)
        return;
    // The region is rounded outward to whole pixels, then subtracted from the full window to make
    // the hole.
    const QRect region = m_recorder.regionRect().toAlignedRect();
    QRegion shape = QRegion(QRect(QPoint(), size())) - region;
    if (!m_recorder.isRecording()) {
        // The corners use x+width and y+height, the edges of the hole, not QRect's right() and
        // bottom(), which stop one pixel short. For example, the region (100,100,200,150) gives
        // 8-pixel discs at (100,100), (300,100), (100,250) and (300,250).
        for (const QPoint& corner : {region.topLeft(), QPoint(region.x() + region.width(), region.y()),
                 QPoint(region.x(), region.y() + region.height()),
                 QPoint(region.x() + region.width(), region.y() + region.height())})
            shape += disc(corner, 8);
        // The size label, found by the object name "sizeLabel", stays visible. It is skipped while
        // the view has no root object or no such label.
        if (const auto* label =
                rootObject() ? rootObject()->findChild<QQuickItem*>(QStringLiteral("sizeLabel")) : nullptr)
            shape += label->mapRectToScene(label->boundingRect()).toAlignedRect();
    } else if (m_recorder.annotationToolsEnabled()) {
        // Finished strokes add only their lines; the stroke being drawn also adds its end dot.
        for (int row = 0; row < m_strokes.rowCount(); ++row)
            shape += strokeRegion(m_strokes.data(m_strokes.index(row), recorder::LaserStrokes::strokeRole)
                                      .value<recorder::LaserPointer>(),
                false);
        shape += strokeRegion(m_strokes.currentStroke(), true);
    }
    try {
        // A shaping failure is logged and not rethrown.
        m_windowSystem.setVisibleRegion(*this, shape);
    } catch (const std::exception& error) {
        logger().error(QStringLiteral("shaping the region picker: ") + util::describe(error));
    }
}

} // namespace tarnvik::app
