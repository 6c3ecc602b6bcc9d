#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tarnvik::uicore {

// What the QML item VisualEffect draws behind a panel: how the material blends, which material, and
// an appearance forced on it. A value: models hand one to a view, which sets it as the item's
// `effect` (QML type `visualEffect`). The enumerations number their cases as the item's own do.
struct VisualEffect {
    Q_GADGET
    QML_VALUE_TYPE(visualEffect)
    // Numbers for QML: a binding in Qt 6.4 turns a scoped enumeration read from a value type into 0.
    Q_PROPERTY(int blendMode READ blendModeNumber)
    Q_PROPERTY(int material READ materialNumber)
    Q_PROPERTY(int appearance READ appearanceNumber)

public:
    enum class BlendMode {
        behindWindow = 1,
        withinWindow,
    };
    Q_ENUM(BlendMode)

    enum class Material {
        underWindowBackground = 1,
        menu,
        hudWindow,
    };
    Q_ENUM(Material)

    enum class Appearance {
        followWindow = 1, // as the window is drawn, light or dark with the desktop
        light,
        dark,
    };
    Q_ENUM(Appearance)

    BlendMode blendMode = BlendMode::behindWindow;
    Material material = Material::underWindowBackground;
    Appearance appearance = Appearance::followWindow;

    int blendModeNumber() const { return int(blendMode); }
    int materialNumber() const { return int(material); }
    int appearanceNumber() const { return int(appearance); }

    // The window's background material blended within the window, always dark whatever the desktop.
    static VisualEffect dark()
    {
        return {BlendMode::withinWindow, Material::underWindowBackground, Appearance::dark};
    }

    friend bool operator==(const VisualEffect&, const VisualEffect&) = default;
};

} // namespace tarnvik::uicore
