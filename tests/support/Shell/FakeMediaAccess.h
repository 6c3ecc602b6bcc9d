#pragma once

#include "Tarnvik/AppServices/MediaAccess.h"

namespace tarnvik::testing {

// Media access as the test sets it; the answer comes at once.
class FakeMediaAccess final : public app::MediaAccess {
public:
    void warmUpCaptureDevices() override { ++warmUps; }
    QCoro::Task<app::MediaAccessStatus> checkAccess() override;

    app::MediaAccessStatus status {true, true, true};
    int warmUps = 0;
};

} // namespace tarnvik::testing
