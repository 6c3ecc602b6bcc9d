/*
 * Checks that a LaserPointer stroke collects points and ends at its last one as the dot, and that
 * its identity comes from an id that copies keep, not from its points.
 */
#include "Recorder/Laser/LaserPointer.h"

#include "tests/support/QtPrinters.h"

#include <QSet>

#include <gtest/gtest.h>

using tarnvik::recorder::LaserPointer;

TEST(LaserPointerTest, AStrokeGrowsByItsPointsAndEndsAtItsDot)
{
    LaserPointer stroke;
    EXPECT_FALSE(stroke.hasPoints());
    EXPECT_FALSE(stroke.dot());

    stroke.add(QPointF(10, 20));
    stroke.add(QPointF(15, 22.5));

    EXPECT_TRUE(stroke.hasPoints());
    EXPECT_EQ(stroke.points(), QList<QPointF>({QPointF(10, 20), QPointF(15, 22.5)}));
    EXPECT_EQ(stroke.dot(), QPointF(15, 22.5));
}

// Copies share the id, so a copy equals its original until their points differ, while two strokes
// built alike are unequal; the set holds first only once.
TEST(LaserPointerTest, EveryStrokeIsItsOwnEvenWithTheSamePoints)
{
    const LaserPointer first({QPointF(1, 2), QPointF(3, 4)});
    const LaserPointer second({QPointF(1, 2), QPointF(3, 4)});
    LaserPointer copy = first;

    EXPECT_NE(first.id(), second.id());
    EXPECT_NE(first, second);
    copy.add(QPointF(5, 6));
    EXPECT_NE(copy, first) << "the same stroke with another point";
    EXPECT_EQ(QSet<LaserPointer>({first, second, first}).size(), 2);
}

// 0.0 and -0.0 compare equal, so the hash must not depend on the sign of zero.
TEST(LaserPointerTest, EqualPointsHashAlikeWhateverTheSignOfZero)
{
    LaserPointer stroke;
    LaserPointer sameStroke = stroke;
    stroke.add(QPointF(0.0, 1));
    sameStroke.add(QPointF(-0.0, 1));

    EXPECT_EQ(stroke, sameStroke);
    EXPECT_EQ(qHash(stroke), qHash(sameStroke));
}
