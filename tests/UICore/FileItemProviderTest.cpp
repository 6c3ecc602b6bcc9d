/*
 * These tests check FileItemProvider. It takes an item provider and an ordered list of content
 * types, tries the types in turn, and copies the first file it gets into the FileStore temporary
 * directory under the file's own name. The result is cached in fileUrl. Drops are simulated with
 * MimeDataItemProvider over QMimeData, and ScriptedItemProvider fixes the answers and counts
 * loads. runTask drives the asynchronous loadFile to completion and throws FileItemProviderError
 * on failure.
 */
#include "UICore/FileItemProvider.h"

#include "Util/Error.h"
#include "Util/FileStore.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace tarnvik;
using tarnvik::testing::runTask;
using uicore::FileItemProvider;
using uicore::FileItemProviderError;
using uicore::FileItemProviderErrorKind;
using util::ContentType;

namespace {

// The order matters: image is tried first. When nothing matches, the error names the last type
// tried, text/uri-list for fileUrl.
const QList<ContentType> imageThenFile {ContentType::image(), ContentType::fileUrl()};

// Returns an empty array for an unreadable file, so a missing copy shows up as a content mismatch.
QByteArray read(const QUrl& url)
{
    QFile file(url.toLocalFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A provider whose answers the test sets, counting how often it is asked to load.
class ScriptedItemProvider final : public uicore::ItemProvider {
public:
    // `conforming` lists the types the item claims to have. `file` is what every load returns,
    // where nullopt means no file.
    QList<ContentType> conforming;
    std::optional<QUrl> file;
    int loads = 0;
    bool loadedOnTheMainThread = false;

    bool hasItemConforming(const ContentType& type) const override { return conforming.contains(type); }
    void loadFileRepresentation(
        const ContentType&, const std::function<void(const std::optional<QUrl>&)>& handler) override
    {
        // Counts every call, so the tests can see whether a result was cached or a type was
        // retried.
        ++loads;
        // Records whether this load ran on the application's main thread; the caching test expects
        // it did not.
        loadedOnTheMainThread = QThread::currentThread() == qApp->thread();
        // Calls the handler synchronously with the scripted answer.
        handler(file);
    }
    QString description() const override { return QStringLiteral("<ScriptedItemProvider>"); }
};

class FileItemProviderTest : public ::testing::Test {
protected:
    // Writes into the fixture's temporary folder. A failed open is reported through EXPECT_TRUE,
    // but the URL is still returned.
    QUrl write(const QString& name, const QByteArray& contents)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return QUrl::fromLocalFile(path);
    }

    // Puts the URLs into QMimeData the way a drag-and-drop of files would arrive.
    static std::shared_ptr<uicore::MimeDataItemProvider> dropOf(const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        return std::make_shared<uicore::MimeDataItemProvider>(data);
    }

    // Expects loadFile to throw and returns the error kind, copying the message when asked. If
    // loading succeeds, it records a failure and returns a default kind.
    static FileItemProviderErrorKind failureOf(FileItemProvider& provider, QString* message = nullptr)
    {
        try {
            runTask(provider.loadFile());
        } catch (const FileItemProviderError& error) {
            if (message)
                *message = error.message();
            return error.kind();
        }
        ADD_FAILURE() << "loading succeeded";
        return {};
    }

    // The temporary folder and everything written into it are removed when the fixture is
    // destroyed.
    QTemporaryDir m_folder;
};

} // namespace

// The copy keeps "Holiday.png" but is a different URL inside the temporary directory. It holds the
// same bytes, and fileUrl reports it afterwards.
TEST_F(FileItemProviderTest, ADroppedPictureIsCopiedUnderItsOwnName)
{
    const QUrl picture = write(QStringLiteral("Holiday.png"), "png bytes");
    FileItemProvider provider(dropOf({picture}), imageThenFile);

    const QUrl copy = runTask(provider.loadFile());

    EXPECT_EQ(copy.fileName(), QStringLiteral("Holiday.png"));
    EXPECT_NE(copy, picture);
    EXPECT_TRUE(copy.toLocalFile().startsWith(util::FileStore::temporaryDirectory().toLocalFile()));
    EXPECT_EQ(read(copy), QByteArray("png bytes"));
    EXPECT_EQ(provider.fileUrl(), copy);
}

// A .txt file is not taken as an image, so it is picked up by the second type, fileUrl.
TEST_F(FileItemProviderTest, AFileThatIsNoPictureComesThroughTheFileUrlType)
{
    FileItemProvider provider(dropOf({write(QStringLiteral("notes.txt"), "text")}), imageThenFile);

    EXPECT_EQ(runTask(provider.loadFile()).fileName(), QStringLiteral("notes.txt"));
}

// Plain text matches neither type. The message names text/uri-list, the last type tried, and
// fileUrl stays unset.
TEST_F(FileItemProviderTest, AnItemWithNoneOfTheTypesFailsWithTheLastType)
{
    QMimeData text;
    text.setText(QStringLiteral("just words"));
    FileItemProvider provider(std::make_shared<uicore::MimeDataItemProvider>(text), imageThenFile);

    QString message;
    EXPECT_EQ(failureOf(provider, &message), FileItemProviderErrorKind::missingRepresentation);
    EXPECT_EQ(message, QStringLiteral("No valid representation of type text/uri-list found"));
    EXPECT_EQ(provider.fileUrl(), std::nullopt);
}

// A remote URL has no local file, so the failure is missingFileUrl.
TEST_F(FileItemProviderTest, ALinkToTheWebIsNoFile)
{
    FileItemProvider provider(
        dropOf({QUrl(QStringLiteral("https://tarnvik.example/picture.png"))}), imageThenFile);

    QString message;
    EXPECT_EQ(failureOf(provider, &message), FileItemProviderErrorKind::missingFileUrl);
    EXPECT_EQ(message, QStringLiteral("Unable to obtain URL for file"));
}

// Picture bytes with no file behind them are written to a new file named "Dropped Image.png".
TEST_F(FileItemProviderTest, PictureDataWithoutAFileGetsAFileOfItsOwn)
{
    QMimeData data;
    data.setData(QStringLiteral("image/png"), "raw png");
    FileItemProvider provider(std::make_shared<uicore::MimeDataItemProvider>(data), imageThenFile);

    const QUrl copy = runTask(provider.loadFile());

    EXPECT_EQ(copy.fileName(), QStringLiteral("Dropped Image.png"));
    EXPECT_EQ(read(copy), QByteArray("raw png"));
}

// Two different files share the name "same.png". Both copies land on one path, and the later load
// overwrites the earlier one.
TEST_F(FileItemProviderTest, TwoFilesOfOneNameReplaceEachOtherInTheTemporaryFolder)
{
    QTemporaryDir other;
    const QUrl first = write(QStringLiteral("same.png"), "first");
    QFile second(other.filePath(QStringLiteral("same.png")));
    ASSERT_TRUE(second.open(QIODevice::WriteOnly));
    second.write("second");
    second.close();

    FileItemProvider one(dropOf({first}), imageThenFile);
    FileItemProvider two(dropOf({QUrl::fromLocalFile(second.fileName())}), imageThenFile);
    const QUrl firstCopy = runTask(one.loadFile());
    const QUrl secondCopy = runTask(two.loadFile());

    EXPECT_EQ(firstCopy, secondCopy);
    EXPECT_EQ(read(secondCopy), QByteArray("second"));
}

// The second loadFile returns the cached URL without asking the item again, so the load count
// stays at 1.
TEST_F(FileItemProviderTest, ASecondLoadAnswersFromTheFirst)
{
    auto item = std::make_shared<ScriptedItemProvider>();
    item->conforming = {ContentType::image()};
    item->file = write(QStringLiteral("once.png"), "x");
    FileItemProvider provider(item, imageThenFile);

    const QUrl first = runTask(provider.loadFile());
    const QUrl second = runTask(provider.loadFile());

    EXPECT_EQ(first, second);
    EXPECT_EQ(item->loads, 1);
    EXPECT_FALSE(item->loadedOnTheMainThread);
}

// With no file, both types are tried, giving 2 loads. The failure is not cached, so a later call
// succeeds once a file exists.
TEST_F(FileItemProviderTest, AFailedLoadTriesEveryTypeAgainNextTime)
{
    auto item = std::make_shared<ScriptedItemProvider>();
    item->conforming = {ContentType::image(), ContentType::fileUrl()};
    FileItemProvider provider(item, imageThenFile);

    EXPECT_EQ(failureOf(provider), FileItemProviderErrorKind::missingFileUrl);
    EXPECT_EQ(item->loads, 2);

    item->file = write(QStringLiteral("later.png"), "x");
    EXPECT_EQ(runTask(provider.loadFile()).fileName(), QStringLiteral("later.png"));
}

// An empty type list tries nothing and fails with missingFileUrl.
TEST_F(FileItemProviderTest, NoContentTypesMeansNoFile)
{
    FileItemProvider provider(dropOf({write(QStringLiteral("a.png"), "x")}), {});

    EXPECT_EQ(failureOf(provider), FileItemProviderErrorKind::missingFileUrl);
}
