/*
 * Tests Slideshow, which owns a list of slides, the current index, the recording state and a draft
 * folder for image assets. Changes go in through send with an action, through sendToCurrentSlide
 * for the current slide, or through setters, and observers follow them through change signals. The
 * fixture builds each slideshow on a temporary folder and a ManualScheduler whose time moves only
 * when advance is called, so the countdown can be stepped exactly. Helpers mark slides with
 * letters A, B, C so an order reads as a short string. Image work is checked both as awaited tasks
 * through runTask and as fire-and-forget actions observed by waiting on signals.
 */
#include "Recorder/Canvas/Slideshow.h"

#include "Platform/Media/MediaClock.h"
#include "Recorder/Canvas/CanvasError.h"
#include "Util/Observable.h"
#include "Util/StandardOutput.h"
#include "tests/Recorder/Canvas/CanvasTestSupport.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/RunTask.h"

#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace tarnvik;
using namespace tarnvik::recorder;
using namespace std::chrono_literals;
using tarnvik::testing::ManualScheduler;
using tarnvik::testing::runTask;
using Phase = SlideshowState::Phase;
using Transition = Slideshow::SlideTransition;

namespace {

class SlideshowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    QUrl draftDirectory() const
    {
        // The draft folder is CanvasDraft inside the temporary folder, and the slideshow creates
        // it on construction.
        return QUrl::fromLocalFile(m_folder.filePath(QStringLiteral("CanvasDraft")));
    }
    QString draftPath(const QString& name) const
    {
        return m_folder.filePath(QStringLiteral("CanvasDraft/") + name);
    }

    // A slideshow whose slides are A, B, C, …, each marked by one text object with its letter.
    void makeSlides(int count)
    {
        // Slides are all added first and lettered afterwards, so the current index ends on the
        // last slide.
        for (int index = 1; index < count; ++index)
            slideshow.addSlide();
        for (int index = 0; index < count; ++index) {
            slideshow.goToSlide(index, Slideshow::Animation::immediate);
            slideshow.sendToCurrentSlide(Slide::InsertText {QString(QChar(u'A' + index))});
        }
    }

    QString letters() const
    {
        // An empty slide shows as -, and any other slide shows the content of its first object.
        QString result;
        for (const Slide& slide : slideshow.slides())
            result +=
                slide.canvasObjects.isEmpty() ? QStringLiteral("-") : slide.canvasObjects.first().content;
        return result;
    }

    // This assumes the current slide holds at least one object.
    QString currentLetter() const { return slideshow.currentSlide().canvasObjects.first().content; }

    QString writeImage(const QString& name)
    {
        // The picture is 4 by 3, the size the image tests expect after loading.
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = m_folder.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    QTemporaryDir m_folder;
    ManualScheduler scheduler;
    // Declared after the folder and scheduler, so both exist before the slideshow is built from
    // them and outlive it on destruction.
    Slideshow slideshow {draftDirectory(), scheduler, tarnvik::testing::makeDeviceManager()};
};

} // namespace

TEST_F(SlideshowTest, StartsWithOneEmptySlideOnAGradient)
{
    // A new slideshow holds one empty slide on a gradient preset with the initial camera. It
    // starts in the editing state, is not dirty, and has already created its draft folder.
    ASSERT_EQ(slideshow.slides().size(), 1);
    const Slide& slide = slideshow.currentSlide();
    EXPECT_TRUE(std::holds_alternative<SlideBackground::Gradient>(slide.background().kind()));
    EXPECT_TRUE(SlideBackground::gradients().contains(slide.background()));
    EXPECT_EQ(slide.cameraPosition, CameraPosition::initial());
    EXPECT_EQ(slideshow.currentSlideIndex(), 0);
    EXPECT_TRUE(slideshow.isEditing());
    EXPECT_EQ(slideshow.aspectRatio(), util::AspectRatio::widescreenPortrait);
    EXPECT_EQ(slideshow.slideTransition(), Transition::next);
    EXPECT_TRUE(slideshow.annotationToolsEnabled());
    EXPECT_FALSE(slideshow.isDirty());
    EXPECT_EQ(slideshow.selection(), std::nullopt);
    EXPECT_EQ(slideshow.recordingDuration(), 0);
    EXPECT_TRUE(QDir(draftDirectory().toLocalFile()).exists());
}

