#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace tarnvik::api {

// The time one request takes, from just after its first log line to its result, on the wall clock.
struct Benchmark {
    // Seconds since the epoch.
    double start = 0;

    // Now, when no start is given.
    explicit Benchmark(std::optional<double> start = std::nullopt);

    static double now();

    double elapsed() const;
    // "0.215s": three fraction digits in the locale's notation ("1,500s" in German).
    QString elapsedSeconds(const QLocale& locale = QLocale()) const;
    // "215.00ms": milliseconds with two fraction digits.
    QString elapsedMilliseconds(const QLocale& locale = QLocale()) const;

    static QString secondsText(double seconds, const QLocale& locale = QLocale());
    static QString millisecondsText(double seconds, const QLocale& locale = QLocale());
};

} // namespace tarnvik::api
