#pragma once

#include "Recorder/Canvas/Slide.h"

#include <QJsonObject>
#include <QList>

namespace tarnvik::recorder {

// A whole presentation as one value: {"slides":[…]}.
struct Presentation {
    QList<Slide> slides;

    bool isEmpty() const { return slides.isEmpty(); }
    // More than one slide, or one slide with an object.
    bool isDirty() const;

    QJsonObject toJson() const;
    static Presentation fromJson(const QJsonValue& value, const QString& codingPath = {});

    friend bool operator==(const Presentation&, const Presentation&) = default;
};

} // namespace tarnvik::recorder
