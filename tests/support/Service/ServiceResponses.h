#pragma once

#include "tests/support/FakeTarnvikService.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <initializer_list>
#include <utility>

// The JSON the loopback Tarnvik service answers with, shaped as the real service's.
namespace tarnvik::testing::serviceresponses {

QJsonObject object(std::initializer_list<std::pair<const char*, QJsonValue>> members);

FakeTarnvikService::Response json(int status, const QJsonObject& body);
// {"error": …}, as the OAuth endpoints refuse.
FakeTarnvikService::Response oauthError(int status, const char* error);
// {"data": …}.
FakeTarnvikService::Response graphQLData(const QJsonObject& data);
// {"errors": [{"message": …}]}, as the service refuses a request it cannot run.
QJsonObject graphQLErrors(const QString& message);

// The Viewer query's "viewer" and "channel" until a test sets others.
QJsonObject defaultViewer();
QJsonObject defaultChannel();

QJsonObject pageInfo(bool hasNextPage, const QJsonValue& endCursor);
// The series numbered `index`, without videos or contributors.
QJsonObject series(int index, const QString& name);
// A video of the viewer, just made.
QJsonObject videoObject(const QString& id, const QString& title, const QString& visibility, const QUrl& url,
    const QJsonObject& viewer);
// A payload's error list with one validation error of the field.
QJsonArray validationErrors(const QString& message, const QString& field);

} // namespace tarnvik::testing::serviceresponses
