/*
 * Maps Qt file URLs to std::filesystem paths and back, and runs the store's file operations on
 * those paths under the XDG data and cache folders. Each public operation converts its URL with
 * pathOf, then works through a few helpers: existsAt also sees dangling links, and copyItem and
 * moveItem refuse an existing destination. Replacing therefore means removing first, then copying
 * or moving. Temporary copies pass through itemName and checkFolderCopyBounds before copyFile.
 * Recording URLs join recordingFilename to a numbering loop over fileExists. The only state is
 * each store's root URL.
 */
#include "Util/FileStore.h"

#include "Util/RecordingDateFormatStyle.h"

#include <QStandardPaths>

#include <fcntl.h>
#include <filesystem>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tarnvik::util {

namespace {

// A URL that is not a local file, such as an http one, throws invalid_argument here. It never
// becomes a path, so each caller that does not test isLocalFile first throws the same way.
fs::path pathOf(const QUrl& url)
{
    if (!url.isLocalFile())
        throw fs::filesystem_error("not a file URL: " + url.toString().toStdString(),
            std::make_error_code(std::errc::invalid_argument));
    return fs::path(url.toLocalFile().toStdString());
}

QUrl urlOf(const fs::path& path)
{
    return QUrl::fromLocalFile(QString::fromStdString(path.string()));
}

// Anything at the path, a dangling symbolic link included.
bool existsAt(const fs::path& path)
{
    // The error_code overload keeps a missing or unreachable path from throwing: any error reads
    // as nothing there.
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

void failIfExists(const fs::path& destination)
{
    if (existsAt(destination))
        throw fs::filesystem_error(
            "destination exists", destination, std::make_error_code(std::errc::file_exists));
}

// Copies files and folders alike; links are copied as links, never followed.
void copyItem(const fs::path& source, const fs::path& destination)
{
    // fs::copy would copy a folder's contents into an existing folder and merge them. The check
    // first makes an existing destination a file_exists error for folders and files alike.
    failIfExists(destination);
    fs::copy(source, destination, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
}

// Moves without ever replacing what is at the destination, also across file systems.
void moveItem(const fs::path& source, const fs::path& destination)
{
    // RENAME_NOREPLACE makes the kernel fail with EEXIST instead of replacing. AT_FDCWD resolves
    // relative paths against the working directory.
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0)
        return;
    // Read at once, before any later call can change errno.
    const int error = errno;
    // rename cannot cross file systems. The item is copied instead, which refuses an existing
    // destination, and only then is the source removed. If the copy throws, the source stays where
    // it was.
    if (error == EXDEV) {
        copyItem(source, destination);
        fs::remove_all(source);
        return;
    }
    if (error == EINVAL || error == ENOSYS) { // the file system cannot refuse to replace by itself
        failIfExists(destination);
        fs::rename(source, destination);
        return;
    }
    // Every other error, EEXIST among them, is thrown with both paths and the errno code.
    throw fs::filesystem_error(
        "cannot move", source, destination, std::error_code(error, std::generic_category()));
}

// The name a copy of the item takes: its last path segment, also when the path ends in "/".
fs::path itemName(const fs::path& item)
{
    // For example "/home/u/Shots/" normalizes with its trailing separator and has no filename. Its
    // parent path "/home/u/Shots" then gives "Shots".
    const fs::path normal = item.lexically_normal();
    const fs::path name = (normal.has_filename() ? normal : normal.parent_path()).filename();
    // "/" yields an empty name and a relative "." keeps ".", so neither can become a name inside
    // the temporary folder.
    if (name.empty() || name == "." || name == "..")
        throw fs::filesystem_error(
            "the item has no name of its own", item, std::make_error_code(std::errc::invalid_argument));
    return name;
}

// Refuses a folder too large to copy whole, or one holding a device, a pipe or a socket, which a
// copy would block on or could not make. Links are counted, never followed.
void checkFolderCopyBounds(const fs::path& folder)
{
    // A plain file, or a link even to a folder, has nothing to bound; symlink_status keeps a
    // linked folder from being walked.
    if (!fs::is_directory(fs::symlink_status(folder)))
        return;
    qsizetype entries = 0;
    qint64 bytes = 0;
    // Folders, links and files all count as entries. An unreadable subfolder makes the iterator
    // throw.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const fs::file_status status = entry.symlink_status();
        // Only regular files add bytes; a link counts as an entry but adds no size.
        if (fs::is_regular_file(status))
            bytes += qint64(entry.file_size());
        else if (!fs::is_directory(status) && !fs::is_symlink(status))
            throw fs::filesystem_error("the folder holds a special file", entry.path(),
                std::make_error_code(std::errc::operation_not_supported));
        // Both limits are tested after each entry, so the walk stops at the first limit passed.
        // The 10001st entry throws, and so does a running total beyond 1 << 30 bytes, without
        // walking the rest of the tree.
        if (++entries > FileStore::maximumFolderCopyEntries)
            throw fs::filesystem_error("the folder holds too many entries to copy", folder,
                std::make_error_code(std::errc::file_too_large));
        if (bytes > FileStore::maximumFolderCopyBytes)
            throw fs::filesystem_error(
                "the folder is too large to copy", folder, std::make_error_code(std::errc::file_too_large));
    }
}

QString xdgLocation(QStandardPaths::StandardLocation location)
{
    return QStandardPaths::writableLocation(location);
}

} // namespace

