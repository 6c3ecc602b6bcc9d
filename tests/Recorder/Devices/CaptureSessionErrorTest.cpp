#include "Recorder/Devices/CaptureSessionError.h"

#include "tests/support/QtPrinters.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace tarnvik;
using recorder::CaptureSessionError;
using Kind = recorder::CaptureSessionErrorKind;

TEST(CaptureSessionErrorTest, DescribesEveryKindReadably)
{
    const QString invalidState =
        QStringLiteral("The operation could not be completed due to an invalid state");
    const std::pair<Kind, QString> cases[] = {
        {Kind::findingAudioDevice, invalidState},
        {Kind::findingVideoDevice, invalidState},
        {Kind::failedToAddVideoInput, "Unable to add video input"},
        {Kind::failedToAddAudioInput, "Unable to add audio input"},
        {Kind::failedToAddVideoOutput, invalidState},
        {Kind::failedToAddAudioOutput, invalidState},
        {Kind::failedToStartWriting, "Unable to start writing output"},
        {Kind::failedToCreateWriter, "Unable to create output writer"},
        {Kind::unknownSampleType, "Received an unknnown sample type"},
        {Kind::fileNotFound, "The screen recording file could not be found"},
        {Kind::invalidState, invalidState},
    };
    for (const auto& [kind, description] : cases) {
        SCOPED_TRACE(description.toStdString());
        EXPECT_EQ(recorder::errorDescription(kind), description);
        EXPECT_EQ(CaptureSessionError(kind).message(), description);
        EXPECT_STREQ(CaptureSessionError(kind).what(), description.toUtf8().constData());
    }
}

TEST(CaptureSessionErrorTest, ErrorsOfOneKindAreEqualAndHashAlike)
{
    const CaptureSessionError first(Kind::failedToAddVideoOutput);
    const CaptureSessionError second(Kind::failedToAddVideoOutput);
    const CaptureSessionError other(Kind::findingAudioDevice);

    EXPECT_TRUE(first == second);
    EXPECT_FALSE(first == other);
    EXPECT_EQ(recorder::qHash(first), recorder::qHash(second));
    EXPECT_EQ(first.message(), other.message());
}
