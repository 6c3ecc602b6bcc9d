/*
 * Tests FileStore, which names application folders under a root URL, creates uniquely named
 * recording files, restricts file permissions, and copies, moves and deletes local files. Failures
 * are reported as std::filesystem::filesystem_error. A fixture gives each test a fresh temporary
 * root plus a separate outside folder, so symbolic links can point somewhere the store must leave
 * alone. Temporary copies go to one shared private folder under the global cache rather than under
 * the test root, which is why later checks build paths from temporaryDirectory().
 */
#include "Util/FileStore.h"

#include "Util/StandardOutput.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tarnvik;
using util::FileStore;
using Existing = FileStore::ExistingFile;

namespace {

// Each test gets two fresh temporary folders that are removed when the fixture is destroyed.
// m_root holds every path the tests build through url() and path(), and m_outside is the target of
// the links.
class FileStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(m_outside.isValid());
        // The default locale is pinned for each test so that locale-dependent text, such as the
        // time in recording names, matches the expected strings. TearDown puts the system locale
        // back so later tests are unaffected.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    QUrl url(const QString& relative) const { return QUrl::fromLocalFile(m_root.filePath(relative)); }
    QString path(const QString& relative) const { return m_root.filePath(relative); }

    // Missing parent folders are created first, so a test can write a nested path in one call. A
    // failed open aborts only this helper, because ASSERT_TRUE returns from the void function and
    // not from the test.
    void write(const QString& filePath, const QByteArray& contents)
    {
        QDir().mkpath(QFileInfo(filePath).absolutePath());
        QFile file(filePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    static QByteArray read(const QString& filePath)
    {
        QFile file(filePath);
        // A missing or unreadable file yields an empty array, so a comparison against expected
        // contents fails instead of throwing.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A folder outside the store holding a file that must survive whatever the store does to a link.
    QString outsideFile()
    {
        const QString file = m_outside.filePath(QStringLiteral("keep.txt"));
        write(file, "precious");
        return file;
    }

    void linkToOutside(const QString& linkPath)
    {
        QDir().mkpath(QFileInfo(linkPath).absolutePath());
        // The link points at the whole outside folder, so anything that followed it would reach
        // keep.txt.
        ASSERT_TRUE(QFile::link(m_outside.path(), linkPath));
    }

    QTemporaryDir m_root;
    QTemporaryDir m_outside;
};

} // namespace

TEST_F(FileStoreTest, NamesItsFoldersBelowTheRoot)
{
    const FileStore store(url(QStringLiteral("app")));

    // Folder URLs are the root with a name appended. Constructing the store does not create the
    // root, as the last check shows.
    EXPECT_EQ(store.recordingsDirectory(), url(QStringLiteral("app/Recordings")));
    EXPECT_EQ(store.canvasDraftDirectory(), url(QStringLiteral("app/CanvasDraft")));
    EXPECT_EQ(store.directory(QStringLiteral("Other")), url(QStringLiteral("app/Other")));
    EXPECT_FALSE(FileStore::fileExists(url(QStringLiteral("app"))));
}

TEST_F(FileStoreTest, TheApplicationFolderLivesInTheUsersDataFolderAndIsCreated)
{
    // This uses the real per-user data location, so the test creates that folder on the machine
    // running it.
    const FileStore store = FileStore::forApplication(QStringLiteral("com.tarnvik.desktop"));

    EXPECT_TRUE(store.rootDirectory().toLocalFile().endsWith(QStringLiteral("/com.tarnvik.desktop")));
    EXPECT_TRUE(QFileInfo(store.rootDirectory().toLocalFile()).isDir());
}

TEST_F(FileStoreTest, ARecordingUrlCreatesTheRecordingsFolderAndNeverReusesATakenName)
{
    const FileStore store(url(QStringLiteral("app")));
    const QDateTime start(QDate(2024, 3, 5), QTime(16, 7, 9));
    const QString folder = path(QStringLiteral("app/Recordings"));

    // The Recordings folder is created, but the returned file is not; the caller is expected to
    // write it.
    const QUrl first =
        store.createRecordingUrl(FileStore::RecordingKind::screen, QStringLiteral("mp4"), start);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(first.toLocalFile(),
        folder + QStringLiteral("/Tarnvik Screen Recording - 2024-03-05 at 4.07.09 PM.mp4"));
    EXPECT_FALSE(QFileInfo::exists(first.toLocalFile()));

    write(first.toLocalFile(), "first");
    // With the first name taken, a number is appended before the extension, starting at 2. Writing
    // that file as well makes the next call pick 3.
    const QUrl second =
        store.createRecordingUrl(FileStore::RecordingKind::screen, QStringLiteral("mp4"), start);
    EXPECT_EQ(second.toLocalFile(),
        folder + QStringLiteral("/Tarnvik Screen Recording - 2024-03-05 at 4.07.09 PM 2.mp4"));

    write(second.toLocalFile(), "second");
    const QUrl third =
        store.createRecordingUrl(FileStore::RecordingKind::screen, QStringLiteral("mp4"), start);
    EXPECT_TRUE(third.toLocalFile().endsWith(QStringLiteral("4.07.09 PM 3.mp4")));

    // Another kind or extension of the same second has a name of its own.
    const QUrl gif = store.createRecordingUrl(FileStore::RecordingKind::gif, QStringLiteral("gif"), start);
    EXPECT_TRUE(
        gif.toLocalFile().endsWith(QStringLiteral("Tarnvik GIF Recording - 2024-03-05 at 4.07.09 PM.gif")));
}

TEST_F(FileStoreTest, ARecordingUrlFailsWhenItsFolderCannotBeCreatedAndPrintsNothing)
{
    // A plain file occupies the parent path, so creating the Recordings folder beneath it must
    // fail.
    write(path(QStringLiteral("app")), "a plain file where the folder should be");
    const FileStore store(url(QStringLiteral("app/inner")));

    // The capture checks that the failure surfaces only as the exception, with nothing printed to
    // standard output.
    const util::StandardOutputCapture printed;
    EXPECT_THROW(store.createRecordingUrl(FileStore::RecordingKind::gif, QStringLiteral("gif")),
        std::filesystem::filesystem_error);
    EXPECT_EQ(printed.lines(), QStringList());
}

TEST_F(FileStoreTest, AFileMadePrivateIsReadableByItsOwnerAloneAndKeepsWhatItHeld)
{
    const QString fresh = path(QStringLiteral("config/Tarnvik/settings.conf"));
    // The file and its missing parent folders are created, and the file is empty.
    FileStore::makePrivate(QUrl::fromLocalFile(fresh));
    EXPECT_EQ(QFileInfo(fresh).size(), 0);
    // 0x0077 covers every group and other bit of QFile::Permissions, so the result must keep owner
    // bits only. The hex print shows the full value if the check fails.
    EXPECT_EQ(QFile::permissions(fresh) & 0x0077, 0) << std::hex << int(QFile::permissions(fresh));

    const QString existing = path(QStringLiteral("open.conf"));
    write(existing, "kept");
    // The group and other read bits (0x40 and 0x04) are set beforehand so that makePrivate must
    // clear them. The later read shows the file's contents are untouched.
    QFile::setPermissions(
        existing, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    FileStore::makePrivate(QUrl::fromLocalFile(existing));
    EXPECT_EQ(QFile::permissions(existing) & 0x0077, 0);
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "kept");
}

TEST_F(FileStoreTest, CreatingAFolderOverAnythingThatExistsSucceedsAndTouchesNothing)
{
    write(path(QStringLiteral("plain")), "file");

    // An existing plain file at the path counts as already present: no exception is thrown and its
    // contents stay as they were.
    EXPECT_NO_THROW(FileStore::createDirectoryIfNeeded(url(QStringLiteral("plain"))));
    EXPECT_EQ(read(path(QStringLiteral("plain"))), QByteArray("file"));

    // Every missing folder along the path is created.
    FileStore::createDirectoryIfNeeded(url(QStringLiteral("a/b/c")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("a/b/c"))).isDir());
}

TEST_F(FileStoreTest, TellsWhetherAFolderIsEmpty)
{
    // A folder that does not exist counts as empty.
    EXPECT_TRUE(FileStore::isDirectoryEmpty(url(QStringLiteral("missing"))));
    QDir().mkpath(path(QStringLiteral("empty")));
    EXPECT_TRUE(FileStore::isDirectoryEmpty(url(QStringLiteral("empty"))));
    // A hidden file on its own makes the folder non-empty, and files() lists it. Unlike
    // isDirectoryEmpty, files() throws for a missing folder.
    write(path(QStringLiteral("hidden/.only")), "x");
    EXPECT_FALSE(FileStore::isDirectoryEmpty(url(QStringLiteral("hidden"))));
    EXPECT_EQ(
        FileStore::files(url(QStringLiteral("hidden"))), QList<QUrl>({url(QStringLiteral("hidden/.only"))}));
    EXPECT_THROW(FileStore::files(url(QStringLiteral("missing"))), std::filesystem::filesystem_error);
}

TEST_F(FileStoreTest, DeletingNothingSucceeds)
{
    // An empty URL and a path to nothing both return quietly.
    EXPECT_NO_THROW(FileStore::deleteFile(QUrl()));
    EXPECT_NO_THROW(FileStore::deleteFile(url(QStringLiteral("missing"))));
}

TEST_F(FileStoreTest, CopyReplacesOnlyWhenAsked)
{
    write(path(QStringLiteral("source")), "new");
    write(path(QStringLiteral("destination")), "old");

    // With Existing::fail, an existing destination makes the copy throw and leaves the destination
    // as it was.
    EXPECT_THROW(FileStore::copyFile(
                     url(QStringLiteral("source")), url(QStringLiteral("destination")), Existing::fail),
        std::filesystem::filesystem_error);
    EXPECT_EQ(read(path(QStringLiteral("destination"))), QByteArray("old"));

    FileStore::copyFile(url(QStringLiteral("source")), url(QStringLiteral("destination")), Existing::replace);
    EXPECT_EQ(read(path(QStringLiteral("destination"))), QByteArray("new"));
    EXPECT_EQ(read(path(QStringLiteral("source"))), QByteArray("new"));

    // With Existing::fail, a missing destination folder makes the copy throw, while the call below
    // using the default mode creates the folders and succeeds.
    EXPECT_THROW(FileStore::copyFile(
                     url(QStringLiteral("source")), url(QStringLiteral("no/folder/copy")), Existing::fail),
        std::filesystem::filesystem_error);
    FileStore::copyFile(url(QStringLiteral("source")), url(QStringLiteral("new/folder/copy")));
    EXPECT_EQ(read(path(QStringLiteral("new/folder/copy"))), QByteArray("new"));
}

TEST_F(FileStoreTest, MoveCreatesTheFolderAndNeverReplacesUnlessAsked)
{
    write(path(QStringLiteral("recording.mp4")), "movie");
    // Moving with Existing::fail still creates the missing destination folders, and the source
    // disappears.
    FileStore::moveFile(
        url(QStringLiteral("recording.mp4")), url(QStringLiteral("deep/er/recording.mp4")), Existing::fail);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("recording.mp4"))));
    EXPECT_EQ(read(path(QStringLiteral("deep/er/recording.mp4"))), QByteArray("movie"));

    write(path(QStringLiteral("other.mp4")), "other");
    // A taken destination under Existing::fail makes the move throw, and neither file changes.
    EXPECT_THROW(FileStore::moveFile(url(QStringLiteral("other.mp4")),
                     url(QStringLiteral("deep/er/recording.mp4")), Existing::fail),
        std::filesystem::filesystem_error);
    EXPECT_EQ(read(path(QStringLiteral("deep/er/recording.mp4"))), QByteArray("movie"));
    EXPECT_EQ(read(path(QStringLiteral("other.mp4"))), QByteArray("other"));

    FileStore::moveFile(
        url(QStringLiteral("other.mp4")), url(QStringLiteral("deep/er/recording.mp4")), Existing::replace);
    EXPECT_EQ(read(path(QStringLiteral("deep/er/recording.mp4"))), QByteArray("other"));
}

