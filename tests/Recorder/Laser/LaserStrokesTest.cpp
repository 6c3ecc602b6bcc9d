/*
 * Checks the LaserStrokes list model, driven by a manual scheduler. The stroke being drawn stays
 * out of the rows until it ends. It then becomes a row that turns fading one second later and is
 * removed half a second after that.
 */
#include "Recorder/Laser/LaserStrokes.h"

#include "tests/support/ManualScheduler.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace std::chrono_literals;
using recorder::LaserPointer;
using recorder::LaserStrokes;

namespace {

class LaserStrokesTest : public ::testing::Test {
protected:
    LaserPointer stroke(int row) const
    {
        return strokes.data(strokes.index(row), LaserStrokes::strokeRole).value<LaserPointer>();
    }
    bool isFading(int row) const
    {
        return strokes.data(strokes.index(row), LaserStrokes::fadingRole).toBool();
    }

    tarnvik::testing::ManualScheduler scheduler;
    // Declared after the scheduler, so the scheduler it holds is built first and destroyed last.
    LaserStrokes strokes {scheduler};
};

} // namespace

TEST_F(LaserStrokesTest, AStrokeBeingDrawnGrowsByEveryPointAndJoinsTheFinishedOnesWithItsLastPoint)
{
    strokes.addPoint({1, 1});
    strokes.addPoint({2, 3});
    EXPECT_TRUE(strokes.isDrawing());
    EXPECT_EQ(strokes.currentStroke().points(), QList<QPointF>({{1, 1}, {2, 3}}));
    EXPECT_EQ(strokes.rowCount(), 0);

    strokes.endStroke({4, 4});

    EXPECT_FALSE(strokes.isDrawing());
    ASSERT_EQ(strokes.rowCount(), 1);
    EXPECT_EQ(stroke(0).points(), QList<QPointF>({{1, 1}, {2, 3}, {4, 4}}));
    EXPECT_FALSE(isFading(0));
}

TEST_F(LaserStrokesTest, AFinishedStrokeFadesOneSecondAfterItsEndAndGoesHalfASecondLater)
{
    strokes.endStroke({5, 5}); // a press and release without movement still leaves a stroke
    // The spy starts after the stroke is added, so it counts only the change to fading.
    QSignalSpy faded(&strokes, &LaserStrokes::dataChanged);

    scheduler.advance(999ms);
    EXPECT_FALSE(isFading(0));
    scheduler.advance(1ms);
    EXPECT_TRUE(isFading(0));
    EXPECT_EQ(faded.size(), 1);
    scheduler.advance(499ms);
    EXPECT_EQ(strokes.rowCount(), 1);
    scheduler.advance(1ms);
    EXPECT_EQ(strokes.rowCount(), 0);
}

TEST_F(LaserStrokesTest, StrokesDrawnInQuickSuccessionGoOneAfterAnotherEachTimedFromItsOwnEnd)
{
    strokes.endStroke({1, 1});
    scheduler.advance(300ms);
    strokes.addPoint({2, 2});
    strokes.endStroke({3, 3});
    const QUuid second = stroke(1).id();

    // The second ended at 300 ms, so it moves to row 0 once the first is removed and goes at 1800
    // ms, after the next 300 ms.
    scheduler.advance(1200ms); // the first is gone at 1.5 s, the second fades at 1.3 s
    ASSERT_EQ(strokes.rowCount(), 1);
    EXPECT_EQ(stroke(0).id(), second);
    EXPECT_TRUE(isFading(0));
    scheduler.advance(300ms);
    EXPECT_EQ(strokes.rowCount(), 0);
}
