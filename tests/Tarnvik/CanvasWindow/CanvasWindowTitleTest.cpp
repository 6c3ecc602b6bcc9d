/*
 * Checks that the canvas recorder window's title gains an asterisk exactly while some slide holds
 * an object, and checks this against the title the X server holds rather than the one Qt was
 * given. Each test builds its window through openWindow, which roots files and settings in one
 * temporary folder and supplies a manual scheduler, null capture providers, fake engines and
 * shared fake dialogs. A draft can be written into that folder first with leaveDraft, so the
 * window finds it when it opens. The destructor drops the window and flushes released objects
 * before the folder, scheduler and fakes it was given are destroyed.
 */
#include "Platform/Capture/NullCaptureDeviceProvider.h"
#include "Recorder/Canvas/SlideshowWriter.h"
#include "Tarnvik/AppServices/AppProxy.h"
#include "Tarnvik/CanvasWindow/CanvasRecorderWindowController.h"
#include "tests/support/CanvasWindow/FakeCanvasDialogs.h"
#include "tests/support/CanvasWindow/FakeCanvasEngine.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScreenRecorder/WindowTestHelpers.h"
#include "tests/support/Shell/EndToEnd.h"
#include "tests/support/Shell/FakeAuth.h"
#include "tests/support/Shell/ShellFixture.h"
#include "tests/support/Shell/X11Desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QQuickView>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <iostream>

using namespace tarnvik;
namespace support = tarnvik::testing;
using app::CanvasRecorderWindowController;
using recorder::CanvasObject;
using recorder::Slide;
using recorder::Slideshow;

