import QtQuick
import Tarnvik.UICore

// A translucent material behind other content, like a panel of frosted glass. Without a compositor
// that blurs, the material is a tinted, mostly opaque fill; both blending modes draw the same.
Item {
    id: root

    enum BlendMode { BehindWindow = 1, WithinWindow }
    enum Material { UnderWindowBackground = 1, Menu, HudWindow }
    enum Appearance { FollowWindow = 1, Light, Dark }

    // The whole configuration at once, as models give it (a dark panel, a slide's background
    // material); each of the three properties below may still be set on its own.
    property visualEffect effect
    property int blendMode: effect.blendMode
    property int material: effect.material
    property int appearance: effect.appearance

    readonly property bool isDark: appearance === VisualEffect.Appearance.Dark
        || (appearance === VisualEffect.Appearance.FollowWindow && Appearance.isDark)

    Rectangle {
        anchors.fill: parent
        radius: parent.radius !== undefined ? parent.radius : 0
        color: {
            switch (root.material) {
            case VisualEffect.Material.Menu:
                return root.isDark ? Qt.rgba(0.17, 0.16, 0.19, 0.94) : Qt.rgba(0.97, 0.97, 0.98, 0.94)
            case VisualEffect.Material.HudWindow:
                return root.isDark ? Qt.rgba(0.10, 0.10, 0.11, 0.82) : Qt.rgba(0.93, 0.93, 0.94, 0.82)
            default:
                return root.isDark ? Qt.rgba(0.14, 0.13, 0.16, 0.92) : Qt.rgba(0.95, 0.94, 0.96, 0.92)
            }
        }
    }
}
