#pragma once

#include "Util/Error.h"

namespace tarnvik::recorder {

enum class CanvasErrorKind {
    // A value that the draft or the clipboard cannot hold (a number that is not finite, an image
    // outside the draft folder).
    unencodableValue = 1,
    draftNotWritten,
    draftNotRead,
};

// The canvas model's failures other than reading JSON, which throws util::DecodingError.
class CanvasError : public util::KindedError<CanvasErrorKind> {
public:
    using KindedError::KindedError;
};

} // namespace tarnvik::recorder
