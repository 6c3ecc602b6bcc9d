/*
 * Each factory builds a state through the private Kind constructor and fills only its own kind's
 * field, so the others keep their defaults: fraction 0, no video, null error.
 */
#include "Recorder/Upload/UploadState.h"

namespace tarnvik::recorder {

UploadState UploadState::uploading(double fraction)
{
    UploadState state(Kind::uploading);
    state.m_fraction = fraction;
    return state;
}

UploadState UploadState::uploadSucceeded(api::Video video)
{
    UploadState state(Kind::uploadSucceeded);
    state.m_video = std::move(video);
    return state;
}

UploadState UploadState::uploadFailed(std::exception_ptr error)
{
    UploadState state(Kind::uploadFailed);
    state.m_error = std::move(error);
    return state;
}

} // namespace tarnvik::recorder
