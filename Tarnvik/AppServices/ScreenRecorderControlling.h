#pragma once

#include "Tarnvik/AppServices/RecordingOwner.h"
#include "Tarnvik/Recording/ScreenRecorderConfiguration.h"

#include <functional>

namespace tarnvik::app {

// What the signed-in coordinator needs of a screen recorder controller, which runs one screen or GIF
// recording with its panels and ends itself through its close handler. Implemented by QObjects and
// released with deleteLater (see makeWindowController), as the close handler lets the last owner go.
//
// A controller told to finishRecording() is on its way out: it shows none of its windows again, and
// ends itself once its recording has ended.
class ScreenRecorderControlling : public RecordingOwner {
public:
    ~ScreenRecorderControlling() override;

    // The mode of its recorder.
    virtual ScreenRecorderConfiguration::Mode mode() const = 0;
    // Takes its windows off the screen without closing them.
    virtual void hideWindows() = 0;
    // Called once the recording is done, cancelled or given up.
    virtual void setCloseHandler(std::function<void()> handler) = 0;
};

} // namespace tarnvik::app
