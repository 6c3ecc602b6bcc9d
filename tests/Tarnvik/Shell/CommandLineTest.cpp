/*
 * Tests CommandLine::parse. It takes the program path and arguments, the version and build, and
 * optionally an environment. It returns either an exit, with a status and texts for standard
 * output and error, or the settings and remaining arguments to start with. Help and version exit
 * with status 0; bad options or values exit with status 2 and a usage hint. Settings reach the
 * process environment only through applySettings. The file also tests the one-line message given
 * when no X11 display can be opened.
 */
#include "Tarnvik/Shell/CommandLine.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;

namespace {

// Prepends a program path as the first argument and passes version 2.3, build 41, which the
// version answer prints as "2.3 (41)".
app::CommandLine parse(const QStringList& arguments)
{
    return app::CommandLine::parse(QStringList {QStringLiteral("/usr/bin/tarnvik-desktop")} + arguments,
        QStringLiteral("2.3"), QStringLiteral("41"));
}

} // namespace

TEST(CommandLineTest, HelpAndVersionAnswerOnStandardOutputAndEndTheProgram)
{
    const QString usage = QStringLiteral(
        "Usage: tarnvik-desktop [--help] [--version] [--environment NAME] [--development-host HOST] [URL]");
    struct Case {
        QStringList arguments;
        QString firstLine;
    };
    const Case cases[] = {
        {{"--help"}, usage},
        {{"-h"}, usage},
        {{"tarnvik://record", "--help"}, usage},
        {{"--version"}, "Tarnvik Desktop 2.3 (41)"},
        {{"-v"}, "Tarnvik Desktop 2.3 (41)"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.arguments.join(u' ').toStdString());
        const app::CommandLine commandLine = parse(testCase.arguments);
        ASSERT_TRUE(commandLine.exit);
        EXPECT_EQ(commandLine.exit->status, 0);
        EXPECT_EQ(commandLine.exit->standardOutput.section(u'\n', 0, 0), testCase.firstLine);
        // Every answer ends with a newline.
        EXPECT_TRUE(commandLine.exit->standardOutput.endsWith(u'\n'));
        EXPECT_TRUE(commandLine.exit->standardError.isEmpty());
    }
}

TEST(CommandLineTest, TheHelpNamesEveryOptionAndTheVariablesTheProgramReads)
{
    const QString help = parse({QStringLiteral("--help")}).exit->standardOutput;

    for (const char* expected : {"--help", "--version", "--environment NAME", "--development-host HOST",
             "URL", "DISPLAY", "TARNVIK_ENVIRONMENT", "TARNVIK_DEVELOPMENT_HOST", "local",
             "TARNVIK_OAUTH_CLIENT_ID", "TARNVIK_OAUTH_CLIENT_SECRET", "TARNVIK_CRASH_REPORT_ENDPOINT"})
        EXPECT_TRUE(help.contains(QString::fromLatin1(expected))) << expected;
    // No line of the help may be longer than 100 characters.
    for (const QString& line : help.split(u'\n'))
        EXPECT_LE(line.size(), 100) << line.toStdString();
}

TEST(CommandLineTest, AnUnknownOptionIsAUsageErrorOnStandardError)
{
    const app::CommandLine commandLine = parse({QStringLiteral("--verbose")});

    ASSERT_TRUE(commandLine.exit);
    // Status 2 marks a usage error, as opposed to 0 for help and version.
    EXPECT_EQ(commandLine.exit->status, 2);
    EXPECT_TRUE(commandLine.exit->standardOutput.isEmpty());
    EXPECT_EQ(commandLine.exit->standardError,
        QStringLiteral("tarnvik-desktop: unknown option '--verbose'\n"
                       "Try 'tarnvik-desktop --help' for more information.\n"));
}

