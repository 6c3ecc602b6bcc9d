/*
 * Checks that a NullSoundServer built with a reason refuses every one of the nine calls listed.
 * Each call must throw a SoundServerError of kind unavailable whose message is that reason
 * prefixed with "unavailable: ".
 */
#include "Platform/Audio/NullSoundServer.h"

#include "Platform/Audio/SoundServerError.h"
#include "tests/support/QtPrinters.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tarnvik::platform;

TEST(NullSoundServerTest, EveryCallFailsWithTheReason)
{
    NullSoundServer server(QStringLiteral("no sound server here"));
    // Each row pairs a name for the trace with a call, and every lambda captures server by
    // reference, so all rows act on the same object.
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"serverInfo", [&] { server.serverInfo(); }},
        {"findSink", [&] { server.findSink(QStringLiteral("x")); }},
        {"findSource", [&] { server.findSource(QStringLiteral("x")); }},
        {"sources", [&] { server.sources(); }},
        {"modules", [&] { server.modules(); }},
        {"setDefaultSink", [&] { server.setDefaultSink(QStringLiteral("x")); }},
        {"restartSink", [&] { server.restartSink(QStringLiteral("x")); }},
        {"loadModule", [&] { server.loadModule(QStringLiteral("x"), QString()); }},
        {"unloadModule", [&] { server.unloadModule(1); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        try {
            call();
            // Reached only if the call returned normally; an exception of any other type would
            // leave the loop and fail the test.
            ADD_FAILURE() << "did not fail";
        } catch (const SoundServerError& error) {
            EXPECT_EQ(error.kind(), SoundServerErrorKind::unavailable);
            EXPECT_EQ(error.message(), QStringLiteral("unavailable: no sound server here"));
        }
    }
}
