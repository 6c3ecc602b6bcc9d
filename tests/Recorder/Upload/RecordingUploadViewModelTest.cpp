// The model of the upload window against the loopback service: titles, the form's button, the series
// list page by page, and the upload with its failures.
#include "Recorder/Upload/RecordingUploadViewModel.h"

#include "Api/Core/Cancellation.h"
#include "Util/StandardOutput.h"
#include "tests/support/CapturingLogSink.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Service/ServiceResponses.h"
#include "tests/support/Service/SessionFixture.h"
#include "tests/support/Upload/UploadTestFiles.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include <optional>

using namespace tarnvik;
namespace support = tarnvik::testing;
using recorder::RecorderDestination;
using recorder::RecordingUploadViewModel;
using recorder::UploadState;
using Endpoint = support::LoopbackTarnvikService::Endpoint;
using Fault = support::LoopbackTarnvikService::Fault;
using FormSelection = RecordingUploadViewModel::FormSelection;

namespace {

// Each test gets its own loopback service, a session on it, the upload test files and a log
// capture; models made with makeModel stay alive until the fixture ends.
class RecordingUploadViewModelTest : public ::testing::Test {
protected:
    // Drops the fixture's references to every model first, then runs pending deleteLater
    // deletions. Objects queued for deletion therefore go away while the service, session and log
    // capture still exist, since those members are destroyed only after this body.
    ~RecordingUploadViewModelTest() override
    {
        m_models.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    RecordingUploadViewModel& makeModel(const QString& fileName = QStringLiteral("clip.mp4"),
        RecorderDestination destination = RecorderDestination::library())
    {
        // The recording is 64 KiB. The list holds shared pointers, not the models, so the
        // reference returned below stays valid while later calls grow the list.
        m_models.append(RecordingUploadViewModel::create(
            m_session, m_files.recording(fileName, 64 * 1024), std::move(destination)));
        return *m_models.constLast();
    }

    // Waits until the series list has ended, with all its pages or with an error.
    static bool seriesListEnded(
        const RecordingUploadViewModel& model, const support::LoopbackTarnvikService& service, int requests)
    {
        // Both conditions are needed: the request count alone passes before the last answer is
        // handled, and a non-empty list alone passes after the first of several pages. Returns
        // false after qWaitFor's default timeout of 5 s.
        return QTest::qWaitFor([&] {
            return service.operationRequests(QStringLiteral("AllSeries")).size() >= requests
                && (model.hasErrorInfo() || !model.allSeries().isEmpty());
        });
    }

    static bool uploadEnded(const RecordingUploadViewModel& model)
    {
        // Waits up to 10 s for the state to leave both uploading and editing, so success and
        // failure alike end the wait; returns false on timeout.
        return QTest::qWaitFor(
            [&] {
                return model.state().kind() != UploadState::Kind::uploading
                    && model.state().kind() != UploadState::Kind::editing;
            },
            10000);
    }

    // Keeps the list's order, so comparisons check order as well as content.
    static QStringList namesOf(const QList<api::Series>& series)
    {
        QStringList names;
        for (const api::Series& entry : series)
            names.append(entry.name);
        return names;
    }

    // An AllSeries answer of one page with the series "Only" that says more follow, after `cursor`.
    static Fault seriesPageFault(const QJsonValue& cursor)
    {
        using namespace support::serviceresponses;
        // Nests a channel's SeriesConnection holding totalCount 1, the page info and one node:
        // series 1, named "Only".
        const QJsonObject data = object({{"channel",
            object({{"__typename", QStringLiteral("Channel")},
                {"result",
                    object({{"__typename", QStringLiteral("SeriesConnection")}, {"totalCount", 1},
                        {"pageInfo", pageInfo(true, cursor)},
                        {"nodes", QJsonArray({series(1, QStringLiteral("Only"))})}})}})}});
        // Status 200 makes this injected fault an ordinary successful answer, so each request it
        // is served to gets this same page.
        return Fault {200, QJsonDocument(object({{"data", data}})).toJson(QJsonDocument::Compact)};
    }

    // Declared before m_session, so the service already exists when the session is built on it.
    support::LoopbackTarnvikService m_service;
    std::shared_ptr<auth::ServiceSession> m_session = support::sessionOn(m_service);
    support::UploadTestFiles m_files;
    QList<std::shared_ptr<RecordingUploadViewModel>> m_models;
    // Collects log lines; tests read the latest one through texts().
    support::ScopedLogCapture m_log;
};

// True only for a failed upload whose exception is an Error or derives from one; any other state
// or exception type gives false.
template <typename Error>
bool failedWith(const UploadState& state)
{
    // The kind is checked first, so the stored error is rethrown only for a failed upload.
    if (state.kind() != UploadState::Kind::uploadFailed)
        return false;
    try {
        std::rethrow_exception(state.error());
    } catch (const Error&) {
        return true;
    } catch (...) {
        return false;
    }
}

// The kind of the form's error that failed the upload; nothing when something else ended it.
std::optional<recorder::UploadFormErrorKind> formErrorOf(const UploadState& state)
{
    if (state.kind() != UploadState::Kind::uploadFailed)
        return std::nullopt;
    try {
        std::rethrow_exception(state.error());
    } catch (const recorder::UploadFormError& error) {
        // A form error carries its own kind; any other exception, such as a cancellation, falls to
        // the catch-all and yields nothing.
        return error.kind();
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

TEST_F(RecordingUploadViewModelTest, TheTitleIsTheFileNameWithoutItsLastExtensionAndTheWindowsKeepsIt)
{
    struct Case {
        const char* file;
        const char* title;
        bool isGif;
    };
    // "clip.final.mov" loses only ".mov", a name without an extension stays whole, and "Demo.GIF"
    // counts as a GIF despite its capitals; defaultTitle always keeps the full file name.
    const Case cases[] = {
        {"clip.final.mov", "clip.final", false},
        {"clip.mp4", "clip", false},
        {"clip", "clip", false},
        {"Demo.GIF", "Demo", true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.file);
        // A fresh model per row, so each starts in the editing state with its own title.
        const RecordingUploadViewModel& model = makeModel(QString::fromUtf8(row.file));
        EXPECT_EQ(model.title(), QString::fromUtf8(row.title));
        EXPECT_EQ(model.defaultTitle(), QString::fromUtf8(row.file));
        EXPECT_EQ(model.isGif(), row.isGif);
        EXPECT_EQ(model.state().kind(), UploadState::Kind::editing);
    }
}

TEST_F(RecordingUploadViewModelTest, TheButtonSaysWhereTheVideoGoesAndWaitsForWhatThatNeeds)
{
    api::Series series;
    series.id = QStringLiteral("series-1");
    series.name = QStringLiteral("Demos");
    struct Case {
        const char* name;
        FormSelection selection;
        QString title;
        std::optional<api::Series> chosen;
        const char* buttonTitle;
        bool enabled;
    };
    // For the library only the title counts: an empty one disables the button even with a series
    // chosen, while blanks still enable it. For a series only the choice counts, so an empty title
    // with a chosen series is enabled.
    const Case cases[] = {
        {"library with a title", FormSelection::library, QStringLiteral("Demo"), std::nullopt, "Upload video",
            true},
        {"library without a title", FormSelection::library, QString(), series, "Upload video", false},
        {"library with blanks", FormSelection::library, QStringLiteral("  "), std::nullopt, "Upload video",
            true},
        {"series without a choice", FormSelection::series, QStringLiteral("Demo"), std::nullopt, "Post video",
            false},
        {"series with a choice", FormSelection::series, QString(), series, "Post video", true},
    };
    // One model for all rows; each row sets selection, title and chosen series, so nothing from
    // the row before carries over.
    RecordingUploadViewModel& model = makeModel();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        model.setFormSelection(row.selection);
        model.setTitle(row.title);
        model.setSelectedSeries(row.chosen);
        EXPECT_EQ(model.uploadButtonTitle(), QString::fromUtf8(row.buttonTitle));
        EXPECT_EQ(model.uploadButtonEnabled(), row.enabled);
    }
}

TEST_F(RecordingUploadViewModelTest, SeriesOnThreePagesArriveSortedAndThePendingOneIsChosenAfterTheLast)
{
    // Five names at two per page give three pages of 2, 2 and 1, asked for after cursors null,
    // "page-1" and "page-2".
    m_service.setSeriesNames({QStringLiteral("gamma"), QStringLiteral("Delta"), QStringLiteral("alpha"),
                                 QStringLiteral("zeta"), QStringLiteral("Beta")},
        2);
    // series-5 is "Beta".
    RecordingUploadViewModel& model =
        makeModel(QStringLiteral("clip.mp4"), RecorderDestination::series(QStringLiteral("series-5")));
    QList<std::pair<QStringList, QString>> seen; // the list and the chosen series' name at each change
    QObject::connect(&model, &RecordingUploadViewModel::allSeriesChanged, [&] {
        seen.append({namesOf(model.allSeries()), model.selectedSeriesName()});
    });
    // The series form follows from the destination at once, before any page has arrived.
    EXPECT_TRUE(model.isSeriesSelected());

    // The pending series is chosen only after the last page, so this also waits for the whole
    // list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.selectedSeries().has_value(); }));

    QStringList cursors;
    for (const auto& request : m_service.operationRequests(QStringLiteral("AllSeries"))) {
        // The first request sends a JSON null afterCursor, written "null" here so it compares with
        // the cursors that follow.
        const QJsonValue after =
            QJsonDocument::fromJson(request.body)["variables"][QStringLiteral("afterCursor")];
        cursors.append(after.isNull() ? QStringLiteral("null") : after.toString());
    }
    EXPECT_EQ(cursors, QStringList({"null", "page-1", "page-2"}));
    // Sorted without regard to case: "Beta" precedes "Delta" and "gamma", although a plain
    // character-code order would put every capital first.
    EXPECT_EQ(namesOf(model.allSeries()), QStringList({"alpha", "Beta", "Delta", "gamma", "zeta"}));
    EXPECT_EQ(model.selectedSeries()->id, QStringLiteral("series-5"));
    // Page by page in the service's order, nothing chosen; then sorted.
    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[0], std::pair(QStringList({"gamma", "Delta"}), QString()));
    EXPECT_EQ(seen[1], std::pair(QStringList({"gamma", "Delta", "alpha", "zeta"}), QString()));
    EXPECT_EQ(seen[2], std::pair(QStringList({"gamma", "Delta", "alpha", "zeta", "Beta"}), QString()));
    // The fourth change is the sort at the end; its chosen name is not checked here.
    EXPECT_EQ(seen[3].first, QStringList({"alpha", "Beta", "Delta", "gamma", "zeta"}));
    EXPECT_FALSE(model.hasErrorInfo());
}

TEST_F(RecordingUploadViewModelTest, AFailureOnPageTwoKeepsPageOneAsItCameAndPutsUpTheError)
{
    // Three names at two per page give two pages, so page one arrives with more still to follow.
    m_service.setSeriesNames({QStringLiteral("gamma"), QStringLiteral("alpha"), QStringLiteral("Beta")}, 2);
    RecordingUploadViewModel& model =
        makeModel(QStringLiteral("clip.mp4"), RecorderDestination::series(QStringLiteral("series-2")));
    QSignalSpy errorChanges(&model, &RecordingUploadViewModel::errorInfoChanged);
    // Page one has arrived, page two is not asked for yet.
    QObject::connect(&model, &RecordingUploadViewModel::allSeriesChanged, [&] {
        // Runs at every list change, but only the first one matters: the fault is set before page
        // two is requested, so that request gets the 500 answer.
        m_service.fail(Endpoint::graphql, Fault {500, R"({"error":"boom"})"});
    });

    ASSERT_TRUE(QTest::qWaitFor([&] { return model.hasErrorInfo(); }));

    EXPECT_EQ(errorChanges.size(), 1);
    EXPECT_EQ(model.errorInfo()->title, QStringLiteral("Error fetching series"));
    // The 500 answer's body is not a GraphQL answer, so the message reports a parse failure.
    EXPECT_EQ(model.errorMessage(), QStringLiteral("Couldn't parse response from server."));
    // Page two was requested once and not retried.
    EXPECT_EQ(m_service.operationRequests(QStringLiteral("AllSeries")).size(), 2);
    // Page one stays in the service's order, because sorting happens only when the list ends
    // without error.
    EXPECT_EQ(namesOf(model.allSeries()), QStringList({"gamma", "alpha"}));
    // series-2 is "alpha", which did arrive on page one, yet it is not chosen, since choosing
    // waits for the end of the list.
    EXPECT_FALSE(model.selectedSeries());
    EXPECT_TRUE(m_log.texts().constLast().startsWith(
        QStringLiteral("[RecordingUploadViewModel] *** Error: fetching series: ")));

    // Posting to a series says why none can be chosen.
    model.clearErrorInfo();
    // The series form is still selected from the destination and no series can be chosen, so the
    // form fails before anything is sent: formInvalid, a message that carries the list's error,
    // and no CreateBlob request.
    model.send(RecordingUploadViewModel::Action::upload);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.hasErrorInfo(); }));
    EXPECT_EQ(formErrorOf(model.state()), recorder::UploadFormErrorKind::formInvalid);
    EXPECT_EQ(model.errorTitle(), QStringLiteral("Error uploading video"));
    EXPECT_EQ(model.errorMessage(),
        QStringLiteral("The series could not be loaded, so the video cannot be posted to one: Couldn't parse "
                       "response from server."));
    EXPECT_TRUE(m_service.operationRequests(QStringLiteral("CreateBlob")).isEmpty());
}

