/*
 * Turns the text of a required field into a date and time or a URL through the strict parsers.
 * When parsing fails it throws ConversionError with the model and field; the date error quotes the
 * text, the URL error does not.
 */
#include "Api/Core/RequiredValues.h"

#include "Api/Core/ConversionError.h"
#include "Api/Core/InternetDateTime.h"
#include "Api/Core/StrictUrl.h"

namespace tarnvik::api {

QDateTime requiredDateTime(const QString& text, QStringView model, QStringView field)
{
    std::optional<QDateTime> dateTime = parseInternetDateTime(text);
    if (!dateTime)
        throw ConversionError::invalidDateTime(model, field, text);
    return *dateTime;
}

QUrl requiredUrl(const QString& text, QStringView model, QStringView field)
{
    std::optional<QUrl> url = parseStrictUrl(text);
    if (!url)
        throw ConversionError::invalidUrl(model, field);
    return *url;
}

} // namespace tarnvik::api
