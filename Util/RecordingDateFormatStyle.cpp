#include "Util/RecordingDateFormatStyle.h"

namespace tarnvik::util {

QString RecordingDateFormatStyle::format(const QDateTime& date, const QLocale& locale) const
{
    const QDateTime local = date.toLocalTime();
    const QTime time = local.time();
    // Qt's "AP" would upper-case the locale's marker, so the 12-hour clock is composed here and the
    // marker taken as the locale writes it.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const QTime clock(hour12, time.minute(), time.second());
    const QString marker = time.hour() < 12 ? locale.amText() : locale.pmText();
    return locale.toString(local.date(), u"yyyy-MM-dd") + QLatin1StringView(" at ")
        + locale.toString(clock, u"h.mm.ss") + u' ' + marker;
}

} // namespace tarnvik::util
