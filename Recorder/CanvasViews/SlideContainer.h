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
//
// The slide to show is the one at the current index. It changes with the index, and also with the
// slide list when another slide comes to stand at the same index (a restored draft, the current slide
// deleted), without an animation then. A change of the list is looked at once the slideshow is done
// with it, after the current event: moving a slide reorders the list first and points the index at
// the moved slide after, and the slide shown must not change in between. Main thread only.
//   SlideContainer { id: container; slideshow: theSlideshow }
class SlideContainer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        tarnvik::recorder::Slideshow* slideshow READ slideshow WRITE setSlideshow NOTIFY slideshowChanged)
    // The id of the slide shown.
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
    const QString& currentSlideId() const { return m_currentSlideId; }
    bool movedForward() const;
    bool animatesSlideChange() const { return m_animatesSlideChange; }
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
    // Shows the slide now at the current index, when it is not the one shown.
    void followCurrentSlide(bool animated);
    void slidesDidChange();

    QPointer<Slideshow> m_slideshow;
    QString m_currentSlideId;
    bool m_animatesSlideChange = false;
    bool m_isFollowQueued = false;
    LaserStrokes m_strokes;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace tarnvik::recorder