// The kind's word as it appears in recording file names, e.g. "Screen" in "Tarnvik Screen
// Recording - …".
QString word(FileStore::RecordingKind kind)
{
    switch (kind) {
    case FileStore::RecordingKind::camera:
        return QStringLiteral("Camera");
    case FileStore::RecordingKind::canvas:
        return QStringLiteral("Canvas");
    case FileStore::RecordingKind::screen:
        return QStringLiteral("Screen");
    case FileStore::RecordingKind::gif:
        return QStringLiteral("GIF");
    }
    // The switch returns for every enumerator; the return after it only satisfies compilers.
    Q_UNREACHABLE();
    return {};
}

FileStore::FileStore(QUrl rootDirectory) : m_rootDirectory(std::move(rootDirectory))
{
}

FileStore FileStore::forApplication(const QString& bundleIdentifier)
{
    FileStore store(
        QUrl::fromLocalFile(xdgLocation(QStandardPaths::GenericDataLocation) + u'/' + bundleIdentifier));
    std::error_code ignored;
    // A dangling link at the root counts as present, so nothing is created in that case.
    if (!existsAt(pathOf(store.rootDirectory())))
        fs::create_directories(pathOf(store.rootDirectory()), ignored);
    return store;
}

FileStore FileStore::sharedAppContainer(const QString& groupIdentifier)
{
    return FileStore(
        QUrl::fromLocalFile(xdgLocation(QStandardPaths::GenericDataLocation) + u'/' + groupIdentifier));
}

QUrl FileStore::globalCacheDirectory()
{
    return QUrl::fromLocalFile(xdgLocation(QStandardPaths::GenericCacheLocation));
}

QUrl FileStore::temporaryDirectory()
{
    const fs::path folder = pathOf(globalCacheDirectory()) / "com.tarnvik.desktop" / "Temporary";
    // create_directories follows a link already at the path to a folder and reports success. That
    // is why the type is checked afterwards with symlink_status.
    fs::create_directories(folder);
    // Private to the user whatever the umask; a link in its place is refused rather than followed.
    const fs::file_status status = fs::symlink_status(folder);
    if (!fs::is_directory(status))
        throw fs::filesystem_error(
            "temporary folder is not a folder", folder, std::make_error_code(std::errc::not_a_directory));
    // Replace sets exactly 0700, dropping group and other bits that a umask or an earlier mode
    // left. This runs on every call.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    return urlOf(folder);
}

QUrl FileStore::directory(const QString& name) const
{
    // Plain concatenation: root "/d/app" and "Recordings" give "/d/app/Recordings". A name holding
    // "/" reaches a nested folder.
    return QUrl::fromLocalFile(m_rootDirectory.toLocalFile() + u'/' + name);
}

bool FileStore::fileExists(const QUrl& url)
{
    // isLocalFile is tested first, so a non-file URL answers false instead of throwing in pathOf.
    return url.isLocalFile() && existsAt(pathOf(url));
}

bool FileStore::isDirectoryEmpty(const QUrl& folder)
{
    if (!folder.isLocalFile())
        return true;
    std::error_code error;
    const fs::directory_iterator entries(pathOf(folder), error);
    // A directory_iterator never lists "." or "..". It equals the end iterator at once only for a
    // folder without entries.
    return error || entries == fs::directory_iterator();
}

QList<QUrl> FileStore::files(const QUrl& folder)
{
    QList<QUrl> result;
    // The throwing constructor: a missing or unreadable folder throws filesystem_error.
    for (const fs::directory_entry& entry : fs::directory_iterator(pathOf(folder)))
        result.append(urlOf(entry.path()));
    return result;
}