TEST_F(FileStoreTest, DeleteAllEmptiesTheFolderButKeepsIt)
{
    write(path(QStringLiteral("draft/slides.json")), "[]");
    write(path(QStringLiteral("draft/.hidden")), "x");
    write(path(QStringLiteral("draft/images/one.png")), "png");

    // Files, hidden files and subfolders are all removed alike.
    FileStore::deleteAllFiles(url(QStringLiteral("draft")));

    EXPECT_TRUE(QFileInfo(path(QStringLiteral("draft"))).isDir());
    EXPECT_TRUE(FileStore::isDirectoryEmpty(url(QStringLiteral("draft"))));
    // A missing folder is an error here, unlike in isDirectoryEmpty.
    EXPECT_THROW(
        FileStore::deleteAllFiles(url(QStringLiteral("missing"))), std::filesystem::filesystem_error);
}

TEST_F(FileStoreTest, LinksToOutsideFoldersAreNeverFollowed)
{
    // The outside file is checked after each operation, since any operation that followed a link
    // would change or delete it.
    const QString precious = outsideFile();

    // Delete-all removes a link inside the folder, not what it points to.
    linkToOutside(path(QStringLiteral("draft/link")));
    FileStore::deleteAllFiles(url(QStringLiteral("draft")));
    EXPECT_TRUE(FileStore::isDirectoryEmpty(url(QStringLiteral("draft"))));
    EXPECT_EQ(read(precious), QByteArray("precious"));

    // Deleting a link deletes the link.
    linkToOutside(path(QStringLiteral("link")));
    FileStore::deleteFile(url(QStringLiteral("link")));
    // isSymLink is checked rather than QFileInfo::exists, because exists follows the link and
    // would report on the outside folder instead.
    EXPECT_FALSE(QFileInfo(path(QStringLiteral("link"))).isSymLink());
    EXPECT_EQ(read(precious), QByteArray("precious"));

    // Replacing a destination that is a link replaces the link.
    write(path(QStringLiteral("source")), "new");
    linkToOutside(path(QStringLiteral("copied")));
    // The link at the destination is replaced by a regular file rather than written through.
    FileStore::copyFile(url(QStringLiteral("source")), url(QStringLiteral("copied")), Existing::replace);
    EXPECT_EQ(read(path(QStringLiteral("copied"))), QByteArray("new"));
    linkToOutside(path(QStringLiteral("moved")));
    FileStore::moveFile(url(QStringLiteral("source")), url(QStringLiteral("moved")), Existing::replace);
    EXPECT_EQ(read(path(QStringLiteral("moved"))), QByteArray("new"));
    EXPECT_EQ(read(precious), QByteArray("precious"));
    // The outside folder still holds only keep.txt, so neither the copy nor the move put a file
    // into it through a link.
    EXPECT_EQ(QDir(m_outside.path()).entryList(QDir::Files), QStringList({"keep.txt"}));

    // Copying a folder that holds a link copies the link, not the outside folder's contents.
    linkToOutside(path(QStringLiteral("tree/link")));
    // Copying a folder is recursive, and a link inside it arrives as a link.
    FileStore::copyFile(url(QStringLiteral("tree")), url(QStringLiteral("tree-copy")), Existing::fail);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("tree-copy/link"))).isSymLink());
}

