/*
 * Maps each of the nine anchors to a display label, to an offset that points from its edge or
 * corner into a rectangle, and to a Qt alignment, each by one switch over every case.
 * cornerAnchor() sorts a point into one of the four corner quadrants. The JSON pair stores an
 * anchor as a one-key case object through the shared coding helpers, using the names below.
 */
#include "Recorder/Canvas/Anchor.h"

#include "Recorder/Canvas/CanvasCoding.h"
#include "Recorder/Logging.h"
#include "Util/DecimalText.h"
#include "Util/Geometry.h"

namespace tarnvik::recorder {

namespace {

// Listed in the enum's order, because the coding helpers take the case with raw value n from index
// n - 1: topLeft (1) is index 0 and bottomRight (9) is index 8.
constexpr coding::CaseNames<9> anchorNames {
    QLatin1StringView("topLeft"),
    QLatin1StringView("top"),
    QLatin1StringView("topRight"),
    QLatin1StringView("left"),
    QLatin1StringView("center"),
    QLatin1StringView("right"),
    QLatin1StringView("bottomLeft"),
    QLatin1StringView("bottom"),
    QLatin1StringView("bottomRight"),
};

} // namespace

QString displayName(Anchor anchor)
{
    switch (anchor) {
    case Anchor::topLeft:
        return QStringLiteral("Top-left");
    case Anchor::top:
        return QStringLiteral("Top");
    case Anchor::topRight:
        return QStringLiteral("Top-right");
    case Anchor::left:
        return QStringLiteral("Left");
    case Anchor::center:
        return QStringLiteral("Center");
    case Anchor::right:
        return QStringLiteral("Right");
    case Anchor::bottomLeft:
        return QStringLiteral("Bottom-left");
    case Anchor::bottom:
        return QStringLiteral("Bottom");
    case Anchor::bottomRight:
        return QStringLiteral("Bottom-right");
    }
    // Every case above returns, so control gets here only with a value outside the enumeration.
    Q_UNREACHABLE();
    return {};
}

QSizeF offset(Anchor anchor, double distance)
{
    // Qt's y axis points down, so a positive height moves down: bottomRight with distance 10 gives
    // (-10, -10), which is up and to the left of that corner.
    switch (anchor) {
    case Anchor::topLeft:
        return {distance, distance};
    case Anchor::top:
        return {0, distance};
    case Anchor::topRight:
        return {-distance, distance};
    case Anchor::left:
        return {distance, 0};
    case Anchor::center:
        return {0, 0};
    case Anchor::right:
        return {-distance, 0};
    case Anchor::bottomLeft:
        return {distance, -distance};
    case Anchor::bottom:
        return {0, -distance};
    case Anchor::bottomRight:
        return {-distance, -distance};
    }
    Q_UNREACHABLE();
    return {};
}

Qt::Alignment alignment(Anchor anchor)
{
    // The anchor's row picks the vertical flag and its column picks the horizontal one; the centre
    // takes AlignCenter, which sets both centre flags.
    switch (anchor) {
    case Anchor::topLeft:
        return Qt::AlignTop | Qt::AlignLeading;
    case Anchor::top:
        return Qt::AlignTop | Qt::AlignHCenter;
    case Anchor::topRight:
        return Qt::AlignTop | Qt::AlignTrailing;
    case Anchor::left:
        return Qt::AlignVCenter | Qt::AlignLeading;
    case Anchor::center:
        return Qt::AlignCenter;
    case Anchor::right:
        return Qt::AlignVCenter | Qt::AlignTrailing;
    case Anchor::bottomLeft:
        return Qt::AlignBottom | Qt::AlignLeading;
    case Anchor::bottom:
        return Qt::AlignBottom | Qt::AlignHCenter;
    case Anchor::bottomRight:
        return Qt::AlignBottom | Qt::AlignTrailing;
    }
    Q_UNREACHABLE();
    return {};
}

Anchor cornerAnchor(const QPointF& point, const QRectF& rect)
{
    const double halfWidth = rect.width() * 0.5;
    const double halfHeight = rect.height() * 0.5;
    const double x = point.x();
    const double y = point.y();
    // The left and top tests measure from 0, while the right and bottom tests measure from the far
    // edge. For (0, 0, 200, 100) and the point (150, 20), the halves are 100 and 50, so right and
    // top hold and the result is topRight.
    const bool left = halfWidth > x;
    const bool right = rect.right() - halfWidth < x;
    const bool top = halfHeight > y;
    const bool bottom = rect.bottom() - halfHeight < y;
    if (left && top)
        return Anchor::topLeft;
    if (right && top)
        return Anchor::topRight;
    if (left && bottom)
        return Anchor::bottomLeft;
    if (right && bottom)
        return Anchor::bottomRight;
    // Reached when a coordinate lies exactly on a midline (x = 100 above) or is NaN, because every
    // comparison with NaN is false; the size logged is the two halves.
    logger().error(
        QStringLiteral("no anchor found for point: (%1, %2) in rect: Anchor, targetSize: %3")
            .arg(util::decimalText(x), util::decimalText(y), util::sizeText(QSizeF(halfWidth, halfHeight))));
    return Anchor::center;
}

QJsonObject toJson(Anchor anchor)
{
    return coding::encodeCase(anchor, anchorNames);
}

Anchor anchorFromJson(const QJsonValue& value, const QString& codingPath)
{
    return coding::decodeCase<Anchor>(value, codingPath, anchorNames);
}

} // namespace tarnvik::recorder