TEST_F(SlideshowTest, PropertiesNotifyEveryAssignment)
{
    QSignalSpy ratios(&slideshow, &Slideshow::aspectRatioChanged);
    // Setting the same ratio twice emits twice, so the setter notifies even when the value does
    // not change.
    slideshow.setAspectRatio(util::AspectRatio::widescreen);
    slideshow.setAspectRatio(util::AspectRatio::widescreen);
    EXPECT_EQ(ratios.size(), 2);

    QList<qsizetype> seen;
    QObject subscriber;
    // seen becomes {0, 1, 1}: the first 0 is the value read on subscribing, then addSlide moves to
    // the new slide and goToSlide(1) assigns the same index again, and each of these reports 1.
    util::subscribe(&slideshow, &Slideshow::currentSlideIndex, &Slideshow::currentSlideIndexChanged,
        &subscriber, [&](qsizetype index) { seen.append(index); });
    slideshow.addSlide();
    slideshow.goToSlide(1, Slideshow::Animation::immediate);
    EXPECT_EQ(seen, (QList<qsizetype> {0, 1, 1}));
    // A move made with Animation::immediate leaves animatesSlideChange false.
    EXPECT_FALSE(slideshow.animatesSlideChange());

    // A property read through the meta-object, as QML does.
    EXPECT_EQ(slideshow.property("currentSlideIndex").value<qsizetype>(), 1);
    EXPECT_EQ(slideshow.property("state").value<SlideshowState>(), SlideshowState::editing());
    EXPECT_EQ(slideshow.property("slides").value<QList<Slide>>(), slideshow.slides());
}

TEST_F(SlideshowTest, GoingToASlideDeselectsTheOneLeft)
{
    makeSlides(2);
    slideshow.goToSlide(0, Slideshow::Animation::animated);
    Slide first = slideshow.currentSlide();
    first.selectObject(first.canvasObjects.first(), Slide::SelectionChange::add);
    slideshow.setCurrentSlide(first);
    EXPECT_EQ(slideshow.selection(), Slideshow::Selection::single);

    // Going to the slide already shown still counts as a move: it clears that slide's selection
    // and uses the previous transition.
    slideshow.goToSlide(0, Slideshow::Animation::animated);
    EXPECT_EQ(slideshow.slideTransition(), Transition::previous);
    EXPECT_FALSE(slideshow.hasSelection());
    EXPECT_TRUE(slideshow.animatesSlideChange());

    slideshow.send(Slideshow::NextSlide {});
    EXPECT_EQ(slideshow.currentSlideIndex(), 1);
    EXPECT_EQ(slideshow.slideTransition(), Transition::next);
}

TEST_F(SlideshowTest, PreviousOnTheFirstAndNextOnTheLastChangeNothing)
{
    makeSlides(2);
    slideshow.goToSlide(0, Slideshow::Animation::immediate);
    QSignalSpy indices(&slideshow, &Slideshow::currentSlideIndexChanged);
    QSignalSpy slides(&slideshow, &Slideshow::slidesChanged);

    // The spies are cleared after goToSlide(1) because that call notifies on its own; after that,
    // NextSlide on the last slide emits nothing, just as PreviousSlide did on the first.
    slideshow.send(Slideshow::PreviousSlide {});
    slideshow.goToSlide(1, Slideshow::Animation::immediate);
    indices.clear();
    slides.clear();
    slideshow.send(Slideshow::NextSlide {});

    EXPECT_EQ(indices.size(), 0);
    EXPECT_EQ(slides.size(), 0);
    EXPECT_EQ(slideshow.currentSlideIndex(), 1);
}

TEST_F(SlideshowTest, AnIndexOutsideTheListIsIgnoredAndLogged)
{
    makeSlides(2);
    slideshow.goToSlide(1, Slideshow::Animation::immediate);
    tarnvik::testing::ScopedLogCapture log;
    QSignalSpy indices(&slideshow, &Slideshow::currentSlideIndexChanged);
    QSignalSpy slides(&slideshow, &Slideshow::slidesChanged);

    // With two slides, index 2 is one past the end. Each bad index is logged with the slide count
    // and changes neither the index nor the list.
    for (const qsizetype index : {qsizetype(2), qsizetype(-1), qsizetype(1000)})
        slideshow.goToSlide(index, Slideshow::Animation::animated);

    EXPECT_EQ(slideshow.currentSlideIndex(), 1);
    EXPECT_EQ(currentLetter(), QStringLiteral("B"));
    EXPECT_EQ(indices.size(), 0);
    EXPECT_EQ(slides.size(), 0);
    EXPECT_EQ(log.texts(),
        QStringList({"[Slideshow] *** Error: ignoring a move to slide 2 of 2",
            "[Slideshow] *** Error: ignoring a move to slide -1 of 2",
            "[Slideshow] *** Error: ignoring a move to slide 1000 of 2"}));
}

