// The flash-and-beep pattern on one clock: the beep is written sample by sample into a sound-server
// stream to the default output, and the picture shows, each time it is drawn, the moment of the pattern
// the output plays at that instant (the stream's played time, which the server's reported latency and any
// stretch the stream ran dry are taken out of). So however this program is held up, picture and sound
// part by no more than the few milliseconds a drawing waits on the display: what a recorder of it
// measures is the recorder.
//
//   flash-beep-player X Y WIDTH HEIGHT
#include "Platform/Pulse/PlaybackStream.h"
#include "Util/MainThread.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <cstdio>
#include <numbers>

using namespace tarnvik;
using namespace std::chrono_literals;

namespace {

constexpr std::uint32_t patternRate = 48000;
constexpr double beepSeconds = 0.1;
constexpr double beepFrequency = 1000;
constexpr float beepAmplitude = 0.8f;
// The sound held ahead of the output: enough that a busy machine seldom lets the stream run dry (the
// picture would run ahead of the sound until the server's next report of its timing).
constexpr auto bufferedSound = 200ms;
constexpr auto drawingInterval = 4ms;

// Left half: white for the beep's tenth of a second, black the rest; right half: the time within the
// second as a grey from black to white.
class PatternWindow final : public QWindow {
public:
    explicit PatternWindow(const platform::PlaybackStream& stream) : m_stream(stream), m_store(this) { }

    void draw()
    {
        if (!isExposed())
            return;
        const double within = std::fmod(double(m_stream.played().count()) / 1e6, 1.0);
        const QRect area(QPoint(0, 0), size());
        m_store.resize(size());
        m_store.beginPaint(area);
        {
            QPainter painter(m_store.paintDevice());
            const int half = width() / 2;
            painter.fillRect(0, 0, half, height(), within < beepSeconds ? Qt::white : Qt::black);
            const int grey = std::clamp(int(std::lround(255 * within)), 0, 255);
            painter.fillRect(half, 0, width() - half, height(), QColor(grey, grey, grey));
        }
        m_store.endPaint();
        m_store.flush(area);
    }

protected:
    void exposeEvent(QExposeEvent*) override { draw(); }

private:
    const platform::PlaybackStream& m_stream;
    QBackingStore m_store;
};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 5) {
        std::fprintf(stderr, "usage: flash-beep-player X Y WIDTH HEIGHT\n");
        return 2;
    }
    const QRect geometry(
        arguments[1].toInt(), arguments[2].toInt(), arguments[3].toInt(), arguments[4].toInt());

    std::int64_t written = 0; // the stream's thread
    const auto writeBeeps = [&written](float* samples, std::int64_t frames) {
        for (std::int64_t i = 0; i < frames; ++i, ++written) {
            const double seconds = double(written) / patternRate;
            const bool beeping = written % patternRate < std::int64_t(beepSeconds * patternRate);
            samples[i] = beeping
                ? beepAmplitude * float(std::sin(2 * std::numbers::pi * beepFrequency * seconds))
                : 0.0f;
        }
    };
    try {
        platform::PlaybackStream stream(
            std::make_shared<platform::PulseConnection>(QStringLiteral("flash and beep")), QString(),
            platform::AudioFormat {patternRate, 1},
            platform::PlaybackStream::Buffering {bufferedSound, drawingInterval * 5},
            platform::PlaybackStream::Rate::fixed, writeBeeps, [] {
                std::fprintf(stderr, "flash-beep-player: the sound server ended the stream\n");
                util::dispatchToMain([] { QCoreApplication::exit(1); });
            });
        PatternWindow window(stream);
        window.setFlags(Qt::Window | Qt::FramelessWindowHint);
        window.setGeometry(geometry);
        window.show();
        stream.start();
        QTimer drawing;
        drawing.setTimerType(Qt::PreciseTimer);
        QObject::connect(&drawing, &QTimer::timeout, &window, &PatternWindow::draw);
        drawing.start(drawingInterval);
        return application.exec();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "flash-beep-player: %s\n", error.what());
        return 1;
    }
}
