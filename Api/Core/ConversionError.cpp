/*
 * Builds the conversion error of one model field. The path joins model and field with a dot, and
 * the message reads "Cannot convert Comment.createdAt: " followed by the reason. Each factory
 * supplies the kind and the reason; only invalidDateTime quotes the text that failed.
 */
#include "Api/Core/ConversionError.h"

namespace tarnvik::api {

namespace {

QString fieldPath(QStringView model, QStringView field)
{
    return model.toString() + u'.' + field.toString();
}

} // namespace

ConversionError::ConversionError(Kind kind, QString path, QString reason)
    : KindedError(kind, QStringLiteral("Cannot convert %1: %2").arg(path, reason)), m_path(std::move(path)),
      m_reason(std::move(reason))
{
}

ConversionError ConversionError::missingField(QStringView model, QStringView field, const QString& reason)
{
    return ConversionError(Kind::missingField, fieldPath(model, field), reason);
}

ConversionError ConversionError::invalidDateTime(QStringView model, QStringView field, const QString& text)
{
    return ConversionError(Kind::invalidDateTime, fieldPath(model, field),
        QStringLiteral("\"%1\" is no RFC 3339 date and time").arg(text));
}

ConversionError ConversionError::invalidUrl(QStringView model, QStringView field)
{
    return ConversionError(
        Kind::invalidUrl, fieldPath(model, field), QStringLiteral("the text is no valid URL"));
}

} // namespace tarnvik::api
