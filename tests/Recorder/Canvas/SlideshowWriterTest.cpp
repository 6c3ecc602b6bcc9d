/*
 * Checks the draft writer, which saves a slideshow's slides as a JSON file in a draft folder
 * inside a temporary directory and can restore or delete that draft. The fixture builds a
 * slideshow and a writer over the same folder and a manual scheduler, so scheduler time moves only
 * when a test calls advance, and it captures the log so tests can count the writer's lines. Tests
 * make edits through the slideshow and move the scheduler to release saves that are held back.
 * They await flush, restore or delete with runTask before reading the file, the log or the
 * signals. The helpers below the fixture measure how long the event loop stops turning while a
 * task runs, and build a presentation large enough to make that visible.
 */
#include "Recorder/Canvas/SlideshowWriter.h"

#include "Recorder/Canvas/CanvasError.h"
#include "Recorder/Canvas/DraftFiles.h"
#include "Recorder/Canvas/Slideshow.h"
#include "tests/Recorder/Canvas/CanvasTestSupport.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/RunTask.h"
#include "tests/support/StalledDisk.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

using namespace tarnvik;
using namespace tarnvik::recorder;
using namespace std::chrono_literals;
using tarnvik::testing::ManualScheduler;
using tarnvik::testing::runTask;

namespace {

class SlideshowWriterTest : public ::testing::Test {
protected:
    // Every path below is built inside this temporary directory, so nothing else can run without
    // it.
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    QString draftFolder() const { return m_folder.filePath(QStringLiteral("CanvasDraft")); }
    QString draftFile() const { return draftFolder() + QStringLiteral("/slides.json"); }

    QByteArray draftBytes() const
    {
        QFile file(draftFile());
        // A missing or unreadable file gives empty bytes, so tests treat "no draft" and "empty
        // draft" alike.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void writeDraft(const QByteArray& bytes)
    {
        // The folder may not exist yet, for example after a test removed it.
        QDir().mkpath(draftFolder());
        QFile file(draftFile());
        // A failed assertion here ends only this helper, and the calling test goes on to its own
        // checks.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Each call is one change to the slides, which the writers listening to this slideshow hear.
    void insertText(const QString& text) { slideshow.sendToCurrentSlide(Slide::InsertText {text}); }

    // Counts log lines equal to the whole text, not lines that merely contain it.
    qsizetype count(const QString& line) const { return m_log.texts().count(line); }

    static void waitUntil(const std::function<bool()>& condition)
    {
        // Polling inside a coroutine with 1 ms sleeps keeps the event loop turning, so work queued
        // back to the main thread can finish while the test waits.
        runTask([&]() -> QCoro::Task<> {
            while (!condition())
                co_await QCoro::sleepFor(1ms);
        }());
    }

    QTemporaryDir m_folder;
    tarnvik::testing::ScopedLogCapture m_log;
    ManualScheduler scheduler;
    // The slideshow and the writer are built from draftFolder(), which reads m_folder, so they
    // must stay declared after it; the writer also needs the slideshow built first.
    Slideshow slideshow {
        QUrl::fromLocalFile(draftFolder()), scheduler, tarnvik::testing::makeDeviceManager()};
    SlideshowWriter writer {slideshow, QUrl::fromLocalFile(draftFolder()), scheduler};
};

// Runs the task on the main event loop and gives the longest time the loop went without turning.
template <typename T>
std::chrono::milliseconds longestStallWhile(QCoro::Task<T> task)
{
    QElapsedTimer clock;
    clock.start();
    qint64 lastTurn = 0;
    qint64 longest = 0;
    QTimer ticker;
    // A 2 ms tick means any gap much longer than 2 ms between ticks is time the loop spent
    // blocked.
    ticker.setInterval(2);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // For ticks at 2 ms, 4 ms and then 154 ms, the largest gap is 150 ms, the stall.
        longest = std::max(longest, clock.elapsed() - lastTurn);
        lastTurn = clock.elapsed();
    });
    ticker.start();
    runTask(std::move(task), 60s);
    // Also counts the gap after the last tick, so a stall at the very end of the task is not
    // missed.
    return std::chrono::milliseconds(std::max(longest, clock.elapsed() - lastTurn));
}

// A presentation large enough that reading it takes far longer than a frame: the disk of a slow machine.
QList<Slide> largePresentation()
{
    QList<Slide> slides;
    // 150 slides of 50 text objects each gives 7,500 objects to encode and decode.
    for (int slideNumber = 0; slideNumber < 150; ++slideNumber) {
        Slide slide(SlideBackground::random(), {}, CameraPosition::initial());
        for (int objectNumber = 0; objectNumber < 50; ++objectNumber)
            slide.canvasObjects.append(CanvasObject::text(
                QStringLiteral("Slide %1, line %2 of a long talk").arg(slideNumber).arg(objectNumber)));
        slides.append(std::move(slide));
    }
    return slides;
}

// These strings are compared with whole log lines through count(), so they must match exactly.
const QString saving = QStringLiteral("[SlideshowWriter] Saving slides...");
const QString notWrittenInTime = QStringLiteral(
    "[SlideshowWriter] *** Error: the canvas draft could not be written in time: the program ends without "
    "waiting for the disk, and the draft may lack the changes since its last save");
const QString saved = QStringLiteral("[SlideshowWriter] Saved slides to working directory");

} // namespace

