/*
 * Tests the nine-case Anchor enumeration and CameraRotation. A table pairs each anchor case with
 * its display name, its offset for a distance of 10, its Qt alignment and its stored JSON form
 * `{"caseName":{}}`, which must also decode back to the same case. Further tests pin the decoding
 * rules, the quadrant choice of cornerAnchor, its centre result and error log line for a point on
 * a midline, and the mapping between rotations and quarter-turn counts.
 */
#include "Recorder/Canvas/Anchor.h"

#include "Recorder/Canvas/CameraRotation.h"
#include "tests/Recorder/Canvas/CanvasTestSupport.h"
#include "tests/support/CapturingLogSink.h"

using namespace tarnvik;
using namespace tarnvik::recorder;
using tarnvik::testing::expectDecodingError;
using tarnvik::testing::json;

namespace {

// One row of the expectation table.
struct AnchorCase {
    Anchor anchor;
    const char* caseName;
    const char* displayName;
    // Signs point inward from the named edge and are zero on a centred axis, e.g. topRight gives
    // (-10, 10).
    QSizeF offset; // for a distance of 10
    Qt::Alignment alignment;
};

const AnchorCase anchorCases[] = {
    {Anchor::topLeft, "topLeft", "Top-left", {10, 10}, Qt::AlignTop | Qt::AlignLeft},
    {Anchor::top, "top", "Top", {0, 10}, Qt::AlignTop | Qt::AlignHCenter},
    {Anchor::topRight, "topRight", "Top-right", {-10, 10}, Qt::AlignTop | Qt::AlignRight},
    {Anchor::left, "left", "Left", {10, 0}, Qt::AlignVCenter | Qt::AlignLeft},
    {Anchor::center, "center", "Center", {0, 0}, Qt::AlignCenter},
    {Anchor::right, "right", "Right", {-10, 0}, Qt::AlignVCenter | Qt::AlignRight},
    {Anchor::bottomLeft, "bottomLeft", "Bottom-left", {10, -10}, Qt::AlignBottom | Qt::AlignLeft},
    {Anchor::bottom, "bottom", "Bottom", {0, -10}, Qt::AlignBottom | Qt::AlignHCenter},
    {Anchor::bottomRight, "bottomRight", "Bottom-right", {-10, -10}, Qt::AlignBottom | Qt::AlignRight},
};

} // namespace

TEST(AnchorTest, EveryCaseHasItsNameOffsetAlignmentAndStoredForm)
{
    for (const AnchorCase& c : anchorCases) {
        SCOPED_TRACE(c.caseName);
        EXPECT_EQ(displayName(c.anchor), QString::fromUtf8(c.displayName));
        EXPECT_EQ(offset(c.anchor, 10), c.offset);
        EXPECT_EQ(alignment(c.anchor), c.alignment);
        const QJsonObject stored = toJson(c.anchor);
        // The stored form is an object whose only key is the case name, with an empty object as
        // its value.
        EXPECT_EQ(stored, (QJsonObject {{QString::fromUtf8(c.caseName), QJsonObject()}}));
        EXPECT_EQ(anchorFromJson(stored), c.anchor);
    }
}

TEST(AnchorTest, ReadingNeedsExactlyOneKnownCaseKey)
{
    // Unknown keys next to the single known one are ignored, as is the content of the case's
    // object.
    EXPECT_EQ(anchorFromJson(json(R"({"topLeft":{},"extra":1})")), Anchor::topLeft);
    EXPECT_EQ(anchorFromJson(json(R"({"bottom":{"ignored":[1,2]}})")), Anchor::bottom);
    // Two known keys, no keys, and one unknown key all fail alike, so only known case keys are
    // counted.
    const char* refused[] = {R"({"topLeft":{},"center":{}})", R"({})", R"({"middle":{}})"};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        // The second argument is the coding path; it appears in error paths such as
        // "anchor.center" below.
        expectDecodingError([&] { anchorFromJson(json(text), QStringLiteral("anchor")); },
            util::DecodingErrorKind::typeMismatch,
            QStringLiteral("Invalid number of keys found, expected one."));
    }
    // A case key whose value is not an object is a type mismatch reported at the case's path.
    expectDecodingError([] { anchorFromJson(json(R"({"center":true})"), QStringLiteral("anchor")); },
        util::DecodingErrorKind::typeMismatch, QStringLiteral("anchor.center"));
    expectDecodingError([] { anchorFromJson(QJsonValue(QStringLiteral("center"))); },
        util::DecodingErrorKind::typeMismatch, QStringLiteral("expected an object"));
}

TEST(AnchorTest, APointFallsIntoTheCornerQuadrantThatHoldsIt)
{
    // The midlines are x = 200 and y = 150.
    const QRectF rect(0, 0, 400, 300);
    struct Case {
        QPointF point;
        Anchor corner;
    };
    const Case cases[] = {
        {{10, 10}, Anchor::topLeft},
        {{390, 10}, Anchor::topRight},
        {{10, 290}, Anchor::bottomLeft},
        {{390, 290}, Anchor::bottomRight},
        {{-50, -50}, Anchor::topLeft},
        {{900, 900}, Anchor::bottomRight},
    };
    tarnvik::testing::ScopedLogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.point));
        EXPECT_EQ(cornerAnchor(c.point, rect), c.corner);
    }
    // None of these points may log anything.
    EXPECT_TRUE(log.texts().isEmpty());
}

TEST(AnchorTest, APointOnAMidlineGivesTheCentreAndOneErrorLine)
{
    tarnvik::testing::ScopedLogCapture log;

    // x = 200 lies exactly on the vertical midline, and a NaN x falls in no quadrant; both give
    // center and one error line each.
    EXPECT_EQ(cornerAnchor({200, 10}, QRectF(0, 0, 400, 300)), Anchor::center);
    EXPECT_EQ(cornerAnchor({qQNaN(), 10}, QRectF(0, 0, 400, 300)), Anchor::center);

    ASSERT_EQ(log.texts().size(), 2);
    EXPECT_EQ(log.texts().first(),
        QStringLiteral("[Anchor] *** Error: no anchor found for point: (200.0, 10.0) in rect: Anchor, "
                       "targetSize: 200.0\u2A2F150.0"));
    EXPECT_EQ(log.sink().entries().first().category, QStringLiteral("Recorder"));
}

TEST(CameraRotationTest, RawValuesAreQuarterTurnsFromZeroToThree)
{
    const CameraRotation rotations[] = {CameraRotation::rotate0Degrees, CameraRotation::rotate90Degrees,
        CameraRotation::rotate180Degrees, CameraRotation::rotate270Degrees};
    for (int turns = 0; turns < 4; ++turns) {
        EXPECT_EQ(rawValue(rotations[turns]), turns);
        EXPECT_EQ(cameraRotation(turns), rotations[turns]);
    }
    // Only 0 through 3 map to a rotation; anything else gives nullopt.
    EXPECT_EQ(cameraRotation(4), std::nullopt);
    EXPECT_EQ(cameraRotation(-1), std::nullopt);
}
