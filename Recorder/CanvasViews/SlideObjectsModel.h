#pragma once

#include "Recorder/Canvas/Slide.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarnvik::recorder {

// The objects of one slide as list rows, back to front, for the views that draw them (the editable
// slide, thumbnails). A row's roles:
//   objectId, kind ("text", "emoji", "image"), content, translation (point), objectScale, rotationDegrees,
//   textSize, scaledTextSize (text size × scale, rounded), bold, fillStyle ("automatic", "darkOnLight",
//   "lightOnDark"), textAlignment ("leading", "center", "trailing"), assetPath ("" for none),
//   isFullScreen, isSelected, displayOpacity (0.25 for objects a single selection of another one dims).
// A change of the slide that keeps its objects and their order changes rows in place (delegates and
// their focus stay); adding, removing or reordering objects resets the rows. Main thread only.
class SlideObjectsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("given by a SlideEditor")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        objectIdRole = Qt::UserRole + 1,
        kindRole,
        contentRole,
        translationRole,
        scaleRole,
        rotationRole,
        textSizeRole,
        scaledTextSizeRole,
        boldRole,
        fillStyleRole,
        textAlignmentRole,
        assetPathRole,
        isFullScreenRole,
        isSelectedRole,
        opacityRole,
    };

    using QAbstractListModel::QAbstractListModel;

    // Shows this slide (nothing: no rows).
    void setSlide(const std::optional<Slide>& slide);

    int count() const { return int(m_objects.size()); }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged(int count);

private:
    QList<CanvasObject> m_objects;
    std::optional<Slide> m_slide;
};

} // namespace tarnvik::recorder