void FileStore::createDirectoryIfNeeded(const QUrl& folder)
{
    const fs::path path = pathOf(folder);
    // A dangling link or a file at the path counts as present, so nothing is created.
    if (!existsAt(path))
        fs::create_directories(path);
}

void FileStore::deleteFile(const QUrl& url)
{
    // Returns before pathOf, which would throw for an empty URL.
    if (url.isEmpty())
        return;
    const fs::path path = pathOf(url);
    if (existsAt(path))
        fs::remove_all(path);
}

void FileStore::deleteAllFiles(const QUrl& folder)
{
    // The listing is taken whole before anything is removed, so the removals cannot disturb the
    // iteration.
    const QList<QUrl> entries = files(folder);
    for (const QUrl& entry : entries)
        deleteFile(entry);
}

void FileStore::copyFile(const QUrl& source, const QUrl& destination, ExistingFile existing)
{
    const fs::path from = pathOf(source);
    const fs::path to = pathOf(destination);
    // With fail, the existing destination stays and copyItem throws file_exists. With replace, it
    // must go first because copyItem never overwrites.
    if (existing == ExistingFile::replace && existsAt(to))
        fs::remove_all(to);
    copyItem(from, to);
}

void FileStore::copyFile(const QUrl& source, const QUrl& destination)
{
    // For a destination "/x/y/z.mp4" this makes "/x/y" when missing.
    createDirectoryIfNeeded(urlOf(pathOf(destination).parent_path()));
    copyFile(source, destination, ExistingFile::replace);
}

void FileStore::moveFile(const QUrl& source, const QUrl& destination, ExistingFile existing)
{
    // With fail nothing is removed, and moveItem's no-replace rename refuses an existing
    // destination.
    if (existing == ExistingFile::replace)
        deleteFile(destination);
    createDirectoryIfNeeded(urlOf(pathOf(destination).parent_path()));
    moveItem(pathOf(source), pathOf(destination));
}

void FileStore::makePrivate(const QUrl& file)
{
    const fs::path path = pathOf(file);
    if (!existsAt(path)) {
        fs::create_directories(path.parent_path());
        // Made with its mode at once: there is no moment in which others may open it.
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        // EEXIST means something appeared after the existence test. That case is not an error; the
        // mode is still set below.
        if (descriptor < 0 && errno != EEXIST)
            throw fs::filesystem_error(
                "cannot create", path, std::error_code(errno, std::generic_category()));
        if (descriptor >= 0)
            ::close(descriptor);
    }
    // Also applied to a file that already existed, so its mode becomes exactly 0600 whatever it
    // was.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
}

QUrl FileStore::copyFileToTempDirectory(const QUrl& file)
{
    const fs::path source = pathOf(file);
    // Built from a name of one segment, the copy always lies inside the folder: the folder itself,
    // with every other pending copy, is never what gets replaced.
    const fs::path copy = pathOf(temporaryDirectory()) / itemName(source);
    // Checked before copyFile removes anything, so a refused folder leaves the earlier copy of the
    // same name in place.
    checkFolderCopyBounds(source);
    copyFile(file, urlOf(copy), ExistingFile::replace);
    return urlOf(copy);
}

QString FileStore::recordingFilename(
    RecordingKind kind, const QString& pathExtension, const QDateTime& date, const QLocale& locale)
{
    // One multi-argument arg replaces %1, %2 and %3 in a single pass, so a "%" in the date or
    // extension is not substituted again.
    return QStringLiteral("Tarnvik %1 Recording - %2.%3")
        .arg(word(kind), RecordingDateFormatStyle().format(date, locale), pathExtension);
}

QUrl FileStore::createRecordingUrl(
    RecordingKind kind, const QString& pathExtension, const QDateTime& date) const
{
    const QUrl folder = recordingsDirectory();
    createDirectoryIfNeeded(folder);
    const QString name = recordingFilename(kind, pathExtension, date);
    // The name without "." and the extension: with "mp4", the last 4 characters are cut.
    const QString stem = name.chopped(pathExtension.size() + 1);
    QUrl url = QUrl::fromLocalFile(folder.toLocalFile() + u'/' + name);
    // Taken names are skipped in turn: "… - X.mp4", then "… - X 2.mp4", "… - X 3.mp4", until
    // fileExists answers false.
    for (int number = 2; fileExists(url); ++number)
        url = QUrl::fromLocalFile(
            QStringLiteral("%1/%2 %3.%4").arg(folder.toLocalFile(), stem).arg(number).arg(pathExtension));
    return url;
}

} // namespace tarnvik::util
