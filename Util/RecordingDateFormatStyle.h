#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace tarnvik::util {

// The date as it stands in recording file names: "yyyy-MM-dd' at 'h.mm.ss a" in the local time zone,
// with the locale's digits and its own AM/PM text, for example 2024-03-05 at 4.07.09 PM.
struct RecordingDateFormatStyle {
    QString format(const QDateTime& date, const QLocale& locale = QLocale()) const;

    friend bool operator==(const RecordingDateFormatStyle&, const RecordingDateFormatStyle&) = default;
};

} // namespace tarnvik::util
