#pragma once

#include "Platform/Media/CaptureOutput.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

namespace tarnvik::util {
class SerialQueue;
}

namespace tarnvik::platform {

class DataOutput;

// Hears the samples of a data output, on the output's delegate queue, one at a time and in order.
class SampleBufferDelegate {
public:
    virtual ~SampleBufferDelegate() = default;
    virtual void captureOutput(DataOutput& output, const SampleBuffer& sample) = 0;
    // A sample of this output's type was lost: the input had no free frame, or more samples waited
    // on the queue than the output keeps.
    virtual void captureOutputDidDrop(DataOutput& output, const SampleBuffer& sample) = 0;
};

// Hands the samples of one media type to a delegate on a serial queue of the delegate's choice. At
// most maxPendingSamples() wait on the queue; what comes beyond that is reported as dropped, so a slow
// delegate never makes the capture wait or the memory grow.
class DataOutput : public CaptureOutput, public std::enable_shared_from_this<DataOutput> {
public:
    explicit DataOutput(MediaType mediaType);

    MediaType mediaType() const { return m_mediaType; }
    QList<MediaType> mediaTypes() const override { return {m_mediaType}; }

    // The delegate is held weakly; the queue strongly, until the output is gone. Any thread.
    void setSampleBufferDelegate(
        std::weak_ptr<SampleBufferDelegate> delegate, std::shared_ptr<util::SerialQueue> queue);

    void receive(const SampleBuffer& sample) override;
    void receiveDrop(const SampleBuffer& sample) override;

protected:
    virtual int maxPendingSamples() const = 0;

private:
    enum class Delivery {
        output = 1,
        drop,
    };
    void deliver(const SampleBuffer& sample, Delivery delivery);

    MediaType m_mediaType;
    std::mutex m_mutex; // guards m_delegate and m_queue, set on one thread and read on capture threads
    std::weak_ptr<SampleBufferDelegate> m_delegate;
    std::shared_ptr<util::SerialQueue> m_queue;
    std::atomic<int> m_pendingCount = 0;
};

// Frames of a screen input, in BGR0.
class VideoDataOutput final : public DataOutput {
public:
    VideoDataOutput();

    // True (the default): one frame at most waits for the delegate; frames that come meanwhile are
    // dropped. False: frames queue up as far as the input's frame pool allows.
    bool alwaysDiscardsLateVideoFrames() const { return m_alwaysDiscardsLateVideoFrames; }
    void setAlwaysDiscardsLateVideoFrames(bool discards) { m_alwaysDiscardsLateVideoFrames = discards; }

    QString description() const override;

protected:
    int maxPendingSamples() const override;

private:
    std::atomic<bool> m_alwaysDiscardsLateVideoFrames = true;
};

// Blocks of sound of an audio input.
class AudioDataOutput final : public DataOutput {
public:
    AudioDataOutput();
    QString description() const override;

protected:
    // About 2 s of 10-ms blocks.
    int maxPendingSamples() const override { return 200; }
};

} // namespace tarnvik::platform
