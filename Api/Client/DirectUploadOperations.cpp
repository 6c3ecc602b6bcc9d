// The two service ends of a direct upload: the slot the bytes go to, and the video made of them.
#include "Api/Client/APIClient.h"
#include "Api/Client/MutationPayload.h"
#include "Api/GraphQL/Mutations/CreateBlobMutation.h"
#include "Api/GraphQL/Mutations/CreateVideoMutation.h"
#include "Api/GraphQL/Mutations/UploadVideoToSeriesMutation.h"

namespace tarnvik::api {

QCoro::Task<DirectUpload> APIClient::createBlob(
    QString filename, QString contentType, qint64 byteSize, QString checksum, Cancellation cancellation)
{
    const graphql::CreateBlobMutation operation(
        std::move(filename), byteSize, std::move(contentType), std::move(checksum));
    const QJsonObject data = co_await run(operation, std::move(cancellation));
    const auto payload = converting(
        operation, [&] { return requirePayload(checkedData(operation, data).initiateDirectVideoUpload()); });
    // The slot's own reading passes its failure on as it is: the header text's JSON error unchanged.
    co_return DirectUpload::fromData(payload);
}

namespace {

// The video of a payload that made one: a payload error is mutationError, no payload or no video
// invalidResponse.
template <typename Payload>
Video videoOf(const std::optional<Payload>& payload)
{
    return Video::fromFragment(
        requireObject(payload, [](const Payload& made) { return made.video(); }).fragments().videoFragment());
}

constexpr auto createdVideo = [](const graphql::CreateVideoMutation::Data& data) {
    return videoOf(data.createVideoFromDirectUpload());
};

} // namespace

QCoro::Task<Video> APIClient::createUnpublishedVideo(QString blobId, QString title, Cancellation cancellation)
{
    return request(
        graphql::CreateVideoMutation(std::move(blobId), std::move(title), std::nullopt,
            graphql::VideoVisibility::linkOnly, QList<QString>(), QList<QString>(), true, QList<QString>()),
        std::move(cancellation), createdVideo);
}

QCoro::Task<Video> APIClient::uploadVideoToSeries(QString blobId, QString seriesId, Cancellation cancellation)
{
    return request(graphql::UploadVideoToSeriesMutation(std::move(blobId), std::move(seriesId)),
        std::move(cancellation),
        [](const graphql::UploadVideoToSeriesMutation::Data& data) { return videoOf(data.result()); });
}

QCoro::Task<Video> APIClient::createVideo(QString blobId, VideoUploadForm form, Cancellation cancellation)
{
    QList<QString> userIds;
    for (const User& user : form.taggedUsers)
        userIds.append(user.id);
    return request(
        graphql::CreateVideoMutation(std::move(blobId), form.title, form.description, form.videoVisibility(),
            userIds, form.collectionIds(), true, form.directRecipientIds()),
        std::move(cancellation), createdVideo);
}

QString displayName(const graphql::VideoVisibility& visibility)
{
    switch (visibility.knownCase()) {
    case graphql::VideoVisibility::draft:
        return QStringLiteral("Draft");
    case graphql::VideoVisibility::onChannel:
        return QStringLiteral("Published");
    case graphql::VideoVisibility::linkOnly:
        return QStringLiteral("Unpublished");
    case graphql::VideoVisibility::private_:
        return QStringLiteral("Private");
    case graphql::VideoVisibility::unknown_:
        break;
    }
    return QString();
}

} // namespace tarnvik::api
