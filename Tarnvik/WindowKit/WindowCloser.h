#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace tarnvik::app {

// What CloseKeys.qml calls to close its window. Main thread only.
class WindowCloser final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the window conventions")

public:
    WindowCloser(std::function<void()> close, QObject* parent);

    Q_INVOKABLE void close() const;

private:
    std::function<void()> m_close;
};

} // namespace tarnvik::app
