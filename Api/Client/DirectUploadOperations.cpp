// The two service ends of a direct upload: the slot the bytes go to, and the video made of them.
#include "Api/Client/APIClient.h"
#include "Api/Client/MutationPayload.h"
#include "Api/GraphQL/Mutations/CreateBlobMutation.h"

namespace tarnvik::api {

QCoro::Task<DirectUpload> APIClient::createBlob(
    QString filename, QString contentType, qint64 byteSize, QString checksum, Cancellation cancellation)
{
    graphql::CreateBlobMutation mutation(
        std::move(filename), byteSize, std::move(contentType), std::move(checksum));
    const auto data = co_await perform(mutation, std::move(cancellation));
    co_return converting(
        mutation, [&] { return DirectUpload::fromData(requirePayload(data.initiateDirectVideoUpload())); });
}

} // namespace tarnvik::api
