#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tarnvik::app {

// One of the UI kit's symbol images by its system name ("mic.fill"), drawn in one colour at the
// item's size. Painted, so that it shows with every scene graph backend (a colour overlay needs
// shaders, which the software one lacks). In QML: Symbol { name: "trash"; color: "white" }.
class SymbolView : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(Symbol)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit SymbolView(QQuickItem* parent = nullptr);

    const QString& name() const { return m_name; }
    void setName(const QString& name);
    const QColor& color() const { return m_color; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void nameChanged(const QString& name);
    void colorChanged(const QColor& color);

private:
    QString m_name;
    QColor m_color {Qt::black};
};

} // namespace tarnvik::app
