// The upload form (RecordingUploadView.qml) over the upload's model and the loopback service, in a
// window on the test's own X server, driven with the real pointer and keyboard.
#include "Recorder/Upload/PreviewPlayer.h"
#include "Recorder/Upload/RecordingUploadViewModel.h"
#include "UICore/Colors.h"
#include "UICore/QmlEngine.h"
#include "tests/support/Media/TestPatternWindow.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScreenRecorder/WindowTestHelpers.h"
#include "tests/support/Service/SessionFixture.h"
#include "tests/support/Upload/UploadTestFiles.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMediaPlayer>
#include <QPointer>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// Imports the statically linked Tarnvik Recorder QML plugin, so RecordingUploadView.qml and its
// types can be loaded in the shared engine.
Q_IMPORT_QML_PLUGIN(Tarnvik_RecorderPlugin)

using namespace tarnvik;
namespace support = tarnvik::testing;
using recorder::RecorderDestination;
using recorder::RecordingUploadViewModel;
using FormSelection = RecordingUploadViewModel::FormSelection;

namespace {

// One window over one model, both made in show(); the service has two series that fit on one page.
class RecordingUploadViewTest : public ::testing::Test {
protected:
    RecordingUploadViewTest()
    {
        // Both names fit on one page of ten, so a single request brings the two series show()
        // waits for.
        m_service.setSeriesNames({QStringLiteral("Demos"), QStringLiteral("Onboarding")}, 10);
    }

