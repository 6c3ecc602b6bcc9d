#pragma once

#include <QByteArray>

namespace tarnvik::testing {

// Points this process's sound-server clients at a server that is not there, for as long as it lives.
class NoSoundServer {
public:
    NoSoundServer();
    ~NoSoundServer();

    NoSoundServer(const NoSoundServer&) = delete;
    NoSoundServer& operator=(const NoSoundServer&) = delete;

private:
    QByteArray m_previous;
};

} // namespace tarnvik::testing
