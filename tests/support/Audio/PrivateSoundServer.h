#pragma once

#include "tests/support/Audio/AudioProbes.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace tarnvik::testing {

// A PulseAudio daemon of the test's own, set up as the test environment's (an output made of nothing,
// "FakeSpeakers", as the default output), plus a microphone that hears a 440 Hz tone ("FakeMicrophone",
// the default input). Every sound-server client of this process talks to it while it lives.
//
// The microphone is a remapped monitor of an output that a tone is played into, not module-sine-source:
// that one delivers in blocks of two seconds whatever latency is asked of it, which no microphone does.
//
// An output made of nothing renders its first two seconds in one block, whatever its listeners ask for,
// and then keeps to the shortest latency asked; idle, it renders in blocks of two seconds again. So the
// server keeps a silent stream playing into the speakers and listens to the microphone from the start,
// and waitUntilRealTime() returns once both run in real time, about two seconds after the start.
//
// ctest runs tests side by side in one test environment; the audio tests swap the default output and load
// modules, so each gets a server nobody else sees. The daemon ends with the test, also when it crashes.
class PrivateSoundServer {
public:
    static constexpr double microphoneFrequency = 440.0;
    static inline const QString speakers = QStringLiteral("FakeSpeakers");
    static inline const QString microphone = QStringLiteral("FakeMicrophone");

    PrivateSoundServer();
    ~PrivateSoundServer();

    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    // Runs pactl against this server and returns what it printed; a failing pactl fails the test.
    QString pactl(const QStringList& arguments) const;

    // How the daemon ends: on its own terms, closing its devices and then its connections, as a server that
    // restarts does; or killed outright (SIGKILL), as one that crashes, when every connection breaks at once.
    enum class Ending { terminated = 1, killed };
    // Stops the daemon: every connection to it breaks.
    void stopServer(Ending ending = Ending::terminated);
    // Starts a new daemon in its place, with the same devices and defaults.
    void startServer();
    // Stops the daemon where it stands (SIGSTOP) and lets it go on (SIGCONT): a server that hangs. Its
    // connections stay open, but nothing is answered meanwhile.
    void freeze();
    void thaw();

    // False when the server never came to run in real time.
    bool waitUntilRealTime();

    QString defaultSink() const;
    // "name argument" of every module loaded after the server's own start.
    QStringList loadedModules() const;
    // Makes an output made of nothing keep to its listeners' latency at once (suspends and resumes it).
    void restart(const QString& sinkName) const;
    // Loads a module with pactl and returns its index.
    QString loadModule(const QString& name, const QString& argument) const;

private:
    QProcessEnvironment clientEnvironment() const;
    void startDaemon();
    void stopDaemon(Ending ending);
    // The microphone's tone, the speakers' keep-alive and the microphone's listener.
    void startClients();
    void stopClients();

    QTemporaryDir m_folder;
    QString m_socket;
    QProcess m_daemon;
    QByteArray m_previousServer;
    int m_ownModuleCount = 0;
    std::unique_ptr<TonePlayer> m_microphoneTone;
    std::unique_ptr<TonePlayer> m_speakersKeepAlive;
    std::unique_ptr<SourceRecorder> m_microphoneListener;
};

} // namespace tarnvik::testing
