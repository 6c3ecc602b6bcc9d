#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace tarnvik::recorder {

// An angle that keeps the unit it was given in, so that a rotation stored in radians reads back in
// radians. Two angles are equal when they are the same angle, whatever their units.
struct Angle {
    enum class Unit {
        degrees = 1,
        radians,
    };

    double value = 0;
    Unit unit = Unit::degrees;

    static Angle degrees(double value) { return {value, Unit::degrees}; }
    static Angle radians(double value) { return {value, Unit::radians}; }

    double inDegrees() const;
    double inRadians() const;

    // {"value":1.5,"unit":{"radians":{}}}
    QJsonObject toJson(const QString& what) const;
    static Angle fromJson(const QJsonValue& value, const QString& codingPath = {});

    friend bool operator==(const Angle& a, const Angle& b) { return a.inDegrees() == b.inDegrees(); }
};

size_t qHash(const Angle& angle, size_t seed = 0);

} // namespace tarnvik::recorder