TEST_F(RecordingUploadViewModelTest, AFailedSeriesListDoesNotTroubleAnUploadThatNeedsNoSeries)
{
    // Set before the model exists, so the model's first series request fails.
    m_service.fail(Endpoint::graphql, Fault {500, R"({"error":"boom"})"});
    RecordingUploadViewModel& model = makeModel(QStringLiteral("clip.mp4"), RecorderDestination::library());
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.hasErrorInfo(); }));
    EXPECT_EQ(model.errorTitle(), QStringLiteral("Error fetching series"));

    // The library form needs no series, so the upload goes ahead despite the list's error.
    model.send(RecordingUploadViewModel::Action::upload);

    // Allows 10 s for the upload to finish.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.isUploading(); }, 10000));
    EXPECT_TRUE(model.hasUploadedVideo());
    // Nothing put up since.
    EXPECT_EQ(model.errorTitle(), QStringLiteral("Error fetching series"));
}

// A service whose pages keep saying more follow cannot keep the window fetching or repeat series.
TEST_F(RecordingUploadViewModelTest, PagesWithoutACursorOrWithARepeatedOneEndTheList)
{
    struct Case {
        const char* name;
        QJsonValue cursor;
        qsizetype requests;
    };
    // With a null cursor the model stops after the first page. With "same", it asks once more
    // after "same", gets "same" back and stops at two requests; the repeated page's "Only" is not
    // added a second time.
    const Case cases[] = {
        {"no cursor", QJsonValue::Null, 1},
        {"the same cursor again", QStringLiteral("same"), 2},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        support::LoopbackTarnvikService service;
        // The crafted page is set with a count of 5, above either row's expected requests, so any
        // extra paging would show in the count.
        service.fail(Endpoint::graphql, seriesPageFault(row.cursor), 5);
        // Its own service and model per row, so counts do not add up across rows; the model is
        // released when the row ends.
        const auto model = RecordingUploadViewModel::create(support::sessionOn(service),
            m_files.recording(QStringLiteral("clip.mp4"), 4096),
            RecorderDestination::series(QStringLiteral("series-1")));

        // The series is chosen only at the end of the list, so this waits until paging has
        // stopped.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->selectedSeries().has_value(); }));

        EXPECT_EQ(service.operationRequests(QStringLiteral("AllSeries")).size(), row.requests);
        EXPECT_EQ(namesOf(model->allSeries()), QStringList({"Only"}));
    }
}

