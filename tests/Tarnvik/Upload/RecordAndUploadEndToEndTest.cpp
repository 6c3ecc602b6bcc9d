// The product's loop as a user goes through it: a region recorded through the screen recorder's windows
// with the desktop's sound, handed to its upload window and uploaded to the loopback service, once into
// the library and once into the series of a record link; what the service received is checked as a
// player would read it.
#include "Api/Digest/ChecksumGenerator.h"
#include "Tarnvik/ScreenRecorder/ScreenRecorderController.h"
#include "UploadEndToEnd.h"
#include "Util/FileStore.h"
#include "tests/support/Audio/PrivateSoundServer.h"
#include "tests/support/Audio/ToneAnalysis.h"
#include "tests/support/Media/MovieProbe.h"
#include "tests/support/Media/TestPatternWindow.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using Endpoint = support::LoopbackTarnvikService::Endpoint;

namespace {

// The region drawn, over a test pattern: 640 × 360 points at (200, 200).
const QRect recordedRegion {200, 200, 640, 360};
// What another program plays on the desktop's default output while the recording runs.
constexpr double systemToneFrequency = 1000.0;

// The upload window shown now, of whatever file; null when there is none.
QQuickView* shownUploadWindow()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* view = qobject_cast<QQuickView*>(window);
        if (view && view->isVisible() && view->rootObject()
            && qobject_cast<app::UploadWindowContent*>(
                view->rootObject()->property("model").value<QObject*>()))
            return view;
    }
    return nullptr;
}

// The signed-in application with a sound server of the test's own (a microphone and the speakers), on
// which a tone plays as any program's sound does; the user records with the real pointer.
class RecordAndUploadEndToEndTest : public support::UploadEndToEndTest {
protected:
    // Chooses "Record Screen" in the tray's menu (opening it unless a record link has), draws the region,
    // switches system audio on, records until the controls show 00:03 and stops.
    void recordRegionWithSystemAudio(const QString& screenshotPrefix)
    {
        ASSERT_TRUE(m_user.chooseFromTray(QStringLiteral("Record Screen")));
        ASSERT_TRUE(m_user.clickItem(QStringLiteral("Recording"), QStringLiteral("regionSegment")));
        ASSERT_TRUE(
            support::waitFor([] { return support::visibleView(QStringLiteral("Region")) != nullptr; }));
        ASSERT_TRUE(m_user.drawRegion(recordedRegion));
        app::ScreenRecorder& recorder = m_user.controller()->screenRecorder();
        showMicrophoneList();
        if (!recorder.includeSystemAudio()) {
            ASSERT_TRUE(m_user.clickItem(QStringLiteral("Recording"), QStringLiteral("systemAudioRow")));
            ASSERT_TRUE(support::waitFor([&] { return recorder.includeSystemAudio(); }));
        }
        // The system audio goes into the movie mixed with a microphone; the panel asks for one.
        if (microphoneName() != support::PrivateSoundServer::microphone) {
            screenshot(*support::visibleView(QStringLiteral("Recording")),
                screenshotPrefix + QStringLiteral("-system-audio-without-microphone"));
            ASSERT_TRUE(m_user.clickItem(QStringLiteral("Recording"), QStringLiteral("microphoneRow0")));
            ASSERT_TRUE(support::waitFor(
                [&] { return microphoneName() == support::PrivateSoundServer::microphone; }));
        }
        showMicrophoneList();
        screenshot(*support::visibleView(QStringLiteral("Recording")),
            screenshotPrefix + QStringLiteral("-recorder-ready"));
        EXPECT_EQ(recorder.systemAudioProblem(), QString());

        ASSERT_TRUE(m_user.clickItem(QStringLiteral("Recording"), QStringLiteral("recordButton")));
        ASSERT_TRUE(m_user.waitForElapsed(QStringLiteral("00:01")));
        screenshot(*support::visibleView(QStringLiteral("Controls")),
            screenshotPrefix + QStringLiteral("-recording"));
        ASSERT_TRUE(m_user.waitForElapsed(QStringLiteral("00:03")));
        ASSERT_TRUE(m_user.clickItem(QStringLiteral("Controls"), QStringLiteral("stopButton")));
    }

    // Opens the configuration panel's list of microphones, with the system audio option, unless it is open.
    void showMicrophoneList()
    {
        QQuickView* panel = support::visibleView(QStringLiteral("Recording"));
        ASSERT_NE(panel, nullptr);
        if (!support::isShown(*panel, QStringLiteral("microphoneList"))) {
            ASSERT_TRUE(m_user.clickItem(QStringLiteral("Recording"), QStringLiteral("microphoneExpand")));
            ASSERT_TRUE(
                support::waitFor([&] { return support::isShown(*panel, QStringLiteral("microphoneList")); }));
        }
    }

