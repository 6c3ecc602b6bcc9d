import QtQuick

// The GIF preview of the upload window: the animation over and over without end, scaled to fit the
// view without distortion. The view is a container of no size of its own, which the animation fills:
// its window opens at the preview's smallest size whatever the GIF's, as a movie's does, and never larger
// than the screen for a GIF of a whole screen.
Item {
    id: view

    required property url gifUrl

    AnimatedImage {
        id: gif

        anchors.fill: parent
        source: view.gifUrl
        fillMode: Image.PreserveAspectFit
        // A cached animated image keeps every frame it has shown, decoded, until it goes, and with each
        // one the texture it was drawn from: a long or large GIF takes gigabytes. Uncached, the preview
        // holds the frame on screen and decodes the next one from the file when it is due.
        cache: false
        playing: true
        // A GIF that asks for a number of loops plays on all the same.
        onPlayingChanged: {
            if (!playing) {
                currentFrame = 0
                playing = true
            }
        }
    }
}
