/*
 * Defines the interface's virtual destructor once, outside the header.
 */
#include "Tarnvik/AppServices/ScreenRecorderControlling.h"

namespace tarnvik::app {

ScreenRecorderControlling::~ScreenRecorderControlling() = default;

} // namespace tarnvik::app
