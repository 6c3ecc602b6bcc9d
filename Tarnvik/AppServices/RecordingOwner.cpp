/*
 * Defines the interface's virtual destructor once, outside the header.
 */
#include "Tarnvik/AppServices/RecordingOwner.h"

namespace tarnvik::app {

RecordingOwner::~RecordingOwner() = default;

} // namespace tarnvik::app
