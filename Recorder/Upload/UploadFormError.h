#pragma once

#include "Util/Error.h"

namespace tarnvik::recorder {

enum class UploadFormErrorKind {
    // Uploading into the library without a title, or into a series without one chosen.
    formInvalid = 1,
};

// Why the upload form cannot be sent; the message says what is missing.
class UploadFormError : public util::KindedError<UploadFormErrorKind> {
public:
    using KindedError::KindedError;
};

} // namespace tarnvik::recorder
