/*
 * Tests CameraPosition, which pairs an optional anchor and an optional offset with a required
 * presentation mode. It covers the initial value and how unanchor turns an anchored offset into an
 * offset from the canvas centre. It also covers lossless JSON round trips with either optional
 * left out, and decoding that treats missing or null optionals as absent but requires the mode.
 * Finally it checks that offsets compare exactly and that a non-finite offset is never held.
 */
#include "Recorder/Canvas/CameraPosition.h"

#include "tests/Recorder/Canvas/CanvasTestSupport.h"

using namespace tarnvik;
using namespace tarnvik::recorder;
using tarnvik::testing::expectDecodingError;
using tarnvik::testing::json;
using Mode = CanvasObject::PresentationMode;

TEST(CameraPositionTest, StartsAtTheBottomLeftCornerFloating)
{
    const CameraPosition initial = CameraPosition::initial();
    EXPECT_EQ(initial.anchor, Anchor::bottomLeft);
    EXPECT_EQ(initial.offset(), std::nullopt);
    EXPECT_EQ(initial.mode, Mode::floating);
    // With no offset, the stored JSON has no "offset" key at all.
    EXPECT_EQ(initial.toJson(), json(R"({"anchor":{"bottomLeft":{}},"mode":{"floating":{}}})").toObject());
}

TEST(CameraPositionTest, UnanchoringKeepsTheBubbleWhereItIs)
{
    struct Case {
        const char* name;
        CameraPosition position;
        QRectF canvas;
        std::optional<QSizeF> offset;
    };
    const QRectF canvas(0, 0, 1000, 600);
    // The numbers fit a 160-point bubble set against the anchored edges with the offset added as
    // is: top-left (10, 20) puts its centre at (90, 100), minus the canvas centre (500, 300) gives
    // (-410, -200).
    const Case cases[] = {
        // The bubble tied to the top-right corner with (10, 20) sits at (930, 100): the centre moved by (430,
        // -200).
        {"top right", {Anchor::topRight, QSizeF(10, 20), Mode::fullScreen}, canvas, QSizeF(430, -200)},
        {"top left", {Anchor::topLeft, QSizeF(10, 20), Mode::floating}, canvas, QSizeF(-410, -200)},
        {"bottom left", {Anchor::bottomLeft, QSizeF(10, 20), Mode::floating}, canvas, QSizeF(-410, 240)},
        {"bottom right", {Anchor::bottomRight, QSizeF(0, 0), Mode::floating}, canvas, QSizeF(420, 220)},
        {"edge: only its axis", {Anchor::top, QSizeF(10, 20), Mode::floating}, canvas, QSizeF(10, -200)},
        {"edge: right", {Anchor::right, QSizeF(10, 20), Mode::floating}, canvas, QSizeF(430, 20)},
        {"already centred in a bubble-sized canvas", {Anchor::bottomLeft, QSizeF(0, 0), Mode::floating},
            QRectF(0, 0, 160, 160), QSizeF(0, 0)},
        {"no offset", CameraPosition::initial(), canvas, std::nullopt},
        {"centre anchor", {Anchor::center, QSizeF(5, 5), Mode::floating}, canvas, QSizeF(5, 5)},
        {"zero canvas", {Anchor::topLeft, QSizeF(5, 5), Mode::floating}, QRectF(), QSizeF(5, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraPosition position = c.position;
        position.unanchor(c.canvas);
        EXPECT_EQ(position.anchor, std::nullopt);
        EXPECT_EQ(position.offset(), c.offset);
        // Unanchoring never touches the mode.
        EXPECT_EQ(position.mode, c.position.mode);
    }
}

TEST(CameraPositionTest, RoundTripsWithAndWithoutAnchorAndOffset)
{
    struct Case {
        const char* name;
        CameraPosition position;
        const char* stored;
    };
    // Offsets are stored as a two-number array and absent optionals are left out; 10.25 and 1e-9
    // must survive the trip unchanged.
    const Case cases[] = {
        {"anchor and offset", {Anchor::topRight, QSizeF(10.25, -20), Mode::floating},
            R"({"anchor":{"topRight":{}},"offset":[10.25,-20],"mode":{"floating":{}}})"},
        {"anchor only", {Anchor::center, std::nullopt, Mode::fullScreen},
            R"({"anchor":{"center":{}},"mode":{"fullScreen":{}}})"},
        {"offset only", {std::nullopt, QSizeF(0.1, 1e-9), Mode::floating},
            R"({"offset":[0.1,1e-9],"mode":{"floating":{}}})"},
        {"neither", {std::nullopt, std::nullopt, Mode::fullScreen}, R"({"mode":{"fullScreen":{}}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.position.toJson(), json(c.stored).toObject());
        EXPECT_EQ(CameraPosition::fromJson(json(c.stored)), c.position);
    }
}

TEST(CameraPositionTest, ReadsMissingOrNullOptionalsAsAbsentAndNeedsTheMode)
{
    // An explicit null reads the same as a missing key.
    EXPECT_EQ(CameraPosition::fromJson(json(R"({"anchor":null,"offset":null,"mode":{"floating":{}}})")),
        (CameraPosition {std::nullopt, std::nullopt, Mode::floating}));
    EXPECT_EQ(CameraPosition::fromJson(json(R"({"anchor":{"topLeft":{},"extra":1},"mode":{"floating":{}}})"))
                  .anchor,
        Anchor::topLeft);
    // Extra array elements are ignored; only the first two numbers are read.
    EXPECT_EQ(CameraPosition::fromJson(json(R"({"offset":[1,2,3],"mode":{"floating":{}}})")).offset(),
        QSizeF(1, 2));

    // The mode alone is required; its absence is keyNotFound at the "camera.mode" path.
    expectDecodingError(
        [] { CameraPosition::fromJson(json(R"({"anchor":{"topLeft":{}}})"), QStringLiteral("camera")); },
        util::DecodingErrorKind::keyNotFound, QStringLiteral("camera.mode"));
    expectDecodingError(
        [] {
            // Anchor decoding rules apply inside a position too, so two case keys are refused.
            CameraPosition::fromJson(json(R"({"anchor":{"topLeft":{},"center":{}},"mode":{"floating":{}}})"));
        },
        util::DecodingErrorKind::typeMismatch, QStringLiteral("Invalid number of keys found, expected one."));
    // Fewer than two numbers is dataCorrupted rather than a type mismatch.
    expectDecodingError([] { CameraPosition::fromJson(json(R"({"offset":[1],"mode":{"floating":{}}})")); },
        util::DecodingErrorKind::dataCorrupted, QStringLiteral("expected two numbers"));
}

TEST(CameraPositionTest, ComparesOffsetsExactly)
{
    const CameraPosition a {std::nullopt, QSizeF(1, 1), Mode::floating};
    // A difference of 1e-13 must make positions unequal, so offsets are not compared fuzzily.
    const CameraPosition b {std::nullopt, QSizeF(1 + 1e-13, 1), Mode::floating};
    EXPECT_FALSE(a == b);
    // Having an offset versus having none also makes positions differ.
    EXPECT_FALSE(a == (CameraPosition {std::nullopt, std::nullopt, Mode::floating}));
}

TEST(CameraPositionTest, NeverHoldsAnOffsetThatIsNotFiniteSoItCanAlwaysBeWritten)
{
    const CameraPosition position {Anchor::topLeft, QSizeF(qInf(), 0), Mode::floating};
    // An infinite component leaves no offset, and the position still writes and reads back as an
    // equal value.
    EXPECT_EQ(position.offset(), std::nullopt);
    EXPECT_EQ(CameraPosition::fromJson(position.toJson()), position);
}