TEST_F(SlideshowWriterTest, WritesNothingUntilTheSlidesChange)
{
    // Time passes with no edits, and a flush must still find nothing to write.
    scheduler.advance(10s);
    runTask(writer.flush());
    EXPECT_FALSE(writer.hasDraft());
    EXPECT_EQ(count(saving), 0);
}

TEST_F(SlideshowWriterTest, ABurstOfChangesGivesAtMostTwoWritesTheLastWithTheNewestSlides)
{
    // Five edits 200 ms apart span 800 ms of scheduler time, all inside the wait that the later 3
    // s advance steps past.
    for (int change = 1; change <= 5; ++change) {
        insertText(QString::number(change));
        scheduler.advance(200ms);
    }
    // The first change is written at once; the other four wait for the end of the interval.
    waitUntil([&] { return count(saved) == 1; });
    EXPECT_EQ(count(saving), 1);
    // The draft on disk holds only the first edit, a single object.
    EXPECT_EQ(SlideshowWriter::decode(draftBytes()).first().canvasObjects.size(), 1);

    // Moving past the wait releases the held-back save, and the flush awaits it.
    scheduler.advance(3s);
    runTask(writer.flush());
    EXPECT_EQ(count(saving), 2);
    EXPECT_EQ(count(saved), 2);
    EXPECT_EQ(SlideshowWriter::decode(draftBytes()), slideshow.slides());
    EXPECT_EQ(slideshow.currentSlide().canvasObjects.size(), 5);
}

TEST_F(SlideshowWriterTest, FlushWritesAChangeThatIsHeldBack)
{
    insertText(QStringLiteral("first"));
    // The second edit comes right after the first, so it is held back; the flush must write it
    // without the scheduler moving.
    insertText(QStringLiteral("second"));
    runTask(writer.flush());
    EXPECT_EQ(SlideshowWriter::decode(draftBytes()), slideshow.slides());
}

// Nothing wrote them: a program that quit within 3 s of its last edits lost those edits. The program's
// end waits for a flush before it quits.
TEST_F(SlideshowWriterTest, ChangesHeldBackAreWrittenAtTheProgramsEndAndWhenTheWriterGoes)
{
    // Each ending starts from these slides and from a folder with no draft, so the earlier ending
    // leaves nothing behind.
    const QList<Slide> before = slideshow.slides();
    const struct {
        const char* name;
        std::function<void(std::unique_ptr<SlideshowWriter>&)> end;
    } endings[] = {
        {"the program's end",
            [this](std::unique_ptr<SlideshowWriter>& ending) {
                // The window's writer, and the test's own, which hears the same slideshow.
                runTask(ending->flush());
                runTask(writer.flush());
                // Emits the application's aboutToQuit signal by name, as a real quit would, while
                // the event loop keeps running.
                ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
            }},
        {"the writer goes", [](std::unique_ptr<SlideshowWriter>& ending) { ending.reset(); }},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        slideshow.setSlides(before);
        QDir(draftFolder()).removeRecursively();
        // This scheduler is never advanced, so the second and third edits stay held back until the
        // ending writes them.
        ManualScheduler endingScheduler;
        auto endingWriter =
            std::make_unique<SlideshowWriter>(slideshow, QUrl::fromLocalFile(draftFolder()), endingScheduler);
        insertText(QStringLiteral("one"));
        insertText(QStringLiteral("two"));
        insertText(QStringLiteral("three"));

        // For the second ending the writer is destroyed here, with saves still held back.
        ending.end(endingWriter);

        // The write may finish after this call returns, so the check waits while the event loop
        // turns; three objects show that all the held-back edits reached the file.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            const QByteArray bytes = draftBytes();
            return !bytes.isEmpty() && SlideshowWriter::decode(bytes).first().canvasObjects.size() == 3;
        }));
    }
    // Neither ending may report a draft left unwritten.
    EXPECT_EQ(count(notWrittenInTime), 0) << "all was on disk when the program quit";
}

