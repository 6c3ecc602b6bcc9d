#pragma once

#include "Platform/FFmpeg/MovieWriter.h"
#include "Platform/Media/CaptureInput.h"
#include "Util/SerialQueue.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace tarnvik::recorder {

// Films one Qt Quick item into an MP4 (H.264 and AAC) without capturing the screen: at the frame rate
// it draws the item's window and keeps the item's part of the picture, so windows over it and a
// display without X11 screen capture do not matter. Sound comes from the default microphone through
// the program's own microphone input. The movie is written into a file of its own in the working
// folder and moved to the output URL (replacing what is there) when finished.
//
// Time line (ViewRecorderTimeline): frame n lies at n / framesPerSecond; the movie's size is the
// first picture's size in device pixels (made even), later pictures are scaled to it; sound that
// comes before the first frame is not kept, and the first sound kept lies at the video time of its
// arrival.
//
// Threads: the operations, the timer and the drawing run on the main thread; the pictures are
// converted and written on the queue "com.tarnvik.canvas-recorder.video", the microphone is opened
// and closed on "com.tarnvik.canvas-recorder.audio" and delivers on its own thread. What these share
// (recording, whether writing has started, the time line) is guarded in Shared; the writer is
// any-thread. The main thread never waits for the sound server: a recorder that goes while its
// microphone is still opening or closing leaves the closing to a background hop, which holds the
// microphone, its queue and what its deliveries reach until the microphone has stopped.
class CanvasRecorder : public QObject {
    Q_OBJECT

public:
    // Made on the audio queue when the recording starts; nothing records no sound. Throws when the
    // microphone cannot be had (the recording then goes on without sound, after microphoneFailed()).
    using MicrophoneMaker = std::function<std::shared_ptr<platform::AudioInput>()>;

    // Films into a file in the program's temporary folder, with the sound server's default microphone.
    explicit CanvasRecorder(QUrl outputUrl, QObject* parent = nullptr);
    CanvasRecorder(
        QUrl outputUrl, QUrl workingFolder, MicrophoneMaker makeMicrophone, QObject* parent = nullptr);
    ~CanvasRecorder() override;

    // The sound server's default source as a microphone input. Not on the main thread.
    static std::shared_ptr<platform::AudioInput> defaultMicrophone();

    // Set before startRecording(): what to film, which part of it (item coordinates; none: all of it)
    // and how often (1 to 120 a second).
    QPointer<QQuickItem> recordingView;
    std::optional<QRectF> cropRect;
    int framesPerSecond = 30;

    const QUrl& outputUrl() const { return m_outputUrl; }
    // Why no movie can be written, when the writer could not be made (its folder is missing or not
    // writable): frames are then ignored and finishRecording() throws.
    const std::optional<QString>& writerFailure() const { return m_writerFailure; }

    // Starts or resumes taking pictures and sound (the time line goes on where it stopped).
    void startRecording();
    // Stops taking pictures and sound; the file stays open.
    void stopRecording();
    // Stops, finishes the movie and moves it to the output URL, which it returns. Throws
    // CaptureSessionError: failedToCreateWriter without a writer, invalidState when no frame was ever
    // written or writing failed, fileNotFound when the finished file is missing, or the move's error.
    // A second call gives the first one's outcome.
    QCoro::Task<QUrl> finishRecording();

signals:
    // The microphone could not be opened or stopped working; the movie goes on without sound.
    void microphoneFailed(const QString& reason);
    // A picture could not be taken ("Unable to get image frame"): no item, or its window cannot draw.
    void frameMissed();
    // finishRecording() has its outcome (for a second caller).
    void finishDone();

private:
    class MicrophoneSink;
    struct Shared;
    struct Microphone;

    void takeFrame();
    void processFrame(const QImage& picture); // video queue
    void setUpVideoInput(QSize size); // video queue; throws
    QCoro::Task<QUrl> finish();

    const QUrl m_outputUrl;
    std::optional<QString> m_writerFailure;
    std::shared_ptr<platform::MovieWriter> m_writer;
    std::shared_ptr<platform::MovieWriterInput> m_videoInput; // the video queue; made with the first frame
    const std::shared_ptr<Shared> m_shared;
    std::shared_ptr<Microphone> m_microphone;
    QTimer m_frameTimer;
    std::optional<QUrl> m_finishedUrl;
    std::exception_ptr m_finishError;
    bool m_isFinishing = false;
    // Last: its tasks use the members above, and finish before those go.
    util::SerialQueue m_videoQueue {QStringLiteral("com.tarnvik.canvas-recorder.video")};
};

} // namespace tarnvik::recorder
