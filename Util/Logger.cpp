#include "Util/Logger.h"

#include "Util/Error.h"
#include "Util/Strings.h"

namespace tarnvik::util {

Logger::Logger(QString package) : m_package(std::move(package))
{
}

QString Logger::fileName(QStringView fileIdentifier)
{
    QString name = fileIdentifier.mid(fileIdentifier.lastIndexOf(u'/') + 1).toString();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0)
        name.remove(name.mid(dot));
    return name;
}

void Logger::debug(const QString& message, SourceLocation location) const
{
    write(LogLevel::debug, message, location);
}

void Logger::error(const QString& message, SourceLocation location) const
{
    write(LogLevel::error, message, location);
}

void Logger::error(const std::exception& error, SourceLocation location) const
{
    write(LogLevel::error, textForm(error), location);
}

void Logger::write(LogLevel level, const QString& message, const SourceLocation& location) const
{
    // The name is cut before the level test, as every line pays for it anyway.
    LogEntry entry {level, subsystem, m_package, fileName(QString::fromUtf8(location.fileName)), QString(),
        location.fileName, location.line, location.functionName};
    const std::shared_ptr<LogSink> sink = currentLogSink();
    if (!sink->isEnabled(level))
        return;
    // Messages carry outside text (links, file names, the service's answers): each stays one line that
    // shows what it holds, so that no value can end a line or forge the next.
    entry.message = escapingControlCharacters(message);
    sink->write(entry);
}

} // namespace tarnvik::util
