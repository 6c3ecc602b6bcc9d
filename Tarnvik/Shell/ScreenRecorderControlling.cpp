/*
 * Defines the recorder-controlling interface's defaulted destructor out of line.
 */
#include "Tarnvik/Shell/ScreenRecorderControlling.h"

namespace tarnvik::app {

ScreenRecorderControlling::~ScreenRecorderControlling() = default;

} // namespace tarnvik::app
