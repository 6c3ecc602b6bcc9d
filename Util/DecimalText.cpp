/*
 * Formats a double as shortest round-trip text with std::to_chars; nan and the infinities are
 * handled first.
 */
#include "Util/DecimalText.h"

#include <charconv>
#include <cmath>

namespace tarnvik::util {

QString decimalText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    char buffer[32];
    const auto [end, error] = std::to_chars(std::begin(buffer), std::end(buffer), value);
    Q_ASSERT(error == std::errc());
    QString text = QString::fromLatin1(buffer, end - buffer);
    // to_chars gives "16" for 16.0, so ".0" is added; text with an exponent such as "1e+16" is
    // left as is.
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QLatin1StringView(".0");
    return text;
}

} // namespace tarnvik::util