// The program's end waited for the disk without a bound: a disk that did not answer held the program
// open for good. Quitting never waits for the disk now: the log says the draft was not written in
// time, and the writer's end leaves the save under way to its worker, which outlives it safely.
TEST_F(SlideshowWriterTest, QuittingWhileTheDiskDoesNotAnswerWaitsForNothingAndSaysTheDraftWasNotWritten)
{
    // Writes sent through this disk give no answer for a minute, until letGo is called.
    tarnvik::testing::StalledDisk disk(&writeDraftFile, 60s);
    // A slideshow of its own keeps the fixture's writer out of this test, so nothing else can put
    // a draft in the folder.
    Slideshow quittingSlideshow {
        QUrl::fromLocalFile(draftFolder()), scheduler, tarnvik::testing::makeDeviceManager()};
    auto quitting =
        std::make_unique<SlideshowWriter>(quittingSlideshow, QUrl::fromLocalFile(draftFolder()), scheduler);
    quitting->setFileWriter(disk.write());
    quittingSlideshow.sendToCurrentSlide(Slide::InsertText {QStringLiteral("not on disk in time")});
    // Waits until the save has reached the stalled disk, so the quit comes while a write is under
    // way.
    waitUntil([&] { return disk.writes() == 1; });

    QElapsedTimer ending;
    ending.start();
    // The time measured covers both the quit signal and the writer's destruction.
    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
    quitting.reset();

    // The disk answers after a minute; a busy machine takes a fraction of a second for the rest.
    EXPECT_LT(ending.elapsed(), 10'000) << "the end waited for the disk";
    EXPECT_EQ(count(notWrittenInTime), 1);
    // The stalled write has not landed, so no draft exists yet.
    EXPECT_TRUE(draftBytes().isEmpty());
    // The disk answers at last: the save left behind is written, with nobody to tell.
    disk.letGo();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !draftBytes().isEmpty(); }));
}

