/*
 * Edits one slide of a slideshow, chosen by id, for the QML slide view. Taps, drags, pinches, text
 * focus, the rubber band, keyboard commands and dropped files each become a change of that slide.
 * Every change goes through update: it copies the slideshow's slide list, lets a closure change
 * the matching slide, and writes the whole list back only when the closure reports a change.
 * slidesChanged re-reads the slide and republishes the derived properties. Per-gesture state, such
 * as last drag translations, pinches in progress, the rubber band and the object being typed into,
 * lives in the editor, not in the slide.
 */
#include "Recorder/CanvasViews/SlideEditor.h"

#include "Recorder/CanvasViews/CanvasImageProvider.h"
#include "Recorder/CanvasViews/DroppedPicture.h"
#include "Recorder/CanvasViews/ImageFrame.h"
#include "Recorder/CanvasViews/SelectionRules.h"
#include "Recorder/CanvasViews/SlideBackgroundView.h"
#include "Recorder/Logging.h"
#include "UICore/FileItemProvider.h"
#include "Util/Error.h"
#include "Util/Observable.h"

#include <QMimeData>
#include <QQmlEngine>

namespace tarnvik::recorder {

SlideEditor::SlideEditor(QObject* parent) : QObject(parent)
{
}

SlideEditor::~SlideEditor() = default;

void SlideEditor::setSlideshow(Slideshow* slideshow)
{
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_slideshow = slideshow;
    // The image key names the current slideshow in image URLs, so it is dropped and registered
    // again with each slideshow.
    m_imageKey.clear();
    if (slideshow) {
        m_imageKey = CanvasImageProvider::registerSlideshow(slideshow);
        m_connections = {
            connect(slideshow, &Slideshow::slidesChanged, this, &SlideEditor::slidesChanged),
            connect(slideshow, &Slideshow::stateChanged, this, &SlideEditor::stateDidChange),
            connect(slideshow, &Slideshow::imageLoaded, this,
                [this] {
                    // Each loaded image bumps the generation. Image sources carry it, so QML asks
                    // for the picture again once it is ready.
                    util::publish(
                        this, m_imageGeneration, m_imageGeneration + 1, &SlideEditor::imageGenerationChanged);
                }),
        };
        // The QML engine may not be known yet; componentComplete tries again.
        registerImageProvider();
    }
    emit slideshowChanged(slideshow);
    emit stateChanged();
    // Re-reads the slide for the new slideshow, which gives no slide when the slideshow is null.
    slidesChanged();
}

void SlideEditor::stateDidChange()
{
    // Presenting shows no selection, and nothing is typed into.
    if (!isEditing()) {
        util::publish(this, m_editingObjectId, QString(), &SlideEditor::editingObjectIdChanged);
        // Leaving edit mode clears the edited object and deselects everything on the slide.
        tapBackground();
    }
    emit stateChanged();
}

void SlideEditor::setSlideId(const QString& slideId)
{
    // There is no equality check, so every assignment re-reads the slide.
    m_slideId = slideId;
    slidesChanged();
}

void SlideEditor::componentComplete()
{
    registerImageProvider();
}

void SlideEditor::registerImageProvider()
{
    // Nothing is installed when the editor was not created by a QML engine.
    if (QQmlEngine* engine = qmlEngine(this))
        CanvasImageProvider::installIn(*engine);
}

std::optional<Slide> SlideEditor::slide() const
{
    if (!m_slideshow)
        return std::nullopt;
    // The slide is found by id on each call. When the id is absent, every edit below does nothing.
    for (const Slide& slide : m_slideshow->slides())
        if (slide.id() == m_slideId)
            return slide;
    return std::nullopt;
}

void SlideEditor::slidesChanged()
{
    const std::optional<Slide> current = slide();
    // The object model receives the slide, or nothing when it has disappeared.
    m_objects.setSlide(current);
    // An object being typed into that is gone, or no longer selected, is no longer edited.
    if (!m_editingObjectId.isEmpty()) {
        const bool stillEdited = current && current->object(m_editingObjectId)
            && current->selectedObjectIds().contains(m_editingObjectId);
        if (!stillEdited)
            util::publish(this, m_editingObjectId, QString(), &SlideEditor::editingObjectIdChanged);
    }
    emit slideChanged();
    emit selectionBoundsChanged();
}

QList<QColor> SlideEditor::backgroundColors() const
{
    const std::optional<Slide> current = slide();
    return current ? recorder::backgroundColors(current->background()) : QList<QColor>();
}

bool SlideEditor::foregroundIsDark() const
{
    const std::optional<Slide> current = slide();
    // With no slide, the foreground counts as dark, so foregroundColor is black.
    return !current || isDark(current->background().foregroundMode());
}

QColor SlideEditor::foregroundColor() const
{
    return foregroundIsDark() ? QColor(Qt::black) : QColor(Qt::white);
}

int SlideEditor::selectionCount() const
{
    const std::optional<Slide> current = slide();
    return current ? int(current->selectedObjectIds().size()) : 0;
}

QRectF SlideEditor::selectionBounds() const
{
    const std::optional<Slide> current = slide();
    if (!current || !m_slideshow)
        return {};
    // The result is an empty rect unless two or more selected objects have reported frames.
    return recorder::selectionBounds(*current, m_slideshow->rectCache()).value_or(QRectF());
}

bool SlideEditor::isEditing() const
{
    return m_slideshow && m_slideshow->isEditing();
}

bool SlideEditor::isRecording() const
{
    return m_slideshow && m_slideshow->isRecording();
}

bool SlideEditor::update(const std::function<bool(Slide&)>& change)
{
    if (!m_slideshow)
        return false;
    // The closure works on a copy. The slideshow only sees the change when setSlides writes the
    // whole list back.
    QList<Slide> slides = m_slideshow->slides();
    for (Slide& slide : slides) {
        if (slide.id() != m_slideId)
            continue;
        // A closure that reports no change leaves the slideshow untouched, so no slidesChanged
        // follows. An unknown slide id also returns false.
        if (!change(slide))
            return false;
        m_slideshow->setSlides(std::move(slides));
        return true;
    }
    return false;
}

bool SlideEditor::updateObject(const QString& objectId, const std::function<bool(CanvasObject&)>& change)
{
    return update([&](Slide& slide) {
        std::optional<CanvasObject> object = slide.object(objectId);
        // The object is a copy; it is written back into the slide only when change returns true.
        if (!object || !change(*object))
            return false;
        slide.updateObject(*object);
        return true;
    });
}

void SlideEditor::tapObject(const QString& objectId, bool extend)
{
    update([&](Slide& slide) {
        const std::optional<CanvasObject> object = slide.object(objectId);
        if (!object)
            return false;
        const bool selected = slide.isSelected(*object);
        // Extending toggles the object's membership in the selection and bypasses the tap rules.
        if (extend) {
            if (selected)
                slide.deselectObject(*object);
            else
                slide.selectObject(*object, Slide::SelectionChange::add);
            return true;
        }
        switch (objectTapEffect(*object, selected)) {
        case ObjectTapEffect::select:
            slide.selectObject(*object, Slide::SelectionChange::replace);
            return true;
        case ObjectTapEffect::deselect:
            slide.deselectObject(*object);
            return true;
        case ObjectTapEffect::none:
            break;
        }
        // A tap on selected floating text or emoji writes nothing back.
        return false;
    });
}

void SlideEditor::dragObject(const QString& objectId, const QPointF& translation)
{
    const QSizeF total(translation.x(), translation.y());
    const auto last = m_lastObjectDrags.constFind(objectId);
    // The drag reports its total translation. Example: totals of 10, 20 and 30 move the object by
    // 10 each time, not by 60.
    const QSizeF increment =
        dragIncrement(total, last == m_lastObjectDrags.constEnd() ? std::nullopt : std::optional(*last));
    m_lastObjectDrags.insert(objectId, total);
    updateObject(objectId, [&](CanvasObject& object) {
        return object.translate(QPointF(increment.width(), increment.height()));
    });
}

void SlideEditor::endObjectDrag(const QString& objectId)
{
    // This must run at the end of each drag. Otherwise the next drag of the same object subtracts
    // the old total from its first step.
    m_lastObjectDrags.remove(objectId);
}

void SlideEditor::beginPinch(const QString& objectId)
{
    const std::optional<Slide> current = slide();
    // The pinch starts from the object's current scale and rotation. For a missing object, no
    // pinch is recorded and pinchObject ignores the gesture.
    if (const std::optional<CanvasObject> object = current ? current->object(objectId) : std::nullopt)
        m_pinches.insert(objectId, PinchGesture(object->scale(), object->rotation()));
}

void SlideEditor::pinchObject(const QString& objectId, double magnification, double rotationDegrees)
{
    const auto pinch = m_pinches.find(objectId);
    if (pinch == m_pinches.end())
        return;
    // The view reports degrees, while PinchGesture works in radians.
    const PinchGesture::Change change = pinch->update(magnification, qDegreesToRadians(rotationDegrees));
    // Nothing is written until the pinch is recognised.
    if (!change.scale && !change.rotation)
        return;
    updateObject(objectId, [&](CanvasObject& object) {
        if (change.scale)
            object.setScale(*change.scale);
        if (change.rotation)
            object.setRotation(*change.rotation);
        return true;
    });
}

void SlideEditor::endPinch(const QString& objectId)
{
    m_pinches.remove(objectId);
}

void SlideEditor::setContent(const QString& objectId, const QString& content)
{
    updateObject(objectId, [&](CanvasObject& object) {
        // Unchanged text writes nothing, so typing the same content causes no slide update.
        if (object.content == content)
            return false;
        object.content = content;
        return true;
    });
}

void SlideEditor::setFocused(const QString& objectId, bool focused)
{
    // Focusing an object selects it alone, unless it is already selected.
    if (focused) {
        update([&](Slide& slide) {
            const std::optional<CanvasObject> object = slide.object(objectId);
            if (!object || slide.isSelected(*object))
                return false;
            slide.selectObject(*object, Slide::SelectionChange::replace);
            return true;
        });
    }
    const std::optional<Slide> current = slide();
    const std::optional<CanvasObject> object = current ? current->object(objectId) : std::nullopt;
    // Only text objects become the edited object. Losing focus clears the edited object only when
    // it is the same one, so a late blur of another object leaves it alone.
    if (focused && object && object->isText())
        util::publish(this, m_editingObjectId, objectId, &SlideEditor::editingObjectIdChanged);
    else if (!focused && m_editingObjectId == objectId)
        util::publish(this, m_editingObjectId, QString(), &SlideEditor::editingObjectIdChanged);
}

void SlideEditor::reportFrame(const QString& objectId, const QRectF& frame)
{
    // An unchanged frame neither touches the cache nor moves the selection frame.
    if (!m_slideshow || m_slideshow->rectCache().value(objectId) == frame)
        return;
    m_slideshow->cacheObjectRect(objectId, frame);
    emit selectionBoundsChanged();
}

void SlideEditor::bringToFront(const QString& objectId)
{
    update([&](Slide& slide) {
        slide.send(Slide::BringObjectToFront {objectId});
        return true;
    });
}

void SlideEditor::sendToBack(const QString& objectId)
{
    update([&](Slide& slide) {
        slide.send(Slide::SendObjectToBack {objectId});
        return true;
    });
}

void SlideEditor::copyObject(const QString& objectId)
{
    const std::optional<Slide> current = slide();
    if (const std::optional<CanvasObject> object = current ? current->object(objectId) : std::nullopt)
        object->copyToClipboard();
}

void SlideEditor::deleteObject(const QString& objectId)
{
    update([&](Slide& slide) {
        slide.deleteObject(objectId);
        return true;
    });
}

void SlideEditor::tapBackground()
{
    update([](Slide& slide) {
        // Without a selection there is nothing to write back.
        if (!slide.hasSelection())
            return false;
        slide.send(Slide::DeselectAll {});
        return true;
    });
}

void SlideEditor::doubleTapBackground()
{
    update([](Slide& slide) {
        slide.send(Slide::InsertText {});
        return true;
    });
}

void SlideEditor::paste()
{
    update([](Slide& slide) {
        const qsizetype before = slide.canvasObjects.size();
        slide.send(Slide::PasteFromClipboard {});
        // The slide is written back only when the paste added objects.
        return slide.canvasObjects.size() != before;
    });
}

void SlideEditor::dragRubberBand(const QPointF& start, const QPointF& translation)
{
    m_rubberBand = recorder::rubberBand(start, QSizeF(translation.x(), translation.y()));
    m_hasRubberBand = true;
    // The rubber band is published on every step, even without a slideshow.
    emit rubberBandChanged(m_rubberBand);
    if (!m_slideshow)
        return;
    const QHash<QString, QRectF> rects = m_slideshow->rectCache();
    update([&](Slide& slide) {
        const QStringList before = slide.selectedObjectIds();
        slide.selectObjectsIntersectingRect(m_rubberBand, rects);
        // The slide is written back only when the selection actually changed.
        return slide.selectedObjectIds() != before;
    });
}

void SlideEditor::endRubberBand()
{
    // Clearing the rectangle afterwards publishes an empty band to the view.
    m_hasRubberBand = false;
    util::publish(this, m_rubberBand, QRectF(), &SlideEditor::rubberBandChanged);
}

void SlideEditor::dragSelection(const QPointF& translation)
{
    const QSizeF total(translation.x(), translation.y());
    const QSizeF increment = dragIncrement(total, m_lastSelectionDrag);
    m_lastSelectionDrag = total;
    update([&](Slide& slide) {
        // Each selected object is copied, moved and written back. An empty selection returns false
        // and writes nothing.
        for (CanvasObject object : slide.selectedObjects()) {
            object.translate(QPointF(increment.width(), increment.height()));
            slide.updateObject(object);
        }
        return slide.hasSelection();
    });
}

void SlideEditor::endSelectionDrag()
{
    // The next selection drag then starts without a previous translation.
    m_lastSelectionDrag.reset();
}

void SlideEditor::deleteSelection()
{
    // Keyboard commands do nothing while text is being edited, so Delete, copy and paste act on
    // the text instead.
    if (isEditingText())
        return;
    update([](Slide& slide) {
        if (!slide.hasSelection())
            return false;
        slide.send(Slide::DeleteSelectedObjects {});
        return true;
    });
}

void SlideEditor::copySelection()
{
    if (isEditingText())
        return;
    const std::optional<Slide> current = slide();
    if (current)
        CanvasObject::writeToClipboard(current->selectedObjects());
}

void SlideEditor::pasteFromKeyboard()
{
    if (!isEditingText())
        paste();
}

void SlideEditor::cancelSelection()
{
    if (!isEditingText())
        tapBackground();
}

void SlideEditor::previousSlide()
{
    if (!isEditingText() && m_slideshow)
        m_slideshow->previousSlide();
}

void SlideEditor::nextSlide()
{
    if (!isEditingText() && m_slideshow)
        m_slideshow->nextSlide();
}

void SlideEditor::dropFiles(const QList<QUrl>& urls, const QPointF& location)
{
    // Each file is inserted by its own task, started without awaiting, and all of them at the same
    // location.
    for (const QUrl& url : urls)
        insertDroppedFile(url, location);
}

QCoro::Task<> SlideEditor::insertDroppedFile(QUrl url, QPointF location)
{
    // The editor may be destroyed while loading is suspended, so it is reached only through the
    // guard afterwards.
    const QPointer<SlideEditor> self(this);
    QMimeData data;
    data.setUrls({url});
    // The provider accepts either image data or a file URL from the dropped item.
    uicore::FileItemProvider provider(std::make_shared<uicore::MimeDataItemProvider>(data),
        {util::ContentType::image(), util::ContentType::fileUrl()});
    try {
        const QUrl file = co_await provider.loadFile();
        co_await checkDroppedPicture(file);
        // The slideshow may have been replaced or removed while the file loaded.
        if (self && self->m_slideshow)
            self->m_slideshow->send(Slideshow::InsertImage {file, location});
    } catch (const std::exception& error) {
        // A failure in loading or checking the picture is logged with the provider's description
        // and reported through failed.
        const QString reason = util::describe(error);
        logger().error(QStringLiteral("retrieving file url: ") + reason + QStringLiteral(" for ")
            + provider.description());
        if (self)
            emit self->failed(reason);
    }
}

QUrl SlideEditor::imageSource(const QString& assetPath, int generation) const
{
    // No source until the slideshow has read the picture: imageGeneration then changes.
    if (m_imageKey.isEmpty() || assetPath.isEmpty() || !m_slideshow
        || !m_slideshow->image(CanvasObject::image(assetPath)))
        return {};
    // The URL carries the provider id, the slideshow's key, the asset path and the generation. A
    // new generation makes the URL differ, so the image is fetched again.
    return QUrl(QStringLiteral("image://%1/%2/%3?generation=%4")
                    .arg(CanvasImageProvider::providerId, m_imageKey, assetPath)
                    .arg(generation));
}

QSizeF SlideEditor::imageFrameSize(const QSizeF& pictureSize, const QSizeF& canvasSize, bool fullScreen) const
{
    // The QML flag is mapped onto the two presentation modes; false means floating.
    return recorder::imageFrameSize(pictureSize, canvasSize,
        fullScreen ? CanvasObject::PresentationMode::fullScreen : CanvasObject::PresentationMode::floating);
}

} // namespace tarnvik::recorder
