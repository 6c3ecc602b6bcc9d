#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

namespace tarnvik::util {

// A width-to-height proportion. The parts stay as given and are never reduced: 16:9 and 1920:1080
// are different values of the same shape.
struct AspectRatio {
    double width = 0;
    double height = 0;

    static const AspectRatio widescreen;
    static const AspectRatio widescreenPortrait;
    static const AspectRatio square;

    static AspectRatio fromSize(const QSizeF& size) { return {size.width(), size.height()}; }

    QSizeF size() const { return {width, height}; }
    bool isPortrait() const { return width < height; }
    bool isLandscape() const { return width > height; }
    bool isSquare() const { return width == height; }
    // Portrait and within 0.15 of 9:16.
    bool isPortraitWidescreen() const;
    double widthRatio() const { return width / height; }
    double heightRatio() const { return height / width; }
    double heightFor(double givenWidth) const { return height / width * givenWidth; }
    double widthFor(double givenHeight) const { return width / height * givenHeight; }
    AspectRatio inverted() const { return {height, width}; }

    // The largest rectangle of this proportion, turned to match the container's orientation, centred
    // in the container, in the container's own coordinates (its origin is not added).
    QRectF centeredRect(const QRectF& container) const;

    // "<AspectRatio 16.0:9.0, isPortrait? false>"
    QString description() const;

    friend bool operator==(const AspectRatio&, const AspectRatio&) = default;
};

inline constexpr AspectRatio AspectRatio::widescreen {16, 9};
inline constexpr AspectRatio AspectRatio::widescreenPortrait {9, 16};
inline constexpr AspectRatio AspectRatio::square {1, 1};

} // namespace tarnvik::util
