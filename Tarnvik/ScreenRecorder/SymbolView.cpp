/*
 * Paints a named system symbol centred in the item, tinted in one colour. Setting the name or the
 * colour publishes the change and schedules a repaint.
 */
#include "SymbolView.h"

#include "UICore/Images.h"
#include "Util/Observable.h"

#include <QPainter>
#include <QQuickWindow>

namespace tarnvik::app {

SymbolView::SymbolView(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    // 16×16 when QML gives no size.
    setImplicitSize(16, 16);
}

void SymbolView::setName(const QString& name)
{
    util::publish(this, m_name, name, &SymbolView::nameChanged);
    update();
}

void SymbolView::setColor(const QColor& color)
{
    util::publish(this, m_color, color, &SymbolView::colorChanged);
    update();
}

void SymbolView::paint(QPainter* painter)
{
    // An unknown name, or a zero or negative size, draws nothing.
    const std::optional<QIcon> icon = uicore::SystemImages::named(m_name);
    if (!icon || width() <= 0 || height() <= 0)
        return;
    // The window's device pixel ratio keeps the symbol sharp on high-density screens; without a
    // window it is 1.
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1;
    QPixmap symbol = icon->pixmap(QSize(int(width()), int(height())), ratio);
    {
        QPainter tint(&symbol);
        // SourceIn keeps the symbol's alpha and replaces every colour with m_color.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(symbol.rect(), m_color);
    }
    // The icon may give a pixmap smaller than asked, so it is centred by its device-independent
    // size. For example, a 20×20 item with a 32×32 pixmap at ratio 2 (16×16) is drawn at (2,2).
    const QSizeF drawn = symbol.deviceIndependentSize();
    painter->drawPixmap(QPointF((width() - drawn.width()) / 2, (height() - drawn.height()) / 2), symbol);
}

} // namespace tarnvik::app
