#pragma once

#include <QString>

namespace tarnvik::util {

// The shortest decimal text that reads back as exactly the same number, with whole numbers keeping
// one decimal place: 16 is "16.0", 0.5625 is "0.5625", 1e16 is "1e+16"; "inf", "-inf" and "nan".
QString decimalText(double value);

} // namespace tarnvik::util