    // The microphone the configuration panel shows as chosen.
    static QString microphoneName()
    {
        QQuickView* panel = support::visibleView(QStringLiteral("Recording"));
        QQuickItem* name = panel ? support::itemNamed(*panel, QStringLiteral("microphoneName")) : nullptr;
        return name ? name->property("text").toString() : QString();
    }

    // The bytes of the last PUT the upload host received, in a file of the test's own.
    QString lastUploadedBytes(const QString& name)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        const QList<support::FakeTarnvikService::Request> puts = m_service.requests(Endpoint::upload);
        EXPECT_FALSE(puts.isEmpty());
        if (!puts.isEmpty())
            file.write(puts.last().body);
        return path;
    }

    QString recordingsFolder() const { return m_folder.filePath(QStringLiteral("data/Recordings")); }

    support::PrivateSoundServer m_sound;
    support::TestPatternWindow m_pattern {recordedRegion};
    support::ScreenRecorderUser m_user {*m_coordinator};
};

} // namespace

TEST_F(RecordAndUploadEndToEndTest, ARegionRecordedWithSystemAudioIsUploadedIntoTheLibraryAndIntoASeries)
{
    struct Destination {
        const char* name;
        std::optional<QString> recordLink; // opened before recording
        QString operation;
        QString buttonTitle;
    };
    const Destination destinations[] = {
        {"library", std::nullopt, QStringLiteral("CreateVideo"), QStringLiteral("Upload video")},
        {"series", QStringLiteral("tarnvik://record?series_id=series-2"),
            QStringLiteral("UploadVideoToSeries"), QStringLiteral("Post video")},
    };
    m_service.setSeriesNames({QStringLiteral("Onboarding"), QStringLiteral("Demos")}, 1);
    ASSERT_TRUE(m_pattern.showAndWait());
    ASSERT_TRUE(m_sound.waitUntilRealTime());
    const support::TonePlayer systemSound(QString(), systemToneFrequency, 0.5f);
    signIn();

    for (const Destination& destination : destinations) {
        SCOPED_TRACE(destination.name);
        const QString prefix = QStringLiteral("record-and-upload-") + QString::fromUtf8(destination.name);
        support::dunstctl({QStringLiteral("close-all")});
        support::dunstctl({QStringLiteral("history-clear")});
        if (destination.recordLink)
            m_coordinator->coordinator()->handleURL(QUrl(*destination.recordLink));
        recordRegionWithSystemAudio(prefix);
        ASSERT_FALSE(HasFatalFailure());

        // The recording goes to its upload window, which names the file.
        QQuickView* window = nullptr;
        ASSERT_TRUE(support::waitFor([&] { return (window = shownUploadWindow()) != nullptr; }));
        recorder::RecordingUploadViewModel& model = viewModelOf(*window);
        const QString recording = model.videoUrl().toLocalFile();
        EXPECT_EQ(window->title(), QFileInfo(recording).fileName());
        EXPECT_EQ(QFileInfo(recording).path(), recordingsFolder());
        ASSERT_TRUE(support::waitFor([&] { return model.uploadButtonTitle() == destination.buttonTitle; }));
        if (destination.recordLink) {
            ASSERT_TRUE(support::waitFor([&] { return model.selectedSeriesName() == u"Demos"; }));
        }

        // Read slowly enough that the upload, sent and not yet answered, stays on screen for a while.
        const qint64 size = QFileInfo(recording).size();
        m_service.throttleUploads(std::max<qint64>(size / 2, 1));
        ASSERT_TRUE(m_user.clickItem(window->title(), QStringLiteral("uploadButton")));
        ASSERT_TRUE(support::waitFor([&] { return model.isUploading() && model.uploadProgress() > 0; }));
        screenshot(*window, prefix + QStringLiteral("-uploading"));
        ASSERT_TRUE(support::waitFor([&] { return model.hasUploadedVideo(); }));
        m_service.throttleUploads(0);
        screenshot(*window, prefix + QStringLiteral("-uploaded"));

        // What the service received is the recording, byte for byte.
        const support::LoopbackTarnvikService::Upload upload = m_service.uploads().last();
        EXPECT_TRUE(upload.accepted);
        EXPECT_EQ(upload.md5, api::ChecksumGenerator::checksumOfFile(QUrl::fromLocalFile(recording)).hex);
        EXPECT_EQ(upload.byteCount, size);
        ASSERT_EQ(m_service.operationRequests(destination.operation).size(), 1);
        if (destination.recordLink) {
            const QJsonDocument request =
                QJsonDocument::fromJson(m_service.operationRequests(destination.operation)[0].body);
            EXPECT_EQ(request["variables"]["seriesId"].toString(), QStringLiteral("series-2"));
        }

        // ... a movie of the region in device pixels, about three seconds long, with the tone.
        const QString received = lastUploadedBytes(prefix + QStringLiteral(".mp4"));
        const support::MovieSummary movie = support::MovieProbe::summarize(received);
        ASSERT_TRUE(movie.video);
        ASSERT_TRUE(movie.audio);
        const qreal pixelRatio = QGuiApplication::primaryScreen()->devicePixelRatio();
        EXPECT_EQ(movie.video->codecName, QStringLiteral("h264"));
        EXPECT_EQ(movie.video->width, qRound(recordedRegion.width() * pixelRatio));
        EXPECT_EQ(movie.video->height, qRound(recordedRegion.height() * pixelRatio));
        EXPECT_GE(movie.durationSeconds, 2.5);
        EXPECT_LE(movie.durationSeconds, 5.0);
        EXPECT_EQ(movie.audio->codecName, QStringLiteral("aac"));
        const support::DecodedSound sound = support::MovieProbe::decodeAudio(received);
        // Played at 0.5 throughout, the tone is heard through most of the movie (half of it gives 0.25).
        EXPECT_GT(support::toneAmplitude(sound.samples, sound.sampleRate, systemToneFrequency), 0.3)
            << "the system sound is not in the movie";

        ASSERT_TRUE(support::waitFor([] { return support::shownNotificationCount() == 1; }))
            << "the notification server shows nothing";
        support::dunstctl({QStringLiteral("close-all")});
        ASSERT_TRUE(support::waitFor([] { return !support::notificationHistory().isEmpty(); }));
        EXPECT_EQ(support::notificationHistory().first(),
            std::pair(QStringLiteral("Video uploaded!"),
                QStringLiteral("Video has finished uploading to Tarnvik")));

        // Uploaded, the recording stays in the recordings folder while its window is open, and goes with it.
        EXPECT_TRUE(util::FileStore::fileExists(QUrl::fromLocalFile(recording)));
        window->close();
        EXPECT_TRUE(
            support::waitFor([&] { return !util::FileStore::fileExists(QUrl::fromLocalFile(recording)); }));
    }
}

