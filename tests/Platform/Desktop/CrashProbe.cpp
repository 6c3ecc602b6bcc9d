#include "Platform/Desktop/DesktopCrashReporter.h"

#include <QCoreApplication>
#include <QUrl>

#include <csignal>

// A program that starts crash reporting into the folder it is given, with the endpoint it is given,
// and then crashes with the signal it is given: how the crash reporter's tests see a real crash.
//   DesktopCrashProbe <reports folder> <endpoint> <signal number>
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 4)
        return 2;
    tarnvik::platform::DesktopCrashReporter reporter(QString::fromLocal8Bit(argv[1]));
    reporter.start({QUrl(QString::fromLocal8Bit(argv[2]))});
    std::raise(std::atoi(argv[3]));
    return 0;
}