TEST_F(SlideshowTest, DeletingASlideKeepsACurrentSlide)
{
    struct Case {
        const char* name;
        int current;
        int deleted; // -1: the current slide
        const char* letters;
        const char* currentLetter;
    };
    // The current index stays as it was and is clamped into the shorter list. Deleting A while at
    // index 1 leaves BC, so index 1 now shows C. Deleting the current last slide C from index 2
    // leaves index 1 on B.
    const Case cases[] = {
        {"the last, current", 2, -1, "AB", "B"},
        {"one before the current", 1, 0, "BC", "C"},
        {"one after the current", 0, 2, "AB", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Slideshow show(draftDirectory(), scheduler, tarnvik::testing::makeDeviceManager());
        for (int index = 1; index < 3; ++index)
            show.addSlide();
        for (int index = 0; index < 3; ++index) {
            show.goToSlide(index, Slideshow::Animation::immediate);
            show.sendToCurrentSlide(Slide::InsertText {QString(QChar(u'A' + index))});
        }
        show.goToSlide(c.current, Slideshow::Animation::immediate);
        // Observers always find the current slide inside the list.
        QObject observer;
        QObject::connect(&show, &Slideshow::slidesChanged, &observer,
            [&](const QList<Slide>& slides) { EXPECT_LT(show.currentSlideIndex(), slides.size()); });
        // DeleteSlide names a slide by value, and the slideshow finds it in its own list.
        if (c.deleted < 0)
            show.send(Slideshow::DeleteCurrentSlide {});
        else
            show.send(Slideshow::DeleteSlide {show.slides()[c.deleted]});
        QString result;
        for (const Slide& slide : show.slides())
            result += slide.canvasObjects.first().content;
        EXPECT_EQ(result, QString::fromUtf8(c.letters));
        EXPECT_EQ(show.currentSlide().canvasObjects.first().content, QString::fromUtf8(c.currentLetter));
    }
}

TEST_F(SlideshowTest, TheLastSlideCannotBeDeleted)
{
    const Slide only = slideshow.currentSlide();
    // Neither form of deletion removes the only remaining slide.
    slideshow.send(Slideshow::DeleteCurrentSlide {});
    slideshow.send(Slideshow::DeleteSlide {only});
    ASSERT_EQ(slideshow.slides().size(), 1);
    EXPECT_EQ(slideshow.currentSlide().id(), only.id());
}

TEST_F(SlideshowTest, AnAddedSlideTakesTheLastSlidesBackgroundAndCamera)
{
    // The slide is edited as a copy and written back with setCurrentSlide.
    Slide last = slideshow.currentSlide();
    last.send(Slide::UpdateBackground {SlideBackground::colors()[2]});
    last.cameraPosition = {Anchor::topRight, std::nullopt, CanvasObject::PresentationMode::floating};
    last.send(Slide::InsertText {});
    slideshow.setCurrentSlide(last);

    // AddSlide appends a slide and goes to it with a next transition. The new slide gets the last
    // slide's background and camera, a new id, and no objects.
    slideshow.send(Slideshow::AddSlide {});

    ASSERT_EQ(slideshow.slides().size(), 2);
    EXPECT_EQ(slideshow.currentSlideIndex(), 1);
    EXPECT_EQ(slideshow.slideTransition(), Transition::next);
    const Slide& added = slideshow.currentSlide();
    EXPECT_NE(added.id(), last.id());
    EXPECT_EQ(added.background(), SlideBackground::colors()[2]);
    EXPECT_EQ(added.cameraPosition, last.cameraPosition);
    EXPECT_TRUE(added.canvasObjects.isEmpty());
}

TEST_F(SlideshowTest, DuplicatingInsertsTheCopyAfterItsSlideAndShowsIt)
{
    makeSlides(3);
    // The copy of B goes in directly after it at index 2 and becomes current; its slide id and
    // object ids are new.
    slideshow.send(Slideshow::DuplicateSlide {slideshow.slides()[1]});
    EXPECT_EQ(letters(), QStringLiteral("ABBC"));
    EXPECT_EQ(slideshow.currentSlideIndex(), 2);
    EXPECT_NE(slideshow.slides()[2].id(), slideshow.slides()[1].id());
    EXPECT_NE(slideshow.slides()[2].canvasObjects.first().id, slideshow.slides()[1].canvasObjects.first().id);
}

TEST_F(SlideshowTest, ASlideNotInTheListIsReportedOnStandardOutput)
{
    makeSlides(2);
    const Slide stranger(SlideBackground::colors().first(), {}, CameraPosition::initial());
    const util::StandardOutputCapture printed;
    // A slide that is not in the list changes nothing for either action, and each prints an error
    // with the slide's description; the navigation error ends with " for navigation".
    slideshow.send(Slideshow::DuplicateSlide {stranger});
    slideshow.send(Slideshow::GoToSlide {stranger});

    EXPECT_EQ(printed.lines(),
        QStringList({QStringLiteral("*** Error: couldn't find index of slide: ") + stranger.description(),
            QStringLiteral("*** Error: couldn't find index of slide: ") + stranger.description()
                + QStringLiteral(" for navigation")}));
    EXPECT_EQ(letters(), QStringLiteral("AB"));
    // number() is counted from 1 and gives 1 for a slide that is not in the list, the same number
    // as the first slide.
    EXPECT_EQ(slideshow.number(stranger), 1);
    EXPECT_EQ(slideshow.number(slideshow.slides()[1]), 2);
}

TEST_F(SlideshowTest, MovingSlidesKeepsTheCurrentSlide)
{
    struct Case {
        int current;
        int from;
        int to;
        const char* letters;
        int currentIndex;
    };
    // In {0, 0, 2}, A moves to the end, giving BCA, and the current slide A follows to index 2. In
    // {1, 2, 0}, C moves to the front, giving CAB, so the current slide B shifts to index 2. A
    // move onto its own place, or from index 5 outside the list, changes nothing.
    const Case cases[] = {
        {0, 0, 2, "BCA", 2},
        {1, 2, 0, "CAB", 2},
        {2, 0, 1, "BAC", 2},
        {1, 1, 1, "ABC", 1},
        {1, 5, 0, "ABC", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
        Slideshow show(draftDirectory(), scheduler, tarnvik::testing::makeDeviceManager());
        for (int index = 1; index < 3; ++index)
            show.addSlide();
        for (int index = 0; index < 3; ++index) {
            show.goToSlide(index, Slideshow::Animation::immediate);
            show.sendToCurrentSlide(Slide::InsertText {QString(QChar(u'A' + index))});
        }
        show.goToSlide(c.current, Slideshow::Animation::immediate);
        show.moveSlide(c.from, c.to);
        QString result;
        for (const Slide& slide : show.slides())
            result += slide.canvasObjects.first().content;
        EXPECT_EQ(result, QString::fromUtf8(c.letters));
        EXPECT_EQ(show.currentSlideIndex(), c.currentIndex);
    }
}

TEST_F(SlideshowTest, MovesSlidesByIdentity)
{
    makeSlides(3);
    const QList<Slide> slides = slideshow.slides();
    // Given two slides, moveSlide puts the first at the second's position, so A takes C's place
    // and gives BCA. Given a slide and an index, A goes back to 0. A slide not in the list is
    // ignored.
    slideshow.moveSlide(slides[0], slides[2]);
    EXPECT_EQ(letters(), QStringLiteral("BCA"));
    slideshow.moveSlide(slides[0], 0);
    EXPECT_EQ(letters(), QStringLiteral("ABC"));
    slideshow.moveSlide(Slide(SlideBackground::colors().first(), {}, CameraPosition::initial()), 1);
    EXPECT_EQ(letters(), QStringLiteral("ABC"));
    // After makeSlides(3) the current slide is C at index 2; isSelected is true for it and false
    // for A.
    EXPECT_TRUE(slideshow.isSelected(slideshow.currentSlide()));
    EXPECT_FALSE(slideshow.isSelected(slideshow.slides()[0]));
}

TEST_F(SlideshowTest, UpdatesTheBackgroundOfOneOrEverySlide)
{
    makeSlides(3);
    const SlideBackground pink = SlideBackground::colors().first();
    // The currentSlide scope changes only C. The allSlides scope sets every slide and here emits
    // slidesChanged three times for three slides.
    slideshow.send(Slideshow::UpdateBackground {pink, Slideshow::BackgroundScope::currentSlide});
    EXPECT_EQ(slideshow.currentSlide().background(), pink);
    EXPECT_NE(slideshow.slides()[0].background(), pink);

    const SlideBackground black = SlideBackground::colors().last();
    QSignalSpy slides(&slideshow, &Slideshow::slidesChanged);
    slideshow.send(Slideshow::UpdateBackground {black, Slideshow::BackgroundScope::allSlides});
    EXPECT_EQ(slides.size(), 3);
    for (const Slide& slide : slideshow.slides())
        EXPECT_EQ(slide.background(), black);
}

TEST_F(SlideshowTest, TheSelectedObjectReadsAndWritesTheCurrentSlide)
{
    slideshow.sendToCurrentSlide(Slide::InsertText {QStringLiteral("a")});
    slideshow.sendToCurrentSlide(Slide::InsertText {QStringLiteral("b")});
    EXPECT_EQ(slideshow.selectedObject(), std::nullopt);
    Slide slide = slideshow.currentSlide();
    slide.selectObject(slide.canvasObjects[1], Slide::SelectionChange::add);
    slideshow.setCurrentSlide(slide);

    // selectedObject reads the single selected object of the current slide.
    CanvasObject selected = *slideshow.selectedObject();
    EXPECT_EQ(selected.content, QStringLiteral("b"));
    selected.toggleBold();
    QSignalSpy slides(&slideshow, &Slideshow::slidesChanged);
    slideshow.setSelectedObject(selected);
    slideshow.setSelectedObject(std::nullopt);
    slideshow.setSelectedObject(CanvasObject::text(QStringLiteral("stranger")));

    // Of the three writes, two emit slidesChanged, and the stranger, whose id is not on the slide,
    // is not added.
    EXPECT_EQ(slides.size(), 2);
    EXPECT_FALSE(slideshow.currentSlide().canvasObjects[1].bold);
    EXPECT_EQ(slideshow.currentSlide().canvasObjects.size(), 2);
    EXPECT_TRUE(slideshow.isDirty());
}

TEST_F(SlideshowTest, DirtyMeansAnObjectSomewhereNotManySlides)
{
    // Nine added empty slides leave the slideshow clean, but one emoji on any slide makes it
    // dirty.
    for (int index = 0; index < 9; ++index)
        slideshow.addSlide();
    EXPECT_FALSE(slideshow.isDirty());
    slideshow.sendToCurrentSlide(Slide::InsertEmoji {});
    EXPECT_TRUE(slideshow.isDirty());
}

TEST_F(SlideshowTest, HandsBackgroundAndImageChoicesToTheActionHandler)
{
    // Without an actionHandler, SelectImage is dropped. Once a handler is set, both selection
    // actions are passed to it in the order sent.
    slideshow.send(Slideshow::SelectImage {}); // no handler: ignored
    QStringList handled;
    slideshow.actionHandler = [&](const Slideshow::Action& action) {
        handled.append(std::holds_alternative<Slideshow::SelectImage>(action) ? QStringLiteral("image")
                                                                              : QStringLiteral("background"));
    };
    slideshow.send(Slideshow::SelectBackground {});
    slideshow.send(Slideshow::SelectImage {});
    EXPECT_EQ(handled, (QStringList {"background", "image"}));
}

TEST_F(SlideshowTest, AnAssignedListKeepsTheInvariants)
{
    makeSlides(3);
    tarnvik::testing::ScopedLogCapture log;
    // An empty list is refused and logged, keeping all three slides. A one-slide list is accepted,
    // and the current index, 2 before, is pulled back to 0.
    slideshow.setSlides({});
    EXPECT_EQ(slideshow.slides().size(), 3);
    EXPECT_EQ(log.texts(),
        QStringList {
            "[Slideshow] *** Error: refusing an empty slide list: a presentation keeps at least one slide"});

    slideshow.setSlides({slideshow.slides().first()});
    EXPECT_EQ(slideshow.currentSlideIndex(), 0);
    EXPECT_EQ(currentLetter(), QStringLiteral("A"));
}

TEST_F(SlideshowTest, InsertsAnImageAsACopyInTheDraftFolder)
{
    // The drop point is measured from the canvas centre using only the rect's size: (100 − 800/2,
    // 50 − 450/2) = (−300, −175). The rect's origin (20, 30) plays no part, and an insert with no
    // point lands at (0, 0).
    slideshow.setCanvasRect(QRectF(20, 30, 800, 450));
    const QString source = writeImage(QStringLiteral("picture.png"));
    tarnvik::testing::ScopedLogCapture log;
    QSignalSpy working(&slideshow, &Slideshow::isWorkingChanged);

    runTask(slideshow.insertImage(QUrl::fromLocalFile(source), QPointF(100, 50)));
    // isWorkingChanged fires once when the copy starts and once when it ends.
    EXPECT_EQ(working.size(), 2);
    EXPECT_FALSE(slideshow.isWorking());
    slideshow.send(Slideshow::InsertImage {QUrl::fromLocalFile(source), std::nullopt});
    EXPECT_TRUE(slideshow.isWorking()); // the copy runs on the worker
    EXPECT_EQ(slideshow.currentSlide().canvasObjects.size(), 1);
    // qWaitFor runs the event loop until the worker's result has been added to the slide.
    ASSERT_TRUE(QTest::qWaitFor([&] { return slideshow.currentSlide().canvasObjects.size() == 2; }));
    EXPECT_FALSE(slideshow.isWorking());

    const CanvasObject placed = slideshow.currentSlide().canvasObjects[0];
    EXPECT_TRUE(placed.isImage());
    EXPECT_EQ(placed.translation(), QPointF(-300, -175));
    EXPECT_EQ(slideshow.currentSlide().canvasObjects[1].translation(), QPointF(0, 0));
    ASSERT_TRUE(placed.assetPath.has_value());
    EXPECT_TRUE(placed.assetPath->endsWith(QStringLiteral(".png")));
    // The copy gets a new name of 36 characters plus the source's .png extension and is stored in
    // the draft folder.
    EXPECT_EQ(placed.assetPath->size(), 36 + 4);
    EXPECT_TRUE(QFile::exists(draftPath(*placed.assetPath)));
    // Each of the two copies logs one line.
    ASSERT_EQ(log.texts().size(), 2);
    EXPECT_TRUE(log.texts().first().startsWith(QStringLiteral("[Slideshow] Copied image from file://")));

    // The views ask, get nothing while it is read, and are told when they can ask again.
    QSignalSpy loaded(&slideshow, &Slideshow::imageLoaded);
    // image() returns nothing at first and starts a read; imageLoaded then carries the asset path
    // once the image is ready.
    EXPECT_EQ(slideshow.image(placed), std::nullopt);
    ASSERT_TRUE(loaded.wait());
    EXPECT_EQ(loaded.first().first().toString(), *placed.assetPath);
    const std::optional<QImage> image = slideshow.image(placed);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->size(), QSize(4, 3));
    // Served from memory afterwards: the file is not read again.
    QFile::remove(draftPath(*placed.assetPath));
    EXPECT_TRUE(slideshow.image(placed).has_value());
    EXPECT_EQ(runTask(slideshow.loadImage(placed)).size(), QSize(4, 3));
}

TEST_F(SlideshowTest, AnImageThatCannotBeCopiedIsNotInsertedAndTheFailureIsReported)
{
    tarnvik::testing::ScopedLogCapture log;
    const QUrl missing = QUrl::fromLocalFile(m_folder.filePath(QStringLiteral("missing.png")));
    // The awaited form throws. The action form instead reports through fileWorkFailed with a
    // message naming the file, adds no object, and ends with isWorking false.
    EXPECT_THROW(runTask(slideshow.insertImage(missing, {})), std::exception);

    QSignalSpy failures(&slideshow, &Slideshow::fileWorkFailed);
    slideshow.send(Slideshow::InsertImage {missing, {}});
    ASSERT_TRUE(failures.wait());
    EXPECT_TRUE(failures.first().first().toString().contains(QStringLiteral("missing.png")));
    EXPECT_TRUE(slideshow.currentSlide().canvasObjects.isEmpty());
    EXPECT_FALSE(slideshow.isWorking());
    ASSERT_EQ(log.texts().size(), 2);
    EXPECT_TRUE(log.texts().first().startsWith(
        QStringLiteral("[Slideshow] *** Error: Copying asset to draft directory: ")));
}

TEST_F(SlideshowTest, AnImageLinkIsCopiedAsThePictureItPointsTo)
{
    const QString source = writeImage(QStringLiteral("picture.png"));
    const QString link = m_folder.filePath(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(source, link));
    // The link is followed when the file is copied, so removing the source afterwards still leaves
    // a regular file holding the picture.
    runTask(slideshow.insertImage(QUrl::fromLocalFile(link), {}));
    QFile::remove(source);

    const CanvasObject placed = slideshow.currentSlide().canvasObjects.first();
    EXPECT_FALSE(QFileInfo(draftPath(*placed.assetPath)).isSymLink());
    EXPECT_EQ(runTask(slideshow.loadImage(placed)).size(), QSize(4, 3));
}

TEST_F(SlideshowTest, AnImageThatCannotBeReadIsTriedAgainNextTime)
{
    tarnvik::testing::ScopedLogCapture log;
    CanvasObject text = CanvasObject::text(QStringLiteral("a"));
    // A text object has no image, so image() returns nothing and logs nothing.
    EXPECT_EQ(slideshow.image(text), std::nullopt);
    EXPECT_TRUE(log.texts().isEmpty());

    const CanvasObject image = CanvasObject::image(QStringLiteral("later.png"));
    QSignalSpy failures(&slideshow, &Slideshow::fileWorkFailed);
    EXPECT_EQ(slideshow.image(image), std::nullopt);
    // A missing file makes the background read emit fileWorkFailed and the awaited load throw
    // CanvasError; each failure logs a line with the file's URL.
    ASSERT_TRUE(failures.wait());
    EXPECT_THROW(runTask(slideshow.loadImage(image)), CanvasError);
    ASSERT_EQ(log.texts().size(), 2);
    EXPECT_EQ(log.texts().first(),
        QStringLiteral("[Slideshow] *** Error: Retreiving image for object at: ")
            + QUrl::fromLocalFile(draftPath(QStringLiteral("later.png"))).toString());

    // Failures are not remembered: once the file exists, the same object loads and is then served
    // by image().
    writeImage(QStringLiteral("CanvasDraft/later.png"));
    EXPECT_EQ(runTask(slideshow.loadImage(image)).size(), QSize(4, 3));
    EXPECT_TRUE(slideshow.image(image).has_value());

    // A path that leads out of the draft folder is never read.
    text.assetPath = QStringLiteral("../picture.png");
    writeImage(QStringLiteral("picture.png"));
    // A path containing .. is refused even though the file it names exists.
    EXPECT_THROW(runTask(slideshow.loadImage(text)), CanvasError);
}

TEST_F(SlideshowTest, DraftImagesAreReadOnlyAsRegularFilesNeverThroughALinkOrAPipe)
{
    tarnvik::testing::ScopedLogCapture log;
    const QString outside = writeImage(QStringLiteral("outside.png"));
    ASSERT_TRUE(QFile::link(outside, draftPath(QStringLiteral("link.png"))));
    ASSERT_EQ(::mkfifo(QFile::encodeName(draftPath(QStringLiteral("pipe.png"))).constData(), 0600), 0);
    QDir().mkpath(draftPath(QStringLiteral("folder.png")));

    for (const QString& name :
        {QStringLiteral("link.png"), QStringLiteral("pipe.png"), QStringLiteral("folder.png")}) {
        SCOPED_TRACE(name.toStdString());
        // A symbolic link to a real image, a named pipe and a directory, each given a .png name,
        // are all refused with CanvasError.
        EXPECT_THROW(runTask(slideshow.loadImage(CanvasObject::image(name))), CanvasError);
    }
    EXPECT_FALSE(slideshow.isWorking());
}

TEST_F(SlideshowTest, CountsDownThreeTwoOneIntoRecording)
{
    makeSlides(2);
    Slide second = slideshow.currentSlide();
    second.selectObject(second.canvasObjects.first(), Slide::SelectionChange::add);
    slideshow.setCurrentSlide(second);
    QList<SlideshowState> states;
    QObject observer;
    QObject::connect(&slideshow, &Slideshow::stateChanged, &observer,
        [&](const SlideshowState& state) { states.append(state); });

    // Starting the countdown moves to slide 0 without animation, using the previous transition,
    // and clears the selection on the slide it left. It then schedules one 1000 ms tick. The state
    // is 3 at once, 2 after one second, 1 after two, and recording after three.
    slideshow.send(Slideshow::ToggleRecording {});
    EXPECT_EQ(slideshow.currentSlideIndex(), 0);
    EXPECT_EQ(slideshow.slideTransition(), Transition::previous);
    EXPECT_FALSE(slideshow.animatesSlideChange());
    EXPECT_FALSE(slideshow.slides()[1].hasSelection());
    EXPECT_EQ(scheduler.pendingDelays(), QList {1000ms});

    scheduler.advance(999ms);
    EXPECT_EQ(slideshow.state(), SlideshowState::pendingRecording(3));
    scheduler.advance(1ms);
    EXPECT_EQ(slideshow.state(), SlideshowState::pendingRecording(2));
    scheduler.advance(2s);
    EXPECT_TRUE(slideshow.isRecording());
    EXPECT_EQ(scheduler.pendingCount(), 0);
    EXPECT_EQ(states,
        (QList {SlideshowState::pendingRecording(3), SlideshowState::pendingRecording(2),
            SlideshowState::pendingRecording(1), SlideshowState::recording()}));

    // A toggle while recording returns to editing.
    slideshow.send(Slideshow::ToggleRecording {});
    EXPECT_TRUE(slideshow.isEditing());
}

TEST_F(SlideshowTest, APressDuringTheCountdownCancelsIt)
{
    slideshow.toggleRecording();
    scheduler.advance(500ms);
    // A toggle at 500 ms cancels the pending tick, so later time changes nothing, and the next
    // countdown starts again from 3.
    slideshow.toggleRecording();
    EXPECT_TRUE(slideshow.isEditing());
    EXPECT_EQ(slideshow.currentSlideIndex(), 0);
    scheduler.advance(5s);
    EXPECT_TRUE(slideshow.isEditing());
    EXPECT_EQ(scheduler.pendingCount(), 0);

    slideshow.toggleRecording();
    EXPECT_EQ(slideshow.state(), SlideshowState::pendingRecording(3));
    scheduler.advance(1s);
    EXPECT_EQ(slideshow.state(), SlideshowState::pendingRecording(2));
}

TEST_F(SlideshowTest, MeasuresTheRecordingFromItsStartTime)
{
    EXPECT_EQ(slideshow.recordingDuration(), 0);
    // The duration is measured from the start time on the scheduler's clock, so advancing 75 s
    // gives 75; clearing the start time brings it back to 0.
    slideshow.setRecordingStartTime(tarnvik::platform::MediaClock::seconds(scheduler.now()));
    scheduler.advance(75s);
    EXPECT_EQ(slideshow.recordingDuration(), 75);
    slideshow.setRecordingStartTime(std::nullopt);
    EXPECT_EQ(slideshow.recordingDuration(), 0);
}

TEST_F(SlideshowTest, KeepsTheGeometryTheViewsReportWithoutNotifying)
{
    QSignalSpy slides(&slideshow, &Slideshow::slidesChanged);
    // The canvas rect and the object rects reported by the views are stored without emitting
    // slidesChanged, and canvasSize is the rect's size.
    slideshow.setCanvasRect(QRectF(10, 20, 640, 360));
    slideshow.cacheObjectRect(QStringLiteral("X"), QRectF(1, 2, 3, 4));
    EXPECT_EQ(slideshow.canvasSize(), QSizeF(640, 360));
    EXPECT_EQ(slideshow.rectCache().value(QStringLiteral("X")), QRectF(1, 2, 3, 4));
    EXPECT_EQ(slides.size(), 0);
}

TEST(SlideshowLifetimeTest, SaysGoodbyeOnStandardOutput)
{
    QTemporaryDir folder;
    ManualScheduler scheduler;
    const util::StandardOutputCapture printed;
    {
        // Destroying a slideshow during a countdown prints its own deinit line and then its device
        // manager's.
        Slideshow slideshow(
            QUrl::fromLocalFile(folder.path()), scheduler, tarnvik::testing::makeDeviceManager());
        slideshow.toggleRecording();
    }
    EXPECT_EQ(printed.lines(),
        QStringList({"*** deinit: Recorder.Slideshow", "*** deinit: Recorder.DeviceManager"}));
    scheduler.advance(5s); // the countdown died with its slideshow
}

TEST_F(SlideshowTest, DeviceActionsReachItsOwnDeviceManager)
{
    using platform::CaptureDevice;
    const CaptureDevice front {
        QStringLiteral("front"), QStringLiteral("Front Camera"), util::DevicePosition::front};
    const CaptureDevice back {
        QStringLiteral("back"), QStringLiteral("Back Camera"), util::DevicePosition::back};
    const CaptureDevice microphone {QStringLiteral("mic"), QStringLiteral("Microphone")};
    // deviceManager() returns the manager the slideshow was built with, and the device actions act
    // on it. SwitchCamera to back turns the camera on, FlipCamera goes to the front camera, and
    // ToggleCamera turns it off.
    DeviceManager& devices = *slideshow.deviceManager();
    devices.setCameras({front, back});
    devices.setMicrophones({microphone});

    slideshow.send(Slideshow::SwitchCamera {back});
    EXPECT_EQ(devices.camera().device, back);
    EXPECT_TRUE(devices.camera().isOn);
    slideshow.send(Slideshow::FlipCamera {});
    EXPECT_EQ(devices.camera().device, front);
    slideshow.send(Slideshow::ToggleCamera {});
    EXPECT_FALSE(devices.camera().isOn);

    slideshow.send(Slideshow::SwitchMicrophone {microphone});
    EXPECT_EQ(devices.microphone().device, microphone);
    EXPECT_TRUE(devices.microphone().isOn);
    slideshow.send(Slideshow::ToggleMic {});
    EXPECT_FALSE(devices.microphone().isOn);
    // The same pointer can be read through the deviceManager property.
    EXPECT_EQ(slideshow.property("deviceManager").value<DeviceManager*>(), &devices);
}
