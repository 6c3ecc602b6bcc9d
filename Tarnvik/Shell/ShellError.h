#pragma once

#include "Util/Error.h"

namespace tarnvik::app {

enum class ShellErrorKind {
    // A window or recorder this build does not have yet.
    unavailable = 1,
};

// The exception of the application shell's own code.
class ShellError : public util::KindedError<ShellErrorKind> {
public:
    using KindedError::KindedError;

    static ShellError unavailable(const QString& what);
};

} // namespace tarnvik::app
