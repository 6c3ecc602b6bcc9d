#pragma once

#include <QQmlPropertyMap>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace tarnvik::uicore {

// The named colours for QML, one property per name (`Colors.bgSurface`), following the desktop's
// light or dark appearance as it changes.
class ColorCatalog : public QQmlPropertyMap {
    Q_OBJECT
    QML_NAMED_ELEMENT(Colors)
    QML_SINGLETON

public:
    explicit ColorCatalog(QObject* parent = nullptr);

private:
    void refresh();
};

// The named pictures for QML, one URL per name (`Images.loginBackground`), and symbols by their
// system names (`Images.symbol("mic.fill")`, an empty URL when there is none).
class ImageCatalog : public QQmlPropertyMap {
    Q_OBJECT
    QML_NAMED_ELEMENT(Images)
    QML_SINGLETON

public:
    explicit ImageCatalog(QObject* parent = nullptr);

    Q_INVOKABLE QUrl symbol(const QString& systemName) const;
};

} // namespace tarnvik::uicore
