/*
 * Builds the Viewer query's answer from its data, the viewer from its fragment and the channel
 * from the channel data, inside one converting call labelled "ViewerChannel".
 */
#include "Api/Models/ViewerChannel.h"

#include "Api/Core/ConversionError.h"

namespace tarnvik::api {

ViewerChannel ViewerChannel::fromData(const graphql::ViewerQuery::Data& data)
{
    return converting(u"ViewerChannel", [&] {
        return ViewerChannel {
            .viewer = Viewer::fromFragment(data.viewer().fragments().viewerFragment()),
            .channel = Channel::fromData(data.channel()),
        };
    });
}

} // namespace tarnvik::api
