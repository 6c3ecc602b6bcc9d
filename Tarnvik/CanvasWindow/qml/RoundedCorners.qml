import QtQuick
import QtQuick.Shapes

// Paints the four corners outside a rounded rectangle of `radius` in `color`, the colour of what lies
// beneath, so that what it covers looks clipped to rounded corners. Qt Quick's software renderer,
// which draws the window where there is no GPU, clips only to rectangles and draws no masks; this
// draws the same in every renderer.
//   RoundedCorners { anchors.fill: parent; radius: 8; color: Colors.bgSurface }
Shape {
    id: corners
    property real radius: 8
    property color color: "black"

    readonly property real r: Math.min(radius, width / 2, height / 2)

    antialiasing: true
    // The GPU renderers smooth a shape's edges only through multisampling.
    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
    layer.samples: 4

    ShapePath {
        fillColor: corners.color
        strokeColor: "transparent"
        strokeWidth: 0

        // Each corner: from the rectangle's corner along one edge, round the arc, back to the corner.
        startX: 0; startY: 0
        PathLine { x: corners.r; y: 0 }
        PathArc { x: 0; y: corners.r; radiusX: corners.r; radiusY: corners.r; direction: PathArc.Counterclockwise }
        PathLine { x: 0; y: 0 }

        PathMove { x: corners.width; y: 0 }
        PathLine { x: corners.width; y: corners.r }
        PathArc { x: corners.width - corners.r; y: 0; radiusX: corners.r; radiusY: corners.r; direction: PathArc.Counterclockwise }
        PathLine { x: corners.width; y: 0 }

        PathMove { x: corners.width; y: corners.height }
        PathLine { x: corners.width - corners.r; y: corners.height }
        PathArc { x: corners.width; y: corners.height - corners.r; radiusX: corners.r; radiusY: corners.r; direction: PathArc.Counterclockwise }
        PathLine { x: corners.width; y: corners.height }

        PathMove { x: 0; y: corners.height }
        PathLine { x: 0; y: corners.height - corners.r }
        PathArc { x: corners.r; y: corners.height; radiusX: corners.r; radiusY: corners.r; direction: PathArc.Counterclockwise }
        PathLine { x: 0; y: corners.height }
    }
}
