/*
 * Converts an angle from its stored unit to either unit, encodes it as a value and a unit case,
 * and hashes it in degrees to match operator==.
 */
#include "Recorder/Canvas/Angle.h"

#include "Recorder/Canvas/CanvasCoding.h"

#include <QHashFunctions>

#include <numbers>

namespace tarnvik::recorder {

namespace {

constexpr coding::CaseNames<2> unitNames {QLatin1StringView("degrees"), QLatin1StringView("radians")};

const QString valueKey = QStringLiteral("value");
const QString unitKey = QStringLiteral("unit");

} // namespace

double Angle::inDegrees() const
{
    return unit == Unit::degrees ? value : value * 180 / std::numbers::pi;
}

double Angle::inRadians() const
{
    return unit == Unit::radians ? value : value * std::numbers::pi / 180;
}

QJsonObject Angle::toJson(const QString& what) const
{
    return {{valueKey, coding::encodeNumber(value, what)}, {unitKey, coding::encodeCase(unit, unitNames)}};
}

Angle Angle::fromJson(const QJsonValue& value, const QString& codingPath)
{
    const QJsonObject object = util::json::requireObject(value, codingPath);
    return {coding::decodeNumber(object, valueKey, codingPath),
        coding::decodeCase<Unit>(util::json::require(object, unitKey, codingPath),
            util::json::childPath(codingPath, unitKey), unitNames)};
}

size_t qHash(const Angle& angle, size_t seed)
{
    // Hashes the degree value, which is the quantity operator== compares, so an angle stored in
    // radians hashes like one stored in degrees whenever the two compare equal.
    return ::qHash(angle.inDegrees(), seed);
}

} // namespace tarnvik::recorder