    // Stops any running upload, then destroys the window before the model: the QML was given only
    // a raw pointer to the model, so the model must outlive the view. Last, pending deleteLater
    // deletions run while the service still exists.
    ~RecordingUploadViewTest() override
    {
        if (m_model)
            m_model->cancelUpload();
        m_window.reset();
        m_model.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Shows the form of the file in its own window and waits for the channel's series.
    void show(const QUrl& file)
    {
        m_model = RecordingUploadViewModel::create(
            support::sessionOn(m_service), file, RecorderDestination::library());
        // Uses the program's shared QML engine, with no parent window.
        m_window = std::make_unique<QQuickView>(&uicore::sharedQmlEngine(), nullptr);
        // The window takes the QML root's size; saveScreenshot grabs exactly that width and
        // height.
        m_window->setResizeMode(QQuickView::SizeViewToRootObject);
        // Set before setSource, so the root is created with its viewModel already in place;
        // m_model keeps the pointed-to model alive.
        m_window->setInitialProperties({{QStringLiteral("viewModel"), QVariant::fromValue(m_model.get())}});
        m_window->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Tarnvik/Recorder/RecordingUploadView.qml")));
        // An ASSERT in a void helper returns only from the helper, so tests call show() inside
        // ASSERT_NO_FATAL_FAILURE to stop there.
        ASSERT_EQ(m_window->status(), QQuickView::Ready)
            << m_window->errors().value(0).toString().toStdString();
        // At the screen's origin, so the grab at 0,0 in saveScreenshot covers exactly this window.
        m_window->setPosition(0, 0);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        // Two series means the channel's list has arrived.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_model->allSeries().size() == 2; }));
    }

    QQuickItem* item(const QString& name) const { return support::itemNamed(*m_window, name); }
    bool isShown(const QString& name) const { return support::isShown(*m_window, name); }
    bool isEnabled(const QString& name) const { return support::isEnabled(*m_window, name); }
    // Reads the item's text property; the named item must exist.
    QString textOf(const QString& name) const { return item(name)->property("text").toString(); }
    // Menu entries are found by objectName "seriesMenuItem<index>", counted from the top in list
    // order.
    QObject* menuItem(int index) const
    {
        return m_window->rootObject()->findChild<QObject*>(QStringLiteral("seriesMenuItem%1").arg(index));
    }
    recorder::PreviewPlayer* preview() const
    {
        // The first PreviewPlayer under the root, or null when there is none.
        return m_window->rootObject()->findChild<recorder::PreviewPlayer*>();
    }

    // Clicks the named item in its middle with the real pointer, once it is laid out and shown.
    bool click(const QString& name)
    {
        QQuickItem* target = nullptr;
        // The item is looked up again on each poll, because it may appear only once the form lays
        // itself out; a nonzero width and a drawn frame make sure the pointer lands on what is on
        // screen.
        const bool shown = QTest::qWaitFor([&] {
            target = item(name);
            return target && target->isVisible() && target->width() > 0 && support::waitForFrame(*m_window);
        });
        // False when the wait times out or the click fails; the point is the item's centre in
        // scene coordinates.
        return shown
            && support::clickInWindow(
                *m_window, target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }

    // Clicks a segment of the choice and waits until the form has taken it.
    bool choose(FormSelection selection)
    {
        // Waits for the field only that side shows: the series menu for a series, the title field
        // for the library.
        const bool series = selection == FormSelection::series;
        return click(series ? QStringLiteral("seriesSegment") : QStringLiteral("librarySegment"))
            && QTest::qWaitFor([&] {
                   return m_model->formSelection() == selection
                       && isShown(series ? QStringLiteral("seriesMenu") : QStringLiteral("titleField"));
               });
    }

    // The upload button as drawn: enabled, its background colour and its opacity.
    struct ButtonLook {
        bool enabled;
        QColor colour;
        double opacity;
        bool operator==(const ButtonLook& other) const
        {
            // Colours compare by rgba, so alpha counts too; opacity must match exactly.
            return enabled == other.enabled && colour.rgba() == other.colour.rgba()
                && opacity == other.opacity;
        }
        // Lets gtest print both looks when an expectation fails.
        friend std::ostream& operator<<(std::ostream& out, const ButtonLook& look)
        {
            return out << (look.enabled ? "enabled, " : "disabled, ") << look.colour.name().toStdString()
                       << ", opacity " << look.opacity;
        }
    };
    ButtonLook uploadButtonLook() const
    {
        return {isEnabled(QStringLiteral("uploadButton")),
            item(QStringLiteral("uploadButtonBackground"))->property("color").value<QColor>(),
            item(QStringLiteral("uploadButton"))->opacity()};
    }
    // Enabled: ink blue at full opacity.
    static ButtonLook enabledLook() { return {true, uicore::Colors::inkBlue(), 1.0}; }
    // Disabled: grey at 0.75 opacity.
    static ButtonLook disabledLook() { return {false, QColor(QStringLiteral("gray")), 0.75}; }

    // The screen, saved beside the test program as <name>.png, once the window has drawn what it shows.
    void saveScreenshot(const QString& name)
    {
        // Waits two frames before grabbing, so the change made just before is on screen.
        support::waitForFrame(*m_window);
        support::waitForFrame(*m_window);
        // Window id 0 grabs from the whole screen, here the area of the window placed at the
        // origin; the file lands in the test program's directory.
        QGuiApplication::primaryScreen()
            ->grabWindow(0, 0, 0, m_window->width(), m_window->height())
            .save(QDir(QCoreApplication::applicationDirPath()).filePath(name + QStringLiteral(".png")));
    }

    support::LoopbackTarnvikService m_service;
    support::UploadTestFiles m_files;
    // Declared before m_window, so even by member order the window would be destroyed first.
    std::shared_ptr<RecordingUploadViewModel> m_model;
    std::unique_ptr<QQuickView> m_window;
};

} // namespace

TEST_F(RecordingUploadViewTest, TheSeriesChoiceReplacesTheTitleAndTheTitleComesBackAsTyped)
{
    // Stops the test if show() failed one of its assertions.
    ASSERT_NO_FATAL_FAILURE(show(m_files.recording(QStringLiteral("clip.mov"), 4096)));
    EXPECT_TRUE(isShown(QStringLiteral("titleField")));
    EXPECT_FALSE(isShown(QStringLiteral("seriesMenu")));
    // The title field starts with "clip", from "clip.mov".
    EXPECT_EQ(textOf(QStringLiteral("titleField")), QStringLiteral("clip"));
    EXPECT_EQ(textOf(QStringLiteral("uploadButton")), QStringLiteral("Upload video"));
    EXPECT_EQ(uploadButtonLook(), enabledLook());

    ASSERT_TRUE(click(QStringLiteral("titleField")));
    // ctrl+a selects the starting title so typing replaces it; "space" names the space key, giving
    // "Weekly demo".
    ASSERT_TRUE(support::pressKeysInWindow(
        *m_window, QStringLiteral("ctrl+a W e e k l y space d e m o").split(u' ')));
    // Waits until the typed text has reached the model.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_model->title() == u"Weekly demo"; }));
    saveScreenshot(QStringLiteral("upload-form-library"));

    ASSERT_TRUE(choose(FormSelection::series));

    EXPECT_TRUE(m_model->isSeriesSelected());
    EXPECT_FALSE(isShown(QStringLiteral("titleField")));
    EXPECT_TRUE(isShown(QStringLiteral("seriesMenu")));
    // No series is chosen yet, so the label asks for one and the button is off.
    EXPECT_EQ(textOf(QStringLiteral("seriesMenuLabel")), QStringLiteral("Choose series"));
    EXPECT_EQ(textOf(QStringLiteral("uploadButton")), QStringLiteral("Post video"));
    EXPECT_EQ(uploadButtonLook(), disabledLook());
    saveScreenshot(QStringLiteral("upload-form-series"));

    ASSERT_TRUE(choose(FormSelection::library));

    EXPECT_TRUE(m_model->isLibrarySelected());
    EXPECT_TRUE(isShown(QStringLiteral("titleField")));
    // The typed title survives the trip through the series form.
    EXPECT_EQ(textOf(QStringLiteral("titleField")), QStringLiteral("Weekly demo"));
    EXPECT_EQ(textOf(QStringLiteral("uploadButton")), QStringLiteral("Upload video"));
    EXPECT_EQ(uploadButtonLook(), enabledLook());

    // Without a title there is nothing to upload into the library.
    ASSERT_TRUE(click(QStringLiteral("titleField")));
    // Selects all and deletes, leaving the title empty.
    ASSERT_TRUE(
        support::pressKeysInWindow(*m_window, {QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_model->title().isEmpty(); }));
    EXPECT_EQ(uploadButtonLook(), disabledLook());
}

TEST_F(RecordingUploadViewTest, AChosenSeriesNamesTheMenuAndCarriesTheCheckmarkByItsId)
{
    ASSERT_NO_FATAL_FAILURE(show(m_files.recording(QStringLiteral("clip.mov"), 4096)));
    ASSERT_TRUE(choose(FormSelection::series));
    ASSERT_TRUE(click(QStringLiteral("seriesMenu")));

    // The popup is found by its objectName under the root.
    const QObject* menu = m_window->rootObject()->findChild<QObject*>(QStringLiteral("seriesMenuPopup"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }));
    // In the list's order from the top, below the menu's button.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        // Waits until the second entry's top is at or below the first entry's bottom edge.
        return item(QStringLiteral("seriesMenuItem1"))->mapToScene(QPointF()).y()
            >= item(QStringLiteral("seriesMenuItem0"))->mapToScene(QPointF()).y()
            + item(QStringLiteral("seriesMenuItem0"))->height();
    }));
    // The first entry is not above the top of the menu's button.
    EXPECT_GE(item(QStringLiteral("seriesMenuItem0"))->mapToScene(QPointF()).y(),
        item(QStringLiteral("seriesMenu"))->mapToScene(QPointF()).y());
    EXPECT_EQ(menuItem(0)->property("text").toString(), QStringLiteral("Demos"));
    EXPECT_EQ(menuItem(1)->property("text").toString(), QStringLiteral("Onboarding"));
    // Nothing is chosen before a click.
    EXPECT_FALSE(menuItem(0)->property("isChosen").toBool());
    EXPECT_FALSE(menuItem(1)->property("isChosen").toBool());
    saveScreenshot(QStringLiteral("upload-form-series-menu"));

    ASSERT_TRUE(click(QStringLiteral("seriesMenuItem1")));

    ASSERT_TRUE(QTest::qWaitFor([&] { return m_model->selectedSeries().has_value(); }));
    // The chosen series has the id of the list's second entry.
    EXPECT_EQ(m_model->selectedSeries()->id, m_model->allSeries()[1].id);
    EXPECT_EQ(textOf(QStringLiteral("seriesMenuLabel")), QStringLiteral("Onboarding"));
    EXPECT_TRUE(menuItem(1)->property("isChosen").toBool());
    EXPECT_FALSE(menuItem(0)->property("isChosen").toBool());
    // Only the chosen entry carries the checkmark icon; the other has none.
    EXPECT_TRUE(QQmlProperty::read(menuItem(1), QStringLiteral("icon.source"))
                    .toUrl()
                    .toString()
                    .endsWith(QStringLiteral("/checkmark.svg")));
    EXPECT_TRUE(QQmlProperty::read(menuItem(0), QStringLiteral("icon.source")).toUrl().isEmpty());
    EXPECT_EQ(uploadButtonLook(), enabledLook());
    EXPECT_EQ(textOf(QStringLiteral("uploadButton")), QStringLiteral("Post video"));
    // Reopens the menu so the screenshot shows the checkmark.
    ASSERT_TRUE(click(QStringLiteral("seriesMenu")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }));
    saveScreenshot(QStringLiteral("upload-form-series-chosen"));

    // Equal only in id, as after the list was fetched again: still the chosen one.
    api::Series sameId = m_model->allSeries()[1];
    // Only the name differs from the list's entry.
    sameId.name = QStringLiteral("Onboarding (renamed)");
    m_model->setSelectedSeries(sameId);
    // isChosen follows the id, while the label shows the name of the selected object, not the
    // list's.
    EXPECT_TRUE(menuItem(1)->property("isChosen").toBool());
    EXPECT_FALSE(menuItem(0)->property("isChosen").toBool());
    EXPECT_EQ(textOf(QStringLiteral("seriesMenuLabel")), QStringLiteral("Onboarding (renamed)"));
}

