/*
 * Tests the CanvasObject model apart from storage: what each factory sets, how toggles cycle, how
 * content size steps per kind, how scaledTextSize rounds, and how equality and hashing treat ids
 * and angles. Size steps keep no lower bound, leaving limits to the view. Equality is exact in
 * every field, while angles compare by what they measure rather than by unit.
 */
#include "Recorder/Canvas/CanvasObject.h"

#include "Recorder/Canvas/CanvasMetrics.h"
#include "tests/Recorder/Canvas/CanvasTestSupport.h"

#include <QRegularExpression>
#include <QSet>

#include <numbers>

using namespace tarnvik;
using namespace tarnvik::recorder;
using Kind = CanvasObject::Kind;

TEST(CanvasObjectTest, FactoriesMakeNewObjectsWithTheirKindsDefaults)
{
    const CanvasObject text = CanvasObject::text(QStringLiteral("Hello"));
    EXPECT_EQ(text.kind, Kind::text);
    EXPECT_EQ(text.content, QStringLiteral("Hello"));
    EXPECT_EQ(text.textSize(), 20);
    EXPECT_EQ(text.anchor, Anchor::center);
    EXPECT_EQ(text.translation(), QPointF(0, 0));
    EXPECT_EQ(text.scale(), 1);
    EXPECT_EQ(text.rotation(), Angle::degrees(0));
    EXPECT_TRUE(text.isBold());
    EXPECT_TRUE(text.isFloating());
    EXPECT_EQ(text.fillStyle, CanvasObject::FillStyle::automatic);
    EXPECT_EQ(text.textAlignment, CanvasObject::TextAlignment::center);
    EXPECT_EQ(text.assetPath, std::nullopt);
    // Ids are uppercase UUID strings, and each factory call makes a new one.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"))
                    .match(text.id)
                    .hasMatch())
        << text.id.toStdString();
    EXPECT_NE(CanvasObject::text(QStringLiteral("Hello")).id, text.id);

    const CanvasObject emoji = CanvasObject::emoji(QStringLiteral("🎉"));
    EXPECT_TRUE(emoji.isEmoji());
    // Emoji take their default size from CanvasMetrics rather than from the text default of 20.
    EXPECT_EQ(emoji.textSize(), CanvasMetrics::defaultEmojiFontSize);

    const CanvasObject image = CanvasObject::image(QStringLiteral("picture.png"));
    EXPECT_TRUE(image.isImage());
    EXPECT_EQ(image.content, QString());
    // An image keeps a text size of 28 that its size steps never change; it grows through scale
    // instead.
    EXPECT_EQ(image.textSize(), 28);
    EXPECT_EQ(image.assetPath, QStringLiteral("picture.png"));
    EXPECT_EQ(image.description(), QStringLiteral("<CanvasObject kind: image>"));
}

TEST(CanvasObjectTest, TogglesCycleThroughTheirValues)
{
    CanvasObject object = CanvasObject::text(QStringLiteral("a"));
    using Alignment = CanvasObject::TextAlignment;
    QList<Alignment> alignments;
    for (int step = 0; step < 3; ++step) {
        object.toggleTextAlignment();
        alignments.append(object.textAlignment);
    }
    // From center, alignment goes leading, trailing and back to center; the fill cycle below also
    // returns to its start after three toggles.
    EXPECT_EQ(alignments, (QList {Alignment::leading, Alignment::trailing, Alignment::center}));

    using Fill = CanvasObject::FillStyle;
    QList<Fill> fills;
    for (int step = 0; step < 3; ++step) {
        object.toggleFill();
        fills.append(object.fillStyle);
    }
    EXPECT_EQ(fills, (QList {Fill::darkOnLight, Fill::lightOnDark, Fill::automatic}));

    object.toggleBold();
    EXPECT_FALSE(object.isBold());
    object.toggleFullScreen();
    EXPECT_TRUE(object.isFullScreen());

    using Mode = CanvasObject::PresentationMode;
    Mode mode = Mode::floating;
    // toggle changes a mode in place, while toggled returns the other mode and leaves its argument
    // alone.
    toggle(mode);
    EXPECT_EQ(mode, Mode::fullScreen);
    EXPECT_EQ(toggled(mode), Mode::floating);
    toggle(mode);
    EXPECT_EQ(mode, Mode::floating);
}

TEST(CanvasObjectTest, ContentSizeStepsByKind)
{
    CanvasObject emoji = CanvasObject::emoji(QStringLiteral("🎉"));
    emoji.increaseContentSize();
    // An emoji grows through its text size and leaves scale at 1.
    EXPECT_EQ(emoji.textSize(), 50);
    EXPECT_EQ(emoji.scale(), 1);

    CanvasObject image = CanvasObject::image(QStringLiteral("a.png"));
    image.increaseContentSize();
    image.increaseContentSize();
    EXPECT_EQ(image.textSize(), 28);
    // An image grows by 0.1 of scale per step; the expected value is summed the same way, so the
    // doubles must match bit for bit.
    EXPECT_EQ(image.scale(), 1.0 + 0.1 + 0.1); // plain sums, not rounded to one decimal
    image.decreaseContentSize();
    EXPECT_EQ(image.scale(), 1.0 + 0.1 + 0.1 - 0.1);
}

