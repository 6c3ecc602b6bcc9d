/*
 * Runs several audio inputs into one AudioMixer. start makes a fresh mixer sized to the number of
 * sources and gives each source its own feed, which tags every block with that source's position
 * and with MediaClock's time on arrival. stop stops the sources first, so no feed delivers into
 * the mixer afterwards, then flushes the mixer and drops it; the destructor does the same.
 */
#include "Platform/Audio/MixedAudioInput.h"

#include "Platform/Audio/AudioMixer.h"
#include "Platform/Media/MediaClock.h"

namespace tarnvik::platform {

namespace {

// Where one source delivers: into the mixer, as that source.
class MixerFeed final : public SampleSink {
public:
    MixerFeed(std::shared_ptr<AudioMixer> mixer, int source, const MixedAudioInput& mixed)
        : m_mixer(std::move(mixer)), m_source(source), m_mixed(mixed)
    {
    }

    void receive(const SampleBuffer& sample) override
    {
        // The time is read when the block reaches the feed, on the thread the source delivers
        // from.
        m_mixer->receive(m_source, sample, MediaClock::nowUs());
    }
    void receiveDrop(const SampleBuffer& sample) override { m_mixer->receiveDrop(sample); }
    // One source lost is the mixed input lost: the recording must not go on with half its sound.
    void inputDidFail(const CaptureInput& source, const QString& reason) override
    {
        m_mixer->sourceDidFail(m_mixed, source.description() + QStringLiteral(": ") + reason);
    }

private:
    const std::shared_ptr<AudioMixer> m_mixer;
    const int m_source;
    const MixedAudioInput& m_mixed;
};

} // namespace

MixedAudioInput::MixedAudioInput(QString description, QList<std::shared_ptr<AudioInput>> sources)
    : m_description(std::move(description)), m_sources(std::move(sources))
{
}

MixedAudioInput::~MixedAudioInput()
{
    stop();
}

QString MixedAudioInput::description() const
{
    QStringList sources;
    for (const std::shared_ptr<AudioInput>& source : m_sources)
        sources.append(source->description());
    return QStringLiteral("<MixedAudioInput %1 of %2>")
        .arg(m_description, sources.join(QStringLiteral(", ")));
}

void MixedAudioInput::start(std::shared_ptr<SampleSink> sink)
{
    // Starting again first stops and flushes any earlier run, so the old mixer's remaining audio
    // reaches the old sink before a new mixer takes over.
    stop();
    m_mixer = std::make_shared<AudioMixer>(int(m_sources.size()), std::move(sink), latenessLimitUs);
    for (qsizetype index = 0; index < m_sources.size(); ++index) {
        try {
            // Each feed carries the source's index, so the mixer tells sources apart by their
            // position in m_sources, 0 for the first.
            m_sources[index]->start(std::make_shared<MixerFeed>(m_mixer, int(index), *this));
        } catch (...) {
            // Only the sources before the failing one were started; the mixer is dropped and the
            // same error is passed on.
            for (qsizetype started = 0; started < index; ++started)
                m_sources[started]->stop();
            m_mixer.reset();
            throw;
        }
    }
}

void MixedAudioInput::stop()
{
    if (!m_mixer)
        return;
    for (const std::shared_ptr<AudioInput>& source : m_sources)
        source->stop();
    // Flushing comes after every source has stopped, so nothing arrives after it; with the mixer
    // reset, a second stop returns at once.
    m_mixer->flush();
    m_mixer.reset();
}

} // namespace tarnvik::platform
