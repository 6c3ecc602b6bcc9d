/*
 * Turns the process's arguments into a CommandLine. Options become environment settings, other
 * arguments are kept in order, and help, version or a usage error become an Exit that ends the
 * program. The first usage error, help or version request stops parsing at once, so later
 * arguments are never looked at. applySettings later writes the collected settings into the
 * process environment. missingDisplayMessage checks, before any window exists, that an X11 display
 * opens when the xcb platform is in use.
 */
#include "Tarnvik/Shell/CommandLine.h"

#include "Util/UniqueHandle.h"

#include <algorithm>
#include <xcb/xcb.h>

namespace tarnvik::app {

namespace {

const QString programName = QStringLiteral("tarnvik-desktop");

// Status 2, with nothing on standard output; standard error gets the problem and a pointer to
// --help. For example, "unknown option '-x'" gives "tarnvik-desktop: unknown option '-x'" followed
// by the "Try 'tarnvik-desktop --help'…" line.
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
        "Usage: tarnvik-desktop [--help] [--version] [--environment NAME] [--development-host HOST] [URL]\n"
        "Records your screen, a slide canvas or an animated GIF and uploads it to Tarnvik.\n"
        "The program lives in the tray; starting it again brings the running one forward.\n"
        "\n"
        "Options:\n"
        "  -h, --help               show this help and exit\n"
        "  -v, --version            show the version and exit\n"
        "  --environment NAME       the Tarnvik service to use: production (the default), staging, or\n"
        "                           local, a development server on port 3000 of HOST (as\n"
        "                           TARNVIK_ENVIRONMENT does)\n"
        "  --development-host HOST  the local service's host (as TARNVIK_DEVELOPMENT_HOST does);\n"
        "                           localhost by default\n"
        "\n"
        "Arguments:\n"
        "  URL                      a tarnvik: or tarnvik-macos: link for the program (the desktop passes\n"
        "                           these)\n"
        "\n"
        "Environment:\n"
        "  DISPLAY                        the X11 display to show the tray icon and windows on\n"
        "  TARNVIK_ENVIRONMENT            \"staging\" uses the staging service, \"local\" a development\n"
        "                                 server (tarnvik-loopback-service --local); anything else "
        "production\n"
        "  TARNVIK_DEVELOPMENT_HOST       the local service's host; localhost by default\n"
        "  TARNVIK_OAUTH_CLIENT_ID        the identifier and secret of the OAuth client that signs you in\n"
        "  TARNVIK_OAUTH_CLIENT_SECRET    (by default those the program was built with for the service)\n"
        "  TARNVIK_CRASH_REPORT_ENDPOINT  where crash reports go; none keeps crash reporting off\n"
        "  TARNVIK_PLATFORM               \"null\" reaches no screen, sound server, camera, keyring or\n"
        "                                 notification server (for tests); \"linux\" by default\n");
}

// Slashes, colons and at signs are turned away first, as they would bring a path, port or user
// part. The rest must parse as a strict host and read back unchanged apart from case:
// "Example.org" passes, because QUrl lowercases it to match.
bool isDevelopmentHost(const QString& host)
{
    if (host.isEmpty() || host.contains(u'/') || host.contains(u':') || host.contains(u'@'))
        return false;
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host, QUrl::StrictMode);
    return url.isValid() && url.host() == host.toLower();
}

void CommandLine::applySettings() const
{
    // Settings are applied in order, so a repeated option's later value wins.
    for (const auto& [variable, value] : settings)
        qputenv(variable.constData(), value.toUtf8());
}

CommandLine CommandLine::parse(const QStringList& arguments, const QString& appVersion,
    const QString& buildNumber, const QProcessEnvironment& environment)
{
    CommandLine result;
    bool optionsEnded = false;
    const QStringList given = arguments.mid(1);
    for (qsizetype index = 0; index < given.size(); ++index) {
        const QString& argument = given[index];
        // After "--", an argument that does not start with '-', or a lone "-", is a plain
        // argument.
        if (optionsEnded || !argument.startsWith(u'-') || argument == u"-") {
            result.arguments.append(argument);
            continue;
        }
        // The name is the text before the first '=', so "--environment=local" matches
        // "--environment" with the value "local". Other options keep their '=' in the full text
        // and end up as unknown options.
        const QString name = argument.section(u'=', 0, 0);
        if (name == u"--environment" || name == u"--development-host") {
            // "--option value" or "--option=value".
            std::optional<QString> value;
            // An '=' supplies the value even when nothing follows it: "--environment=" gives an
            // empty value, which the checks below reject. Otherwise the next argument is consumed
            // whatever it is, so "--environment --help" takes "--help" as the value.
            if (argument.contains(u'='))
                value = argument.section(u'=', 1);
            else if (index + 1 < given.size())
                value = given[++index];
            // Only an option that is the last argument has no value here.
            if (!value) {
                result.exit = usageError(QStringLiteral("option '%1' needs a value").arg(name));
                return result;
            }
            if (name == u"--environment") {
                if (*value != u"production" && *value != u"staging" && *value != u"local") {
                    result.exit =
                        usageError(QStringLiteral("'%1' is no environment: use production, staging or local")
                                       .arg(*value));
                    return result;
                }
                result.settings.append({"TARNVIK_ENVIRONMENT", *value});
            } else {
                if (!isDevelopmentHost(*value)) {
                    result.exit = usageError(QStringLiteral(
                        "'%1' is no host name or address (leave out the scheme, port and path)")
                                                 .arg(*value));
                    return result;
                }
                result.settings.append({"TARNVIK_DEVELOPMENT_HOST", *value});
            }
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
    // The variable is checked only when no option chose a host, because the option's setting
    // replaces it once applied. An empty variable is accepted.
    const QString variableHost = environment.value(QStringLiteral("TARNVIK_DEVELOPMENT_HOST"));
    const bool hostChosen = std::any_of(result.settings.begin(), result.settings.end(),
        [](const auto& setting) { return setting.first == "TARNVIK_DEVELOPMENT_HOST"; });
    if (!hostChosen && !variableHost.isEmpty() && !isDevelopmentHost(variableHost))
        result.exit = usageError(
            QStringLiteral("TARNVIK_DEVELOPMENT_HOST '%1' is no host name or address (leave out the scheme, "
                           "port and path)")
                .arg(variableHost));
    return result;
}

std::optional<QString> missingDisplayMessage(const QString& display, const QString& platform)
{
    // A platform other than xcb needs no X display; an empty platform counts as xcb.
    if (!platform.isEmpty() && !platform.startsWith(u"xcb"))
        return std::nullopt;
    const QString lead =
        programName + QStringLiteral(": needs an X11 display to show its tray icon and windows, ");
    if (display.isEmpty())
        return lead
            + QStringLiteral("and DISPLAY is not set; set DISPLAY to your X server (for example DISPLAY=:0)");
    // A real connection is opened and closed again by UniqueHandle through xcb_disconnect.
    // xcb_connect reports failure through the connection's error state, so both checks are needed.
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
