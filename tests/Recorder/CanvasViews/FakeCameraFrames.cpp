/*
 * Feeds a video sink one still frame. Each time a non-null sink is set, a 640 × 480 picture is
 * painted in two colour halves, copied into a mapped video frame and handed to that sink.
 */
#include "tests/Recorder/CanvasViews/FakeCameraFrames.h"

#include <QImage>
#include <QPainter>
#include <QVideoFrame>

#include <cstring>

namespace tarnvik::testing {

FakeCameraFrames::FakeCameraFrames(QColor left, QColor right, QObject* parent)
    : QObject(parent), m_left(left), m_right(right)
{
}

void FakeCameraFrames::setVideoSink(QVideoSink* sink)
{
    m_sink = sink;
    // A null sink only clears the stored pointer, and nothing is painted.
    if (!sink)
        return;
    QImage picture(640, 480, QImage::Format_RGBX8888);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 320, 480, m_left);
    painter.fillRect(320, 0, 320, 480, m_right);
    painter.end();
    QVideoFrame frame(QVideoFrameFormat(picture.size(), QVideoFrameFormat::Format_RGBX8888));
    // If the frame cannot be mapped for writing, the sink gets no frame at all.
    if (!frame.map(QVideoFrame::WriteOnly))
        return;
    // The copy goes row by row because the frame's bytes per line may differ from the image's. The
    // shorter stride bounds each row.
    for (int row = 0; row < picture.height(); ++row)
        std::memcpy(frame.bits(0) + row * frame.bytesPerLine(0), picture.constScanLine(row),
            std::min<qsizetype>(frame.bytesPerLine(0), picture.bytesPerLine()));
    frame.unmap();
    sink->setVideoFrame(frame);
}

} // namespace tarnvik::testing
