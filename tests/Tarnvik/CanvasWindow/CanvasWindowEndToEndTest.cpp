#include "Platform/Desktop/DesktopServices.h"
#include "Platform/Integration/Integration.h"
#include "Recorder/Canvas/SlideshowWriter.h"
#include "Recorder/CanvasViews/SlideBackgroundView.h"
#include "Tarnvik/CanvasWindow/CanvasRecorderWindowController.h"
#include "Tarnvik/Shell/AppCoordinator.h"
#include "Tarnvik/Shell/SessionCoordinator.h"
#include "Tarnvik/Shell/ShellWindowFactory.h"
#include "Util/Scheduler.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/FakeTarnvikService.h"
#include "tests/support/Media/TestPatternWindow.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScreenRecorder/WindowTestHelpers.h"
#include "tests/support/Shell/EndToEnd.h"
#include "tests/support/Shell/FakeAuth.h"
#include "tests/support/Shell/FakeMediaAccess.h"
#include "tests/support/Shell/ShellFixture.h"
#include "tests/support/Shell/TrayMenu.h"
#include "tests/support/StalledDisk.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <gtest/gtest.h>

using namespace tarnvik;
using namespace std::chrono_literals;
namespace support = tarnvik::testing;
using app::CanvasRecorderWindowController;

namespace {

// The main thread's timers, ten times faster (the countdown takes 0.3 s and drafts are saved every
// 0.3 s) or, for the end of the program, ten times slower (an edit waits 30 s for its save).
class ScaledScheduler final : public util::Scheduler {
public:
    Clock::time_point now() const override { return util::MainThreadScheduler::shared().now(); }
    void schedule(
        std::chrono::milliseconds delay, const QObject* context, std::function<void()> task) override
    {
        util::MainThreadScheduler::shared().schedule(
            delay * speed.first / speed.second, context, std::move(task));
    }

    // The factor delays are multiplied by: numerator, denominator.
    std::pair<int, int> speed {1, 10};
};

// The program's windows, with the canvas window's clock quickened and its files in the test's folder.
class CanvasTestWindows final : public app::WindowFactory {
public:
    CanvasTestWindows(app::WindowFactory& windows, util::FileStore files)
        : m_windows(windows), m_files(std::move(files))
    {
    }

    app::WindowControllerPtr makeSettingsWindow(app::AppProxy& proxy) override
    {
        return m_windows.makeSettingsWindow(proxy);
    }
    std::shared_ptr<app::SignInWindow> makeSignInWindow(
        const auth::Stage& stage, const QString& userAgent, const auth::OAuthConfig& oauthConfig) override
    {
        return m_windows.makeSignInWindow(stage, userAgent, oauthConfig);
    }
    app::WindowControllerPtr makeUploadWindow(std::shared_ptr<auth::Session> session, app::AppProxy& proxy,
        const QUrl& fileUrl, app::UploadSource source,
        std::optional<recorder::RecorderDestination> destination) override
    {
        return m_windows.makeUploadWindow(std::move(session), proxy, fileUrl, source, std::move(destination));
    }
    app::WindowControllerPtr makeCanvasWindow(
        std::shared_ptr<auth::Session> session, app::AppProxy& proxy) override
    {
        app::CanvasWindowServices services = app::CanvasWindowServices::system();
        services.fileStore = m_files;
        services.scheduler = &m_scheduler;
        return app::makeWindowController<CanvasRecorderWindowController>(
            std::move(session), proxy, std::move(services));
    }
    std::shared_ptr<app::ScreenRecorderControlling> makeScreenRecorderController(
        std::shared_ptr<auth::Session> session, app::AppProxy& proxy,
        app::ScreenRecorderConfiguration::Mode mode) override
    {
        return m_windows.makeScreenRecorderController(std::move(session), proxy, mode);
    }
    std::optional<QUrl> runOpenPanel() override { return m_windows.runOpenPanel(); }
    QCoro::Task<bool> ask(
        QString message, QString informativeText, QString firstButton, QString secondButton) override
    {
        return m_windows.ask(
            std::move(message), std::move(informativeText), std::move(firstButton), std::move(secondButton));
    }

    // Drafts are saved every 30 s: what the user did last is still held back when the program ends.
    void slowDraftSaving() { m_scheduler.speed = {10, 1}; }

