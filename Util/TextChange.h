#pragma once

#include <QString>

namespace tarnvik::util {

// One edit of a text: the replacement and the range of UTF-16 positions it replaces.
struct TextChange {
    struct Range {
        qsizetype location = 0;
        qsizetype length = 0;

        friend bool operator==(const Range&, const Range&) = default;
    };

    QString text;
    Range range;

    bool isDeletion() const { return text.isEmpty(); }

    friend bool operator==(const TextChange&, const TextChange&) = default;
};

} // namespace tarnvik::util
