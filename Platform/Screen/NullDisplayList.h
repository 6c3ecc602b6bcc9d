#pragma once

#include "Platform/Screen/DisplayList.h"

#include <QString>

namespace tarnvik::platform {

// Stands in where no display can be captured (no X server): every question fails with
// ScreenCaptureError(unavailable) "unavailable: " and the reason.
class NullDisplayList final : public DisplayList {
public:
    explicit NullDisplayList(QString reason);

    QList<Display> displays() const override;

private:
    const QString m_reason;
};

} // namespace tarnvik::platform
