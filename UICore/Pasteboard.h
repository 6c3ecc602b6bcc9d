#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tarnvik::uicore {

// Raw data of one type on the desktop's clipboard. Linux clipboards hold one payload per type, so a
// list of items travels as one payload that its reader splits. Main thread only.
struct Pasteboard {
    // The clipboard's data of that type; nothing when it holds none.
    static std::optional<QByteArray> readData(const QString& type);
    // Clears the clipboard, then puts the data on it under the type.
    static void writeData(const QByteArray& data, const QString& type);
    static void clear();
};

} // namespace tarnvik::uicore
