#pragma once

#include "Platform/Desktop/CrashReporter.h"

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QString>

namespace tarnvik::platform {

// Crash reports as small text files: a fatal signal writes the signal and a backtrace of the crashing
// thread into the reports folder, and the next start sends each waiting report to the endpoint with
// an HTTPS POST, removing it once the endpoint has taken it. The reports stay on the machine while
// reporting is off, and nothing is ever sent without an endpoint.
class DesktopCrashReporter final : public QObject, public CrashReporter {
    Q_OBJECT

public:
    explicit DesktopCrashReporter(QString reportsFolder, QObject* parent = nullptr);
    ~DesktopCrashReporter() override;

    void start(const CrashReporterOptions& options) override;
    bool isEnabled() const override { return m_isEnabled; }

    const QString& reportsFolder() const { return m_reportsFolder; }

signals:
    // Every report waiting at start has been offered to the endpoint.
    void pendingReportsSent();

private:
    // Failures keep the report for the next start.
    QCoro::Task<> sendPendingReports();
    void installSignalHandlers();

    QString m_reportsFolder;
    QUrl m_endpoint;
    bool m_isEnabled = false;
    QNetworkAccessManager m_network;
};

} // namespace tarnvik::platform
