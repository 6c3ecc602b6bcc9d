#pragma once

#include "Util/Error.h"

namespace tarnvik::recorder {

enum class UploadFormErrorKind {
    // Uploading into the library without a title, or into a series without one chosen (also because the
    // series list could not be fetched).
    formInvalid = 1,
    // The file is neither a movie nor a GIF (a text, a picture, a sound): the service would refuse it.
    notAMovie,
};

// Why the upload form cannot be sent; the message says what is missing or wrong.
class UploadFormError : public util::KindedError<UploadFormErrorKind> {
public:
    using KindedError::KindedError;
};

} // namespace tarnvik::recorder
