/*
 * Paints the latest camera frame into a Quick item: scaled to cover the item, centred, mirrored
 * left to right, and clipped to the outline cornerRadius() gives. Setters and size changes
 * schedule repaints.
 */
#include "Recorder/LiveCamera/LiveCameraView.h"

#include "Util/Observable.h"
#include "Util/StandardOutput.h"

#include <QPainter>
#include <QPainterPath>

namespace tarnvik::recorder {

LiveCameraView::LiveCameraView(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // The corner radius follows the size.
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

LiveCameraView::~LiveCameraView()
{
    util::printLine(QStringLiteral("*** deinit: Recorder.LiveCameraView"));
}

void LiveCameraView::setFrame(const QImage& frame)
{
    util::publish(this, m_frame, frame, &LiveCameraView::frameChanged);
    update();
}

void LiveCameraView::setFullScreen(bool fullScreen)
{
    util::publish(this, m_fullScreen, fullScreen, &LiveCameraView::fullScreenChanged);
    update();
}

void LiveCameraView::paint(QPainter* painter)
{
    const QRectF bounds(0, 0, width(), height());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath outline;
    outline.addRoundedRect(bounds, cornerRadius(), cornerRadius());
    painter->setClipPath(outline);
    painter->fillRect(bounds, Qt::black);
    // A null frame has zero size and an empty item has a zero side; either would divide by zero in
    // the scale below, so both stop at the black fill.
    if (m_frame.isNull() || bounds.isEmpty())
        return;
    // Aspect fill: the picture covers the item and its overflow is cropped evenly on both sides.
    const QSizeF picture = m_frame.size();
    // For a 200×100 item and a 640×480 frame: max(0.3125, 0.208) = 0.3125, drawn 200×150, target y
    // = −25, so 25 pixels are cut top and bottom.
    const double scale = std::max(bounds.width() / picture.width(), bounds.height() / picture.height());
    const QSizeF drawn = picture * scale;
    const QRectF target((bounds.width() - drawn.width()) / 2, (bounds.height() - drawn.height()) / 2,
        drawn.width(), drawn.height());
    // Mirrored, as a person expects to see themselves.
    painter->translate(bounds.width(), 0);
    // Translating by the width and flipping maps x to width − x; the centred target lands on
    // itself, so the crop stays even.
    painter->scale(-1, 1);
    painter->drawImage(target, m_frame);
}

} // namespace tarnvik::recorder
