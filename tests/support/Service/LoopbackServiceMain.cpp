// The loopback Tarnvik service as a program, to sign in and upload against on one machine:
//
//   tarnvik-loopback-service [--port N | --local]
//       serves until interrupted, and prints its address and the OAuth client it knows; with --local on
//       the local stage's port, 3000, where `tarnvik-desktop --environment local` signs in;
//   tarnvik-loopback-service --upload FILE [--port N]
//       serves, signs in as the program does (the sign-in page, its redirect, the code exchange with
//       PKCE, the viewer), uploads the file (checksum, upload slot, PUT with progress, video), prints the
//       video's address, signs out and ends.
//
#include "Api/Digest/ChecksumGenerator.h"
#include "Auth/ServiceAuthenticator.h"
#include "Auth/ServiceSession.h"
#include "tests/support/Service/LoopbackTarnvikService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QTimer>
#include <QUrlQuery>

#include <csignal>
#include <cstdio>
#include <memory>

using namespace tarnvik;
using testing::LoopbackTarnvikService;

namespace {

// Where the program's local stage looks for the service.
constexpr int localStagePort = 3000;

// Writes one line to standard output and flushes at once, so a program reading this output through
// a pipe sees each step as it happens rather than when the buffer fills.
void say(const QString& line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

QCoro::Task<> signInAndUpload(LoopbackTarnvikService& service, QString path)
{
    auth::ServiceAuthenticator authenticator(
        service.stage(), QStringLiteral("Tarnvik Loopback"), service.oauthConfig());
    QUrl page = authenticator.authorizationUrl();
    QUrlQuery query(page);
    // The sign-in page copies a "state" item into its redirect only when the request has one, so
    // adding it here makes the callback carry a state as a browser sign-in would.
    query.addQueryItem(QStringLiteral("state"), QStringLiteral("loopback"));
    page.setQuery(query);
    say(QStringLiteral("Opening the sign-in page %1").arg(page.adjusted(QUrl::RemoveQuery).toString()));
    // The page's 302 Location is the callback the program would receive; a page that does not
    // redirect gives an empty URL, which goes on to authenticate unchanged.
    const QUrl callback = co_await LoopbackTarnvikService::visitSignInPage(page);
    say(QStringLiteral("The page redirected to %1").arg(callback.adjusted(QUrl::RemoveQuery).toString()));
    // The cast exposes the viewer, the channel and the api and http clients that every later step
    // uses.
    const auto session =
        std::dynamic_pointer_cast<auth::ServiceSession>(co_await authenticator.authenticate(callback));
    say(QStringLiteral("Signed in as %1 on the channel %2")
            .arg(session->viewer().name, session->channel().name));

    const QUrl file = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    api::ChecksumGenerator generator(file);
    const api::Checksum checksum = co_await generator.compute();
    say(QStringLiteral("%1 bytes, MD5 %2").arg(checksum.byteSize).arg(checksum.hex));
    // The service stores this byte size and base64 MD5 with the blob and refuses a PUT whose body
    // does not match both.
    const api::DirectUpload slot = co_await session->api().createBlob(QFileInfo(path).fileName(),
        QMimeDatabase().mimeTypeForFile(path).name(), checksum.byteSize, checksum.base64);
    int shownPercent = -1;
    co_await session->http().uploadFile(file, slot.url, slot.headers, [&shownPercent](double fraction) {
        const int percent = int(fraction * 100);
        // A line is printed only when the tens digit of the percentage changes. For example, 25%
        // then 37% gives 2 then 3 and prints "Uploaded 37%". The start value -1 divides to 0 in
        // C++, so the first line appears once 10% is reached.
        if (percent / 10 != shownPercent / 10)
            say(QStringLiteral("Uploaded %1%").arg(percent));
        shownPercent = percent;
    });
    // The title is the file name without its last suffix, for example "clip.final.mp4" gives
    // "clip.final".
    const api::Video video =
        co_await session->api().createUnpublishedVideo(slot.blobId, QFileInfo(path).completeBaseName());
    say(QStringLiteral("The video is at %1").arg(video.url.toString()));
    co_await session->destroy();
    say(QStringLiteral("Signed out"));
}

QCoro::Task<> runUpload(LoopbackTarnvikService& service, QString path, int& exitCode)
{
    // An exception from any step ends the run with exit code 1 and its description. In every case
    // the event loop is stopped, so main returns.
    try {
        co_await signInAndUpload(service, std::move(path));
        exitCode = 0;
    } catch (const std::exception& error) {
        say(QStringLiteral("Failed: ") + util::describe(error));
        exitCode = 1;
    }
    QCoreApplication::quit();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The Tarnvik service on this machine's loopback address."));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"),
        QStringLiteral("The port to listen on (a free one by default)."), QStringLiteral("port"),
        QStringLiteral("0"));
    const QCommandLineOption upload(QStringLiteral("upload"),
        QStringLiteral("Sign in, upload the file and sign out."), QStringLiteral("file"));
    const QCommandLineOption local(QStringLiteral("local"),
        QStringLiteral(
            "Listen on the local stage's port, %1, where tarnvik-desktop --environment local signs in.")
            .arg(localStagePort));
    parser.addOptions({port, upload, local});
    parser.process(application);

    // --local overrides --port. The default port value "0" makes the service pick a free port.
    const int listeningPort = parser.isSet(local) ? localStagePort : parser.value(port).toInt();
    std::unique_ptr<LoopbackTarnvikService> listening;
    // If the service cannot start, the program ends with 1 before the event loop runs, so no
    // request is ever served.
    try {
        listening = std::make_unique<LoopbackTarnvikService>(listeningPort);
    } catch (const std::exception& error) {
        say(QStringLiteral("The Tarnvik service cannot listen on port %1 (is another program using it?): %2")
                .arg(listeningPort)
                .arg(QString::fromLocal8Bit(error.what())));
        return 1;
    }
    LoopbackTarnvikService& service = *listening;
    say(QStringLiteral("The Tarnvik service listens at %1").arg(service.baseUrl().toString()));
    say(QStringLiteral("OAuth client %1, secret %2, redirect %3")
            .arg(LoopbackTarnvikService::clientID, LoopbackTarnvikService::clientSecret,
                service.oauthConfig().redirectURI()));

    int exitCode = 0;
    if (parser.isSet(upload)) {
        // The upload is started from the event loop because its coroutine needs the loop to run.
        // The lambda's references to service, parser and exitCode stay valid because they all live
        // in main until exec returns.
        QTimer::singleShot(0, &application, [&] { runUpload(service, parser.value(upload), exitCode); });
    } else {
        // Only serve mode installs these handlers; upload mode stops itself through runUpload.
        std::signal(SIGINT, [](int) { QCoreApplication::quit(); });
        std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
        if (parser.isSet(local))
            say(QStringLiteral("Start the program with: tarnvik-desktop --environment local"));
        say(QStringLiteral("Press Ctrl-C to stop."));
    }
    const int loopResult = QCoreApplication::exec();
    // A nonzero result from the event loop wins; otherwise the upload's outcome is returned, which
    // stays 0 in serve mode.
    return loopResult != 0 ? loopResult : exitCode;
}
