/*
 * Measures wall-clock time as seconds in a double, taken from QDateTime's epoch milliseconds, so
 * the resolution is one millisecond. It formats a duration as seconds with three fraction digits
 * or as milliseconds with two, in the given locale.
 */
#include "Api/Client/Benchmark.h"

#include <QDateTime>

namespace tarnvik::api {

Benchmark::Benchmark(std::optional<double> start) : start(start.value_or(now()))
{
}

double Benchmark::now()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

double Benchmark::elapsed() const
{
    return now() - start;
}

QString Benchmark::elapsedSeconds(const QLocale& locale) const
{
    return secondsText(elapsed(), locale);
}

QString Benchmark::elapsedMilliseconds(const QLocale& locale) const
{
    return millisecondsText(elapsed(), locale);
}

QString Benchmark::secondsText(double seconds, const QLocale& locale)
{
    return locale.toString(seconds, 'f', 3) + u's';
}

QString Benchmark::millisecondsText(double seconds, const QLocale& locale)
{
    // For example, 0.215 seconds becomes 215 and is printed as "215.00ms".
    return locale.toString(seconds * 1000.0, 'f', 2) + QStringLiteral("ms");
}

} // namespace tarnvik::api