TEST_F(FileStoreTest, TemporaryCopiesGoToAPrivateFolderAndReplaceEachOther)
{
    write(path(QStringLiteral("a/clip.png")), "first");
    write(path(QStringLiteral("b/clip.png")), "second");

    // Both sources have the same file name, so they map to the same place in the temporary folder
    // and the second copy overwrites the first.
    const QUrl first = FileStore::copyFileToTempDirectory(url(QStringLiteral("a/clip.png")));
    const QUrl second = FileStore::copyFileToTempDirectory(url(QStringLiteral("b/clip.png")));

    EXPECT_EQ(first, second);
    EXPECT_EQ(first.fileName(), QStringLiteral("clip.png"));
    EXPECT_EQ(read(second.toLocalFile()), QByteArray("second"));
    struct stat status { };
    // stat reads the raw mode bits, and 0700 means the folder is open to its owner only.
    ASSERT_EQ(::stat(FileStore::temporaryDirectory().toLocalFile().toLocal8Bit().constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_TRUE(FileStore::temporaryDirectory().toLocalFile().startsWith(
        FileStore::globalCacheDirectory().toLocalFile()));
}

TEST_F(FileStoreTest, ADroppedFolderIsCopiedUnderItsOwnNameBesideOtherPendingCopies)
{
    write(path(QStringLiteral("pending.png")), "pending");
    const QUrl pending = FileStore::copyFileToTempDirectory(url(QStringLiteral("pending.png")));
    write(path(QStringLiteral("Photos/one.png")), "one");

    // A dropped folder's URL ends in "/".
    const QUrl folder = QUrl::fromLocalFile(path(QStringLiteral("Photos")) + u'/');
    // The trailing slash is handled so that the copy takes the folder's own name, Photos.
    const QUrl copy = FileStore::copyFileToTempDirectory(folder);

    EXPECT_EQ(copy.toLocalFile(), FileStore::temporaryDirectory().toLocalFile() + QStringLiteral("/Photos"));
    EXPECT_EQ(read(copy.toLocalFile() + QStringLiteral("/one.png")), QByteArray("one"));
    // Copying a folder leaves earlier copies in the temporary folder in place.
    EXPECT_EQ(read(pending.toLocalFile()), QByteArray("pending"));
    // The filesystem root is refused, and this refusal also leaves the pending copy in place.
    EXPECT_THROW(FileStore::copyFileToTempDirectory(QUrl::fromLocalFile(QStringLiteral("/"))),
        std::filesystem::filesystem_error);
    EXPECT_EQ(read(pending.toLocalFile()), QByteArray("pending"));
}

TEST_F(FileStoreTest, ADroppedFolderTooLargeOrHoldingAPipeIsRefusedBeforeAnythingIsCopied)
{
    // A sparse file: its size counts, though it takes no room on the disk.
    write(path(QStringLiteral("Huge/movie.mp4")), QByteArray());
    // The size is set one byte past maximumFolderCopyBytes, so the folder's total exceeds the
    // limit by the smallest possible amount.
    std::filesystem::resize_file(
        path(QStringLiteral("Huge/movie.mp4")).toStdString(), FileStore::maximumFolderCopyBytes + 1);
    write(path(QStringLiteral("Piped/a.txt")), "a");
    // A named pipe is not a regular file. Mode 0600 gives its owner read and write access.
    ASSERT_EQ(::mkfifo(path(QStringLiteral("Piped/pipe")).toLocal8Bit().constData(), 0600), 0);

    for (const QString& name : {QStringLiteral("Huge"), QStringLiteral("Piped")}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THROW(FileStore::copyFileToTempDirectory(url(name)), std::filesystem::filesystem_error);
        // Nothing under the folder's name appears in the temporary folder, which shows the checks
        // run before any copying starts.
        EXPECT_FALSE(QFileInfo::exists(FileStore::temporaryDirectory().toLocalFile() + u'/' + name));
    }
}

TEST_F(FileStoreTest, RefusesUrlsThatAreNotFiles)
{
    // A URL with a non-file scheme is never reported as existing, and deleting it throws, unlike
    // the empty URL that deleteFile accepts.
    EXPECT_FALSE(FileStore::fileExists(QUrl(QStringLiteral("https://tarnvik.example/a.mp4"))));
    EXPECT_THROW(FileStore::deleteFile(QUrl(QStringLiteral("https://tarnvik.example/a.mp4"))),
        std::filesystem::filesystem_error);
}
