#pragma once

#include <QObject>

#include <functional>
#include <utility>

namespace tarnvik::util {

// Observable state lives in QObjects with a Q_PROPERTY and a NOTIFY signal that carries the new value.
// These two helpers give every such property the same rules.

// Assigns the value and emits the change signal with it, also when the value did not change:
// observers see every assignment, intermediate values included.
//   void setState(State state) { util::publish(this, m_state, state, &Recorder::stateChanged); }
template <typename Object, typename Field, typename Value, typename Signal>
void publish(Object* object, Field& field, Value&& value, Signal changed)
{
    field = std::forward<Value>(value);
    std::invoke(changed, object, std::as_const(field));
}

// Calls the receiver with the current value at once, then with every value the signal carries,
// for as long as `context` lives. The values come from the signal, not from re-reading the property,
// so a queued receiver still sees each assignment.
//   util::subscribe(recorder, &Recorder::state, &Recorder::stateChanged, this, [this](State s) { ... });
template <typename Source, typename Getter, typename Signal, typename Receiver>
QMetaObject::Connection subscribe(Source* source, Getter getter, Signal changed, const QObject* context,
    Receiver receiver, Qt::ConnectionType type = Qt::AutoConnection)
{
    std::invoke(receiver, std::invoke(getter, source));
    return QObject::connect(source, changed, context, std::move(receiver), type);
}

} // namespace tarnvik::util
