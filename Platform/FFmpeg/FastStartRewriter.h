#pragma once

#include <QString>

namespace tarnvik::platform {

// Rewrites a finished fragmented MP4 as a regular one with its index in front: every player seeks in
// it and shows its duration. The packets are copied, not encoded again, into a new file beside the
// original, which replaces the original only once it is complete and on the disk. Throws MediaError;
// the original is then left as it was.
class FastStartRewriter {
public:
    static void rewrite(const QString& path);
};

} // namespace tarnvik::platform
