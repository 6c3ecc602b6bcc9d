#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace tarnvik::api {

// The body of an OAuth request ("application/x-www-form-urlencoded"): name=value pairs joined by "&",
// each value percent-encoded so that only letters, marks and digits (any script) stay as they are and
// every other character becomes "%XX" per UTF-8 byte. Names are fixed ASCII and written as they are.
// The PKCE verifier's hyphens are sent as %2D, a redirect URI's ":" and "/" as %3A and %2F.
QByteArray formBody(const QMap<QString, QString>& parameters);

// One value encoded as above.
QByteArray formEncoded(const QString& value);

} // namespace tarnvik::api