// "Record GIF" while a screen recording runs ends that recording, as choosing another mode does; its
// movie goes on to the upload window like every finished one, beside the GIF recorder that opens.
TEST_F(RecordAndUploadEndToEndTest, AScreenRecordingEndedByRecordGifGoesToItsUploadWindow)
{
    ASSERT_TRUE(m_pattern.showAndWait());
    signIn();
    ASSERT_TRUE(m_user.chooseFromTray(QStringLiteral("Record Screen")));
    ASSERT_TRUE(m_user.clickItem(QStringLiteral("Recording"), QStringLiteral("regionSegment")));
    ASSERT_TRUE(support::waitFor([] { return support::visibleView(QStringLiteral("Region")) != nullptr; }));
    ASSERT_TRUE(m_user.drawRegion(recordedRegion));
    ASSERT_TRUE(m_user.clickItem(QStringLiteral("Recording"), QStringLiteral("recordButton")));
    ASSERT_TRUE(m_user.waitForElapsed(QStringLiteral("00:02")));

    ASSERT_TRUE(m_user.chooseFromTray(QStringLiteral("Record GIF")));

    QQuickView* window = nullptr;
    ASSERT_TRUE(support::waitFor([&] { return (window = shownUploadWindow()) != nullptr; }))
        << "the movie was finished unseen: "
        << QDir(recordingsFolder()).entryList(QDir::Files).join(", ").toStdString();
    const QString movie = viewModelOf(*window).videoUrl().toLocalFile();
    EXPECT_EQ(QFileInfo(movie).path(), recordingsFolder());
    const QStringList boxes = support::MovieProbe::topLevelBoxes(movie);
    EXPECT_EQ(boxes.mid(0, 2), QStringList({"ftyp", "moov"})) << boxes.join(' ').toStdString();
    EXPECT_FALSE(boxes.contains("moof"));
    EXPECT_GE(support::MovieProbe::summarize(movie).durationSeconds, 1.5);
    ASSERT_TRUE(support::waitFor([&] {
        return m_user.controller()
            && m_user.controller()->mode() == app::ScreenRecorderConfiguration::Mode::gif
            && support::visibleView(QStringLiteral("Region")) != nullptr;
    })) << "no GIF recorder";
    screenshot(*window, QStringLiteral("record-gif-during-a-screen-recording"));

    ASSERT_TRUE(m_user.clickItem(QStringLiteral("Controls"), QStringLiteral("gifCancelButton")));
    EXPECT_TRUE(support::waitFor([&] { return m_user.controller() == nullptr; }));
}