TEST_F(RecordingUploadViewModelTest, TheListStopsAfterItsPageCap)
{
    QStringList names;
    // Twenty names more than the cap, padded to three digits ("Series 007"); at one per page the
    // list would need cap + 20 pages to finish.
    for (int index = 0; index < RecordingUploadViewModel::maximumSeriesPages + 20; ++index)
        names.append(QStringLiteral("Series %1").arg(index, 3, 10, QLatin1Char('0')));
    m_service.setSeriesNames(names, 1);
    RecordingUploadViewModel& model = makeModel();
    QSignalSpy listChanges(&model, &RecordingUploadViewModel::allSeriesChanged);

    // One change per page, and one when the list is sorted at its end.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return listChanges.size() == RecordingUploadViewModel::maximumSeriesPages + 1; }, 30000));

    // Each of the capped pages holds one series, so the list has exactly maximumSeriesPages
    // entries, and page cap + 1 is never requested.
    EXPECT_EQ(model.allSeries().size(), RecordingUploadViewModel::maximumSeriesPages);
    EXPECT_EQ(m_service.operationRequests(QStringLiteral("AllSeries")).size(),
        RecordingUploadViewModel::maximumSeriesPages);
}

TEST_F(RecordingUploadViewModelTest, AnEmptyTitleFailsTheFormAtOnceWithoutUploading)
{
    RecordingUploadViewModel& model = makeModel();
    model.setTitle(QString());
    QList<UploadState::Kind> states;
    QObject::connect(&model, &RecordingUploadViewModel::stateChanged,
        [&](const UploadState& state) { states.append(state.kind()); });

    // Nothing is awaited after send, so both state changes happen synchronously inside it.
    model.send(RecordingUploadViewModel::Action::upload);

    EXPECT_EQ(
        states, QList<UploadState::Kind>({UploadState::Kind::uploading, UploadState::Kind::uploadFailed}));
    EXPECT_TRUE(failedWith<recorder::UploadFormError>(model.state()));
    EXPECT_EQ(model.errorTitle(), QStringLiteral("Error uploading video"));
    // No blob was created, so no upload was attempted.
    EXPECT_TRUE(m_service.operationRequests(QStringLiteral("CreateBlob")).isEmpty());
}

