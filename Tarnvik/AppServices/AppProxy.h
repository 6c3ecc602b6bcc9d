#pragma once

#include "Tarnvik/AppServices/Actions.h"

#include <QObject>
#include <QRectF>

#include <optional>

namespace tarnvik::app {

// Carries commands from views and window controllers to the application coordinator, which connects
// to `requested`, and keeps two small pieces of shared state. One exists for the whole run.
class AppProxy : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        bool updateAvailable READ updateAvailable WRITE setUpdateAvailable NOTIFY updateAvailableChanged)

public:
    using QObject::QObject;

    // Sends a command. Main thread only; every receiver handles it on this thread before the call
    // returns, once per call, also when the same command is sent twice in a row, and each hears this
    // command even when one of them sends another meanwhile.
    void perform(AppAction action);

    // Whether the updater has announced an update.
    bool updateAvailable() const { return m_updateAvailable; }
    void setUpdateAvailable(bool updateAvailable);

    // The region last chosen in a region picker, in the picker's own coordinates; not published.
    const std::optional<QRectF>& lastRegionRect() const { return m_lastRegionRect; }
    void setLastRegionRect(std::optional<QRectF> rect) { m_lastRegionRect = std::move(rect); }

signals:
    // A command was sent; connect directly (the default for a receiver on the main thread).
    void requested(const tarnvik::app::AppAction& action);
    void updateAvailableChanged(bool updateAvailable);

private:
    bool m_updateAvailable = false;
    std::optional<QRectF> m_lastRegionRect;
};

} // namespace tarnvik::app