TEST_F(SlideshowWriterTest, ASaveThatFailsIsReportedWithItsReasonAndTheNextThatWorksToo)
{
    // The spies record every emission of the two signals for the counts below.
    QSignalSpy failures(&writer, &SlideshowWriter::saveFailed);
    QSignalSpy saves(&writer, &SlideshowWriter::saved);
    // A file where the draft folder should be: no draft can be written into it.
    QDir(draftFolder()).removeRecursively();
    // An empty regular file takes the folder's name, so the writer cannot create the folder there.
    QFile blocker(draftFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    insertText(QStringLiteral("not kept"));
    // Waits up to 5 s while the event loop turns, since the failure is reported after the write is
    // tried.
    ASSERT_TRUE(failures.wait(5000));
    // The first argument of the first failure is its reason, which must not be empty.
    EXPECT_FALSE(failures.first().first().toString().isEmpty());
    EXPECT_EQ(saves.size(), 0);

    // With the file gone the folder can be created again; the 3 s advance lets the next edit be
    // written at once rather than held back.
    ASSERT_TRUE(QFile::remove(draftFolder()));
    scheduler.advance(3s);
    insertText(QStringLiteral("kept"));
    ASSERT_TRUE(saves.wait(5000));
    // A later save that works does not report the earlier failure again.
    EXPECT_EQ(failures.size(), 1);
    EXPECT_EQ(SlideshowWriter::decode(draftBytes()), slideshow.slides());
}

TEST_F(SlideshowWriterTest, RestoresADraftExactlyAsSaved)
{
    // Two slides, the first current, a selected object and a moved camera give the restore more
    // than default state to bring back.
    slideshow.addSlide();
    slideshow.goToSlide(0, Slideshow::Animation::immediate);
    insertText(QStringLiteral("kept"));
    Slide slide = slideshow.currentSlide();
    slide.selectObject(slide.canvasObjects.first(), Slide::SelectionChange::add);
    slide.cameraPosition = {Anchor::topRight, QSizeF(3, 4), CanvasObject::PresentationMode::fullScreen};
    slideshow.setCurrentSlide(slide);
    runTask(writer.flush());
    const QList<Slide> saved = slideshow.slides();

    ManualScheduler nextScheduler;
    // A second slideshow and writer on the same folder stand for the next start of the program.
    Slideshow next(QUrl::fromLocalFile(draftFolder()), nextScheduler, tarnvik::testing::makeDeviceManager());
    SlideshowWriter nextWriter(next, QUrl::fromLocalFile(draftFolder()), nextScheduler);
    ASSERT_TRUE(nextWriter.hasDraft());
    QSignalSpy activity(&nextWriter, &SlideshowWriter::activityChanged);
    runTask(nextWriter.restoreLastDraft());

    // Exactly two activity changes: restoring while it runs, then back to idle.
    EXPECT_EQ(activity.size(), 2);
    EXPECT_EQ(
        activity.at(0).first().value<SlideshowWriter::Activity>(), SlideshowWriter::Activity::restoring);
    EXPECT_EQ(nextWriter.activity(), SlideshowWriter::Activity::idle);

    EXPECT_EQ(next.slides(), saved);
    EXPECT_EQ(next.currentSlideIndex(), 0);
    EXPECT_TRUE(next.slides().first().hasSelection());
    // The log line names the restored slides through description(), the same text for the slides
    // that were saved.
    EXPECT_TRUE(m_log.texts().contains(
        QStringLiteral("[SlideshowWriter] Restored last slides: ") + description(saved)));
}

TEST_F(SlideshowWriterTest, AnUnreadableDraftIsKeptAsideAndTheSlidesStay)
{
    // Empty bytes, a bare array, JSON cut short, and an object holding a slides array: each must
    // be refused as a draft.
    const QByteArray drafts[] = {"", "[]", "[{\"id\":", "{\"slides\":[]}"};
    for (const QByteArray& bytes : drafts) {
        SCOPED_TRACE(bytes.toStdString());
        writeDraft(bytes);
        // An image in the folder shows whether the whole folder is kept aside, not just the slides
        // file.
        QFile image(draftFolder() + QStringLiteral("/photo.png"));
        ASSERT_TRUE(image.open(QIODevice::WriteOnly));
        image.write("picture");
        image.close();
        const QList<Slide> before = slideshow.slides();
        // Taken before each pass, since every pass adds one error line.
        const qsizetype errorsBefore =
            m_log.texts().count(QStringLiteral("[SlideshowWriter] *** Error: restoring last draft"));

        EXPECT_THROW(runTask(writer.restoreLastDraft()), util::DecodingError);

        EXPECT_EQ(writer.activity(), SlideshowWriter::Activity::idle);
        EXPECT_EQ(slideshow.slides(), before);
        EXPECT_EQ(m_log.texts().count(QStringLiteral("[SlideshowWriter] *** Error: restoring last draft")),
            errorsBefore + 1);
        // The refused draft is no longer taken as a draft after it is put aside.
        EXPECT_FALSE(writer.hasDraft());
        const QStringList kept =
            QDir(m_folder.path()).entryList({QStringLiteral("CanvasDraft Unreadable *")}, QDir::Dirs);
        ASSERT_FALSE(kept.isEmpty());
        const QString keptFolder = m_folder.filePath(kept.last());
        QFile keptDraft(keptFolder + QStringLiteral("/slides.json"));
        ASSERT_TRUE(keptDraft.open(QIODevice::ReadOnly));
        EXPECT_EQ(keptDraft.readAll(), bytes);
        EXPECT_TRUE(QFile::exists(keptFolder + QStringLiteral("/photo.png")));
        // The image also stays in the draft folder, so the slides stay usable.
        EXPECT_TRUE(QFile::exists(draftFolder() + QStringLiteral("/photo.png")));
        // Removing the copy leaves the next pass to find only its own.
        QDir(keptFolder).removeRecursively();
    }
}

TEST_F(SlideshowWriterTest, RestoringWithoutADraftChangesNothing)
{
    const QList<Slide> before = slideshow.slides();
    // With no draft at all the error is a CanvasError, not a DecodingError.
    EXPECT_THROW(runTask(writer.restoreLastDraft()), CanvasError);
    EXPECT_EQ(slideshow.slides(), before);
    EXPECT_TRUE(m_log.texts().contains(QStringLiteral("[SlideshowWriter] *** Error: restoring last draft")));
}

TEST_F(SlideshowWriterTest, DeletingEmptiesTheFolderAndNoPendingSaveBringsTheDraftBack)
{
    insertText(QStringLiteral("written at once"));
    // The first edit is written at once, the second held back, so a save is still pending when the
    // draft is deleted.
    insertText(QStringLiteral("held back"));
    QFile image(draftFolder() + QStringLiteral("/photo.png"));
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    image.close();

    QSignalSpy activity(&writer, &SlideshowWriter::activityChanged);
    runTask(writer.deleteDraft());
    EXPECT_EQ(activity.size(), 2);
    EXPECT_EQ(activity.at(0).first().value<SlideshowWriter::Activity>(), SlideshowWriter::Activity::deleting);
    EXPECT_FALSE(writer.hasDraft());
    EXPECT_TRUE(QDir(draftFolder()).isEmpty());
    // Deletion empties the folder but leaves the folder itself in place.
    EXPECT_TRUE(QDir(draftFolder()).exists());

    // Releasing the held-back save must not write the deleted draft again.
    scheduler.advance(10s);
    runTask(writer.flush());
    EXPECT_FALSE(writer.hasDraft());
    EXPECT_TRUE(m_log.texts().contains(QStringLiteral("[SlideshowWriter] cleaning up draft directory")));

    // Changes after the deletion are saved again.
    insertText(QStringLiteral("new work"));
    // An edit after the deletion is saved, and the flush writes it without the scheduler moving.
    runTask(writer.flush());
    EXPECT_TRUE(writer.hasDraft());
}

TEST_F(SlideshowWriterTest, ReplacesTheDraftAsAWholeNeverInPlace)
{
    insertText(QStringLiteral("one"));
    runTask(writer.flush());
    const QByteArray first = draftBytes();
    // A second name for the first file: an in-place write would change what it shows.
    const QString otherName = m_folder.filePath(QStringLiteral("first-draft.json"));
    // POSIX link gives the same file a second name and returns 0 on success; if the draft were
    // rewritten in place, this name would show the new bytes too.
    ASSERT_EQ(::link(draftFile().toLocal8Bit().constData(), otherName.toLocal8Bit().constData()), 0);

    scheduler.advance(3s);
    insertText(QStringLiteral("two"));
    runTask(writer.flush());

    QFile earlier(otherName);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), first);
    EXPECT_NE(draftBytes(), first);
    // Only the draft file remains, so no other file is left in the folder after the save.
    EXPECT_EQ(QDir(draftFolder()).entryList(QDir::Files), QStringList {"slides.json"});
}

