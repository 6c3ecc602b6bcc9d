#pragma once

#include <QQuickImageProvider>
#include <QString>

class QQmlEngine;

namespace tarnvik::recorder {

class Slideshow;

// The pictures of image objects for QML Images: "image://canvas/<slideshow key>/<asset path>". The
// picture is the one the slideshow has read from its draft folder; until it has, the image is empty
// and the slideshow reads it on its worker (SlideEditor then bumps its imageGeneration, which views
// put in the source so they ask again). Asked on the main thread only (Images with asynchronous off):
// the slideshow is a main-thread object.
class CanvasImageProvider final : public QQuickImageProvider {
public:
    static constexpr QLatin1StringView providerId {"canvas"};

    CanvasImageProvider();

    // Makes the slideshow's pictures reachable under the returned key, for as long as it lives.
    static QString registerSlideshow(Slideshow* slideshow);
    // Adds the provider to the engine unless it has it.
    static void installIn(QQmlEngine& engine);

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

} // namespace tarnvik::recorder
