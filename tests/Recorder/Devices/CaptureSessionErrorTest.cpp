/*
 * Checks CaptureSessionError's message, that what() gives the same text, and that equality and
 * hashing go by kind alone. everyKind is the list of kinds the loops walk through. SCOPED_TRACE
 * tags each failure with the kind's number.
 */
#include "Recorder/Devices/CaptureSessionError.h"

#include "tests/support/QtPrinters.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace tarnvik;
using recorder::CaptureSessionError;
using Kind = recorder::CaptureSessionErrorKind;

namespace {

// Eleven distinct kinds; the set-size checks below count on none repeating.
const Kind everyKind[] = {Kind::findingAudioDevice, Kind::findingVideoDevice, Kind::failedToAddVideoInput,
    Kind::failedToAddAudioInput, Kind::failedToAddVideoOutput, Kind::failedToAddAudioOutput,
    Kind::failedToStartWriting, Kind::failedToCreateWriter, Kind::unknownSampleType, Kind::fileNotFound,
    Kind::invalidState};

} // namespace

TEST(CaptureSessionErrorTest, KindsWithoutAMessageOfTheirOwnSayTheStateWasInvalid)
{
    // Two kinds without a message of their own are checked here.
    for (const Kind kind : {Kind::failedToAddVideoOutput, Kind::findingAudioDevice}) {
        SCOPED_TRACE(int(kind));
        EXPECT_EQ(CaptureSessionError(kind).message(),
            QStringLiteral("The operation could not be completed due to an invalid state"));
    }
}

TEST(CaptureSessionErrorTest, LoggedTextIsTheMessage)
{
    for (const Kind kind : everyKind) {
        SCOPED_TRACE(int(kind));
        const CaptureSessionError error(kind);
        EXPECT_FALSE(error.message().isEmpty());
        // what() must give the message's UTF-8 bytes.
        EXPECT_EQ(QString::fromUtf8(error.what()), error.message());
    }
}

// Five kinds share one message: equality and hashing go by the kind, never by the text.
TEST(CaptureSessionErrorTest, ErrorsAreOneWhenOfOneKindWhateverTheirText)
{
    QSet<CaptureSessionError> errors;
    for (const Kind kind : everyKind)
        errors.insert(CaptureSessionError(kind));
    EXPECT_EQ(errors.size(), qsizetype(std::size(everyKind)));

    // A second error of a kind already in the set leaves its size at eleven.
    errors.insert(CaptureSessionError(Kind::findingAudioDevice));
    EXPECT_EQ(errors.size(), qsizetype(std::size(everyKind)));
    EXPECT_FALSE(CaptureSessionError(Kind::findingAudioDevice) == CaptureSessionError(Kind::invalidState));
}
