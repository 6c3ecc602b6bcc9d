/*
 * Paints the camera bubble: a black disc clipped from the item's rectangle, then the frame scaled
 * to cover it, centred and mirrored. Each setter publishes its change and asks for a repaint.
 */
#include "CameraFrameView.h"

#include "Util/Observable.h"

#include <QPainter>
#include <QPainterPath>

namespace tarnvik::app {

CameraFrameView::CameraFrameView(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void CameraFrameView::setFrame(const QImage& frame)
{
    util::publish(this, m_frame, frame, &CameraFrameView::frameChanged);
    update();
}

void CameraFrameView::setFrameVisible(bool visible)
{
    util::publish(this, m_frameVisible, visible, &CameraFrameView::frameVisibleChanged);
    update();
}

void CameraFrameView::paint(QPainter* painter)
{
    const QRectF disc(0, 0, width(), height());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addEllipse(disc);
    painter->setClipPath(clip);
    painter->fillRect(disc, Qt::black);
    if (!m_frameVisible || m_frame.isNull())
        return;
    // Fill the disc: scale the frame until it covers it, centre it, crop the rest.
    const QSizeF frameSize = m_frame.size();
    // The larger ratio covers the disc: a 1280 × 720 frame in a 200 × 200 item scales by 0.278 to
    // about 356 × 200, placed at x = −78, with its sides clipped.
    const double scale = std::max(disc.width() / frameSize.width(), disc.height() / frameSize.height());
    const QSizeF drawn = frameSize * scale;
    const QRectF target((disc.width() - drawn.width()) / 2, (disc.height() - drawn.height()) / 2,
        drawn.width(), drawn.height());
    painter->save();
    // Maps x to width − x, so the centred target stays centred and only the picture is mirrored.
    painter->translate(disc.width(), 0);
    painter->scale(-1, 1);
    painter->drawImage(target, m_frame);
    painter->restore();
}

} // namespace tarnvik::app
