#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QUrl>

namespace tarnvik::util {

// Where the application keeps its files, and the few file operations the rest of the program needs.
//
// Every operation that can fail throws std::filesystem::filesystem_error, the platform's own error
// with its errno code, message and paths; callers log what they catch. Symbolic links are never
// followed when something is replaced, moved or deleted: the link itself is what goes.
class FileStore {
public:
    enum class RecordingKind {
        camera = 1,
        canvas,
        screen,
        gif,
    };

    // What to do when the destination of a copy or move already exists.
    enum class ExistingFile {
        fail = 1,
        replace,
    };

    explicit FileStore(QUrl rootDirectory);

    // The application's folder: $XDG_DATA_HOME/<bundle identifier>, created when missing (a failure is
    // ignored here; later operations in it fail on their own).
    static FileStore forApplication(const QString& bundleIdentifier);
    // A folder that several programs of ours share: $XDG_DATA_HOME/<group identifier>; creates nothing.
    static FileStore sharedAppContainer(const QString& groupIdentifier);
    // The user's cache folder, $XDG_CACHE_HOME.
    static QUrl globalCacheDirectory();
    // The private folder (mode 0700, inside the user's cache folder) that receives temporary copies.
    static QUrl temporaryDirectory();

    const QUrl& rootDirectory() const { return m_rootDirectory; }
    QUrl recordingsDirectory() const { return directory(QStringLiteral("Recordings")); }
    QUrl canvasDraftDirectory() const { return directory(QStringLiteral("CanvasDraft")); }
    QUrl directory(const QString& name) const;
    QList<QUrl> files(const QString& folderName) const { return files(directory(folderName)); }

    static bool fileExists(const QUrl& url);
    // True also when the folder cannot be listed.
    static bool isDirectoryEmpty(const QUrl& folder);
    // The folder's entries, hidden ones included, in the order the file system gives them.
    static QList<QUrl> files(const QUrl& folder);
    // Creates the folder with its parents when nothing exists at its path; anything there already,
    // even a plain file, counts as success.
    static void createDirectoryIfNeeded(const QUrl& folder);
    // Removes what is at the URL (a folder with its contents); nothing happens for an empty URL or
    // when nothing is there.
    static void deleteFile(const QUrl& url);
    // Removes every entry of the folder, in listing order; the first failure stops and is thrown.
    static void deleteAllFiles(const QUrl& folder);
    // Does not create the destination's folder.
    static void copyFile(const QUrl& source, const QUrl& destination, ExistingFile existing);
    // Creates the destination's folder when needed, then copies, replacing what is there.
    static void copyFile(const QUrl& source, const QUrl& destination);
    // Creates the destination's folder when needed.
    static void moveFile(const QUrl& source, const QUrl& destination, ExistingFile existing);
    // Makes the file readable and writable by its owner alone (0600), creating it empty (with its folder)
    // when nothing is there yet, so that what is written into it next is never readable by others.
    static void makePrivate(const QUrl& file);
    // What a dropped folder may hold to be copied whole: a folder beyond these, or one holding
    // anything but files, folders and links, is refused before anything is copied.
    static constexpr qsizetype maximumFolderCopyEntries = 10000;
    static constexpr qint64 maximumFolderCopyBytes = qint64(1) << 30;

    // Copies the file or folder into temporaryDirectory() under its own name (a folder URL ending in
    // "/" keeps its folder's name), replacing an earlier copy of that name and nothing else.
    static QUrl copyFileToTempDirectory(const QUrl& file);

    // "Tarnvik <Kind> Recording - <date>.<extension>", for example
    // "Tarnvik Screen Recording - 2024-03-05 at 4.07.09 PM.mp4".
    static QString recordingFilename(RecordingKind kind, const QString& pathExtension,
        const QDateTime& date = QDateTime::currentDateTime(), const QLocale& locale = QLocale());

    // The URL for a new recording in the recordings folder, which is created when missing. The name
    // is never one that is taken: when a recording of the same second exists, " 2", " 3", … is added
    // before the extension. Creates no file; throws when the recordings folder cannot be made, as
    // nothing could keep the recording.
    QUrl createRecordingUrl(RecordingKind kind, const QString& pathExtension,
        const QDateTime& date = QDateTime::currentDateTime()) const;

    friend bool operator==(const FileStore&, const FileStore&) = default;

private:
    QUrl m_rootDirectory;
};

QString word(FileStore::RecordingKind kind);

} // namespace tarnvik::util
