#pragma once

#include "Recorder/Canvas/Slideshow.h"
#include "Recorder/CanvasViews/PinchGesture.h"
#include "Recorder/CanvasViews/SlideObjectsModel.h"

#include <QColor>
#include <QPointer>
#include <QQmlParserStatus>
#include <QRectF>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarnvik::recorder {

// What the views of one slide do to it: the editable slide (SlideView.qml), its object views and
// their text, emoji and image views call these invokables, and read the slide through `objects` and
// the properties below. Every change is one assignment of the slide into the slideshow's slide list,
// as the window's toolbar and the draft store expect; a change that changes nothing writes nothing.
// The slide is found by its id, so a view sliding out after the current slide changed still edits
// (and shows) its own slide. Main thread only.
//
//   SlideEditor { id: editor; slideshow: theSlideshow; slideId: theSlideshow.slides[i].id }
class SlideEditor : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(
        tarnvik::recorder::Slideshow* slideshow READ slideshow WRITE setSlideshow NOTIFY slideshowChanged)
    Q_PROPERTY(QString slideId READ slideId WRITE setSlideId NOTIFY slideChanged)
    // The slide's objects, back to front.
    Q_PROPERTY(tarnvik::recorder::SlideObjectsModel* objects READ objects CONSTANT)
    // The background's colours top to bottom, for SlideBackgroundView.
    Q_PROPERTY(QList<QColor> backgroundColors READ backgroundColors NOTIFY slideChanged)
    // The colour of content over the background (outlines, the rubber band, automatic text): black on
    // light backgrounds, white on dark ones.
    Q_PROPERTY(QColor foregroundColor READ foregroundColor NOTIFY slideChanged)
    Q_PROPERTY(bool foregroundIsDark READ foregroundIsDark NOTIFY slideChanged)
    Q_PROPERTY(int selectionCount READ selectionCount NOTIFY slideChanged)
    // The frame around a multiple selection in canvas points; an empty rectangle when there is none.
    Q_PROPERTY(QRectF selectionBounds READ selectionBounds NOTIFY selectionBoundsChanged)
    Q_PROPERTY(bool hasSelectionBounds READ hasSelectionBounds NOTIFY selectionBoundsChanged)
    // The rubber band of a selection drag; an empty rectangle between drags.
    Q_PROPERTY(QRectF rubberBand READ rubberBand NOTIFY rubberBandChanged)
    Q_PROPERTY(bool hasRubberBand READ hasRubberBand NOTIFY rubberBandChanged)
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY stateChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY stateChanged)
    // The object whose text is being typed into, "" when none: window shortcuts (delete, copy, paste,
    // the arrows) stay off meanwhile, so that they reach the text instead.
    Q_PROPERTY(QString editingObjectId READ editingObjectId NOTIFY editingObjectIdChanged)
    Q_PROPERTY(bool isEditingText READ isEditingText NOTIFY editingObjectIdChanged)
    // Changes whenever another picture of an image object has been read, so image views ask again.
    Q_PROPERTY(int imageGeneration READ imageGeneration NOTIFY imageGenerationChanged)

