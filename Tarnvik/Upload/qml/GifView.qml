import QtQuick

// The GIF preview of the upload window: the animation over and over without end, scaled to fit the
// view without distortion.
AnimatedImage {
    id: gif

    required property url gifUrl

    source: gifUrl
    fillMode: Image.PreserveAspectFit
    playing: true
    // A GIF that asks for a number of loops plays on all the same.
    onPlayingChanged: {
        if (!playing) {
            currentFrame = 0
            playing = true
        }
    }
}
