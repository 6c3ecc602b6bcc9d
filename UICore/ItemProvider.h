#pragma once

#include "Util/ContentType.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QMimeData;

namespace tarnvik::uicore {

// An item dropped on a view, which can hand over files of the content types it has.
class ItemProvider {
public:
    virtual ~ItemProvider() = default;

    virtual bool hasItemConforming(const util::ContentType& type) const = 0;

    // Calls `handler` once with the URL of a file of that type (nothing when the item gives no file).
    // The file may be valid only while the handler runs. Throws when the item cannot load it.
    virtual void loadFileRepresentation(
        const util::ContentType& type, const std::function<void(const std::optional<QUrl>&)>& handler) = 0;

    virtual QString description() const = 0;
};

// The files and pictures of a drop or a clipboard: local file URLs, and image data (PNG, JPEG, …)
// that is written to a temporary file while it is loaded. The data is copied out of the QMimeData
// when the provider is made, so the provider outlives the drop.
class MimeDataItemProvider final : public ItemProvider {
public:
    explicit MimeDataItemProvider(const QMimeData& data);

    bool hasItemConforming(const util::ContentType& type) const override;
    void loadFileRepresentation(const util::ContentType& type,
        const std::function<void(const std::optional<QUrl>&)>& handler) override;
    QString description() const override;

private:
    std::optional<QUrl> localFile(const util::ContentType& type) const;

    QList<QUrl> m_urls;
    QString m_imageFormat; // the MIME type of the image data, empty when there is none
    QByteArray m_imageData;
};

} // namespace tarnvik::uicore
