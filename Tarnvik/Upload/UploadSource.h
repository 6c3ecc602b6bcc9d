#pragma once

namespace tarnvik::app {

// Whether the file of an upload window is a recording the application just made.
enum class UploadSource {
    recording = 1,
    chosenFile,
};

} // namespace tarnvik::app
