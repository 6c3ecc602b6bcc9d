#pragma once

#include "Api/Models/Channel.h"
#include "Api/Models/Viewer.h"

namespace tarnvik::api {

// The answer of the Viewer query: the signed-in user and the channel of the session. Sign-in builds
// the session from it, and the session can take a newer one in place of its viewer and channel.
struct ViewerChannel {
    Viewer viewer;
    Channel channel;

    static ViewerChannel fromData(const graphql::ViewerQuery::Data& data);
};

} // namespace tarnvik::api
