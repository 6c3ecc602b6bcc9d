#pragma once

#include "Platform/Desktop/CrashReporter.h"
#include "Platform/Desktop/InstanceChannel.h"
#include "Platform/Desktop/LaunchAtLogin.h"
#include "Platform/Desktop/NotificationCenter.h"
#include "Platform/Desktop/StatusItem.h"
#include "Platform/Desktop/Updater.h"
#include "Platform/Desktop/Workspace.h"

// Stand-ins for desktop layers this process cannot have. Each says why, in a DesktopError
// "unavailable: …" from the operations that would need the facility, so callers never test for a
// missing layer and the log tells the user what is missing.

namespace tarnvik::platform {

class NullStatusItem final : public StatusItem {
    Q_OBJECT

public:
    explicit NullStatusItem(QString reason, QObject* parent = nullptr);

    void setImage(const QString&) override { }
    void setMenu(const Menu& menu) override { m_menu = menu; }
    Menu menu() const override { return m_menu; }
    void performClick() override;
    bool isInTray() const override { return false; }
    bool isMenuOpen() const override { return false; }

private:
    QString m_reason;
    Menu m_menu;
};

class NullWorkspace final : public Workspace {
public:
    explicit NullWorkspace(QString reason);

    QCoro::Task<> open(QUrl url) override;
    QCoro::Task<> activateFileViewerSelecting(QList<QUrl> fileUrls) override;

private:
    QString m_reason;
};

class NullNotificationCenter final : public NotificationCenter {
    Q_OBJECT

public:
    explicit NullNotificationCenter(QString reason, QObject* parent = nullptr);

    QCoro::Task<bool> requestAuthorization() override;

protected:
    QCoro::Task<> show(NotificationRequest request, PresentationOptions options) override;

private:
    QString m_reason;
};

class NullLaunchAtLogin final : public LaunchAtLogin {
public:
    explicit NullLaunchAtLogin(QString reason);

    bool isEnabled() const override { return false; }
    void enable() override;
    void disable() override;

private:
    QString m_reason;
};

// Every check ends at once in the delegate's didAbort with the reason.
class NullUpdater final : public Updater {
    Q_OBJECT

public:
    NullUpdater(UpdaterDelegate& delegate, QString reason, QObject* parent = nullptr);

    void startAutomaticChecks() override { }
    void checkForUpdates() override;

private:
    UpdaterDelegate& m_delegate;
    QString m_reason;
};

class NullCrashReporter final : public CrashReporter {
public:
    explicit NullCrashReporter(QString reason);

    // Off without an endpoint, as every crash reporter; with one, it throws the reason.
    void start(const CrashReporterOptions& options) override;
    bool isEnabled() const override { return false; }

private:
    QString m_reason;
};

// No instance lock here: a claim says why.
class NullInstanceChannel final : public InstanceChannel {
    Q_OBJECT

public:
    explicit NullInstanceChannel(QString reason, QObject* parent = nullptr);

    Role claim(const QList<QUrl>& urls) override;

private:
    QString m_reason;
};

} // namespace tarnvik::platform
