#pragma once

#include "UICore/ItemProvider.h"
#include "Util/ContentType.h"
#include "Util/Error.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QUrl>

#include <memory>
#include <optional>

namespace tarnvik::uicore {

enum class FileItemProviderErrorKind {
    missingRepresentation = 1,
    missingFileUrl,
};

// "No valid representation of type <identifier> found" or "Unable to obtain URL for file".
class FileItemProviderError : public util::KindedError<FileItemProviderErrorKind> {
public:
    static FileItemProviderError missingRepresentation(const util::ContentType& type);
    static FileItemProviderError missingFileUrl();

private:
    using KindedError::KindedError;
};

// Turns a dropped item into a file of the program's own: the first content type the item can give,
// copied into the private temporary folder on a thread of the application's pool (so the item
// provider is asked from that thread). One per dropped item; it must outlive its loadFile().
class FileItemProvider {
public:
    FileItemProvider(std::shared_ptr<ItemProvider> itemProvider, QList<util::ContentType> contentTypes);

    // The copy's URL; a second call answers from the first success without asking the item again.
    // When every type fails, the error of the last one tried is thrown.
    QCoro::Task<QUrl> loadFile();

    const std::optional<QUrl>& fileUrl() const { return m_fileUrl; }
    QString description() const;

private:
    std::shared_ptr<ItemProvider> m_itemProvider;
    QList<util::ContentType> m_contentTypes;
    std::optional<QUrl> m_fileUrl;
};

} // namespace tarnvik::uicore
