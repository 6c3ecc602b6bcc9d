#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVideoSink>

namespace tarnvik::testing {

// A camera for machines without one: hands the view's sink one picture, its left half `left` and its
// right half `right` (so a mirrored view shows them swapped), 640 × 480 like a common webcam.
class FakeCameraFrames : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVideoSink* videoSink READ videoSink WRITE setVideoSink)

public:
    FakeCameraFrames(QColor left, QColor right, QObject* parent = nullptr);

    QVideoSink* videoSink() const { return m_sink; }
    void setVideoSink(QVideoSink* sink);

private:
    QColor m_left;
    QColor m_right;
    QPointer<QVideoSink> m_sink;
};

} // namespace tarnvik::testing
