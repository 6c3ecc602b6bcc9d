// The conversions of objects of a kind the answer tells; their log lines name this file.
#include "Api/Models/ObjectContainer.h"

#include "Api/Core/ConversionError.h"
#include "Api/Core/Hashing.h"
#include "Api/Core/Logging.h"
#include "Api/GraphQL/Fragments/AnnotationFragment.h"
#include "Api/GraphQL/Fragments/NotificationItemFragment.h"
#include "Api/GraphQL/Fragments/ObjectFragment.h"
#include "Api/GraphQL/Fragments/VideoWithSeriesFragment.h"

namespace tarnvik::api {

namespace {

// The video, and its series when it belongs to one.
void takeVideo(ObjectContainer& container, const graphql::VideoWithSeriesFragment& fragment)
{
    // Series is set only when the video belongs to one; otherwise the container's series member is
    // left untouched.
    container.video = Video::fromFragment(fragment.fragments().videoFragment());
    if (const auto series = fragment.series())
        container.series = Series::fromFragment(series->fragments().seriesFragment());
}

// A comment or a highlight, with the video it is on.
void takeAnnotation(ObjectContainer& container, const graphql::AnnotationFragment& fragment)
{
    // asComment is tried before asHighlight; an annotation of neither kind leaves the container
    // unchanged and logs nothing.
    if (const auto comment = fragment.asComment()) {
        // The video is taken before the comment, so a comment target ends up with video, its
        // series when present, and comment all set.
        takeVideo(container, comment->video().fragments().videoWithSeriesFragment());
        container.comment = Comment::fromFragment(comment->fragments().commentFragment());
    } else if (const auto highlight = fragment.asHighlight()) {
        takeVideo(container, highlight->video().fragments().videoWithSeriesFragment());
        container.highlight = Highlight::fromFragment(highlight->fragments().highlightFragment());
    }
}

// What the log says of an object of a kind without a member: its type name and identifier, never the
// rest of the map, which can hold e-mail addresses and other people's names.
void logUnsupported(QStringView fragmentName, const ResponseMap& map)
{
    // For example, ObjectFragment(__typename: "Foo", id: "x1"); the id part is left out when the
    // map's id is missing or not a string.
    QString dump = fragmentName.toString()
        + QStringLiteral("(__typename: \"%1\"").arg(map.value(u"__typename").toString());
    if (map.value(u"id").isString())
        dump += QStringLiteral(", id: \"%1\"").arg(map.value(u"id").toString());
    dump += u')';
    // One error line per object of an unhandled kind; nothing is thrown and the container stays
    // empty.
    logger().error(QStringLiteral("No supported object types found in data: %1!").arg(dump));
}

} // namespace

ObjectContainer ObjectContainer::fromFragment(const std::optional<graphql::ObjectFragment>& fragment)
{
    ObjectContainer container;
    // An absent fragment logs and returns an all-empty container without entering converting.
    if (!fragment) {
        logger().error(QStringLiteral("No object fragment provided!"));
        return container;
    }
    // The lambda returns nothing and fills container by reference, so the container, not
    // converting's result, is what the caller receives.
    converting(u"ObjectContainer", [&] {
        // Kinds are tested in this fixed order and only the first match is taken; comments and
        // highlights both go through takeAnnotation, which tests the kind again on the annotation
        // fragment.
        if (const auto video = fragment->asVideo())
            takeVideo(container, video->fragments().videoWithSeriesFragment());
        else if (const auto collection = fragment->asCollection())
            container.collectionItem =
                CollectionItem::fromFragment(collection->fragments().collectionItemFragment());
        else if (const auto user = fragment->asUser())
            container.user = User::fromFragment(user->fragments().userFragment());
        else if (const auto comment = fragment->asComment())
            takeAnnotation(container, comment->fragments().annotationFragment());
        else if (const auto highlight = fragment->asHighlight())
            takeAnnotation(container, highlight->fragments().annotationFragment());
        else if (const auto tag = fragment->asTag())
            container.tag = Tag::fromFragment(tag->fragments().tagFragment());
        else if (const auto series = fragment->asSeries())
            container.series = Series::fromFragment(series->fragments().seriesFragment());
        else
            logUnsupported(u"ObjectFragment", fragment->responseMap());
    });
    return container;
}

ObjectContainer ObjectContainer::fromFragment(const graphql::NotificationItemFragment& fragment)
{
    ObjectContainer container;
    converting(u"ObjectContainer", [&] {
        // A video is found through the spread video-with-series fragment rather than an asVideo
        // test. With no user, highlight or tag branch here, those kinds reach logUnsupported.
        if (const auto video = fragment.fragments().videoWithSeriesFragment())
            takeVideo(container, *video);
        else if (const auto collection = fragment.asCollection())
            container.collectionItem =
                CollectionItem::fromFragment(collection->fragments().collectionItemFragment());
        else if (const auto comment = fragment.asComment())
            takeAnnotation(container, comment->fragments().annotationFragment());
        else if (const auto tagging = fragment.asTagging())
            container.tagging = Tagging::fromFragment(tagging->fragments().taggingFragment());
        else if (const auto series = fragment.asSeries())
            container.series = Series::fromFragment(series->fragments().seriesFragment());
        else
            logUnsupported(u"NotificationItemFragment", fragment.responseMap());
    });
    return container;
}

size_t qHash(const ObjectContainer& container, size_t seed)
{
    // All eight members are hashed, in line with the defaulted operator==.
    return hashFields(seed, container.video, container.collectionItem, container.user, container.tag,
        container.tagging, container.series, container.comment, container.highlight);
}

} // namespace tarnvik::api