    void showAlert(const QString& title, const QString& message) override
    {
        m_windows.showAlert(title, message);
    }

private:
    app::WindowFactory& m_windows;
    util::FileStore m_files;
    ScaledScheduler m_scheduler;
};

// What ffprobe says of the movie: its video track's "width" and "height", and the file's "duration".
QMap<QString, QString> probeMovie(const QString& path)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
            QStringLiteral("v:0"), QStringLiteral("-show_entries"),
            QStringLiteral("stream=width,height:format=duration"), QStringLiteral("-of"),
            QStringLiteral("default=noprint_wrappers=1"), path});
    probe.waitForFinished(30000);
    QMap<QString, QString> values;
    for (const QString& line :
        QString::fromUtf8(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        values.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    return values;
}

// The movie's frame one second in, decoded by ffmpeg into a picture file.
QImage frameOf(const QString& path, const QString& picture)
{
    QProcess::execute(QStringLiteral("ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-ss"),
            QStringLiteral("1"), QStringLiteral("-i"), path, QStringLiteral("-frames:v"), QStringLiteral("1"),
            picture});
    return QImage(picture).convertToFormat(QImage::Format_RGB32);
}

// How many pixels of the rectangle differ from the colour by more than `threshold` in a channel.
int pixelsUnlike(const QImage& image, const QRect& rect, const QColor& colour, int threshold)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::max({std::abs(pixel.red() - colour.red()), std::abs(pixel.green() - colour.green()),
                    std::abs(pixel.blue() - colour.blue())})
                > threshold)
                ++count;
        }
    }
    return count;
}

// Saves the screen once the window has drawn what it shows now.
void saveScreenshot(QQuickWindow& window, const QString& name)
{
    const support::SwappedFrames frames(window);
    window.update();
    support::waitFor([&] { return frames.count() >= 2; }, 2s);
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QDir(QCoreApplication::applicationDirPath()).filePath(name + QStringLiteral(".png")));
}

// The shown message box that asks this; null when there is none.
QMessageBox* question(const QString& text)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible() && box->text() == text)
            return box;
    }
    return nullptr;
}

// The slides of the draft on disk; none when there is no readable draft.
QList<recorder::Slide> draftOnDisk(const QString& dataFolder)
{
    QFile draft(dataFolder + QStringLiteral("/CanvasDraft/slides.json"));
    if (!draft.open(QIODevice::ReadOnly))
        return {};
    try {
        return recorder::SlideshowWriter::decode(draft.readAll());
    } catch (const std::exception&) {
        return {};
    }
}

// The signed-in application with the real tray, canvas window, screen capture and engine on the test
// environment's X server; the user's part is played with real pointer events through xdotool.
class CanvasWindowEndToEndTest : public ::testing::Test {
protected:
    CanvasWindowEndToEndTest()
    {
        service.serve(QStringLiteral("GET"), QStringLiteral("/release/appcast.xml"),
            {200, "application/xml", "<rss version=\"2.0\"><channel/></rss>"});
        store.saved = std::make_shared<support::FakeSession>();
    }

    ~CanvasWindowEndToEndTest() override
    {
        coordinator.reset();
        support::ShellFixture::flushReleasedObjects();
    }

    void startApplication()
    {
        app::ShellSettings settings = support::ShellFixture::testSettings();
        settings.releaseFeedUrl = service.url(QStringLiteral("/release/appcast.xml"));
        settings.betaFeedUrl = service.url(QStringLiteral("/beta/appcast.xml"));
        coordinator = std::make_unique<app::AppCoordinator>(
            app::ShellServices {desktop, windows, store, util::MainThreadScheduler::shared(), mediaAccess},
            settings);
    }

    CanvasRecorderWindowController* canvas() const
    {
        const auto* session = qobject_cast<app::SessionCoordinator*>(coordinator->coordinator());
        if (!session)
            return nullptr;
        for (const app::WindowControllerPtr& controller : session->windowControllers()) {
            if (auto* window = dynamic_cast<CanvasRecorderWindowController*>(controller.get()))
                return window;
        }
        return nullptr;
    }

    // Clicks the visible, enabled item with this name in the canvas window, as the user would.
    bool clickItem(const QString& name)
    {
        QQuickItem* item = nullptr;
        if (!support::waitFor(
                [&] {
                    // Popups (the background sheet) live in the window's overlay, beside the content.
                    item = canvas() ? support::itemNamed(canvas()->window(), name) : nullptr;
                    return item && item->isVisible() && item->isEnabled() && item->width() > 0;
                },
                10s))
            return false;
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        return support::clickInWindow(canvas()->window(), centre.toPoint());
    }

