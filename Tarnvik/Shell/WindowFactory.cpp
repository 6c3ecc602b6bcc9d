/*
 * Gives the abstract window factory its out-of-line virtual destructor.
 */
#include "Tarnvik/Shell/WindowFactory.h"

namespace tarnvik::app {

WindowFactory::~WindowFactory() = default;

} // namespace tarnvik::app