TEST_F(SlideshowWriterTest, ASaveThatCannotBeEncodedKeepsTheEarlierDraft)
{
    insertText(QStringLiteral("good"));
    runTask(writer.flush());
    const QByteArray good = draftBytes();

    scheduler.advance(3s);
    Slide slide = slideshow.currentSlide();
    // An asset path leading out of the draft folder makes the slides impossible to encode.
    slide.canvasObjects.first().assetPath = QStringLiteral("../outside.png");
    slideshow.setCurrentSlide(slide);
    runTask(writer.flush());

    // The failed save leaves the earlier file byte for byte, and exactly one error line gives the
    // reason.
    EXPECT_EQ(draftBytes(), good);
    const QStringList errors = m_log.texts().filter(QStringLiteral("*** Error: saving slides: "));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(QStringLiteral("is not a file inside the draft folder")))
        << errors.first().toStdString();
}

TEST_F(SlideshowWriterTest, ANumberThatIsNotFiniteNeverStopsTheDraftFromBeingSaved)
{
    insertText(QStringLiteral("moved"));
    Slide slide = slideshow.currentSlide();
    CanvasObject& object = slide.canvasObjects.first();
    // NaN and infinities reach scale, position, rotation, text size and camera offset, all in one
    // save.
    object.setScale(qQNaN());
    object.translate({qInf(), 0});
    object.setRotation(Angle::radians(-qInf()));
    object.setTextSize(qQNaN());
    slide.cameraPosition.setOffset(QSizeF(qQNaN(), 0));
    slideshow.setCurrentSlide(slide);
    runTask(writer.flush());

    EXPECT_TRUE(m_log.texts().filter(QStringLiteral("[SlideshowWriter] *** Error")).isEmpty())
        << m_log.texts().join(u'\n').toStdString();
    // What is read back must equal what the slideshow holds, values that are not finite included.
    EXPECT_EQ(SlideshowWriter::decode(draftBytes()), slideshow.slides());
}

