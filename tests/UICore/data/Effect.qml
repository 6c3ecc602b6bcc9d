import QtQuick
import Tarnvik.UICore

// A visual effect on its own, configured through its `effect` value.
VisualEffect {
}