namespace {

// The canvas window on the test's own X server, whose title is read back as the window system has it;
// the draft question is answered by the test ("Use last draft").
class CanvasWindowTitleTest : public ::testing::Test {
protected:
    CanvasWindowTitleTest()
    {
        // Settings the window writes land in the temporary folder, so no test reads or changes the
        // user's own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    }

    ~CanvasWindowTitleTest() override
    {
        // This runs before any member is destroyed, so the window and the objects it released are
        // gone while the scheduler, dialogs and proxy still exist.
        controller.reset();
        support::ShellFixture::flushReleasedObjects();
    }

    void openWindow()
    {
        app::CanvasWindowServices services = app::CanvasWindowServices::system();
        // Rooted at the same folder leaveDraft writes into, so a draft left there is the one the
        // window finds.
        services.fileStore = util::FileStore(QUrl::fromLocalFile(folder.path()));
        services.scheduler = &scheduler;
        services.makeDeviceManager = [] {
            return std::make_unique<recorder::DeviceManager>(
                std::make_shared<platform::NullCaptureDeviceProvider>(QStringLiteral("no devices")),
                std::make_shared<platform::NullCaptureDeviceProvider>(QStringLiteral("no devices")));
        };
        services.makeEngine = engines.factory();
        // Every window gets the same fake, so a test can set its answers before opening a window
        // and read the questions afterwards.
        services.makeDialogs = [this](app::HostingWindowController&) { return dialogs; };
        controller = app::makeWindowController<CanvasRecorderWindowController>(
            std::make_shared<support::FakeSession>(), proxy, std::move(services));
        controller->window().setPosition(0, 0);
        controller->showWindow();
        // An ASSERT in a helper returns only from the helper, so a window that never shows ends
        // openWindow but the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&controller->window()));
    }

    Slideshow& slideshow() const { return controller->slideshow(); }

    // The window's title as the X server holds it (the name a window manager shows, _NET_WM_NAME, and
    // the older WM_NAME); "" until both are set alike.
    QString titleOnTheServer() const
    {
        const WId window = controller->window().winId();
        const std::optional<QString> name = desktop.text(window, "_NET_WM_NAME");
        const std::optional<QString> oldName = desktop.text(window, "WM_NAME");
        // Both properties must be present and equal: _NET_WM_NAME "Canvas*" with WM_NAME "Canvas"
        // gives "", so a wait for either title keeps waiting.
        return name && name == oldName ? *name : QString();
    }

    // Waits until the X server holds the title, and writes it to the test's log.
    bool showsTitle(const QString& wanted) const
    {
        // The title is read once more after the wait and logged, so a failed check shows what the
        // server held when the wait gave up.
        const bool shown = support::waitFor([&] { return titleOnTheServer() == wanted; });
        std::cout << "the canvas window's title on the X server (_NET_WM_NAME and WM_NAME): \""
                  << titleOnTheServer().toStdString() << "\"\n";
        return shown;
    }

    void saveScreenshot(const QString& name) const
    {
        // Waiting for a frame first makes the grab show a drawn window; the picture is saved next
        // to the test binary.
        support::waitForFrame(controller->window());
        controller->window()
            .screen()
            ->grabWindow(controller->window().winId())
            .save(QDir(QCoreApplication::applicationDirPath()).filePath(name + QStringLiteral(".png")));
    }

    // A draft that an earlier window left, with these slides.
    void leaveDraft(const QList<Slide>& slides) const
    {
        // Built from a FileStore over the same folder as openWindow's, so this is the directory
        // the window looks in.
        const QString draftFolder =
            util::FileStore(QUrl::fromLocalFile(folder.path())).canvasDraftDirectory().toLocalFile();
        ASSERT_TRUE(QDir().mkpath(draftFolder));
        QFile draft(draftFolder + QStringLiteral("/slides.json"));
        ASSERT_TRUE(draft.open(QIODevice::WriteOnly));
        // A failed write returns -1 and an empty one 0; either fails the assertion.
        ASSERT_GT(draft.write(recorder::SlideshowWriter::encode(slides)), 0);
    }

    static Slide slideWith(QList<CanvasObject> objects)
    {
        // The random background is stored in the Slide value, so restored slides can still be
        // compared with the ones written.
        return Slide(
            recorder::SlideBackground::random(), std::move(objects), recorder::CameraPosition::initial());
    }

    QTemporaryDir folder;
    support::ManualScheduler scheduler;
    support::FakeCanvasEngines engines;
    std::shared_ptr<support::FakeCanvasDialogs> dialogs = std::make_shared<support::FakeCanvasDialogs>();
    app::AppProxy proxy;
    support::X11Desktop desktop;
    std::shared_ptr<CanvasRecorderWindowController> controller;
};

} // namespace

TEST_F(CanvasWindowTitleTest, TheTitleIsMarkedEditedWhileASlideHoldsAnObject)
{
    openWindow();
    EXPECT_TRUE(showsTitle(QStringLiteral("Canvas"))) << "a new window holds no work";
    saveScreenshot(QStringLiteral("canvas-title-clean"));

    // Puts a text object on the only slide, so the window now holds work.
    controller->performToolbarItem(QStringLiteral("add-text"));
    EXPECT_TRUE(showsTitle(QStringLiteral("Canvas*")));
    saveScreenshot(QStringLiteral("canvas-title-edited"));

    // Slides without objects are no work; an object on any slide is.
    slideshow().send(Slideshow::AddSlide {});
    EXPECT_TRUE(showsTitle(QStringLiteral("Canvas*"))) << "the object is on the first slide still";
    // The text object is on the first slide. It is selected alone (replace) on a copy, and
    // setCurrentSlide writes the copy back so that the toolbar's delete acts on it.
    slideshow().send(Slideshow::PreviousSlide {});
    Slide first = slideshow().currentSlide();
    first.selectObject(first.canvasObjects.constFirst(), Slide::SelectionChange::replace);
    slideshow().setCurrentSlide(first);
    controller->performToolbarItem(QStringLiteral("delete"));
    EXPECT_TRUE(showsTitle(QStringLiteral("Canvas"))) << "the object was deleted";

    // An emoji on the first slide and a text on the second: removing either one alone would still
    // leave work.
    slideshow().sendToCurrentSlide(Slide::InsertEmoji {});
    slideshow().send(Slideshow::NextSlide {});
    slideshow().sendToCurrentSlide(Slide::InsertText {});
    EXPECT_TRUE(showsTitle(QStringLiteral("Canvas*")));
    // The slides are kept and only their objects are cleared, so the plain title can only come
    // from the missing objects; the count check below confirms that both slides remain.
    QList<Slide> emptied = slideshow().slides();
    for (Slide& slide : emptied)
        slide.canvasObjects.clear();
    slideshow().setSlides(emptied);
    EXPECT_TRUE(showsTitle(QStringLiteral("Canvas"))) << "the slides were emptied of objects";
    EXPECT_EQ(slideshow().slides().size(), 2);
}

TEST_F(CanvasWindowTitleTest, ARestoredDraftWithObjectsMarksTheTitleAndOneWithoutDoesNot)
{
    // One case per draft: the slides written and the title expected once they are restored.
    const struct {
        const char* name;
        QList<Slide> slides;
        const char* title;
    } drafts[] = {
        {"a draft with an object on its second slide",
            {slideWith({}), slideWith({CanvasObject::emoji(QStringLiteral("🎈"))})}, "Canvas*"},
        {"a draft of empty slides", {slideWith({}), slideWith({})}, "Canvas"},
    };
    // Each case writes its draft, opens a window and closes it again, so every case starts with no
    // window open.
    for (const auto& draft : drafts) {
        SCOPED_TRACE(draft.name);
        leaveDraft(draft.slides);
        // Answers the restore question with its first button, so the draft is taken; the shared
        // fake keeps questions across windows, so they are cleared first.
        dialogs->answers = {app::AlertAnswer::firstButton};
        dialogs->questions.clear();

        openWindow();

        // The restore counts only when the window's slides compare equal to the slides written.
        ASSERT_TRUE(support::waitFor([&] { return slideshow().slides() == draft.slides; }));
        // Exactly one question was asked, and it was the restore question.
        EXPECT_EQ(dialogs->questions, QStringList({"Restore last draft?"}));
        EXPECT_TRUE(showsTitle(QString::fromUtf8(draft.title)));
        // Closed and flushed inside the loop so the next case's openWindow meets no window from
        // this one.
        controller.reset();
        support::ShellFixture::flushReleasedObjects();
    }
}
