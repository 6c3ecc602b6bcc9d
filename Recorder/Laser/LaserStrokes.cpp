/*
 * Holds the stroke being drawn and a list model of finished strokes for QML. Ending a stroke
 * appends a row and schedules two timed steps by the stroke's identifier: marking the row fading,
 * then removing it. Rows are found by identifier, not index, because earlier strokes leave the
 * list while later ones wait.
 */
#include "Recorder/Laser/LaserStrokes.h"

#include "Util/Scheduler.h"

namespace tarnvik::recorder {

LaserStrokes::LaserStrokes(util::Scheduler& scheduler, QObject* parent)
    : QAbstractListModel(parent), m_scheduler(scheduler)
{
}

void LaserStrokes::addPoint(const QPointF& point)
{
    // The first point of a press starts a new stroke.
    if (!m_current)
        m_current.emplace();
    m_current->add(point);
    emit currentStrokeChanged();
}

void LaserStrokes::endStroke(const QPointF& point)
{
    addPoint(point);
    // addPoint has just made sure a stroke exists, so the dereference holds a value; exchanging
    // clears the current stroke so isDrawing is false before the row appears.
    const LaserPointer stroke = *std::exchange(m_current, std::nullopt);
    emit currentStrokeChanged();
    // The new row is appended at the end, at index equal to the old count.
    beginInsertRows({}, int(m_finished.size()), int(m_finished.size()));
    m_finished.append({stroke, false});
    endInsertRows();
    // Ended at time t, the stroke fades at t + 1000 ms and is removed at t + 1500 ms.
    m_scheduler.schedule(lingerTime, this, [this, id = stroke.id()] { fade(id); });
    m_scheduler.schedule(lingerTime + fadeTime, this, [this, id = stroke.id()] { remove(id); });
}

qsizetype LaserStrokes::rowOf(const QUuid& id) const
{
    // A linear search, as the list holds only the few strokes that still linger.
    for (qsizetype row = 0; row < m_finished.size(); ++row) {
        if (m_finished[row].stroke.id() == id)
            return row;
    }
    return -1;
}

void LaserStrokes::fade(const QUuid& id)
{
    const qsizetype row = rowOf(id);
    // A stroke already gone is skipped.
    if (row < 0)
        return;
    m_finished[row].isFading = true;
    emit dataChanged(index(int(row)), index(int(row)), {fadingRole});
}

void LaserStrokes::remove(const QUuid& id)
{
    const qsizetype row = rowOf(id);
    if (row < 0)
        return;
    beginRemoveRows({}, int(row), int(row));
    m_finished.removeAt(row);
    endRemoveRows();
}

int LaserStrokes::rowCount(const QModelIndex& parent) const
{
    // A flat list: no row has children.
    return parent.isValid() ? 0 : int(m_finished.size());
}

QVariant LaserStrokes::data(const QModelIndex& index, int role) const
{
    // Out-of-range or invalid indexes give an empty value.
    if (!index.isValid() || index.row() >= m_finished.size())
        return {};
    const Finished& finished = m_finished[index.row()];
    switch (role) {
    case strokeRole:
        return QVariant::fromValue(finished.stroke);
    case fadingRole:
        return finished.isFading;
    default:
        return {};
    }
}

QHash<int, QByteArray> LaserStrokes::roleNames() const
{
    // These names are what QML delegates read as model.stroke and model.fading.
    return {{strokeRole, "stroke"}, {fadingRole, "fading"}};
}

} // namespace tarnvik::recorder