    // Chooses Quit in the tray's menu and runs the program's main loop until it ends, as main() does;
    // false when the loop did not end in time. As in main(), nothing is let go yet.
    bool quitFromTheTray()
    {
        return support::chooseFromTray(*coordinator, QStringLiteral("Quit")) && runUntilTheProgramEnds();
    }

    // Runs the program's main loop until the program's end has asked it to quit, as main() does;
    // false when it did not within 20 s.
    static bool runUntilTheProgramEnds()
    {
        QTimer tooLong;
        tooLong.setSingleShot(true);
        QObject::connect(&tooLong, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        tooLong.start(20s);
        return QApplication::exec() == 0;
    }

    // Lets the program go as main() does when it returns, starts it again and opens the canvas window,
    // which asks about the draft the last one left; null when it does not ask.
    QMessageBox* restartToTheDraftQuestion()
    {
        coordinator.reset();
        support::ShellFixture::flushReleasedObjects();
        startApplication();
        QMessageBox* asking = nullptr;
        if (support::chooseFromTray(*coordinator, QStringLiteral("Record Canvas")))
            support::waitFor([&] { return (asking = question("Restore last draft?")); });
        return asking;
    }

    QString dataFolder() const { return folder.filePath(QStringLiteral("data")); }

    QTemporaryDir folder;
    support::FakeTarnvikService service;
    platform::DesktopServices desktop = platform::integration().makeDesktopServices(
        {QStringLiteral("41"), QStringLiteral("2.3"), folder.filePath(QStringLiteral("CrashReports")),
            QStringLiteral("/usr/bin/tarnvik-desktop")},
        util::MainThreadScheduler::shared());
    app::ShellWindowFactory shellWindows {desktop,
        support::FakeAuthenticator::factory(std::make_shared<support::FakeAuthenticator>()),
        QStringLiteral("2.3"), QStringLiteral("41")};
    CanvasTestWindows windows {
        shellWindows, util::FileStore(QUrl::fromLocalFile(folder.filePath(QStringLiteral("data"))))};
    support::FakeSessionStore store;
    support::FakeMediaAccess mediaAccess;
    std::unique_ptr<app::AppCoordinator> coordinator;
};

} // namespace

