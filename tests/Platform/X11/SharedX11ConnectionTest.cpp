/*
 * Checks that one shared X11 connection holder returns the same connection on repeated calls while
 * the server is up. It also checks that once the server named by $DISPLAY stops, the holder raises
 * a connectionFailed capture error, and that it opens a fresh connection when $DISPLAY is pointed
 * at another running server. A scoped helper points $DISPLAY at a private X server and puts back
 * the earlier value when it goes out of scope.
 */
#include "Platform/X11/SharedX11Connection.h"

#include "Platform/Screen/ScreenCaptureError.h"
#include "Platform/X11/X11Connection.h"
#include "tests/support/PrivateXServer.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik;
using tarnvik::testing::PrivateXServer;

namespace {

// $DISPLAY names another server for the test's time.
class DisplayVariable {
public:
    // The current value is read before the constructor body overwrites it, so the destructor can
    // put it back.
    explicit DisplayVariable(const QString& display) : m_previous(qgetenv("DISPLAY"))
    {
        qputenv("DISPLAY", display.toLocal8Bit());
    }
    ~DisplayVariable() { qputenv("DISPLAY", m_previous); }

    // Changes only the live variable; m_previous keeps the value from construction, so the
    // destructor still restores that.
    void set(const QString& display) { qputenv("DISPLAY", display.toLocal8Bit()); }

private:
    QByteArray m_previous;
};

} // namespace

TEST(SharedX11ConnectionTest, AsksAgainThroughTheConnectionItKeeps)
{
    PrivateXServer server;
    ASSERT_TRUE(server.isRunning());
    // Declared before `shared`, so `shared` and its connection are destroyed before $DISPLAY is
    // restored.
    DisplayVariable display(server.displayName());
    platform::SharedX11Connection shared;

    const std::shared_ptr<platform::X11Connection> first = shared.get();

    // shared_ptr equality compares the pointed-to object, so this proves no second connection was
    // opened.
    EXPECT_EQ(shared.get(), first);
    EXPECT_EQ(shared.get(), first);
}

TEST(SharedX11ConnectionTest, SeesAServerGoAndAnotherComeUnderDisplay)
{
    PrivateXServer first;
    PrivateXServer second;
    ASSERT_TRUE(first.isRunning() && second.isRunning());
    DisplayVariable display(first.displayName());
    platform::SharedX11Connection shared;
    // Holding the first connection alive keeps its address from being reused, which keeps the
    // inequality check below meaningful.
    const std::shared_ptr<platform::X11Connection> kept = shared.get();

    first.stop();
    try {
        shared.get();
        // Non-fatal, so the rest of the test still runs if get() returns normally.
        ADD_FAILURE() << "no error once the server is gone";
    } catch (const platform::ScreenCaptureError& error) {
        EXPECT_EQ(error.kind(), platform::ScreenCaptureErrorKind::connectionFailed) << error.what();
    }

    // The same holder is reused; only the variable changes, so this checks that the holder follows
    // $DISPLAY on its next call.
    display.set(second.displayName());
    const std::shared_ptr<platform::X11Connection> another = shared.get();
    EXPECT_NE(another, kept);
    // A further call returns the new connection, so it replaced the old one as the kept one.
    EXPECT_EQ(shared.get(), another);
}
