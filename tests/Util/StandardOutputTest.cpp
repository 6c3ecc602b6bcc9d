#include "Util/StandardOutput.h"

#include "Util/SerialQueue.h"

#include <gtest/gtest.h>

using namespace tarnvik;

TEST(StandardOutputTest, ACaptureKeepsTheLinesPrintedWhileItExistsThenGivesThemBack)
{
    util::StandardOutputCapture outer;
    {
        util::StandardOutputCapture inner;
        util::printLine(QStringLiteral("*** deinit: <Inner>"));
        util::SerialQueue queue(QStringLiteral("com.tarnvik.desktop.test"));
        queue.sync([] { util::printLine(QStringLiteral("from another thread, with ünïcode")); });
        EXPECT_EQ(inner.lines(),
            QStringList({"*** deinit: <Inner>", QStringLiteral("from another thread, with ünïcode")}));
    }
    util::printLine(QStringLiteral("after"));

    EXPECT_EQ(outer.lines(), QStringList({"after"}));
}
