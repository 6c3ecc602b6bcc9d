#pragma once

#include <QByteArray>
#include <QString>

namespace tarnvik::recorder {

// Reading and writing the files of the draft folder, which anything on the machine may have put
// there. Reads never go through a symbolic link and take only regular files, never waiting on a
// pipe or a device; writes replace the file by renaming a new one over it, so a link found in its
// place is replaced, never written through. Both throw CanvasError (draftNotRead, draftNotWritten).
// Any thread; they block on the disk, so they belong on a worker.

// The file's bytes; a file larger than `maximumBytes` is refused without being read.
QByteArray readDraftFile(const QString& path, qint64 maximumBytes);
// Writes the bytes to a new file beside `path`, flushes it and renames it over `path`: a crash
// leaves the old file or the new one, never half of one.
void writeDraftFile(const QString& path, const QByteArray& bytes);

} // namespace tarnvik::recorder
