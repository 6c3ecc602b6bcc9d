#pragma once

#include "Util/LogSink.h"

#include <QString>

#include <exception>
#include <source_location>

namespace tarnvik::util {

// A module's logger: one per module, made with the module's package name ("Desktop", "Recorder",
// "Api", "Auth"), which is also the category of its lines. Every line names the source file that
// wrote it. Copy freely; any thread may log.
class Logger {
public:
    static inline const QString subsystem = QStringLiteral("com.tarnvik.ios");

    explicit Logger(QString package);

    const QString& package() const { return m_package; }

    void debug(const QString& message, std::source_location location = std::source_location::current()) const;
    void error(const QString& message, std::source_location location = std::source_location::current()) const;
    // Logs the error's own text at error level, in the same shape as the text form.
    void error(const std::exception& error,
        std::source_location location = std::source_location::current()) const;

    // The file name a line names: the last piece of the path, less every occurrence of its extension.
    static QString fileName(QStringView fileIdentifier);

private:
    void write(LogLevel level, const QString& message, const std::source_location& location) const;

    QString m_package;
};

} // namespace tarnvik::util