TEST_F(RecordingUploadViewModelTest, ASeriesDestinationWithoutAnIdChoosesNothingAndCannotUploadYet)
{
    // One series at ten per page, so a single request ends the list.
    m_service.setSeriesNames({QStringLiteral("alpha")}, 10);
    RecordingUploadViewModel& model =
        makeModel(QStringLiteral("clip.mp4"), RecorderDestination::series(std::nullopt));

    ASSERT_TRUE(seriesListEnded(model, m_service, 1));

    // The series form follows from the destination even without an id, but nothing is chosen, so
    // the button stays off.
    EXPECT_TRUE(model.isSeriesSelected());
    EXPECT_FALSE(model.selectedSeries());
    EXPECT_FALSE(model.uploadButtonEnabled());
}

// The GIF form shows no series choice: a series destination would send the GIF where the user cannot see.
TEST_F(RecordingUploadViewModelTest, AGifGoesToTheLibraryWhateverTheDestination)
{
    m_service.setSeriesNames({QStringLiteral("alpha")}, 10);
    // series-1 is "alpha", the only series, yet once the list has ended the form is on the library
    // and no series is chosen.
    RecordingUploadViewModel& model =
        makeModel(QStringLiteral("Demo.gif"), RecorderDestination::series(QStringLiteral("series-1")));
    ASSERT_TRUE(seriesListEnded(model, m_service, 1));
    EXPECT_TRUE(model.isLibrarySelected());
    EXPECT_FALSE(model.selectedSeries());

    model.send(RecordingUploadViewModel::Action::upload);
    ASSERT_TRUE(uploadEnded(model));

    EXPECT_EQ(model.state().kind(), UploadState::Kind::uploadSucceeded);
    // Uploaded through CreateVideo alone, never through UploadVideoToSeries.
    EXPECT_EQ(m_service.operationRequests(QStringLiteral("CreateVideo")).size(), 1);
    EXPECT_TRUE(m_service.operationRequests(QStringLiteral("UploadVideoToSeries")).isEmpty());
}

