#include "UICore/FileItemProvider.h"

#include "Util/FileStore.h"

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
    std::exception_ptr lastError;
    for (const util::ContentType& type : m_contentTypes) {
        try {
            m_fileUrl = loadFile(type);
            co_return QUrl(*m_fileUrl);
        } catch (...) {
            lastError = std::current_exception();
        }
    }
    if (!lastError) // no content type to try
        throw FileItemProviderError::missingFileUrl();
    std::rethrow_exception(lastError);
}

QUrl FileItemProvider::loadFile(const util::ContentType& type)
{
    if (!m_itemProvider->hasItemConforming(type))
        throw FileItemProviderError::missingRepresentation(type);
    QUrl copy;
    m_itemProvider->loadFileRepresentation(type, [&](const std::optional<QUrl>& file) {
        if (!file || !file->isLocalFile())
            throw FileItemProviderError::missingFileUrl();
        // The item's file may vanish once this handler returns, so the copy is made here.
        copy = util::FileStore::copyFileToTempDirectory(*file);
    });
    if (copy.isEmpty())
        throw FileItemProviderError::missingFileUrl();
    return copy;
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
