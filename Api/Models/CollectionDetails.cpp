/*
 * Copies a collection's identity and settings out of its GraphQL fragment and hashes every field,
 * so details that compare equal also hash alike.
 */
#include "Api/Models/CollectionDetails.h"

#include "Api/Core/ConversionError.h"
#include "Api/Core/Hashing.h"
#include "Api/GraphQL/Fragments/CollectionDetailsFragment.h"

namespace tarnvik::api {

CollectionDetails CollectionDetails::fromFragment(const graphql::CollectionDetailsFragment& fragment)
{
    return converting(u"CollectionDetails", [&] {
        return CollectionDetails {
            .id = fragment.id(),
            .name = fragment.name(),
            .description = fragment.description(),
            .isSecret = fragment.isSecret(),
            .isSubscribed = fragment.viewerIsSubscribed(),
        };
    });
}

size_t qHash(const CollectionDetails& details, size_t seed)
{
    // The five fields the defaulted equality compares.
    return hashFields(
        seed, details.id, details.name, details.description, details.isSecret, details.isSubscribed);
}

} // namespace tarnvik::api