TEST_F(RecordingUploadViewTest, AGifIsHandedToThePlayerLikeAMovieAndTheFormSpeaksOfAVideo)
{
    // A GIF from the test files.
    ASSERT_NO_FATAL_FAILURE(show(m_files.gif(QStringLiteral("loop.gif"))));

    ASSERT_NE(preview(), nullptr);
    ASSERT_NE(preview()->player(), nullptr);
    // The player gets the model's videoUrl, just as for a movie, and does not start on its own.
    EXPECT_EQ(preview()->player()->source(), m_model->videoUrl());
    EXPECT_FALSE(preview()->isPlaying());
    EXPECT_TRUE(isShown(QStringLiteral("destinationChoice")));
    // The segment labels speak of a video even for a GIF.
    EXPECT_EQ(textOf(QStringLiteral("librarySegment")), QStringLiteral("Upload video"));
    EXPECT_EQ(textOf(QStringLiteral("seriesSegment")), QStringLiteral("Add to series"));
    EXPECT_EQ(textOf(QStringLiteral("uploadButton")), QStringLiteral("Upload video"));
    EXPECT_EQ(textOf(QStringLiteral("titleField")), QStringLiteral("loop"));

    // The view still lets the series side be chosen for a GIF.
    ASSERT_TRUE(choose(FormSelection::series));
    EXPECT_TRUE(isShown(QStringLiteral("seriesMenu")));
    EXPECT_EQ(textOf(QStringLiteral("uploadButton")), QStringLiteral("Post video"));
}

