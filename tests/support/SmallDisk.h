#pragma once

#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <optional>

namespace tarnvik::testing {

// A disk of the test's own with little room: a tmpfs of the given size mounted for the object's life
// on a fresh folder (then removed) or on a folder the test names, then unmounted. Mounting needs root
// with the right to mount, which the tests have here and in CI (canMount() tries); where it fails,
// isMounted() is false and problem() says why. A test killed on the way leaves its disk mounted.
class SmallDisk {
public:
    // Whether this process may mount a disk; tried once.
    static bool canMount();

    explicit SmallDisk(std::uint64_t bytes, const QString& folder = QString());
    ~SmallDisk();

    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool isMounted() const { return m_isMounted; }
    const QString& problem() const { return m_problem; }
    const QString& path() const { return m_path; }
    QString filePath(const QString& name) const { return m_path + u'/' + name; }

    std::uint64_t freeBytes() const;
    // From now on nothing can be written on it, as on a disk mounted read-only. False when it stays
    // writable.
    bool makeReadOnly();
    // Takes the room of the disk with a file `name` of someone else's, leaving about `bytesLeft` free
    // (at least a page's worth less). False when the file could not be made.
    bool fill(const QString& name, std::uint64_t bytesLeft);

private:
    std::optional<QTemporaryDir> m_freshFolder; // when the test names none
    QString m_path;
    bool m_isMounted = false;
    QString m_problem;
};

} // namespace tarnvik::testing
