// The play-through's delay and glitches, measured end to end on a running sound server: a click train is
// played into a loopback device of its own (made at the program's 24 kHz), the play-through carries it to
// an output, and both the loopback device and the output are recorded. Each recording's samples are placed
// on the monotonic clock from the stream's own timing (the time of reading less the stream's latency), so
// each click's delay is the difference of its two times. A lost or doubled block, or a stretch of
// inserted silence, shows as a click that is missing or extra, or as a step in the delay.
//
//   play-through-latency [seconds=30] [output=the default output]
#include "Platform/Audio/SoundServer.h"
#include "Platform/Integration/Integration.h"
#include "Platform/Pulse/PlayThrough.h"
#include "Platform/Pulse/PlaybackStream.h"
#include "Platform/Pulse/RecordStream.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <numbers>
#include <numeric>
#include <thread>
#include <vector>

using namespace tarnvik::platform;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::uint32_t rate = 48000;
constexpr double clickIntervalSeconds = 0.1;
constexpr double clickSeconds = 0.002;
// A click is matched with the first one heard within this time after it; a change of delay between two
// clicks larger than a step is a block lost, doubled or inserted (a block is 10 ms).
constexpr double matchWindowSeconds = 0.5;
constexpr double stepSeconds = 0.005;
const QString probeDevice = QStringLiteral("PlayThroughProbe");

double seconds(Clock::time_point time)
{
    return std::chrono::duration<double>(time.time_since_epoch()).count();
}

// Records a source and places its samples on the monotonic clock.
class TimedRecording {
public:
    explicit TimedRecording(const QString& source)
    {
        m_stream = std::make_unique<RecordStream>(
            std::make_shared<PulseConnection>(QStringLiteral("probe recording")), source,
            AudioFormat {rate, 1}, 5ms, [this](const float* samples, std::int64_t frames) {
                // The first sample waiting to be read was captured `latency` ago.
                const double captured =
                    seconds(Clock::now()) - std::chrono::duration<double>(m_stream->latency()).count();
                const std::lock_guard lock(m_mutex);
                m_origins.push_back(captured - double(m_samples.size()) / rate);
                if (samples)
                    m_samples.insert(m_samples.end(), samples, samples + frames);
                else
                    m_samples.insert(m_samples.end(), std::size_t(frames), 0.0f);
            });
        m_stream->start();
    }

    // The times of the clicks' onsets: a sample above the threshold at least 20 ms after the last one.
    std::vector<double> clickTimes()
    {
        const std::lock_guard lock(m_mutex);
        std::vector<double> origins = m_origins;
        std::nth_element(
            origins.begin(), origins.begin() + std::ptrdiff_t(origins.size() / 2), origins.end());
        const double origin = origins[origins.size() / 2];
        std::vector<double> times;
        std::size_t sinceLoud = rate;
        for (std::size_t i = 0; i < m_samples.size(); ++i, ++sinceLoud) {
            if (std::abs(m_samples[i]) <= 0.3f)
                continue;
            if (sinceLoud >= rate / 50)
                times.push_back(origin + double(i) / rate);
            sinceLoud = 0;
        }
        return times;
    }

private:
    std::mutex m_mutex; // guards the two below
    std::vector<float> m_samples;
    std::vector<double> m_origins; // per delivery: the clock time of the recording's first sample
    std::unique_ptr<RecordStream> m_stream;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const double duration = argc > 1 ? std::atof(argv[1]) : 30.0;
    const std::shared_ptr<SoundServer> server = integration().soundServer();
    try {
        const QString output =
            argc > 2 ? QString::fromLocal8Bit(argv[2]) : server->serverInfo().defaultSinkName;
        const std::uint32_t module = server->loadModule(
            QStringLiteral("module-null-sink"), QStringLiteral("sink_name=%1 rate=24000").arg(probeDevice));
        {
            PlayThrough playThrough(probeDevice + QStringLiteral(".monitor"), output);
            playThrough.start();
            std::int64_t frame = 0;
            PlaybackStream clicks(std::make_shared<PulseConnection>(QStringLiteral("probe clicks")),
                probeDevice, AudioFormat {rate, 1}, {20ms, 5ms}, PlaybackStream::Rate::fixed,
                [&](float* samples, std::int64_t frames) {
                    for (std::int64_t i = 0; i < frames; ++i, ++frame) {
                        const double within = std::fmod(double(frame) / rate, clickIntervalSeconds);
                        samples[i] = within < clickSeconds
                            ? 0.8f * float(std::sin(2 * std::numbers::pi * 2000 * within))
                            : 0.0f;
                    }
                });
            clicks.start();
            // A device made of nothing renders its first two seconds (and any idle stretch) in one block.
            server->restartSink(probeDevice);
            server->restartSink(output);
            std::this_thread::sleep_for(1s);
            TimedRecording input(probeDevice + QStringLiteral(".monitor"));
            TimedRecording heard(server->findSink(output)->monitorSourceName);
            std::this_thread::sleep_for(std::chrono::duration<double>(duration + 1.0));

            // Clicks near either end of the recordings may have only one side recorded: they are left out.
            std::vector<double> sent = input.clickTimes();
            const std::vector<double> allReceived = heard.clickTimes();
            if (sent.size() < 20 || allReceived.empty()) {
                std::fprintf(stderr, "play-through-latency: too few clicks (%zu sent, %zu heard)\n",
                    sent.size(), allReceived.size());
                return 1;
            }
            const double from = std::max(sent.front(), allReceived.front()) + matchWindowSeconds;
            const double to = std::min(sent.back(), allReceived.back()) - matchWindowSeconds;
            std::erase_if(sent, [&](double time) { return time < from || time > to; });
            std::vector<double> received;
            std::copy_if(allReceived.begin(), allReceived.end(), std::back_inserter(received),
                [&](double time) { return time >= from && time <= to + matchWindowSeconds; });

            std::vector<double> delays;
            std::vector<std::size_t> matched;
            int missing = 0;
            int steps = 0;
            std::size_t next = 0;
            for (const double time : sent) {
                while (next < received.size() && received[next] < time)
                    ++next;
                if (next == received.size() || received[next] - time > matchWindowSeconds) {
                    ++missing;
                    continue;
                }
                const double delay = received[next] - time;
                if (!delays.empty() && std::abs(delay - delays.back()) > stepSeconds)
                    ++steps;
                delays.push_back(delay);
                matched.push_back(next++);
            }
            // Clicks heard between the first and the last matched one that match none were played twice.
            const int extra =
                matched.empty() ? 0 : int(matched.back() - matched.front() + 1 - matched.size());
            if (delays.empty()) {
                std::fprintf(stderr, "play-through-latency: no click came through\n");
                return 1;
            }
            const double mean = std::accumulate(delays.begin(), delays.end(), 0.0) / double(delays.size());
            const auto [lowest, highest] = std::minmax_element(delays.begin(), delays.end());
            std::printf("play-through %s -> %s, %.0f s, %zu clicks sent, %zu received\n",
                qPrintable(probeDevice), qPrintable(output), duration, sent.size(), received.size());
            std::printf("delay: mean %.1f ms, min %.1f ms, max %.1f ms\n", mean * 1000, *lowest * 1000,
                *highest * 1000);
            std::printf(
                "lost or doubled blocks: %d (clicks missing %d, extra %d, delay steps over 5 ms %d)\n",
                missing + extra + steps, missing, extra, steps);
        }
        server->unloadModule(module);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "play-through-latency: %s\n", error.what());
        return 1;
    }
    return 0;
}
