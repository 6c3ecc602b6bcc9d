#pragma once

#include "Tarnvik/Recording/RecordingDelegate.h"
#include "Tarnvik/Recording/ScreenRecorderEngine.h"
#include "Tarnvik/Recording/ScreenRecorderEngineError.h"

#include <QCoro/QCoroTask>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tarnvik::testing {

// The delegate of an engine under test: notes each report, whether it came on the main thread, and
// the engine's start time when the start was reported.
class EngineEvents final : public app::RecordingDelegate {
public:
    void recordingDidStart() override;
    void recordingDidFinish(const QUrl& url) override;
    void recordingDidFail(const app::ScreenRecorderEngineError& error) override;

    // "start", "finish", "fail" in the order they came.
    QStringList events;
    bool allOnMainThread = true;
    std::optional<double> startTimeWhenStarted;
    QUrl finishedUrl;
    std::optional<app::ScreenRecorderEngineError> failure;
    std::weak_ptr<app::ScreenRecorderEngine> engine;

    bool hasEnded() const { return events.contains("finish") || events.contains("fail"); }
};

// Turns the main event loop until `condition` holds or the time is up; true when it held.
QCoro::Task<bool> eventually(std::function<bool()> condition, std::chrono::milliseconds timeout);

} // namespace tarnvik::testing
