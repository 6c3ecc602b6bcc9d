#pragma once

#include "Util/LogSink.h"

#include <QString>

#include <exception>

namespace tarnvik::util {

// Where a log line was written: the caller's file, line and function, filled in by default arguments.
// (std::source_location needs a compiler built-in that clang 14 lacks; these built-ins exist in both.)
struct SourceLocation {
    const char* fileName = "";
    int line = 0;
    const char* functionName = "";

    static constexpr SourceLocation current(const char* file = __builtin_FILE(), int line = __builtin_LINE(),
        const char* function = __builtin_FUNCTION()) noexcept
    {
        return {file, line, function};
    }
};

// A module's logger: one per module, made with the module's package name ("Desktop", "Recorder",
// "Api", "Auth"), which is also the category of its lines. Every line names the source file that
// wrote it, and is one line: control characters in a message (new lines, NUL, …) are written out
// ("\n", "\u{0}"), as messages carry outside text. Copy freely; any thread may log.
class Logger {
public:
    static inline const QString subsystem = QStringLiteral("com.tarnvik.ios");

    explicit Logger(QString package);

    const QString& package() const { return m_package; }

    void debug(const QString& message, SourceLocation location = SourceLocation::current()) const;
    void error(const QString& message, SourceLocation location = SourceLocation::current()) const;
    // Logs the error's default text form (its case name and payload, util::textForm()) at error level,
    // in the same shape as a message.
    void error(const std::exception& error, SourceLocation location = SourceLocation::current()) const;

    // The file name a line names: the last piece of the path, less every occurrence of its extension.
    static QString fileName(QStringView fileIdentifier);

private:
    void write(LogLevel level, const QString& message, const SourceLocation& location) const;

    QString m_package;
};

} // namespace tarnvik::util
