#pragma once

#include <QString>
#include <QUrl>

namespace tarnvik::testing {

// A QML view or picture from this folder's data/.
inline QUrl fixture(const char* name)
{
    return QUrl::fromLocalFile(QStringLiteral(TARNVIK_TEST_DATA_DIR "/") + QLatin1StringView(name));
}

} // namespace tarnvik::testing
