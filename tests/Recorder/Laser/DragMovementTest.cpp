/*
 * Checks how a DragMovement, built from a velocity or from a delta when its flag is set, names its
 * direction and decides whether it is a flick, and how it prints itself.
 */
#include "Recorder/Laser/DragMovement.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using tarnvik::recorder::DragMovement;
using Direction = DragMovement::Direction;

TEST(DragMovementTest, ClassifiesTheDirectionAndTheFlick)
{
    struct Case {
        QPointF velocity;
        bool useDelta;
        Direction direction;
        bool isFlick;
    };
    // Negative y is up. A diagonal needs enough on both axes: (-150, -150) is left but (-300,
    // -300) is topLeft, and (0, 0) falls to right. A velocity flicks only above 800, since -801
    // does and -800 does not; with a delta, 201 along x is already a flick.
    const Case cases[] = {
        {{300, 40}, false, Direction::right, false},
        {{900, 300}, false, Direction::bottomRight, true},
        {{30, -60}, true, Direction::up, false},
        {{-150, -150}, false, Direction::left, false}, // small on both axes: horizontal
        {{0, 0}, false, Direction::right, false},
        {{-10, 250}, false, Direction::down, false},
        {{-300, -300}, false, Direction::topLeft, false},
        {{300, -300}, false, Direction::topRight, false},
        {{-300, 300}, false, Direction::bottomLeft, false},
        {{0, -801}, false, Direction::up, true},
        {{0, -800}, false, Direction::up, false},
        {{201, 0}, true, Direction::right, true},
    };
    for (const Case& row : cases) {
        const DragMovement movement {row.velocity, row.useDelta};
        SCOPED_TRACE(movement.description().toStdString());
        EXPECT_EQ(movement.direction(), row.direction);
        EXPECT_EQ(movement.isFlick(), row.isFlick);
    }
}

TEST(DragMovementTest, DescribesItself)
{
    EXPECT_EQ(DragMovement({300, 40}, false).description(),
        "<DragMovement velocity: (300.0, 40.0), direction: right, isFlick? false, using delta? false>");
    EXPECT_EQ(DragMovement({30, -60.5}, true).description(),
        "<DragMovement velocity: (30.0, -60.5), direction: up, isFlick? false, using delta? true>");
}
