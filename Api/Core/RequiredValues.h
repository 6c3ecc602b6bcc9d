#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QUrl>

// The required points in time and URLs of a model conversion. A text that does not parse is handled as
// an absent required field: the conversion fails with ConversionError naming the model and the field,
// and no default stands in for the value.
namespace tarnvik::api {

// An RFC 3339 internet date and time (parseInternetDateTime).
QDateTime requiredDateTime(const QString& text, QStringView model, QStringView field);
// An absolute URL (parseStrictUrl).
QUrl requiredUrl(const QString& text, QStringView model, QStringView field);

} // namespace tarnvik::api
