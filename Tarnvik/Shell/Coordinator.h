#pragma once

#include "Tarnvik/WindowKit/WindowCoordinating.h"

#include <QObject>
#include <QUrl>

namespace tarnvik::app {

// What runs while signed out (AuthCoordinator) or signed in (SessionCoordinator); one at a time.
class Coordinator : public QObject, public WindowCoordinating {
    Q_OBJECT

public:
    using QObject::QObject;

    // Takes over: sets the activation policy and opens the first window if the state needs one.
    virtual void start() = 0;
    // Closes every window it owns and forgets them.
    virtual void stop() = 0;
    // The user asked for the application again.
    virtual void reopen() = 0;
    // A URL opened with the application.
    virtual void handleURL(const QUrl& url) = 0;
};

} // namespace tarnvik::app
