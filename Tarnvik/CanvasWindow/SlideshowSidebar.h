#pragma once

#include "Recorder/Canvas/Slideshow.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarnvik::app {

// What the slide sidebar and the horizontal slide navigator show and do: the slides by id, the current
// one, whether a slide may be deleted and whether the add tile shows (only while editing), and the
// reordering by dragging one thumbnail over others. Thumbnails draw a slide's objects over its
// background, never its camera bubble. Main thread only.
class SlideshowSidebar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the canvas window")
    Q_PROPERTY(QStringList slideIds READ slideIds NOTIFY slidesChanged)
    Q_PROPERTY(QString currentSlideId READ currentSlideId NOTIFY slidesChanged)
    Q_PROPERTY(QString lastSlideId READ lastSlideId NOTIFY slidesChanged)
    Q_PROPERTY(bool canDeleteSlides READ canDeleteSlides NOTIFY slidesChanged)
    Q_PROPERTY(bool showsAddTile READ showsAddTile NOTIFY showsAddTileChanged)
    // The canvas's size, which thumbnails are drawn at before scaling.
    Q_PROPERTY(QSizeF canvasSize READ canvasSize NOTIFY canvasSizeChanged)

public:
    explicit SlideshowSidebar(recorder::Slideshow& slideshow, QObject* parent = nullptr);

    QStringList slideIds() const;
    QString currentSlideId() const;
    QString lastSlideId() const;
    // False while the slideshow holds a single slide, which it would refuse to delete anyway.
    bool canDeleteSlides() const { return m_slideshow.slides().size() > 1; }
    bool showsAddTile() const { return m_slideshow.isEditing(); }
    QSizeF canvasSize() const { return m_slideshow.canvasSize(); }
    // The slide area reports that the canvas changed size (the slideshow does not tell).
    Q_INVOKABLE void canvasDidResize() { emit canvasSizeChanged(); }

    Q_INVOKABLE void goToSlide(const QString& slideId);
    Q_INVOKABLE void duplicateSlide(const QString& slideId);
    Q_INVOKABLE void deleteSlide(const QString& slideId);
    Q_INVOKABLE void addSlide();
    // A thumbnail's drag started; the slide is remembered as it is now until the next drag starts.
    Q_INVOKABLE void startDrag(const QString& slideId);
    // The drag entered another thumbnail: the dragged slide moves to that thumbnail's place at once,
    // before the drop. Entering its own thumbnail, or a drag of nothing, changes nothing.
    Q_INVOKABLE void dragEntered(const QString& targetSlideId);
    // The factor that fits the canvas into a thumbnail this high; 0 while the canvas has no size yet.
    Q_INVOKABLE double thumbnailScale(double thumbnailHeight) const;

signals:
    void slidesChanged();
    void showsAddTileChanged();
    void canvasSizeChanged();

private:
    std::optional<recorder::Slide> slide(const QString& slideId) const;

    recorder::Slideshow& m_slideshow;
    std::optional<recorder::Slide> m_draggedSlide;
};

} // namespace tarnvik::app
