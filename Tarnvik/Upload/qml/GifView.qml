import QtQuick

// The GIF preview of the upload window: the animation over and over without end, scaled to fit the
// view without distortion.
AnimatedImage {
    id: gif

    required property url gifUrl

    source: gifUrl
    fillMode: Image.PreserveAspectFit
    // A cached animated image keeps every frame it has shown, decoded, until it goes, and with each one
    // the texture it was drawn from: a long or large GIF takes gigabytes. Uncached, the preview holds the
    // frame on screen and decodes the next one from the file when it is due.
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
