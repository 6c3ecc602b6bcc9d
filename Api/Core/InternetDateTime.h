#pragma once

#include <QDateTime>
#include <QStringView>

#include <optional>

namespace tarnvik::api {

// The instant of an RFC 3339 internet date and time as the service writes it: "YYYY-MM-DDTHH:MM:SS"
// followed by "Z" or an offset "+HH:MM" / "-HH:MM", every field range-checked (month 1-12, the month's
// days, hour 0-23, minute and second 0-59, offset up to 23:59). Fractional seconds, a missing zone, an
// offset without its colon, a lower-case "t" or "z", a space for the "T" and anything around the text
// are refused. The result is in UTC. (Qt's ISO parser accepts much more than this.)
std::optional<QDateTime> parseInternetDateTime(QStringView text);

} // namespace tarnvik::api
