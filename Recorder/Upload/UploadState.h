#pragma once

#include "Api/Models/Video.h"

#include <exception>
#include <optional>

namespace tarnvik::recorder {

// Where the upload of one window stands: being edited (only at first), uploading, succeeded with the
// video the service made, or failed with the error that ended it (the form's, the uploader's or a
// cancellation).
class UploadState {
public:
    enum class Kind {
        uploading = 1,
        uploadSucceeded,
        uploadFailed,
        editing,
    };

    // editing.
    UploadState() = default;

    static UploadState editing() { return UploadState(); }
    // The fraction stays what the upload began with; the running progress is published apart.
    static UploadState uploading(double fraction);
    static UploadState uploadSucceeded(api::Video video);
    static UploadState uploadFailed(std::exception_ptr error);

    Kind kind() const { return m_kind; }
    double fraction() const { return m_fraction; }
    // The video of uploadSucceeded; none in every other state.
    const std::optional<api::Video>& video() const { return m_video; }
    // The error of uploadFailed; null in every other state.
    const std::exception_ptr& error() const { return m_error; }

private:
    explicit UploadState(Kind kind) : m_kind(kind) { }

    Kind m_kind = Kind::editing;
    double m_fraction = 0.0;
    std::optional<api::Video> m_video;
    std::exception_ptr m_error;
};

} // namespace tarnvik::recorder
