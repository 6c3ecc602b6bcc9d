// tarnvik-audio-guardian <previous default output>: started by the program while a recording has the
// default output on the loopback device. It waits for its input, the program's end of a pipe, to close;
// unless the program said first that it undid the swap itself, it sets the machine's sound back.
#include "Tarnvik/Audio/AudioEngine.h"
#include "Tarnvik/Audio/AudioGuardian.h"

#include <QCoreApplication>

#include <csignal>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    // The program's terminal and session are not the guardian's concern: it ends when its input does.
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
    QCoreApplication application(argc, argv);
    const QString previous = argc > 1 ? QString::fromUtf8(argv[1]) : QString();
    std::string heard;
    char buffer[64];
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count > 0)
            heard.append(buffer, std::size_t(count));
        else if (count == 0 || errno != EINTR)
            break;
    }
    if (heard.find(tarnvik::app::AudioGuardian::releasedWord) != std::string::npos)
        return 0;
    tarnvik::app::AudioEngine::restoreAudio(previous);
    return 0;
}
