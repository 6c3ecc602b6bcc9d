#include "Tarnvik/Shell/CommandLine.h"

#include "Util/UniqueHandle.h"

#include <xcb/xcb.h>

namespace tarnvik::app {

namespace {

const QString programName = QStringLiteral("tarnvik-desktop");

CommandLine::Exit usageError(const QString& problem)
{
    return {2, {},
        programName + QStringLiteral(": ") + problem + QStringLiteral("\nTry '") + programName
            + QStringLiteral(" --help' for more information.\n")};
}

} // namespace

QString CommandLine::helpText()
{
    return QStringLiteral(
        "Usage: tarnvik-desktop [--help] [--version] [URL]\n"
        "Records your screen, a slide canvas or an animated GIF and uploads it to Tarnvik.\n"
        "The program lives in the tray; starting it again brings the running one forward.\n"
        "\n"
        "Options:\n"
        "  -h, --help     show this help and exit\n"
        "  -v, --version  show the version and exit\n"
        "\n"
        "Arguments:\n"
        "  URL            a tarnvik: or tarnvik-macos: link for the program (the desktop passes these)\n"
        "\n"
        "Environment:\n"
        "  DISPLAY                        the X11 display to show the tray icon and windows on\n"
        "  TARNVIK_ENVIRONMENT            \"staging\" uses the staging service; anything else production\n"
        "  TARNVIK_OAUTH_CLIENT_ID        the identifier and secret of the OAuth client that signs you in\n"
        "  TARNVIK_OAUTH_CLIENT_SECRET    (by default those the program was built with)\n"
        "  TARNVIK_CRASH_REPORT_ENDPOINT  where crash reports go; none keeps crash reporting off\n");
}

CommandLine CommandLine::parse(
    const QStringList& arguments, const QString& appVersion, const QString& buildNumber)
{
    CommandLine result;
    bool optionsEnded = false;
    for (const QString& argument : arguments.mid(1)) {
        if (optionsEnded || !argument.startsWith(u'-') || argument == u"-") {
            result.arguments.append(argument);
            continue;
        }
        if (argument == u"--") {
            optionsEnded = true;
        } else if (argument == u"-h" || argument == u"--help") {
            result.exit = Exit {0, helpText(), {}};
            return result;
        } else if (argument == u"-v" || argument == u"--version") {
            result.exit =
                Exit {0, QStringLiteral("Tarnvik Desktop %1 (%2)\n").arg(appVersion, buildNumber), {}};
            return result;
        } else {
            result.exit = usageError(QStringLiteral("unknown option '%1'").arg(argument));
            return result;
        }
    }
    return result;
}

std::optional<QString> missingDisplayMessage(const QString& display, const QString& platform)
{
    if (!platform.isEmpty() && !platform.startsWith(u"xcb"))
        return std::nullopt;
    const QString lead =
        programName + QStringLiteral(": needs an X11 display to show its tray icon and windows, ");
    if (display.isEmpty())
        return lead
            + QStringLiteral("and DISPLAY is not set; set DISPLAY to your X server (for example DISPLAY=:0)");
    const util::UniqueHandle<xcb_connection_t, xcb_disconnect> connection(
        xcb_connect(display.toLocal8Bit().constData(), nullptr));
    if (connection && !xcb_connection_has_error(connection.get()))
        return std::nullopt;
    return lead
        + QStringLiteral(
            "but cannot open DISPLAY=%1; set DISPLAY to a running X server (for example DISPLAY=:0)")
              .arg(display);
}

} // namespace tarnvik::app
