#pragma once

#include <QColor>
#include <QHash>
#include <QString>

namespace tarnvik::uicore {

// The UI kit's resources, compiled into the program: named colours, pictures, symbols and strings.
// Their absence is a packaging fault that stops the program with "unable to find bundle named
// Packages_UICore".
struct Assets {
    static constexpr const char* colorsFile = ":/tarnvik/uicore/Colors.json";
    static constexpr const char* imagesFolder = ":/tarnvik/uicore/images/";
    static constexpr const char* symbolsFolder = ":/tarnvik/uicore/symbols/";
    static constexpr const char* stringsFolder = ":/tarnvik/uicore/Localizable/";

    struct ColorPair {
        QColor light;
        QColor dark;
    };

    // Read once, on first use, from any thread.
    static const QHash<QString, ColorPair>& colors();

    // Stops the program when the UI kit's resources are not in it.
    static void requireResources();
};

} // namespace tarnvik::uicore