TEST_F(RecordingUploadViewModelTest, ASuccessfulUploadShowsTheVideoAndTellsOnce)
{
    RecordingUploadViewModel& model = makeModel();
    QSignalSpy finished(&model, &RecordingUploadViewModel::uploadFinished);
    // Records the button at each state change: off while uploading, on again after success.
    QList<bool> buttonEnabled;
    QObject::connect(&model, &RecordingUploadViewModel::stateChanged,
        [&] { buttonEnabled.append(model.uploadButtonEnabled()); });
    model.cancelUpload(); // no upload yet: nothing happens

    model.send(RecordingUploadViewModel::Action::upload);
    ASSERT_TRUE(uploadEnded(model));

    // Prints the error message if the upload did not succeed.
    ASSERT_EQ(model.state().kind(), UploadState::Kind::uploadSucceeded) << model.errorMessage().toStdString();
    ASSERT_TRUE(model.video());
    // The video's title comes from the file name "clip.mp4".
    EXPECT_EQ(model.video()->title, QStringLiteral("clip"));
    EXPECT_TRUE(model.hasUploadedVideo());
    EXPECT_EQ(model.uploadedVideoUrl(), model.video()->url);
    EXPECT_EQ(finished.size(), 1);
    EXPECT_DOUBLE_EQ(model.uploadProgress(), 1.0);
    // Exactly two state changes: uploading, then uploadSucceeded.
    EXPECT_EQ(buttonEnabled, QList<bool>({false, true}));
}

