/*
 * Turns one slide into list-model rows for QML views. setSlide compares the object ids of the old
 * and new slide to choose between a full model reset and an in-place dataChanged over every row.
 * data() reads each role from the stored copy of the objects, and takes selection and opacity from
 * the stored slide, since they depend on the other objects too. The two helpers turn enum values
 * into the strings the roles hand out.
 */
#include "Recorder/CanvasViews/SlideObjectsModel.h"

#include "Recorder/CanvasViews/SelectionRules.h"

namespace tarnvik::recorder {

namespace {

QStringList idsOf(const QList<CanvasObject>& objects)
{
    QStringList ids;
    ids.reserve(objects.size());
    for (const CanvasObject& object : objects)
        ids.append(object.id);
    return ids;
}

QString fillStyleName(CanvasObject::FillStyle style)
{
    switch (style) {
    case CanvasObject::FillStyle::darkOnLight:
        return QStringLiteral("darkOnLight");
    case CanvasObject::FillStyle::lightOnDark:
        return QStringLiteral("lightOnDark");
    case CanvasObject::FillStyle::automatic:
        // automatic breaks out to the shared return below, and so does any value outside the
        // listed cases.
        break;
    }
    return QStringLiteral("automatic");
}

QString alignmentName(CanvasObject::TextAlignment alignment)
{
    switch (alignment) {
    case CanvasObject::TextAlignment::leading:
        return QStringLiteral("leading");
    case CanvasObject::TextAlignment::trailing:
        return QStringLiteral("trailing");
    case CanvasObject::TextAlignment::center:
        break;
    }
    return QStringLiteral("center");
}

} // namespace

void SlideObjectsModel::setSlide(const std::optional<Slide>& slide)
{
    const QList<CanvasObject> objects = slide ? slide->canvasObjects : QList<CanvasObject>();
    // Rows are matched by id order alone: ids [a, b] becoming [b, a] resets the model, while [a,
    // b] with a moved or retyped keeps the rows and only changes their data.
    const bool sameRows = idsOf(objects) == idsOf(m_objects);
    // The reset must begin before the members change, so that views read the old rows until then.
    if (!sameRows)
        beginResetModel();
    m_slide = slide;
    m_objects = objects;
    if (!sameRows) {
        endResetModel();
        emit countChanged(count());
    } else if (!m_objects.isEmpty()) {
        emit dataChanged(index(0), index(int(m_objects.size()) - 1));
    }
}

int SlideObjectsModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : count();
}

QVariant SlideObjectsModel::data(const QModelIndex& index, int role) const
{
    // An invalid index or a row past the end gives an invalid QVariant rather than reading out of
    // range.
    if (!index.isValid() || index.row() >= m_objects.size())
        return {};
    const CanvasObject& object = m_objects.at(index.row());
    switch (role) {
    case objectIdRole:
        return object.id;
    case kindRole:
        return QString(caseName(object.kind));
    case contentRole:
        return object.content;
    case translationRole:
        return object.translation();
    case scaleRole:
        return object.scale();
    case rotationRole:
        return object.rotation().inDegrees();
    case textSizeRole:
        return object.textSize();
    case scaledTextSizeRole:
        return object.scaledTextSize();
    case boldRole:
        return object.bold;
    case fillStyleRole:
        return fillStyleName(object.fillStyle);
    case textAlignmentRole:
        return alignmentName(object.textAlignment);
    case assetPathRole:
        return object.assetPath.value_or(QString());
    case isFullScreenRole:
        return object.isFullScreen();
    case isSelectedRole:
        // Without a slide, no object is selected and every object is fully opaque.
        return m_slide && m_slide->isSelected(object);
    case opacityRole:
        return m_slide ? objectOpacity(*m_slide, object.id) : 1.0;
    default:
        return {};
    }
}

QHash<int, QByteArray> SlideObjectsModel::roleNames() const
{
    // Two QML names differ from their enum names: scaleRole is "objectScale" and opacityRole is
    // "displayOpacity".
    return {
        {objectIdRole, "objectId"},
        {kindRole, "kind"},
        {contentRole, "content"},
        {translationRole, "translation"},
        {scaleRole, "objectScale"},
        {rotationRole, "rotationDegrees"},
        {textSizeRole, "textSize"},
        {scaledTextSizeRole, "scaledTextSize"},
        {boldRole, "bold"},
        {fillStyleRole, "fillStyle"},
        {textAlignmentRole, "textAlignment"},
        {assetPathRole, "assetPath"},
        {isFullScreenRole, "isFullScreen"},
        {isSelectedRole, "isSelected"},
        {opacityRole, "displayOpacity"},
    };
}

} // namespace tarnvik::recorder
