#include "Api/Core/StrictUrl.h"

namespace tarnvik::api {

std::optional<QUrl> parseStrictUrl(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    return url;
}

std::optional<QUrl> parseStrictUrl(const std::optional<QString>& text)
{
    return text ? parseStrictUrl(*text) : std::nullopt;
}

} // namespace tarnvik::api
