#pragma once

#include "Tarnvik/AppServices/AppProxy.h"

#include <QList>
#include <QObject>

#include <optional>

namespace tarnvik::testing {

// Every command sent through a proxy from the moment this exists, in the order sent, heard directly
// as the application coordinator hears them.
class SentActions {
public:
    explicit SentActions(app::AppProxy& proxy)
    {
        QObject::connect(
            &proxy, &app::AppProxy::requested, &m_receiver,
            [this](const app::AppAction& action) { m_actions.append(action); }, Qt::DirectConnection);
    }

    const QList<app::AppAction>& all() const { return m_actions; }
    // The command sent last; nothing before the first.
    std::optional<app::AppAction> last() const
    {
        return m_actions.isEmpty() ? std::nullopt : std::optional(m_actions.last());
    }

private:
    QObject m_receiver;
    QList<app::AppAction> m_actions;
};

} // namespace tarnvik::testing
