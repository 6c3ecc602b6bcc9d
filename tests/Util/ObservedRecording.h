#pragma once

#include "Util/Observable.h"

#include <QObject>
#include <QString>

namespace tarnvik::testing {

// A minimal observable model, written the way the program's models are.
class Recording : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString state READ state WRITE setState NOTIFY stateChanged)

public:
    QString state() const { return m_state; }
    void setState(const QString& state) { util::publish(this, m_state, state, &Recording::stateChanged); }

signals:
    void stateChanged(const QString& state);

private:
    QString m_state;
};

} // namespace tarnvik::testing
