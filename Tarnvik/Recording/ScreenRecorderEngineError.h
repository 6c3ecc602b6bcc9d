#pragma once

#include "Util/Error.h"

#include <QUrl>

#include <cstdint>
#include <optional>

namespace tarnvik::app {

enum class ScreenRecorderEngineErrorKind {
    encoderError = 1, // the GIF encoder refused the output file or failed to finish it
    invalidConfiguration, // an input or output the session or writer cannot take; a GIF without region
    recordingFailed, // the recording started but no file came of it (no frame, a writer failure)
    captureFailed, // an input stopped capturing mid-recording: its display or sound server went away
    writeFailed, // the file could not be written on mid-recording: its disk filled, or it grew too large
};

// The error of the whole recording chain. Its message starts with the kind's name, as log lines name
// it ("encoderError(3)", "invalidConfiguration"), and goes on to say why.
class ScreenRecorderEngineError : public util::KindedError<ScreenRecorderEngineErrorKind> {
public:
    static ScreenRecorderEngineError encoderError(std::uint32_t status, const QString& reason);
    static ScreenRecorderEngineError invalidConfiguration(const QString& reason);
    static ScreenRecorderEngineError recordingFailed(const QString& reason);
    // `keptFile`: the file that holds what was recorded until the capture stopped, if any was.
    static ScreenRecorderEngineError captureFailed(const QString& reason, std::optional<QUrl> keptFile);
    // `keptFile`: the file that holds what was written before the failure, if any was.
    static ScreenRecorderEngineError writeFailed(const QString& reason, std::optional<QUrl> keptFile);

    // The GIF encoder's status for encoderError; 0 otherwise.
    std::uint32_t encoderStatus() const { return m_encoderStatus; }
    // For captureFailed: the finished file with the part that was recorded, which the user may keep. For
    // writeFailed: the file as far as it was written, which plays up to its last whole fragment. Absent
    // when nothing that plays was written: no file is left then.
    const std::optional<QUrl>& keptFile() const { return m_keptFile; }

private:
    ScreenRecorderEngineError(ScreenRecorderEngineErrorKind kind, QString message,
        std::uint32_t encoderStatus = 0, std::optional<QUrl> keptFile = std::nullopt);

    std::uint32_t m_encoderStatus;
    std::optional<QUrl> m_keptFile;
};

} // namespace tarnvik::app
