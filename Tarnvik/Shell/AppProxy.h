#pragma once

#include "Tarnvik/Shell/Actions.h"

#include <QObject>
#include <QRectF>

#include <optional>

namespace tarnvik::app {

// Carries commands from views and window controllers to the application coordinator, its one
// subscriber, and keeps two small pieces of shared state. One exists for the whole run.
class AppProxy : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        bool updateAvailable READ updateAvailable WRITE setUpdateAvailable NOTIFY updateAvailableChanged)

public:
    using QObject::QObject;

    // The last command sent; nothing reads it back.
    const std::optional<AppAction>& action() const { return m_action; }
    // Sends a command. Main thread only; the subscribers handle it on this thread before the call
    // returns, once per call, also when the same command is sent twice in a row, and each hears this
    // command even when one of them sends another meanwhile.
    void setAction(AppAction action);

    // Whether the updater has announced an update.
    bool updateAvailable() const { return m_updateAvailable; }
    void setUpdateAvailable(bool updateAvailable);

    // The region last chosen in a region picker, in the picker's own coordinates; not published.
    const std::optional<QRectF>& lastRegionRect() const { return m_lastRegionRect; }
    void setLastRegionRect(std::optional<QRectF> rect) { m_lastRegionRect = std::move(rect); }

signals:
    void actionChanged(const std::optional<tarnvik::app::AppAction>& action);
    void updateAvailableChanged(bool updateAvailable);

private:
    std::optional<AppAction> m_action;
    bool m_updateAvailable = false;
    std::optional<QRectF> m_lastRegionRect;
};

} // namespace tarnvik::app