public:
    explicit SlideEditor(QObject* parent = nullptr);
    ~SlideEditor() override;

    Slideshow* slideshow() const { return m_slideshow; }
    void setSlideshow(Slideshow* slideshow);
    const QString& slideId() const { return m_slideId; }
    void setSlideId(const QString& slideId);
    SlideObjectsModel* objects() { return &m_objects; }

    // The slide shown: nothing until the slideshow holds a slide with this id.
    std::optional<Slide> slide() const;

    QList<QColor> backgroundColors() const;
    QColor foregroundColor() const;
    bool foregroundIsDark() const;
    int selectionCount() const;
    QRectF selectionBounds() const;
    bool hasSelectionBounds() const { return !selectionBounds().isNull(); }
    const QRectF& rubberBand() const { return m_rubberBand; }
    bool hasRubberBand() const { return m_hasRubberBand; }
    bool isEditing() const;
    bool isRecording() const;
    const QString& editingObjectId() const { return m_editingObjectId; }
    bool isEditingText() const { return !m_editingObjectId.isEmpty(); }
    int imageGeneration() const { return m_imageGeneration; }

    // Objects.
    // A tap on an object: selects it alone, or (with `extend`, the shift or control key) adds it to the
    // selection or takes it out; a tap on a selected image or full-screen object deselects it, one on
    // a selected floating text or emoji leaves it selected for editing.
    Q_INVOKABLE void tapObject(const QString& objectId, bool extend = false);
    // A drag of an object by `translation` since the drag began; moves it by what is new since the
    // previous call. endObjectDrag() ends the drag.
    Q_INVOKABLE void dragObject(const QString& objectId, const QPointF& translation);
    Q_INVOKABLE void endObjectDrag(const QString& objectId);
    // A pinch (magnification and rotation in degrees since it began) scales and turns the object from
    // the scale and angle it had when beginPinch() was called.
    Q_INVOKABLE void beginPinch(const QString& objectId);
    Q_INVOKABLE void pinchObject(const QString& objectId, double magnification, double rotationDegrees);
    Q_INVOKABLE void endPinch(const QString& objectId);
    // The text of a text object, or the emoji of an emoji object, as a whole.
    Q_INVOKABLE void setContent(const QString& objectId, const QString& content);
    // An object's content took (or lost) the keyboard focus: taking it selects the object.
    Q_INVOKABLE void setFocused(const QString& objectId, bool focused);
    // The object's view reports where it is drawn, in canvas points (kept in the slideshow).
    Q_INVOKABLE void reportFrame(const QString& objectId, const QRectF& frame);
    Q_INVOKABLE void bringToFront(const QString& objectId);
    Q_INVOKABLE void sendToBack(const QString& objectId);
    // Copies this one object to the clipboard, whatever else is selected.
    Q_INVOKABLE void copyObject(const QString& objectId);
    // Removes the object and its id from the selection; other selected objects stay selected.
    Q_INVOKABLE void deleteObject(const QString& objectId);

    // The background.
    // A tap on the background clears the selection (writing nothing when there is none).
    Q_INVOKABLE void tapBackground();
    // A double tap on the background adds a text object with the default text, unselected.
    Q_INVOKABLE void doubleTapBackground();
    Q_INVOKABLE void paste();

    // The rubber band: a drag from `start` by `translation` selects, live, exactly the objects with a
    // known frame that the band touches.
    Q_INVOKABLE void dragRubberBand(const QPointF& start, const QPointF& translation);
    Q_INVOKABLE void endRubberBand();
    // A drag of the selection frame moves every selected object along.
    Q_INVOKABLE void dragSelection(const QPointF& translation);
    Q_INVOKABLE void endSelectionDrag();

    // The window's keyboard actions on this slide: ignored while text is being typed.
    Q_INVOKABLE void deleteSelection();
    Q_INVOKABLE void copySelection();
    Q_INVOKABLE void pasteFromKeyboard();
    Q_INVOKABLE void cancelSelection();
    Q_INVOKABLE void previousSlide();
    Q_INVOKABLE void nextSlide();

    // Files dropped at `location` (canvas points): each picture becomes an image object centred there.
    // A file that holds no picture this program can read is refused with failed().
    Q_INVOKABLE void dropFiles(const QList<QUrl>& urls, const QPointF& location);

    // The source of an image object's picture for a QML Image (through the "canvas" image provider);
    // empty until the slideshow has read the picture. Pass imageGeneration, so that the binding asks
    // again when another picture has been read.
    Q_INVOKABLE QUrl imageSource(const QString& assetPath, int generation) const;
    // The size an image object is laid out at: see imageFrameSize().
    Q_INVOKABLE QSizeF imageFrameSize(
        const QSizeF& pictureSize, const QSizeF& canvasSize, bool fullScreen) const;

    // Reads the object's current value, applies the change to it and, when the change reports one,
    // writes the whole object back in one assignment of the slide. False when nothing was written.
    bool updateObject(const QString& objectId, const std::function<bool(CanvasObject&)>& change);

    void classBegin() override { }
    void componentComplete() override;

signals:
    void slideshowChanged(tarnvik::recorder::Slideshow* slideshow);
    void slideChanged();
    void selectionBoundsChanged();
    void rubberBandChanged(const QRectF& rubberBand);
    void stateChanged();
    void editingObjectIdChanged(const QString& editingObjectId);
    void imageGenerationChanged(int imageGeneration);
    // Something the user asked for could not be done; the message says what and why.
    void failed(const QString& message);

private:
    // Applies the change to a copy of the slide and assigns it when the change reports one.
    bool update(const std::function<bool(Slide&)>& change);
    void slidesChanged();
    void stateDidChange();
    void registerImageProvider();
    QCoro::Task<> insertDroppedFile(QUrl url, QPointF location);

    QPointer<Slideshow> m_slideshow;
    QString m_slideId;
    SlideObjectsModel m_objects;
    QRectF m_rubberBand;
    bool m_hasRubberBand = false;
    QHash<QString, QSizeF> m_lastObjectDrags;
    std::optional<QSizeF> m_lastSelectionDrag;
    QHash<QString, PinchGesture> m_pinches;
    QString m_editingObjectId;
    int m_imageGeneration = 0;
    QString m_imageKey;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace tarnvik::recorder
