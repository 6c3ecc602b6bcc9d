#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// Reading the optional members of the JSON forms the program stores (the session's viewer and channel,
// users, groups). A member that is missing or null is none; one of another kind fails with
// util::DecodingError naming `path` and the key, as the required members of util::json do.
namespace tarnvik::api::storedjson {

std::optional<QString> optionalString(const QJsonObject& object, const QString& key, const QString& path);
std::optional<bool> optionalBool(const QJsonObject& object, const QString& key, const QString& path);
std::optional<QStringList> optionalStringArray(
    const QJsonObject& object, const QString& key, const QString& path);
// An absolute URL's text; a text that is no URL fails.
std::optional<QUrl> optionalUrl(const QJsonObject& object, const QString& key, const QString& path);

// Writes the member only when there is a value.
void insertIfPresent(QJsonObject& object, const QString& key, const std::optional<QString>& value);

} // namespace tarnvik::api::storedjson
