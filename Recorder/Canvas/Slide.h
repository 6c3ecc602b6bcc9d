#pragma once

#include "Recorder/Canvas/CameraPosition.h"
#include "Recorder/Canvas/CanvasObject.h"
#include "Recorder/Canvas/SlideBackground.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace tarnvik::recorder {

// One page of a presentation: a background, objects back to front, the camera bubble's place, and the
// ids of the selected objects. A plain value: the slideshow edits a copy and writes it back.
class Slide {
public:
    // The edits send() applies. Inserted and pasted objects arrive unselected, moved clear of objects
    // at the same place.
    struct InsertText {
        std::optional<QString> text; // "Enter some text…" when absent
    };
    struct InsertEmoji {
        std::optional<QString> emoji; // 😀 when absent
    };
    struct InsertImage {
        QString fileName; // inside the draft folder
    };
    struct InsertObject {
        CanvasObject object;
    };
    struct UpdateBackground {
        SlideBackground background;
    };
    struct BringObjectToFront {
        QString objectId;
    };
    struct SendObjectToBack {
        QString objectId;
    };
    struct CopySelectedObjectsToClipboard { };
    struct PasteFromClipboard { };
    struct DeselectAll { };
    struct DeleteSelectedObjects { };
    struct ToggleCameraPresentation { };

    using Action = std::variant<InsertText, InsertEmoji, InsertImage, InsertObject, UpdateBackground,
        BringObjectToFront, SendObjectToBack, CopySelectedObjectsToClipboard, PasteFromClipboard, DeselectAll,
        DeleteSelectedObjects, ToggleCameraPresentation>;

    enum class SelectionChange {
        replace = 1, // the object becomes the only one selected
        add,
    };

    // A slide with a new id and nothing selected.
    Slide(SlideBackground background, QList<CanvasObject> canvasObjects, CameraPosition cameraPosition);

    // Back to front: the last object is drawn on top. Whoever holds the slide may change these two;
    // ids left selected without an object are skipped by the selection operations.
    QList<CanvasObject> canvasObjects;
    CameraPosition cameraPosition;

    const QString& id() const { return m_id; }
    const SlideBackground& background() const { return m_background; }
    // In the order the objects were selected; no id twice.
    const QStringList& selectedObjectIds() const { return m_selectedObjectIds; }

    void send(const Action& action);

    // Adds the object on top, first moving it by (20, 20) for as long as its translation, cut to whole
    // points, meets that of an object already there.
    void appendObject(CanvasObject object);
    // A copy with new ids for the slide and its objects, the same background and camera, nothing selected.
    Slide duplicate() const;

    std::optional<CanvasObject> object(const QString& objectId) const;
    // Removes every object with the id, and the id from the selection.
    void deleteObject(const CanvasObject& object) { deleteObject(object.id); }
    void deleteObject(const QString& objectId);
    // Replaces the first object with the same id; nothing happens when there is none.
    void updateObject(const CanvasObject& object);

    bool isSelected(const CanvasObject& object) const { return m_selectedObjectIds.contains(object.id); }
    void selectObject(const CanvasObject& object, SelectionChange change);
    void deselectObject(const CanvasObject& object) { m_selectedObjectIds.removeAll(object.id); }
    // Rubber-band selection: objects whose rectangle meets the band are selected, those whose rectangle
    // does not are deselected, those without a rectangle keep their state. A rectangle meets the band
    // when their insides overlap: a flat band crosses what it is drawn across, a shared edge is not enough.
    void selectObjectsIntersectingRect(const QRectF& band, const QHash<QString, QRectF>& rects);

    bool isDirty() const { return !canvasObjects.isEmpty(); }
    bool hasSelection() const { return !m_selectedObjectIds.isEmpty(); }
    bool hasSingleSelection() const { return m_selectedObjectIds.size() == 1; }
    bool hasMultipleSelection() const { return m_selectedObjectIds.size() > 1; }
    // The selected objects in selection order.
    QList<CanvasObject> selectedObjects() const;
    // "<Slide id: …, 2 objects: [<CanvasObject kind: text>, <CanvasObject kind: image>]>"
    QString description() const;

    QJsonObject toJson() const;
    static Slide fromJson(const QJsonValue& value, const QString& codingPath = {});

    // The selection compares as a set.
    friend bool operator==(const Slide& a, const Slide& b);

private:
    Slide(QString id, SlideBackground background, QList<CanvasObject> canvasObjects,
        CameraPosition cameraPosition, QStringList selectedObjectIds);

    void select(const QString& objectId);
    void moveObject(const QString& objectId, qsizetype destination);
    void apply(const InsertText& action);
    void apply(const InsertEmoji& action);
    void apply(const InsertImage& action);
    void apply(const InsertObject& action);
    void apply(const UpdateBackground& action);
    void apply(const BringObjectToFront& action);
    void apply(const SendObjectToBack& action);
    void apply(const CopySelectedObjectsToClipboard& action);
    void apply(const PasteFromClipboard& action);
    void apply(const DeselectAll& action);
    void apply(const DeleteSelectedObjects& action);
    void apply(const ToggleCameraPresentation& action);

    QString m_id;
    SlideBackground m_background;
    QStringList m_selectedObjectIds;
};

// The part of a slide that its thumbnails show: equal before and after a change of selection or camera.
struct SlideContent {
    QString id;
    SlideBackground background;
    QList<CanvasObject> objects;

    explicit SlideContent(const Slide& slide);
    SlideContent(QString id, SlideBackground background, QList<CanvasObject> objects);

    friend bool operator==(const SlideContent&, const SlideContent&) = default;
};

size_t qHash(const SlideContent& content, size_t seed = 0);

// A slide list as the draft stores it: a bare array of slides.
QJsonArray toJson(const QList<Slide>& slides);
QList<Slide> slidesFromJson(const QJsonValue& value, const QString& codingPath = {});

// "[<Slide …>, <Slide …>]"
QString description(const QList<Slide>& slides);

} // namespace tarnvik::recorder
