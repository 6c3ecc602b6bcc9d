/*
 * Samples from capture threads are posted as tasks to the delegate's serial queue. An atomic count
 * of posted but not yet run samples caps the backlog at maxPendingSamples(); a sample beyond the
 * cap is passed on as a drop that carries only its type and time. Drops are not counted against
 * the cap.
 */
#include "Platform/Media/DataOutput.h"

#include "Util/SerialQueue.h"

namespace tarnvik::platform {

namespace {
// Frames that keep late frames still stop here; the input's frame pool is normally the tighter bound.
constexpr int maxPendingLateFrames = 32;
} // namespace

DataOutput::DataOutput(MediaType mediaType) : m_mediaType(mediaType)
{
}

void DataOutput::setSampleBufferDelegate(
    std::weak_ptr<SampleBufferDelegate> delegate, std::shared_ptr<util::SerialQueue> queue)
{
    std::lock_guard lock(m_mutex);
    m_delegate = std::move(delegate);
    m_queue = std::move(queue);
}

void DataOutput::receive(const SampleBuffer& sample)
{
    // With alwaysDiscardsLateVideoFrames true the cap is 1: while one frame waits on the queue,
    // the next is reported as dropped.
    if (m_pendingCount.load() >= maxPendingSamples()) {
        deliver(SampleBuffer::dropped(sample.mediaType(), sample.ptsUs()), Delivery::drop);
        return;
    }
    deliver(sample, Delivery::output);
}

void DataOutput::receiveDrop(const SampleBuffer& sample)
{
    deliver(sample, Delivery::drop);
}

void DataOutput::deliver(const SampleBuffer& sample, Delivery delivery)
{
    std::weak_ptr<SampleBufferDelegate> delegate;
    // The delegate and queue are copied under the lock, and posting happens outside it.
    std::shared_ptr<util::SerialQueue> queue;
    {
        std::lock_guard lock(m_mutex);
        delegate = m_delegate;
        queue = m_queue;
    }
    // With no queue set, the sample vanishes and is not even reported as a drop.
    if (!queue)
        return;
    if (delivery == Delivery::output)
        ++m_pendingCount;
    // self keeps the output alive until the task runs. The count drops before the delegate is
    // checked, so a vanished delegate still frees its slot.
    queue->async([self = shared_from_this(), delegate = std::move(delegate), sample, delivery] {
        if (delivery == Delivery::output)
            --self->m_pendingCount;
        const auto receiver = delegate.lock();
        if (!receiver)
            return;
        if (delivery == Delivery::output)
            receiver->captureOutput(*self, sample);
        else
            receiver->captureOutputDidDrop(*self, sample);
    });
}

VideoDataOutput::VideoDataOutput() : DataOutput(MediaType::video)
{
}

QString VideoDataOutput::description() const
{
    return QStringLiteral("<VideoDataOutput BGR0, alwaysDiscardsLateVideoFrames %1>")
        .arg(m_alwaysDiscardsLateVideoFrames ? QStringLiteral("true") : QStringLiteral("false"));
}

int VideoDataOutput::maxPendingSamples() const
{
    return m_alwaysDiscardsLateVideoFrames ? 1 : maxPendingLateFrames;
}

AudioDataOutput::AudioDataOutput() : DataOutput(MediaType::audio)
{
}

QString AudioDataOutput::description() const
{
    return QStringLiteral("<AudioDataOutput>");
}

} // namespace tarnvik::platform
