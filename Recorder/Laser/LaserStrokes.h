#pragma once

#include "Recorder/Laser/LaserPointer.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

namespace tarnvik::util {
class Scheduler;
}

namespace tarnvik::recorder {

// The laser strokes a view holds while its user presents: the stroke being drawn and, as list rows,
// the finished ones. A finished stroke stays `lingerTime` after its end, then fades (its row's
// "fading" turns true; the view animates it out over `fadeTime`) and goes. Strokes drawn in quick
// succession go one after another, each timed from its own end. Main thread only.
class LaserStrokes : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the window that shows the strokes")
    Q_PROPERTY(tarnvik::recorder::LaserPointer currentStroke READ currentStroke NOTIFY currentStrokeChanged)
    Q_PROPERTY(bool isDrawing READ isDrawing NOTIFY currentStrokeChanged)

public:
    static constexpr std::chrono::milliseconds lingerTime {1000};
    static constexpr std::chrono::milliseconds fadeTime {500};

    enum Role {
        strokeRole = Qt::UserRole + 1,
        fadingRole,
    };

    explicit LaserStrokes(util::Scheduler& scheduler, QObject* parent = nullptr);

    // The stroke being drawn; empty when none is.
    LaserPointer currentStroke() const { return m_current.value_or(LaserPointer()); }
    bool isDrawing() const { return m_current.has_value(); }

    // Adds the point to the stroke being drawn, starting one when none is.
    Q_INVOKABLE void addPoint(const QPointF& point);
    // Ends the stroke being drawn with this last point; it joins the finished strokes. A press and
    // release without movement still leaves a stroke.
    Q_INVOKABLE void endStroke(const QPointF& point);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void currentStrokeChanged();

private:
    struct Finished {
        LaserPointer stroke;
        bool isFading = false;
    };

    qsizetype rowOf(const QUuid& id) const;
    void fade(const QUuid& id);
    void remove(const QUuid& id);

    util::Scheduler& m_scheduler;
    std::optional<LaserPointer> m_current;
    QList<Finished> m_finished;
};

} // namespace tarnvik::recorder
