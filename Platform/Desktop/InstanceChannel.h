#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace tarnvik::platform {

// Keeps the program to one running instance per user. A later launch hands what it was started with
// (the URLs it was opened with, or nothing: the user asked for the program again) to the running
// instance and ends; the running instance hears it as the desktop's "open URLs" or "reopen" events.
class InstanceChannel : public QObject {
    Q_OBJECT

public:
    enum class Role {
        // This process is the running instance.
        primary = 1,
        // Another process runs; the URLs went to it, and this one should end.
        secondary,
    };

    using QObject::QObject;

    // Becomes the running instance, or hands the URLs (none: a reopen) to the one that runs.
    // Throws DesktopError when neither is possible.
    virtual Role claim(const QList<QUrl>& urls) = 0;

signals:
    void openUrlsRequested(const QList<QUrl>& urls);
    void reopenRequested();
};

} // namespace tarnvik::platform