TEST_F(SlideshowWriterTest, ADraftNamedByALinkOrAPipeIsNeverFollowedNorWaitedFor)
{
    // A link named like the draft, pointing at a good draft outside the folder.
    insertText(QStringLiteral("outside"));
    runTask(writer.flush());
    const QString outside = m_folder.filePath(QStringLiteral("outside.json"));
    // The written draft moves outside the folder, and a symbolic link takes its name.
    ASSERT_TRUE(QFile::rename(draftFile(), outside));
    const QByteArray outsideBytes = [&] {
        QFile file(outside);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_TRUE(QFile::link(outside, draftFile()));
    const QList<Slide> before = slideshow.slides();

    // Restore refuses the link, and the slides stay as they were.
    EXPECT_THROW(runTask(writer.restoreLastDraft()), CanvasError);
    EXPECT_EQ(slideshow.slides(), before);

    // The next save replaces the link's name with a file of its own and leaves the outside file alone.
    ASSERT_TRUE(QFile::link(outside, draftFile()));
    scheduler.advance(3s);
    insertText(QStringLiteral("inside"));
    runTask(writer.flush());
    EXPECT_FALSE(QFileInfo(draftFile()).isSymLink());
    EXPECT_EQ(SlideshowWriter::decode(draftBytes()), slideshow.slides());
    QFile outsideFile(outside);
    ASSERT_TRUE(outsideFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(outsideFile.readAll(), outsideBytes);

    // A pipe named like the draft is refused at once rather than waited on for ever.
    QFile::remove(draftFile());
    // mkfifo creates a named pipe with mode 0600; opening a pipe to read it blocks until something
    // opens it to write, so a restore that opened it plainly would never return.
    ASSERT_EQ(::mkfifo(QFile::encodeName(draftFile()).constData(), 0600), 0);
    EXPECT_THROW(runTask(writer.restoreLastDraft()), CanvasError);
    // After the refusal the writer is back to idle, not stuck restoring.
    EXPECT_EQ(writer.activity(), SlideshowWriter::Activity::idle);
}

TEST_F(SlideshowWriterTest, ALargeDraftIsRestoredAndDeletedWhileTheMainLoopKeepsTurning)
{
    const QList<Slide> large = largePresentation();
    writeDraft(SlideshowWriter::encode(large));
    // 300 files of 4 KB give the deletion many entries to remove.
    for (int number = 0; number < 300; ++number) {
        QFile image(draftFolder() + QStringLiteral("/image-%1.png").arg(number));
        ASSERT_TRUE(image.open(QIODevice::WriteOnly));
        image.write(QByteArray(4096, 'x'));
    }

    // The loop may go at most 100 ms without turning while the large draft is read and decoded.
    EXPECT_LT(longestStallWhile(writer.restoreLastDraft()), 100ms);
    EXPECT_EQ(slideshow.slides(), large);

    EXPECT_LT(longestStallWhile(writer.deleteDraft()), 100ms);
    EXPECT_TRUE(QDir(draftFolder()).isEmpty());

    // A large draft cut short fails, and the failure reaches the caller, still without a stall.
    writeDraft(SlideshowWriter::encode(large).chopped(100));
    // Catching the DecodingError inside a coroutine lets the task still run through
    // longestStallWhile while keeping the message for the check below.
    const auto failing = [&]() -> QCoro::Task<QString> {
        try {
            co_await writer.restoreLastDraft();
        } catch (const util::DecodingError& error) {
            co_return error.message();
        }
        co_return QString();
    };
    QString failure;
    // longestStallWhile returns the stall, not the task's value, so the message is stored through
    // this capture.
    const auto capture = [&]() -> QCoro::Task<> { failure = co_await failing(); };
    EXPECT_LT(longestStallWhile(capture()), 100ms);
    EXPECT_TRUE(failure.contains(QStringLiteral("not valid JSON"))) << failure.toStdString();
    // The failed restore leaves the slides from the earlier restore untouched.
    EXPECT_EQ(slideshow.slides(), large);
}
