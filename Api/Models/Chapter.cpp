/*
 * Builds a Chapter from its GraphQL fragment, with its URL required, and hashes all four fields so
 * chapters that compare equal hash alike.
 */
#include "Api/Models/Chapter.h"

#include "Api/Core/ConversionError.h"
#include "Api/Core/Hashing.h"
#include "Api/Core/RequiredValues.h"
#include "Api/GraphQL/Fragments/ChapterFragment.h"

namespace tarnvik::api {

Chapter Chapter::fromFragment(const graphql::ChapterFragment& fragment)
{
    return converting(u"Chapter", [&] {
        return Chapter {
            .id = fragment.id(),
            .title = fragment.title(),
            .time = fragment.time(),
            .url = requiredUrl(fragment.url(), u"Chapter", u"url"),
        };
    });
}

size_t qHash(const Chapter& chapter, size_t seed)
{
    // The same fields the defaulted equality compares, so hash and equality agree.
    return hashFields(seed, chapter.id, chapter.title, chapter.time, chapter.url);
}

} // namespace tarnvik::api
