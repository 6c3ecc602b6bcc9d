// The real program on the local stage, signed in against the loopback service as a tester does it (see
// the README's "Try it without an account"): the service on the local stage's port, the program started
// with --environment local, "Get started" in its sign-in window, the sign-in page in the "browser", and
// the page's redirect handed to the running program by a second launch, as the desktop's URL handler
// hands it a tarnvik: link.
#include "Auth/KeychainSessionStore.h"
#include "Platform/Secrets/QtKeychainSecretStore.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"
#include "tests/support/Service/LoopbackTarnvikService.h"
#include "tests/support/Shell/EndToEnd.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace std::chrono_literals;
namespace support = tarnvik::testing;

namespace {

// What xdotool answers, trimmed; nothing when it fails.
std::optional<QString> xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(10'000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The program's sign-in window on screen and its geometry ("X", "Y", "WIDTH", "HEIGHT"); nothing when it
// shows none. Qt keeps a small window of the same name beside it, which is passed over.
std::pair<QString, QMap<QString, int>> signInWindowOf(const QString& pid)
{
    const QStringList found =
        xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), pid,
                    QStringLiteral("--name"), QStringLiteral("^Sign in$")})
            .value_or(QString())
            .split(u'\n', Qt::SkipEmptyParts);
    for (const QString& candidate : found) {
        QMap<QString, int> geometry;
        for (const QString& line :
            xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), candidate})
                .value_or(QString())
                .split(u'\n'))
            geometry.insert(line.section(u'=', 0, 0), line.section(u'=', 1).toInt());
        if (geometry.value(QStringLiteral("HEIGHT")) >= 600)
            return {candidate, geometry};
    }
    return {};
}

// The file's last line once it is written whole; empty before.
QByteArray lastLineOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    if (!text.endsWith('\n'))
        return {};
    return text.chopped(1).split('\n').constLast();
}

} // namespace

TEST(LocalStageSignInTest, TheProgramSignsInAgainstTheLoopbackServiceFromItsSignInWindow)
{
    // The service where the local stage looks for it.
    support::LoopbackTarnvikService service(3000);
    // The "browser": an xdg-open of the test's own that keeps the address it was asked to open.
    QTemporaryDir browser;
    const QString opened = browser.filePath(QStringLiteral("opened"));
    QFile script(browser.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened.toLocal8Bit() + "'\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    support::ApplicationProcess program;
    QProcessEnvironment environment = program.process().processEnvironment();
    environment.insert(
        QStringLiteral("PATH"), browser.path() + u':' + environment.value(QStringLiteral("PATH")));
    environment.remove(QStringLiteral("TARNVIK_ENVIRONMENT"));
    environment.remove(QStringLiteral("TARNVIK_OAUTH_CLIENT_ID"));
    environment.remove(QStringLiteral("TARNVIK_OAUTH_CLIENT_SECRET"));
    program.process().setProcessEnvironment(environment);
    program.start({QStringLiteral("--environment"), QStringLiteral("local")});

    // "Get started", clicked as a user clicks it: the card at the window's foot ends in the button and a
    // margin of 40 points.
    const QString pid = QString::number(program.process().processId());
    QString window;
    QMap<QString, int> geometry;
    ASSERT_TRUE(support::waitFor([&] {
        std::tie(window, geometry) = signInWindowOf(pid);
        return !window.isEmpty();
    })) << "the sign-in window never showed";
    ASSERT_TRUE(support::waitFor([&] {
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
            QString::number(geometry.value(QStringLiteral("WIDTH")) / 2),
            QString::number(geometry.value(QStringLiteral("HEIGHT")) - 62), QStringLiteral("click"),
            QStringLiteral("1")});
        return support::waitFor([&] { return !lastLineOf(opened).isEmpty(); }, 10s);
    })) << "Get started opened no page";

    // A later press replaces the sign-in of an earlier one: the page of the last counts.
    const QUrl page = QUrl::fromEncoded(lastLineOf(opened));
    EXPECT_EQ(page.adjusted(QUrl::RemoveQuery), QUrl(QStringLiteral("http://localhost:3000/oauth/channels")));
    const QUrl callback = support::runTask(support::LoopbackTarnvikService::visitSignInPage(page));
    ASSERT_EQ(callback.scheme(), QStringLiteral("tarnvik")) << callback.toString().toStdString();

    support::ApplicationProcess handOver(program.user());
    handOver.start({callback.toString(QUrl::FullyEncoded)});
    EXPECT_EQ(handOver.waitForExit(30s), 0);

    // Signed in: the code exchanged, the viewer read with the new token, the session kept.
    ASSERT_TRUE(
        support::waitFor([&] { return !service.operationRequests(QStringLiteral("Viewer")).isEmpty(); }));
    EXPECT_EQ(support::LoopbackTarnvikService::bearerToken(
                  service.operationRequests(QStringLiteral("Viewer")).first()),
        service.issuedAccessTokens().constFirst());
    const QString settingsFile = environment.value(QStringLiteral("XDG_CONFIG_HOME"))
        + QStringLiteral("/Tarnvik/com.tarnvik.desktop.conf");
    EXPECT_TRUE(support::waitFor([&] {
        return QSettings(settingsFile, QSettings::NativeFormat).contains(QStringLiteral("session"));
    }));
    EXPECT_TRUE(support::waitFor([&] { return signInWindowOf(pid).first.isEmpty(); }))
        << "the sign-in window stayed";

    // The test environment's keyring is shared: the program's token goes with the test.
    platform::QtKeychainSecretStore keyring(auth::KeychainSessionStore::keychainService);
    support::runTask(keyring.remove(auth::KeychainSessionStore::tokenKey));
}
