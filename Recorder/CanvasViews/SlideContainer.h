#pragma once

#include "Recorder/Canvas/Slideshow.h"
#include "Recorder/Laser/LaserStrokes.h"

#include <QPointer>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace tarnvik::recorder {

// What the slide area (SlideContainerView.qml) needs of the slideshow: the slide to show and how the
// last change of slide went, whether a recording runs (the slide is then not editable and drags draw
// laser strokes instead), and where the canvas lies in the window, which it reports on every layout.
// Main thread only.
//   SlideContainer { id: container; slideshow: theSlideshow }
class SlideContainer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        tarnvik::recorder::Slideshow* slideshow READ slideshow WRITE setSlideshow NOTIFY slideshowChanged)
    Q_PROPERTY(QString currentSlideId READ currentSlideId NOTIFY currentSlideChanged)
    // Whether the current slide came after the one before it (it comes in from the trailing edge).
    Q_PROPERTY(bool movedForward READ movedForward NOTIFY currentSlideChanged)
    // Whether that change is to be animated (0.25 s, ease in and out).
    Q_PROPERTY(bool animatesSlideChange READ animatesSlideChange NOTIFY currentSlideChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY stateChanged)
    // Whether the current slide has objects selected (the camera bubble then dims).
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    // The laser strokes drawn while recording; they outlive slide changes.
    Q_PROPERTY(tarnvik::recorder::LaserStrokes* strokes READ strokes CONSTANT)

public:
    explicit SlideContainer(QObject* parent = nullptr);
    SlideContainer(util::Scheduler& scheduler, QObject* parent = nullptr);

    Slideshow* slideshow() const { return m_slideshow; }
    void setSlideshow(Slideshow* slideshow);
    QString currentSlideId() const;
    bool movedForward() const;
    bool animatesSlideChange() const;
    bool isRecording() const;
    bool hasSelection() const;
    LaserStrokes* strokes() { return &m_strokes; }

    // The canvas's frame in the window's content, in points; written into the slideshow, which
    // records that region.
    Q_INVOKABLE void reportCanvas(const QRectF& rect);

signals:
    void slideshowChanged(tarnvik::recorder::Slideshow* slideshow);
    void currentSlideChanged();
    void stateChanged();
    void selectionChanged();
    // The canvas changed size: floating bubbles are pulled back inside.
    void canvasResized(const QSizeF& size);

private:
    QPointer<Slideshow> m_slideshow;
    LaserStrokes m_strokes;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace tarnvik::recorder
