#include "UICore/FileItemProvider.h"

#include "Util/FileStore.h"
#include "Util/MainThread.h"

#include <exception>

namespace tarnvik::uicore {

FileItemProviderError FileItemProviderError::missingRepresentation(const util::ContentType& type)
{
    return {FileItemProviderErrorKind::missingRepresentation,
        QStringLiteral("No valid representation of type %1 found").arg(type.identifier()), type.identifier()};
}

FileItemProviderError FileItemProviderError::missingFileUrl()
{
    return {FileItemProviderErrorKind::missingFileUrl, QStringLiteral("Unable to obtain URL for file"),
        std::nullopt};
}

namespace {

QUrl loadFileOfType(ItemProvider& itemProvider, const util::ContentType& type)
{
    if (!itemProvider.hasItemConforming(type))
        throw FileItemProviderError::missingRepresentation(type);
    QUrl copy;
    itemProvider.loadFileRepresentation(type, [&](const std::optional<QUrl>& file) {
        if (!file || !file->isLocalFile())
            throw FileItemProviderError::missingFileUrl();
        // The item's file may vanish once this handler returns, so the copy is made here.
        copy = util::FileStore::copyFileToTempDirectory(*file);
    });
    if (copy.isEmpty())
        throw FileItemProviderError::missingFileUrl();
    return copy;
}

// Tries each type in order; the error of the last one tried when none gives a file.
QUrl loadFirstFile(ItemProvider& itemProvider, const QList<util::ContentType>& types)
{
    std::exception_ptr lastError;
    for (const util::ContentType& type : types) {
        try {
            return loadFileOfType(itemProvider, type);
        } catch (...) {
            lastError = std::current_exception();
        }
    }
    if (!lastError) // no content type to try
        throw FileItemProviderError::missingFileUrl();
    std::rethrow_exception(lastError);
}

} // namespace

FileItemProvider::FileItemProvider(
    std::shared_ptr<ItemProvider> itemProvider, QList<util::ContentType> contentTypes)
    : m_itemProvider(std::move(itemProvider)), m_contentTypes(std::move(contentTypes))
{
}

QCoro::Task<QUrl> FileItemProvider::loadFile()
{
    // co_return copies explicitly: QCoro moves from any lvalue it is given, members included.
    if (m_fileUrl)
        co_return QUrl(*m_fileUrl);
    auto load = [itemProvider = m_itemProvider, types = m_contentTypes] {
        return loadFirstFile(*itemProvider, types);
    };
    // Off the main thread: a dropped folder can be large.
    m_fileUrl = co_await util::runInBackground(std::move(load));
    co_return QUrl(*m_fileUrl);
}

QString FileItemProvider::description() const
{
    QStringList types;
    for (const util::ContentType& type : m_contentTypes)
        types.append(type.identifier());
    return QStringLiteral("<FileItemProvider %1, contentTypes: [%2]>")
        .arg(m_itemProvider->description(), types.join(QLatin1StringView(", ")));
}

} // namespace tarnvik::uicore