TEST_F(RecordingUploadViewModelTest, UploadingIntoTheChosenSeries)
{
    // Ids follow the names' order, so series-2 is "Beta".
    m_service.setSeriesNames({QStringLiteral("alpha"), QStringLiteral("Beta")}, 10);
    RecordingUploadViewModel& model =
        makeModel(QStringLiteral("clip.mp4"), RecorderDestination::series(QStringLiteral("series-2")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.selectedSeries().has_value(); }));

    model.send(RecordingUploadViewModel::Action::upload);
    ASSERT_TRUE(uploadEnded(model));

    EXPECT_EQ(model.state().kind(), UploadState::Kind::uploadSucceeded);
    const auto requests = m_service.operationRequests(QStringLiteral("UploadVideoToSeries"));
    ASSERT_EQ(requests.size(), 1);
    // The chosen id goes out as the seriesId variable of the request.
    EXPECT_EQ(QJsonDocument::fromJson(requests[0].body)["variables"]["seriesId"].toString(),
        QStringLiteral("series-2"));
}

TEST_F(RecordingUploadViewModelTest, CancellingARunningUploadFailsItAndTheFormCanBeSentAgain)
{
    // Throttles uploads with 16 * 1024, so the 64 KiB recording is still transferring when it is
    // cancelled.
    m_service.throttleUploads(16 * 1024);
    RecordingUploadViewModel& model = makeModel();
    model.send(RecordingUploadViewModel::Action::upload);
    // Waits until some bytes have gone, so the cancel lands on a running transfer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.uploadProgress() > 0.0; }, 10000));
    EXPECT_FALSE(model.uploadButtonEnabled());

    // Cancels through the action rather than by calling cancelUpload() directly.
    model.send(RecordingUploadViewModel::Action::cancelUpload);
    ASSERT_TRUE(uploadEnded(model));

    // A cancel ends as a failure with a CancellationError, under the same error title as other
    // upload failures.
    EXPECT_TRUE(failedWith<api::CancellationError>(model.state()));
    EXPECT_EQ(model.errorTitle(), QStringLiteral("Error uploading video"));
    // The title is kept and the button is back on, so the form can be sent again.
    EXPECT_EQ(model.title(), QStringLiteral("clip"));
    EXPECT_TRUE(model.uploadButtonEnabled());
}

TEST_F(RecordingUploadViewModelTest, AReleasedModelSaysSo)
{
    // Kept out of m_models, so reset below drops the test's only reference.
    auto model = RecordingUploadViewModel::create(
        m_session, m_files.recording(QStringLiteral("clip.mp4"), 4096), RecorderDestination::library());
    // Lower-case hex without padding, as arg(value, 0, 16) formats the address.
    const QString description =
        QStringLiteral("<RecordingUploadViewModel 0x%1>").arg(quintptr(model.get()), 0, 16);
    // The series list holds the model until its answer has come back.
    const std::weak_ptr<RecordingUploadViewModel> watched = model;
    // Capture starts after creation, so only lines printed on release are compared.
    const util::StandardOutputCapture printed;
    model.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return watched.expired(); }));
    // Runs the deleteLater deletions, which print the uploader's line after the model's.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(printed.lines(),
        QStringList({"*** deinit: " + description, "*** deinit: tarnvik::recorder::RecordingUploader"}));
}
