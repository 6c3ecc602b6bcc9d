/*
 * Checks that SIGTERM, SIGINT and SIGHUP, raised against the process from a thread that is not the
 * main one, each become an endRequested signal. Each signal carries its name, the three arrive in
 * the order they were sent, and each is delivered on the application's main thread.
 */
#include "Platform/Desktop/TerminationSignals.h"

#include "tests/support/QtPrinters.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <csignal>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using namespace tarnvik;

TEST(TerminationSignalsTest, EachSignalToEndArrivesOnTheMainThreadInsteadOfEndingTheProcess)
{
    platform::TerminationSignals termination;
    QStringList received;
    QList<QThread*> threads;
    QObject::connect(&termination, &platform::TerminationSignals::endRequested, [&](const QString& name) {
        received.append(name);
        threads.append(QThread::currentThread());
    });

    // Sent to the process, as `kill` and the session do, from a thread other than the main one.
    std::thread sender([] {
        for (const int number : {SIGTERM, SIGINT, SIGHUP})
            ::kill(::getpid(), number);
    });
    sender.join();

    // By default each of these signals ends the process, so reaching the checks at all shows they
    // were taken over. qWaitFor runs the event loop, which lets the emissions reach this thread;
    // if fewer than three arrive within 5 s, the names that did arrive are printed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 3; }, 5000))
        << received.join(", ").toStdString();
    EXPECT_EQ(received, QStringList({"SIGTERM", "SIGINT", "SIGHUP"}));
    // Every handler call ran on the application object's thread, not on the sender thread.
    EXPECT_EQ(threads, QList<QThread*>(3, QCoreApplication::instance()->thread()));
}