TEST_F(CanvasWindowEndToEndTest, ASlideWithTextOnASolidBackgroundIsRecordedUploadedAndItsDraftComesBack)
{
    startApplication();
    ASSERT_TRUE(support::chooseFromTray(*coordinator, QStringLiteral("Record Canvas")));
    ASSERT_TRUE(support::waitFor([&] { return canvas() && canvas()->window().isExposed(); }));
    recorder::Slideshow& slideshow = canvas()->slideshow();

    // A text object and a solid background, chosen with the pointer.
    ASSERT_TRUE(clickItem(QStringLiteral("tool-add-text")));
    ASSERT_TRUE(support::waitFor([&] { return slideshow.currentSlide().canvasObjects.size() == 1; }));
    ASSERT_TRUE(clickItem(QStringLiteral("tool-select-background")));
    const QList<recorder::SlideBackground>& backgrounds = recorder::SlideBackground::all();
    const auto solid =
        std::find_if(backgrounds.begin(), backgrounds.end(), [](const recorder::SlideBackground& background) {
            return recorder::backgroundColors(background).size() == 1;
        });
    ASSERT_NE(solid, backgrounds.end());
    ASSERT_TRUE(clickItem(QStringLiteral("swatch-%1").arg(solid - backgrounds.begin())));
    ASSERT_TRUE(support::waitFor([&] { return slideshow.currentSlide().background() == *solid; }));
    ASSERT_TRUE(clickItem(QStringLiteral("doneButton")));
    ASSERT_TRUE(support::waitFor(
        [&] { return !support::itemNamed(canvas()->window(), QStringLiteral("backgroundPicker")); }));
    slideshow.sendToCurrentSlide(recorder::Slide::DeselectAll {});
    QCoreApplication::processEvents();
    saveScreenshot(canvas()->window(), QStringLiteral("canvas-window-editing"));

    // Through the countdown into about two seconds of recording.
    ASSERT_TRUE(clickItem(QStringLiteral("recordButton")));
    ASSERT_TRUE(support::waitFor([&] { return slideshow.recordingStartTime().has_value(); }));
    const QRectF canvasRect = slideshow.canvasRect();
    ASSERT_TRUE(support::waitFor([&] { return slideshow.recordingDuration() >= 2.0; }));
    saveScreenshot(canvas()->window(), QStringLiteral("canvas-window-recording"));
    // Kept as it comes: more actions follow it (the upload window this session cannot open says so).
    std::optional<QUrl> uploaded;
    QObject watching;
    QObject::connect(
        &coordinator->proxy(), &app::AppProxy::requested, &watching, [&](const app::AppAction& action) {
            if (action.kind() == app::AppAction::Kind::session
                && action.sessionAction().kind() == app::SessionAction::Kind::uploadRecording)
                uploaded = action.sessionAction().url();
        });
    ASSERT_TRUE(clickItem(QStringLiteral("recordButton")));

    ASSERT_TRUE(support::waitFor([&] { return uploaded.has_value(); }));
    EXPECT_TRUE(slideshow.isEditing());

    const QString movie = uploaded->toLocalFile();
    const QMap<QString, QString> probed = probeMovie(movie);
    const qreal ratio = canvas()->window().devicePixelRatio();
    EXPECT_EQ(probed.value("width").toInt(), qRound(canvasRect.width() * ratio));
    EXPECT_EQ(probed.value("height").toInt(), qRound(canvasRect.height() * ratio));
    EXPECT_GE(probed.value("duration").toDouble(), 1.5);
    const QImage frame = frameOf(movie, folder.filePath(QStringLiteral("frame.png")));
    ASSERT_FALSE(frame.isNull());
    const QColor background = recorder::backgroundColors(*solid).constFirst();
    const QRect corner(4, 4, frame.width() / 8, frame.height() / 8);
    EXPECT_EQ(pixelsUnlike(frame, corner, background, 12), 0) << "the background is not the chosen colour";
    const QRect middle(frame.width() * 3 / 8, frame.height() * 3 / 8, frame.width() / 4, frame.height() / 4);
    EXPECT_GT(pixelsUnlike(frame, middle, background, 60), 100) << "no text drawn";

    // The program ends with the window open; the next one offers the draft, and the user takes it.
    const QList<recorder::Slide> drafted = slideshow.slides();
    QMessageBox* restoreQuestion = restartToTheDraftQuestion();
    ASSERT_NE(restoreQuestion, nullptr);
    QAbstractButton* restore = nullptr;
    for (QAbstractButton* button : restoreQuestion->buttons()) {
        if (button->text() == "Use last draft")
            restore = button;
    }
    ASSERT_NE(restore, nullptr);
    ASSERT_TRUE(support::clickAt(restore->mapToGlobal(restore->rect().center())));
    ASSERT_TRUE(support::waitFor([&] { return canvas() && canvas()->slideshow().slides() == drafted; }));
}

