#pragma once

#include "Platform/Capture/NullCaptureDeviceProvider.h"
#include "Recorder/Canvas/CanvasObject.h"
#include "Recorder/Canvas/Slide.h"
#include "Recorder/Devices/DeviceManager.h"
#include "Util/DecodingError.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestData.h"

#include <QJsonDocument>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace tarnvik::recorder {

// Failure messages show canvas values as their descriptions rather than as bytes.
inline void PrintTo(const CanvasObject& object, std::ostream* out)
{
    *out << object.description().toStdString() << " id " << object.id.toStdString() << " at ("
         << object.translation().x() << ", " << object.translation().y() << ')';
}
inline void PrintTo(const Slide& slide, std::ostream* out)
{
    *out << slide.description().toStdString();
}

} // namespace tarnvik::recorder

namespace tarnvik::testing {

inline QJsonValue json(const char* text)
{
    const QJsonDocument document = parseJsonOrFail(QByteArray(text));
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// A device manager over a platform that lists no devices; tests hand it devices through its setters.
inline std::unique_ptr<recorder::DeviceManager> makeDeviceManager()
{
    const auto none = [] {
        return std::make_shared<platform::NullCaptureDeviceProvider>(QStringLiteral("no devices in tests"));
    };
    return std::make_unique<recorder::DeviceManager>(none(), none());
}

// Runs `decode`, which must throw a DecodingError of the kind whose message contains `text`.
inline void expectDecodingError(
    const std::function<void()>& decode, util::DecodingErrorKind kind, const QString& text)
{
    try {
        decode();
        ADD_FAILURE() << "decoded without error; expected " << text.toStdString();
    } catch (const util::DecodingError& error) {
        EXPECT_EQ(error.kind(), kind) << error.what();
        EXPECT_TRUE(error.message().contains(text))
            << error.what() << "\n  expected to contain: " << text.toStdString();
    }
}

} // namespace tarnvik::testing
