#pragma once

#include <QUrl>

namespace tarnvik::platform {

struct CrashReporterOptions {
    // Where reports go; empty (the default) keeps crash reporting off.
    QUrl endpoint;

    friend bool operator==(const CrashReporterOptions&, const CrashReporterOptions&) = default;
};

// Catches the program's crashes and sends reports of them to a reporting endpoint.
class CrashReporter {
public:
    virtual ~CrashReporter();

    // Starts reporting for the rest of the run. Without an endpoint it stays off and sends nothing;
    // an endpoint it may not send to throws DesktopError and leaves it off.
    virtual void start(const CrashReporterOptions& options) = 0;
    virtual bool isEnabled() const = 0;
};

} // namespace tarnvik::platform