// The draft writer holds edits back for up to 3 s and nothing wrote them at the end: three objects
// before quitting, one after restoring. And Escape on "Restore last draft?" answered its second
// button, "No, delete and start fresh".
TEST_F(CanvasWindowEndToEndTest, EditsHeldBackSurviveTheCloseQuestionAndQuitAndEscapeRestoresThem)
{
    windows.slowDraftSaving();
    startApplication();
    ASSERT_TRUE(support::chooseFromTray(*coordinator, QStringLiteral("Record Canvas")));
    ASSERT_TRUE(support::waitFor([&] { return canvas() && canvas()->window().isExposed(); }));
    for (qsizetype count = 1; count <= 3; ++count) {
        ASSERT_TRUE(clickItem(QStringLiteral("tool-add-text")));
        ASSERT_TRUE(support::waitFor(
            [&] { return canvas()->slideshow().currentSlide().canvasObjects.size() == count; }));
    }

    // Ctrl+W asks before it closes; the draft on disk holds every edit while the question is open.
    ASSERT_TRUE(support::pressKeysInWindow(canvas()->window(), {QStringLiteral("ctrl+w")}));
    QMessageBox* closeQuestion = nullptr;
    ASSERT_TRUE(support::waitFor(
        [&] { return (closeQuestion = question("Are you sure you want to close the window?")); }));
    EXPECT_TRUE(
        support::waitFor([&] { return draftOnDisk(dataFolder()) == canvas()->slideshow().slides(); }));
    ASSERT_TRUE(support::pressKeysInWindow(*closeQuestion->windowHandle(), {QStringLiteral("Escape")}));
    ASSERT_TRUE(support::waitFor([&] { return !question("Are you sure you want to close the window?"); }));
    ASSERT_TRUE(canvas());
    EXPECT_TRUE(canvas()->window().isVisible());

    // One more, and Quit from the tray within the 30 s the writer holds it back.
    ASSERT_TRUE(clickItem(QStringLiteral("tool-add-text")));
    ASSERT_TRUE(
        support::waitFor([&] { return canvas()->slideshow().currentSlide().canvasObjects.size() == 4; }));
    const QList<recorder::Slide> drafted = canvas()->slideshow().slides();
    ASSERT_TRUE(quitFromTheTray());
    EXPECT_EQ(draftOnDisk(dataFolder()), drafted);

    QMessageBox* restoreQuestion = restartToTheDraftQuestion();
    ASSERT_NE(restoreQuestion, nullptr);
    saveScreenshot(canvas()->window(), QStringLiteral("canvas-restore-draft-question"));
    ASSERT_TRUE(support::pressKeysInWindow(*restoreQuestion->windowHandle(), {QStringLiteral("Escape")}));
    EXPECT_TRUE(support::waitFor([&] { return canvas()->slideshow().slides() == drafted; }));
    EXPECT_FALSE(question("Restore last draft?"));
    EXPECT_EQ(draftOnDisk(dataFolder()), drafted);
}

// The program's end waited for the draft on the disk without a bound: a disk that did not answer held
// the program open for good, whether Quit, a termination signal or the session's end ended it. The
// end now waits for the draft as long as for any of its work (the movies' files), and no longer; the
// log says the draft was not written, and letting the program go does not wait for the disk either.
TEST_F(CanvasWindowEndToEndTest, TheEndWaitsForADiskThatDoesNotAnswerOnlyAsLongAsForAnyWorkAndSaysSo)
{
    const struct {
        const char* name;
        std::function<bool()> end;
    } endings[] = {
        {"Quit from the tray", [this] { return quitFromTheTray(); }},
        {"an end request (a termination signal, the session's end)",
            [this] {
                coordinator->endProgram(app::AppCoordinator::ProgramEnd::endRequest);
                return runUntilTheProgramEnds();
            }},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        support::ScopedLogCapture log;
        // It never takes the draft: what the program leaves behind writes nothing once it is let go.
        support::StalledDisk disk([](const QString&, const QByteArray&) {}, 60s);
        startApplication();
        ASSERT_TRUE(support::chooseFromTray(*coordinator, QStringLiteral("Record Canvas")));
        ASSERT_TRUE(support::waitFor([&] { return canvas() && canvas()->window().isExposed(); }));
        canvas()->writer().setFileWriter(disk.write());
        ASSERT_TRUE(clickItem(QStringLiteral("tool-add-text")));
        ASSERT_TRUE(support::waitFor([&] { return disk.writes() == 1; })) << "the edit was not saved";

        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(ending.end());
        const qint64 quitAfter = clock.elapsed();
        // As main() lets the program go when it returns.
        coordinator.reset();
        support::ShellFixture::flushReleasedObjects();
        const qint64 endedAfter = clock.elapsed();
        RecordProperty(std::string(ending.name) + ": ms to quit", int(quitAfter));
        RecordProperty(std::string(ending.name) + ": ms to let go", int(endedAfter));

        // The disk answers after a minute: an end that waits for it is held far beyond the bound, one
        // that does not ends within it, give or take what a busy machine takes to close the windows.
        const qint64 bound = std::chrono::milliseconds(app::AppCoordinator::recordingsFinishTimeout).count();
        EXPECT_GE(quitAfter, bound - 500) << "the end did not give the draft the time it gives any work";
        EXPECT_LE(endedAfter, bound + 10'000) << "the disk held the end";
        EXPECT_EQ(
            log.texts().filter(QStringLiteral("the canvas draft could not be written in time")).size(), 1)
            << log.texts().join(u'\n').toStdString();
        EXPECT_FALSE(QFile::exists(dataFolder() + QStringLiteral("/CanvasDraft/slides.json")));
    }
}
