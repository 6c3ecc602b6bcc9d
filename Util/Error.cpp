/*
 * Text helpers shared by the program's exceptions: message and text-form lookups that fall back to
 * what() for other exceptions, and the case-name formatting KindedError uses.
 */
#include "Util/Error.h"

namespace tarnvik::util {

// m_message is declared before m_utf8, so it is set first; the UTF-8 copy lives as long as the
// error, which what() relies on.
Error::Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8())
{
}

QString describe(const std::exception& error)
{
    if (const auto* ours = dynamic_cast<const Error*>(&error))
        return ours->message();
    return QString::fromUtf8(error.what());
}

QString caseText(const QString& name, const std::optional<QString>& payload)
{
    if (!payload)
        return name;
    QString quoted = *payload;
    // Backslashes are escaped before quotes, else the backslashes added for quotes would be
    // doubled: a"b becomes a\"b.
    quoted.replace(u'\\', QLatin1StringView("\\\\")).replace(u'"', QLatin1StringView("\\\""));
    return name + QLatin1StringView("(\"") + quoted + QLatin1StringView("\")");
}

QString textForm(const std::exception& error)
{
    if (const auto* ours = dynamic_cast<const Error*>(&error))
        return ours->textForm();
    return QString::fromUtf8(error.what());
}

QString describeCurrentException()
{
    try {
        // Rethrows the exception in flight so the catch clauses can sort it; with none in flight
        // std::terminate runs.
        throw;
    } catch (const std::exception& error) {
        return describe(error);
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

} // namespace tarnvik::util