TEST(CommandLineTest, TheServiceToUseIsChosenAsTheVariablesChooseIt)
{
    const struct {
        QStringList arguments;
        // Settings are name and value pairs in the order the options were given; the third case
        // shows the host before the environment.
        QList<std::pair<QByteArray, QString>> settings;
        QStringList rest;
    } cases[] = {
        {{"--environment", "local"}, {{"TARNVIK_ENVIRONMENT", "local"}}, {}},
        {{"--environment=staging", "tarnvik://record"}, {{"TARNVIK_ENVIRONMENT", "staging"}},
            {"tarnvik://record"}},
        {{"--development-host", "devbox.lan", "--environment", "local"},
            {{"TARNVIK_DEVELOPMENT_HOST", "devbox.lan"}, {"TARNVIK_ENVIRONMENT", "local"}}, {}},
        {{}, {}, {}},
    };
    for (const auto& [arguments, settings, rest] : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const app::CommandLine commandLine = parse(arguments);
        EXPECT_FALSE(commandLine.exit);
        EXPECT_EQ(commandLine.settings, settings);
        EXPECT_EQ(commandLine.arguments, rest);
    }

    // applySettings writes the settings into the process environment. The test unsets them
    // afterwards so that later tests start from a clean environment.
    parse({QStringLiteral("--environment"), QStringLiteral("local"), QStringLiteral("--development-host"),
              QStringLiteral("devbox.lan")})
        .applySettings();
    EXPECT_EQ(qEnvironmentVariable("TARNVIK_ENVIRONMENT"), QStringLiteral("local"));
    EXPECT_EQ(qEnvironmentVariable("TARNVIK_DEVELOPMENT_HOST"), QStringLiteral("devbox.lan"));
    qunsetenv("TARNVIK_ENVIRONMENT");
    qunsetenv("TARNVIK_DEVELOPMENT_HOST");
}

TEST(CommandLineTest, AServiceThatCannotBeUsedIsAUsageError)
{
    const struct {
        QStringList arguments;
        const char* variableHost;
        const char* problem;
    } cases[] = {
        {{"--environment", "Local"}, "", "'Local' is no environment: use production, staging or local"},
        {{"--environment"}, "", "option '--environment' needs a value"},
        {{"--development-host", "http://devbox:3000"}, "",
            "'http://devbox:3000' is no host name or address (leave out the scheme, port and path)"},
        {{"--development-host=dev box"}, "",
            "'dev box' is no host name or address (leave out the scheme, port and path)"},
        {{}, "devbox:3000",
            "TARNVIK_DEVELOPMENT_HOST 'devbox:3000' is no host name or address (leave out the scheme, port "
            "and "
            "path)"},
    };
    for (const auto& [arguments, variableHost, problem] : cases) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        // The variable's host is checked like the option's. The last case has no arguments and
        // fails on the variable alone.
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("TARNVIK_DEVELOPMENT_HOST"), QString::fromLatin1(variableHost));
        const app::CommandLine commandLine =
            app::CommandLine::parse(QStringList {QStringLiteral("tarnvik-desktop")} + arguments,
                QStringLiteral("2.3"), QStringLiteral("41"), environment);
        ASSERT_TRUE(commandLine.exit);
        EXPECT_EQ(commandLine.exit->status, 2);
        EXPECT_EQ(commandLine.exit->standardError,
            QStringLiteral("tarnvik-desktop: ") + QString::fromLatin1(problem)
                + QStringLiteral("\nTry 'tarnvik-desktop --help' for more information.\n"));
    }
}

TEST(CommandLineTest, LinksAndArgumentsAfterTheEndOfOptionsStartTheProgram)
{
    // After "--", words that look like options, such as --version and "-", are kept as arguments.
    const app::CommandLine commandLine = parse({QStringLiteral("tarnvik://record?series_id=4"),
        QStringLiteral("--"), QStringLiteral("--version"), QStringLiteral("-")});

    EXPECT_FALSE(commandLine.exit);
    EXPECT_EQ(commandLine.arguments, QStringList({"tarnvik://record?series_id=4", "--version", "-"}));
    // With no arguments at all, the program starts too.
    EXPECT_FALSE(parse({}).exit);
}

TEST(CommandLineTest, WithoutAnX11DisplayOneLineSaysWhichVariableToSet)
{
    struct Case {
        QString display;
        QString platform;
        QString expected;
    };
    const QString lead =
        QStringLiteral("tarnvik-desktop: needs an X11 display to show its tray icon and windows, ");
    // An unset DISPLAY gives one wording, with or without the xcb platform; a DISPLAY that is set
    // but cannot be opened is named with its value.
    const Case cases[] = {
        {{}, {}, lead + "and DISPLAY is not set; set DISPLAY to your X server (for example DISPLAY=:0)"},
        {{}, "xcb", lead + "and DISPLAY is not set; set DISPLAY to your X server (for example DISPLAY=:0)"},
        {":987", {},
            lead
                + "but cannot open DISPLAY=:987; set DISPLAY to a running X server (for example DISPLAY=:0)"},
        {"no-such-host:0", {},
            lead
                + "but cannot open DISPLAY=no-such-host:0; set DISPLAY to a running X server (for example "
                  "DISPLAY=:0)"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.display.toStdString());
        EXPECT_EQ(app::missingDisplayMessage(testCase.display, testCase.platform), testCase.expected);
    }
    // Another platform was asked for: Qt's business.
    EXPECT_EQ(app::missingDisplayMessage({}, QStringLiteral("offscreen")), std::nullopt);
}
