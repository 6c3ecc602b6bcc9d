/*
 * Holds one slide as a plain value and applies edits to it: send() dispatches each Action
 * alternative to a private apply overload, and every insert or paste passes through appendObject
 * so that new objects cascade away from objects already at the same place. The selection is an
 * ordered list of ids with no duplicates, kept that way by select() and by decodeIds; ids whose
 * object is gone stay listed and are skipped when objects are looked up. JSON encoding and
 * decoding use the coding helpers with a path per member, so a decoding failure names where it
 * happened. SlideContent and its qHash cover only the id, background and objects.
 */
#include "Recorder/Canvas/Slide.h"

#include "Recorder/Canvas/CanvasCoding.h"
#include "Recorder/Canvas/CanvasIdentifier.h"
#include "Util/Collections.h"

#include <QHashFunctions>
#include <QSet>

#include <cmath>

namespace tarnvik::recorder {

namespace {

const QString defaultText = QStringLiteral("Enter some text…");
const QString defaultEmoji = QStringLiteral("😀");
// The distance in points that each cascade move adds to both x and y of a colliding object.
constexpr double cascadeStep = 20;

namespace slideKey {
// The JSON member names that toJson writes and fromJson requires; renaming one stops drafts stored
// with the old name from decoding.
const QString id = QStringLiteral("id");
const QString background = QStringLiteral("background");
const QString canvasObjects = QStringLiteral("canvasObjects");
const QString cameraPosition = QStringLiteral("cameraPosition");
const QString selectedObjectIds = QStringLiteral("selectedObjectIds");
} // namespace slideKey

// Compares translations cut toward zero, so (10.7, 5.2) and (10.1, 5.9) are the same place, and so
// are -0.5 and 0.5; a NaN coordinate never matches anything, because NaN compares unequal even to
// itself.
bool samePlace(const QPointF& a, const QPointF& b)
{
    return std::trunc(a.x()) == std::trunc(b.x()) && std::trunc(a.y()) == std::trunc(b.y());
}

// Whether the insides of two rectangles overlap, whichever way they were drawn. A flat band (a drag
// straight across) meets what it crosses; rectangles that only share an edge do not meet.
bool meets(const QRectF& a, const QRectF& b)
{
    // Normalising first gives a band dragged up or to the left a positive width and height, so the
    // four strict comparisons below hold for it as they do for one dragged down and to the right.
    const QRectF first = a.normalized();
    const QRectF second = b.normalized();
    // Written so that a coordinate that is not a number makes every comparison, and so the answer, false.
    return first.left() < second.right() && second.left() < first.right() && first.top() < second.bottom()
        && second.top() < first.bottom();
}

// Decodes each element with a path built from the array's path and its index, so an error names
// the element; the first failing element throws and ends the decoding.
QList<CanvasObject> decodeObjects(const QJsonValue& value, const QString& path)
{
    const QJsonArray array = coding::requireArray(value, path);
    QList<CanvasObject> objects;
    objects.reserve(array.size());
    for (qsizetype index = 0; index < array.size(); ++index)
        objects.append(CanvasObject::fromJson(array.at(index), coding::elementPath(path, index)));
    return objects;
}

// Drops repeated ids and keeps each one at its first position, so ["a", "b", "a"] becomes ["a",
// "b"]; this preserves the rule that the selection never holds an id twice.
QStringList decodeIds(const QJsonValue& value, const QString& path)
{
    const QJsonArray array = coding::requireArray(value, path);
    QStringList ids;
    QSet<QString> seen;
    for (qsizetype index = 0; index < array.size(); ++index) {
        QString id = coding::requireString(array.at(index), coding::elementPath(path, index));
        if (!seen.contains(id)) {
            seen.insert(id);
            ids.append(std::move(id));
        }
    }
    return ids;
}

} // namespace

// Delegates with a fresh identifier and an empty selection.
Slide::Slide(SlideBackground background, QList<CanvasObject> canvasObjects, CameraPosition cameraPosition)
    : Slide(newCanvasIdentifier(), std::move(background), std::move(canvasObjects), cameraPosition, {})
{
}

Slide::Slide(QString id, SlideBackground background, QList<CanvasObject> canvasObjects,
    CameraPosition cameraPosition, QStringList selectedObjectIds)
    : canvasObjects(std::move(canvasObjects)), cameraPosition(cameraPosition), m_id(std::move(id)),
      m_background(std::move(background)), m_selectedObjectIds(std::move(selectedObjectIds))
{
}

// The generic lambda resolves to the apply overload for whichever alternative the action holds.
void Slide::send(const Action& action)
{
    std::visit([this](const auto& edit) { apply(edit); }, action);
}

// Example: with objects at (0, 0) and (20, 20), a new object at (0, 0) moves to (20, 20), then to
// (40, 40), and is appended there. When setTranslation returns false, the object keeps its last
// accepted place.
void Slide::appendObject(CanvasObject object)
{
    // Each move passes at least one object for good, so there can be no more moves than objects; a place
    // that doubles cannot move past (infinite, or too large for 20 points to count) stays where it is.
    for (qsizetype moves = 0; moves <= canvasObjects.size(); ++moves) {
        const bool taken = std::any_of(canvasObjects.cbegin(), canvasObjects.cend(),
            [&](const CanvasObject& other) { return samePlace(other.translation(), object.translation()); });
        if (!taken)
            break;
        const QPointF moved = object.translation() + QPointF(cascadeStep, cascadeStep);
        if (samePlace(moved, object.translation()) || !object.setTranslation(moved))
            break;
    }
    canvasObjects.append(std::move(object));
}

// Building through the public constructor gives the copy a new id and no selection; each object's
// duplicate() supplies the new object ids.
Slide Slide::duplicate() const
{
    QList<CanvasObject> copies;
    copies.reserve(canvasObjects.size());
    for (const CanvasObject& object : canvasObjects)
        copies.append(object.duplicate());
    return Slide(m_background, std::move(copies), cameraPosition);
}

std::optional<CanvasObject> Slide::object(const QString& objectId) const
{
    return util::firstWithId(canvasObjects, objectId);
}

// Clearing the id from the selection as well keeps selectedObjects and the selection counts from
// pointing at an object that no longer exists.
void Slide::deleteObject(const QString& objectId)
{
    util::removeId(canvasObjects, objectId);
    m_selectedObjectIds.removeAll(objectId);
}

// Matches by id, so the object is replaced in place and keeps its position in the back-to-front
// order.
void Slide::updateObject(const CanvasObject& object)
{
    if (const std::optional<qsizetype> index = util::indexOfId(canvasObjects, object.id))
        canvasObjects[*index] = object;
}

// With replace, the selection is emptied first; with add, select() appends the id only when it is
// missing.
void Slide::selectObject(const CanvasObject& object, SelectionChange change)
{
    if (change == SelectionChange::replace)
        m_selectedObjectIds.clear();
    select(object.id);
}

// Walking canvasObjects rather than rects means entries for ids not on this slide are ignored, and
// newly met objects join the selection in back-to-front order.
void Slide::selectObjectsIntersectingRect(const QRectF& band, const QHash<QString, QRectF>& rects)
{
    if (rects.isEmpty())
        return;
    for (const CanvasObject& object : std::as_const(canvasObjects)) {
        const auto rect = rects.constFind(object.id);
        if (rect == rects.constEnd())
            continue;
        if (meets(*rect, band))
            select(object.id);
        else
            m_selectedObjectIds.removeAll(object.id);
    }
}

// Ids without a matching object are skipped, so the result can be shorter than the id list.
QList<CanvasObject> Slide::selectedObjects() const
{
    QList<CanvasObject> objects;
    for (const QString& objectId : m_selectedObjectIds) {
        if (std::optional<CanvasObject> selected = object(objectId))
            objects.append(std::move(*selected));
    }
    return objects;
}

QString Slide::description() const
{
    QStringList objects;
    for (const CanvasObject& object : canvasObjects)
        objects.append(object.description());
    return QStringLiteral("<Slide id: %1, %2 objects: [%3]>")
        .arg(m_id, QString::number(canvasObjects.size()), objects.join(QStringLiteral(", ")));
}

// The selection is written in selection order, even though equality ignores that order.
QJsonObject Slide::toJson() const
{
    QJsonArray objects;
    for (const CanvasObject& object : canvasObjects)
        objects.append(object.toJson());
    return {{slideKey::id, m_id}, {slideKey::background, m_background.toJson()},
        {slideKey::canvasObjects, objects}, {slideKey::cameraPosition, cameraPosition.toJson()},
        {slideKey::selectedObjectIds, QJsonArray::fromStringList(m_selectedObjectIds)}};
}

// Members are decoded in argument order and the first failure throws; selected ids are
// deduplicated but not checked against the decoded objects.
Slide Slide::fromJson(const QJsonValue& value, const QString& codingPath)
{
    using coding::decodeMember;
    const QJsonObject object = util::json::requireObject(value, codingPath);
    return Slide(util::json::requireString(object, slideKey::id, codingPath),
        decodeMember(object, slideKey::background, codingPath, &SlideBackground::fromJson),
        decodeMember(object, slideKey::canvasObjects, codingPath, &decodeObjects),
        decodeMember(object, slideKey::cameraPosition, codingPath, &CameraPosition::fromJson),
        decodeMember(object, slideKey::selectedObjectIds, codingPath, &decodeIds));
}

// Comparing the selections as sets makes ["a", "b"] equal to ["b", "a"].
bool operator==(const Slide& a, const Slide& b)
{
    const auto asSet = [](const QStringList& ids) { return QSet<QString>(ids.cbegin(), ids.cend()); };
    return a.m_id == b.m_id && a.m_background == b.m_background && a.canvasObjects == b.canvasObjects
        && a.cameraPosition == b.cameraPosition
        && asSet(a.m_selectedObjectIds) == asSet(b.m_selectedObjectIds);
}

void Slide::select(const QString& objectId)
{
    if (!m_selectedObjectIds.contains(objectId))
        m_selectedObjectIds.append(objectId);
}

// The destination counts positions after the object has been taken out, and a negative one means
// the end. For [A, B, C], moving A with -1 takes A to leave [B, C] and inserts at 2, giving [B, C,
// A]. An unknown id changes nothing.
void Slide::moveObject(const QString& objectId, qsizetype destination)
{
    const std::optional<qsizetype> index = util::indexOfId(canvasObjects, objectId);
    if (!index)
        return;
    CanvasObject object = canvasObjects.takeAt(*index);
    canvasObjects.insert(destination < 0 ? canvasObjects.size() : destination, std::move(object));
}

void Slide::apply(const InsertText& action)
{
    appendObject(CanvasObject::text(action.text.value_or(defaultText)));
}

void Slide::apply(const InsertEmoji& action)
{
    appendObject(CanvasObject::emoji(action.emoji.value_or(defaultEmoji)));
}

void Slide::apply(const InsertImage& action)
{
    appendObject(CanvasObject::image(action.fileName));
}

void Slide::apply(const InsertObject& action)
{
    appendObject(action.object);
}

void Slide::apply(const UpdateBackground& action)
{
    m_background = action.background;
}

void Slide::apply(const BringObjectToFront& action)
{
    moveObject(action.objectId, -1);
}

void Slide::apply(const SendObjectToBack& action)
{
    moveObject(action.objectId, 0);
}

// The clipboard receives the selected objects in selection order.
void Slide::apply(const CopySelectedObjectsToClipboard&)
{
    CanvasObject::writeToClipboard(selectedObjects());
}

// Each pasted object goes through appendObject, so pasting the same copy twice cascades the second
// set by 20 points and leaves both sets unselected.
void Slide::apply(const PasteFromClipboard&)
{
    for (CanvasObject& object : CanvasObject::readFromClipboard())
        appendObject(std::move(object));
}

void Slide::apply(const DeselectAll&)
{
    m_selectedObjectIds.clear();
}

// std::exchange empties the selection before the loop, and the loop walks the old ids; each id
// removes its objects from the canvas.
void Slide::apply(const DeleteSelectedObjects&)
{
    for (const QString& objectId : std::exchange(m_selectedObjectIds, {}))
        util::removeId(canvasObjects, objectId);
}

void Slide::apply(const ToggleCameraPresentation&)
{
    toggle(cameraPosition.mode);
}

// Leaves out the selection and camera, so thumbnails keyed by this value stay the same when only
// those change.
SlideContent::SlideContent(const Slide& slide)
    : SlideContent(slide.id(), slide.background(), slide.canvasObjects)
{
}

SlideContent::SlideContent(QString id, SlideBackground background, QList<CanvasObject> objects)
    : id(std::move(id)), background(std::move(background)), objects(std::move(objects))
{
}

// Mixes the object count with a range hash of the objects, so equal contents, which the defaulted
// operator== compares member by member, give equal hashes.
size_t qHash(const SlideContent& content, size_t seed)
{
    return qHashMulti(seed, content.id, content.background, content.objects.size(),
        qHashRange(content.objects.begin(), content.objects.end(), seed));
}

QJsonArray toJson(const QList<Slide>& slides)
{
    QJsonArray array;
    for (const Slide& slide : slides)
        array.append(slide.toJson());
    return array;
}

// Each slide is decoded with an indexed path, and the first failure throws.
QList<Slide> slidesFromJson(const QJsonValue& value, const QString& codingPath)
{
    const QJsonArray array = coding::requireArray(value, codingPath);
    QList<Slide> slides;
    slides.reserve(array.size());
    for (qsizetype index = 0; index < array.size(); ++index)
        slides.append(Slide::fromJson(array.at(index), coding::elementPath(codingPath, index)));
    return slides;
}

QString description(const QList<Slide>& slides)
{
    QStringList descriptions;
    for (const Slide& slide : slides)
        descriptions.append(slide.description());
    return u'[' + descriptions.join(QStringLiteral(", ")) + u']';
}

} // namespace tarnvik::recorder
