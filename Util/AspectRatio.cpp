/*
 * Fits an aspect ratio into a container and prints it.
 */
#include "Util/AspectRatio.h"

#include "Util/DecimalText.h"

#include <cmath>

namespace tarnvik::util {

bool AspectRatio::isPortraitWidescreen() const
{
    // 9:16 has a width ratio of 0.5625, so portrait ratios from about 0.41 to 0.71 count: 2:3
    // (0.667) does, 3:4 (0.75) does not.
    return isPortrait() && std::abs(widthRatio() - 9.0 / 16.0) < 0.15;
}

QRectF AspectRatio::centeredRect(const QRectF& container) const
{
    const double containerWidth = container.width();
    const double containerHeight = container.height();
    // A portrait container takes the ratio turned on its side.
    const AspectRatio oriented = containerWidth < containerHeight ? inverted() : *this;
    double resultHeight = containerHeight;
    // Full height is tried first, then full width: 16:9 in 400×300 gives 533.3 wide, too wide, so
    // it becomes 400×225 at y 37.5.
    double resultWidth = containerHeight * oriented.width / oriented.height;
    if (resultWidth > containerWidth) {
        resultWidth = containerWidth;
        resultHeight = containerWidth * oriented.height / oriented.width;
    }
    return {
        (containerWidth - resultWidth) / 2, (containerHeight - resultHeight) / 2, resultWidth, resultHeight};
}

QString AspectRatio::description() const
{
    return QStringLiteral("<AspectRatio %1:%2, isPortrait? %3>")
        .arg(decimalText(width), decimalText(height),
            isPortrait() ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace tarnvik::util