TEST_F(RecordingUploadViewTest, EachShowingMakesAPlayerThatOnlyTheUserStartsAndHidingPausesIt)
{
    ASSERT_NO_FATAL_FAILURE(show(m_files.movie(QStringLiteral("clip.mp4"), 3)));
    ASSERT_NE(preview(), nullptr);
    // A QPointer becomes null when its player is destroyed, which shows below when the player is
    // replaced.
    const QPointer<QMediaPlayer> first = preview()->player();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->source(), m_model->videoUrl());
    EXPECT_FALSE(preview()->isPlaying());

    // Only the user's click starts playback.
    ASSERT_TRUE(click(QStringLiteral("playButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview()->isPlaying(); }));

    // Hiding the window pauses rather than stops: the state is PausedState.
    m_window->hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview()->isPlaying(); }));
    EXPECT_EQ(preview()->player()->playbackState(), QMediaPlayer::PausedState);

    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    // A new player, in place of the one before.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }));
    // The new player has the same source and is not playing.
    ASSERT_NE(preview()->player(), nullptr);
    EXPECT_EQ(preview()->player()->source(), m_model->videoUrl());
    EXPECT_FALSE(preview()->isPlaying());
}

TEST_F(RecordingUploadViewTest, WhileUploadingTheInputsWaitAndABarShowsTheProgress)
{
    // Throttles uploads with 32 * 1024 and uses a 512 KiB recording, so the upload is still
    // running through the checks below.
    m_service.throttleUploads(32 * 1024);
    ASSERT_NO_FATAL_FAILURE(show(m_files.recording(QStringLiteral("clip.mov"), 512 * 1024)));

    ASSERT_TRUE(click(QStringLiteral("uploadButton")));
    // Waits up to 10 s until some bytes have gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_model->uploadProgress() > 0.0; }, 10'000));

    EXPECT_TRUE(isShown(QStringLiteral("uploadProgress")));
    EXPECT_FALSE(isEnabled(QStringLiteral("titleField")));
    EXPECT_EQ(uploadButtonLook(), disabledLook());
    // Waits for the bar to show progress of its own.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return item(QStringLiteral("uploadProgress"))->property("value").toDouble() > 0.0; }));
    // The bar never shows more than the model reports.
    EXPECT_LE(
        item(QStringLiteral("uploadProgress"))->property("value").toDouble(), m_model->uploadProgress());
    // The bar sits below the title field.
    EXPECT_GT(item(QStringLiteral("uploadProgress"))->mapToScene(QPointF()).y(),
        item(QStringLiteral("titleField"))->mapToScene(QPointF()).y());
    saveScreenshot(QStringLiteral("upload-form-uploading"));

    // The choice stays open; the series menu waits too, with the bar under it.
    ASSERT_TRUE(choose(FormSelection::series));
    EXPECT_TRUE(m_model->isSeriesSelected());
    EXPECT_TRUE(isShown(QStringLiteral("seriesMenu")));
    // During the upload the series menu is shown but cannot be used.
    EXPECT_FALSE(isEnabled(QStringLiteral("seriesMenu")));
    EXPECT_TRUE(isShown(QStringLiteral("uploadProgress")));
    EXPECT_GT(item(QStringLiteral("uploadProgress"))->mapToScene(QPointF()).y(),
        item(QStringLiteral("seriesMenu"))->mapToScene(QPointF()).y());

    // Cancels directly on the model, then waits up to 10 s for the upload to stop.
    m_model->cancelUpload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_model->isUploading(); }, 10'000));

    // With the upload ended, the bar is gone and the menu works again.
    EXPECT_FALSE(isShown(QStringLiteral("uploadProgress")));
    EXPECT_TRUE(isEnabled(QStringLiteral("seriesMenu")));
    ASSERT_TRUE(choose(FormSelection::library));
    EXPECT_TRUE(isEnabled(QStringLiteral("titleField")));
    // Back on the library, the title field and the button are usable again.
    EXPECT_EQ(uploadButtonLook(), enabledLook());
}
