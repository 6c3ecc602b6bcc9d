/*
 * Builds an Attachment from its GraphQL fragment and hashes it field by field, so attachments that
 * compare equal under the defaulted equality also hash alike.
 */
#include "Api/Models/Attachment.h"

#include "Api/Core/ConversionError.h"
#include "Api/Core/Hashing.h"
#include "Api/Core/RequiredValues.h"
#include "Api/GraphQL/Fragments/AttachmentFragment.h"

namespace tarnvik::api {

Attachment Attachment::fromFragment(const graphql::AttachmentFragment& fragment)
{
    return converting(u"Attachment", [&] {
        return Attachment {
            .id = fragment.id(),
            .filename = fragment.filename(),
            .byteSize = fragment.byteSize().value_or(0),
            .url = requiredUrl(fragment.url(), u"Attachment", u"url"),
            .serviceName = fragment.serviceName(),
        };
    });
}

size_t qHash(const Attachment& attachment, size_t seed)
{
    // Hashes the same five fields the defaulted equality compares, so equal attachments give equal
    // hashes.
    return hashFields(seed, attachment.id, attachment.filename, attachment.byteSize, attachment.url,
        attachment.serviceName);
}

} // namespace tarnvik::api
