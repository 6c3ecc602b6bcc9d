/*
 * Checks that CanvasToolbarPresenter picks the toolbar's item identifiers and its centred item
 * from the selection and the recording state, and pins the window while recording. Each test calls
 * selectionDidChange and stateDidChange in turn on one fixture. It then reads the toolbar, the
 * presenter's centred item, the fake window's pin state and the signals they emit.
 */
#include "Tarnvik/CanvasWindow/CanvasToolbarPresenter.h"

#include "Tarnvik/WindowKit/Toolbar.h"
#include "tests/support/CanvasWindow/FakeCanvasDialogs.h"
#include "tests/support/QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using app::CanvasToolbarPresenter;
using Selection = recorder::Slideshow::Selection;
using State = recorder::SlideshowState;

namespace {

const QString space = app::Toolbar::flexibleSpaceIdentifier;
const QStringList nineItems {"camera", "microphone", space, "record", space, "add-text", "add-emoji",
    "select-image", "select-background"};
const QStringList singleItems {space, "object-tools", space, "delete"};
const QStringList multipleItems {space, "delete"};

// Members are built in the order they are declared, so the presenter is constructed after the
// toolbar and the window it is given.
struct PresenterFixture : ::testing::Test {
    app::Toolbar toolbar {QStringLiteral("TOOLBAR")};
    support::FakeWindowPinning window;
    CanvasToolbarPresenter presenter {toolbar, window};
};

// One step of the user's selection and what the toolbar then shows.
struct SelectionStep {
    const char* name;
    std::optional<Selection> selection;
    std::optional<QString> objectId;
    QStringList items;
    QString centred;
    bool relaysOut; // the toolbar's items were set anew
};

} // namespace

TEST_F(PresenterFixture, ANewWindowShowsTheNineItemsWithTheRecordControlInTheMiddle)
{
    EXPECT_EQ(toolbar.itemIdentifiers(), nineItems);
    EXPECT_EQ(presenter.centeredItemIdentifier(), "record");
    EXPECT_EQ(CanvasToolbarPresenter::defaultItems(), nineItems);
}

TEST_F(PresenterFixture, TheToolbarFollowsTheSelectionAndKeepsStillWhileTheSelectedObjectIsEdited)
{
    // The steps run in order on one presenter, so each step's outcome depends on the one before.
    // For example, "the selected object edited" repeats single "A" and expects no new layout,
    // while "another object selected" switches to "B" and expects one.
    const SelectionStep steps[] = {
        {"nothing selected at first", std::nullopt, std::nullopt, nineItems, "record", false},
        {"one object selected", Selection::single, "A", singleItems, "object-tools", true},
        {"the selected object edited", Selection::single, "A", singleItems, "object-tools", false},
        {"another object selected", Selection::single, "B", singleItems, "object-tools", true},
        {"several selected", Selection::multiple, std::nullopt, multipleItems, "object-tools", true},
        {"several still selected", Selection::multiple, std::nullopt, multipleItems, "object-tools", false},
        {"deselected", std::nullopt, std::nullopt, nineItems, "record", true},
        {"one object again after deselecting", Selection::single, "A", singleItems, "object-tools", true},
    };
    for (const SelectionStep& step : steps) {
        SCOPED_TRACE(step.name);
        // Both spies are made anew inside the loop, so they count only the signals of this step's
        // call.
        QSignalSpy layouts(&toolbar, &app::Toolbar::itemIdentifiersChanged);
        QSignalSpy rebuilt(&presenter, &CanvasToolbarPresenter::objectToolsRebuilt);
        presenter.selectionDidChange(step.selection, step.objectId);
        EXPECT_EQ(toolbar.itemIdentifiers(), step.items);
        EXPECT_EQ(presenter.centeredItemIdentifier(), step.centred);
        EXPECT_EQ(!layouts.isEmpty(), step.relaysOut);
        // A rebuild of the object tools is expected only when the items were set anew for a single
        // selection. The first "several selected" step relays out but must emit no rebuild,
        // because its selection is multiple.
        EXPECT_EQ(rebuilt.size(), step.relaysOut && step.selection == Selection::single ? 1 : 0);
    }
}

TEST_F(PresenterFixture, TheFirstEditingStateOfANewWindowListsNoItemTwice)
{
    // Entering editing while the items are already the nine editing ones must leave exactly those
    // nine, in order.
    presenter.stateDidChange(State::editing());

    EXPECT_EQ(toolbar.itemIdentifiers(), nineItems);
}

TEST_F(PresenterFixture, TheCountdownKeepsOnlyTheRecordControlAndCancellingItRestoresTheNineItems)
{
    // Counts down 3, 2, 1; at each second only the record control stays, between two flexible
    // spaces.
    for (int seconds = 3; seconds >= 1; --seconds) {
        presenter.stateDidChange(State::pendingRecording(seconds));
        EXPECT_EQ(toolbar.itemIdentifiers(), QStringList({space, "record", space})) << seconds;
    }

    presenter.stateDidChange(State::editing());

    EXPECT_EQ(toolbar.itemIdentifiers(), nineItems);
    // A countdown cancelled before recording never pins the window.
    EXPECT_EQ(window.pins, 0);
}

TEST_F(PresenterFixture, TheWindowIsPinnedWhileRecordingAndReleasedWhenEditingResumes)
{
    // The recording state is reached through the countdown, as in the application.
    presenter.stateDidChange(State::pendingRecording(1));
    presenter.stateDidChange(State::recording());
    EXPECT_TRUE(window.isPinned);
    EXPECT_EQ(toolbar.itemIdentifiers(), QStringList({space, "record", space}));

    presenter.stateDidChange(State::editing());

    EXPECT_FALSE(window.isPinned);
    EXPECT_EQ(toolbar.itemIdentifiers(), nineItems);
}

// A click on an object in the countdown's last second used to lay the toolbar out for the selection,
// and the recording's deselection then brought back all nine editing items for the whole recording.
TEST_F(PresenterFixture, TheCountdownAndTheRecordingKeepTheRecordControlAloneWhateverTheSelectionDoes)
{
    const QStringList recordingItems {space, "record", space};
    // The presenter is put into its countdown before any selection step, so these selection
    // changes must not relay the toolbar.
    presenter.stateDidChange(State::pendingRecording(3));
    presenter.stateDidChange(State::pendingRecording(1));
    const struct {
        const char* name;
        std::optional<Selection> selection;
        std::optional<QString> objectId;
    } steps[] = {
        {"an object clicked in the last second", Selection::single, "A"},
        {"recording deselects it", std::nullopt, std::nullopt},
        {"several selected", Selection::multiple, std::nullopt},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        presenter.selectionDidChange(step.selection, step.objectId);
        EXPECT_EQ(toolbar.itemIdentifiers(), recordingItems);
        EXPECT_EQ(presenter.centeredItemIdentifier(), "record");
        // After the first step, which has a single selection, the state moves to recording. The
        // later steps therefore run during the recording rather than the countdown.
        if (step.selection == Selection::single)
            presenter.stateDidChange(State::recording());
    }

    // Editing lays the toolbar out for what is selected then.
    presenter.stateDidChange(State::editing());
    // The last step selected several objects, so returning to editing shows the items for a
    // multiple selection.
    EXPECT_EQ(toolbar.itemIdentifiers(), multipleItems);
    // Deselecting then restores the nine editing items, with the record control centred again.
    presenter.selectionDidChange(std::nullopt, std::nullopt);
    EXPECT_EQ(toolbar.itemIdentifiers(), nineItems);
    EXPECT_EQ(presenter.centeredItemIdentifier(), "record");
}
