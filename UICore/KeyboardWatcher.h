#pragma once

#include <QObject>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

namespace tarnvik::uicore {

// The screen area an on-screen keyboard covers, so that views can keep their content clear of it.
// Desktops have no such keyboard: the area stays empty and nothing is ever covered.
class KeyboardWatcher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QRectF keyboardRect READ keyboardRect NOTIFY keyboardRectChanged)

public:
    using QObject::QObject;

    QRectF keyboardRect() const { return {}; }
    Q_INVOKABLE QRectF intersection(const QRectF&) const { return {}; }
    Q_INVOKABLE double intersectionHeight(const QRectF&) const { return 0; }

signals:
    void keyboardRectChanged(const QRectF& keyboardRect);
};

} // namespace tarnvik::uicore