TEST(CanvasObjectTest, TheModelKeepsNoBoundOnSizesWhichIsTheViewsWork)
{
    CanvasObject text = CanvasObject::text(QStringLiteral("a"));
    CanvasObject image = CanvasObject::image(QStringLiteral("a.png"));
    for (int step = 0; step < 11; ++step) {
        text.decreaseContentSize();
        image.decreaseContentSize();
    }
    // Text steps by 2, so 20 − 11 × 2 = −2; the image's scale goes from 1 to about −0.1 after 11
    // steps of 0.1, and its text size stays 28.
    EXPECT_EQ(text.textSize(), -2);
    EXPECT_LT(image.scale(), 0);
    EXPECT_EQ(image.textSize(), 28);
}

TEST(CanvasObjectTest, ScaledTextSizeRoundsHalfAwayFromZero)
{
    struct Case {
        double textSize;
        double scale;
        double scaled;
    };
    // Each product is rounded half away from zero: 20 × 0.125 = 2.5 → 3, 25 × 1.5 = 37.5 → 38, 21
    // × 0.5 = 10.5 → 11, −5 × 0.5 = −2.5 → −3.
    const Case cases[] = {{20, 1, 20}, {20, 0.125, 3}, {25, 1.5, 38}, {21, 0.5, 11}, {-5, 0.5, -3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.textSize << " at " << c.scale);
        CanvasObject object = CanvasObject::text(QStringLiteral("a"));
        object.setTextSize(c.textSize);
        object.setScale(c.scale);
        EXPECT_EQ(object.scaledTextSize(), c.scaled);
    }
}

TEST(CanvasObjectTest, TranslationAndOffsetAreOneValue)
{
    CanvasObject object = CanvasObject::text(QStringLiteral("a"));
    object.translate({3, -4});
    object.translate({1, 1});
    // translate adds, (3, −4) + (1, 1) = (4, −3), and offset reads the same value as a size.
    EXPECT_EQ(object.offset(), QSizeF(4, -3));
    object.setOffset({7, 8});
    EXPECT_EQ(object.translation(), QPointF(7, 8));
}

TEST(CanvasObjectTest, ADuplicateDiffersOnlyInItsId)
{
    const CanvasObject original = CanvasObject::image(QStringLiteral("a.png"));
    CanvasObject copy = original.duplicate();
    EXPECT_NE(copy.id, original.id);
    // A duplicate is unequal to its source only because of the id.
    EXPECT_NE(copy, original);
    copy.id = original.id;
    EXPECT_EQ(copy, original);
}

TEST(CanvasObjectTest, AnglesCompareAndHashAsAngles)
{
    CanvasObject degrees = CanvasObject::text(QStringLiteral("a"));
    CanvasObject radians = degrees;
    radians.setRotation(Angle::radians(0));
    // Zero in either unit is the same angle, so equality and hash agree across units.
    EXPECT_EQ(degrees, radians);
    EXPECT_EQ(qHash(degrees), qHash(radians));
    EXPECT_EQ(Angle::degrees(180), Angle::radians(std::numbers::pi));
    // The same number in different units is a different angle.
    EXPECT_NE(Angle::degrees(1.5), Angle::radians(1.5));
    EXPECT_DOUBLE_EQ(Angle::degrees(90).inRadians(), std::numbers::pi / 2);

    radians.setRotation(Angle::radians(1.5));
    // An angle stored in radians reads back as that exact value.
    EXPECT_EQ(radians.rotationInRadians(), 1.5);
    // The duplicate equals degrees in all but its id, so the set keeps three objects.
    EXPECT_EQ((QSet {degrees, radians, degrees.duplicate()}).size(), 3);
}

TEST(CanvasObjectTest, EqualityComparesEveryFieldExactly)
{
    const CanvasObject object = CanvasObject::text(QStringLiteral("a"));
    // Each change alters one field by a small step, and all must break equality: a 1e-12 shift
    // counts, and an empty asset path differs from none.
    const std::function<void(CanvasObject&)> changes[] = {
        [](CanvasObject& o) {
            o.translate({1e-12, 0});
        },
        [](CanvasObject& o) { o.kind = Kind::emoji; },
        [](CanvasObject& o) { o.anchor = Anchor::top; },
        [](CanvasObject& o) { o.setScale(2); },
        [](CanvasObject& o) { o.content = QStringLiteral("b"); },
        [](CanvasObject& o) { o.setTextSize(21); },
        [](CanvasObject& o) { o.assetPath = QString(); },
    };
    for (const auto& change : changes) {
        CanvasObject changed = object;
        change(changed);
        EXPECT_NE(changed, object);
    }
}
