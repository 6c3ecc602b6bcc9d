#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace tarnvik::app {

// What the program was asked on its command line. The desktop's URL handler passes the program's
// links (tarnvik:…); a person may ask for --help or --version, which answer and end the program, or
// choose the service to use (--environment, --development-host), as the variables of the same meaning
// do.
struct CommandLine {
    // The program ends at once: what it prints on standard output and standard error, and its status.
    struct Exit {
        int status = 0;
        QString standardOutput;
        QString standardError;
    };

    // The arguments that are not options, in order; the program hands the URLs among them on.
    QStringList arguments;
    std::optional<Exit> exit;
    // The variables the options set for this run: TARNVIK_ENVIRONMENT and TARNVIK_DEVELOPMENT_HOST.
    QList<std::pair<QByteArray, QString>> settings;

    // `arguments` as the process got them, the program's name first; `environment` the variables it
    // was started with, whose development host is checked as the option's is.
    static CommandLine parse(const QStringList& arguments, const QString& appVersion,
        const QString& buildNumber,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    static QString helpText();
    // Sets the variables of `settings` in this process, where the program reads them.
    void applySettings() const;
};

// Whether the text names a host the local stage can be reached at: a host name or an address, without
// scheme, port or path.
bool isDevelopmentHost(const QString& host);

// The one line the program prints, and then ends with status 1, when there is no X11 display to show
// its tray icon and windows on; nothing when there is one or another Qt platform was chosen
// (QT_QPA_PLATFORM). `display` is DISPLAY's value, `platform` QT_QPA_PLATFORM's.
std::optional<QString> missingDisplayMessage(const QString& display, const QString& platform);

} // namespace tarnvik::app
