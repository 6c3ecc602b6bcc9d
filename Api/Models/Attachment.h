#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace tarnvik::api::graphql {
class AttachmentFragment;
}

namespace tarnvik::api {

// A file or a link attached to a video.
struct Attachment {
    QString id;
    QString filename;
    qint64 byteSize = 0; // 0 when the service sends none
    QUrl url;
    std::optional<QString> serviceName; // the outside service that holds a linked attachment

    static Attachment fromFragment(const graphql::AttachmentFragment& fragment);

    // A link to an outside service: any service name, the empty one included.
    bool isExternalLink() const { return serviceName.has_value(); }

    friend bool operator==(const Attachment&, const Attachment&) = default;
};

size_t qHash(const Attachment& attachment, size_t seed = 0);

} // namespace tarnvik::api
