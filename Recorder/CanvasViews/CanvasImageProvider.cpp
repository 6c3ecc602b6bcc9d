/*
 * Keeps a main-thread registry from random keys to slideshows and answers QML image requests of
 * the form key/asset path. It asks the keyed slideshow for that asset's picture and scales the
 * picture to the requested size. Requests off the main thread, without a key, or for an unknown or
 * destroyed slideshow return an empty image.
 */
#include "Recorder/CanvasViews/CanvasImageProvider.h"

#include "Recorder/Canvas/Slideshow.h"
#include "Util/MainThread.h"

#include <QHash>
#include <QPointer>
#include <QQmlEngine>
#include <QUuid>

namespace tarnvik::recorder {

namespace {

// Main thread only, as are the slideshows.
QHash<QString, QPointer<Slideshow>>& registeredSlideshows()
{
    static QHash<QString, QPointer<Slideshow>> slideshows;
    return slideshows;
}

} // namespace

CanvasImageProvider::CanvasImageProvider() : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QString CanvasImageProvider::registerSlideshow(Slideshow* slideshow)
{
    auto& slideshows = registeredSlideshows();
    // The walk returns the existing key when the slideshow is already registered and erases
    // entries whose slideshow has been destroyed. It stops at a match, so dead entries after it
    // stay.
    for (auto entry = slideshows.begin(); entry != slideshows.end();) {
        if (entry.value() == slideshow)
            return entry.key();
        entry = entry.value() ? std::next(entry) : slideshows.erase(entry);
    }
    const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    slideshows.insert(key, slideshow);
    return key;
}

void CanvasImageProvider::installIn(QQmlEngine& engine)
{
    if (!engine.imageProvider(QString(providerId)))
        engine.addImageProvider(QString(providerId), new CanvasImageProvider);
}

QImage CanvasImageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    QImage image;
    const qsizetype slash = id.indexOf(u'/');
    if (util::isMainThread() && slash > 0) {
        // The query only makes the source new when the picture arrives.
        const QString assetPath = id.mid(slash + 1).section(u'?', 0, 0);
        if (Slideshow* slideshow = registeredSlideshows().value(id.left(slash)))
            image = slideshow->image(CanvasObject::image(assetPath)).value_or(QImage());
    }
    // The reported size is that of the unscaled picture, or empty when there is none.
    if (size)
        *size = image.size();
    if (!image.isNull() && requestedSize.isValid() && !requestedSize.isEmpty())
        image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace tarnvik::recorder
