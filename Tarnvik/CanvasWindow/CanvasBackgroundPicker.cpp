/*
 * Turns the given backgrounds into swatch maps for QML, and passes a choice or the toggle to the
 * handler and "Done" to the dismiss callback. The selected index and the toggle are the shared
 * state. choose records the index, then calls the handler with the current toggle. Switching the
 * toggle on applies the recorded choice again, this time to all slides.
 */
#include "Tarnvik/CanvasWindow/CanvasBackgroundPicker.h"

#include "Recorder/CanvasViews/SlideBackgroundView.h"
#include "Util/Observable.h"

#include <QVariantMap>

namespace tarnvik::app {

CanvasBackgroundPicker::CanvasBackgroundPicker(QList<recorder::SlideBackground> backgrounds, Handler handler,
    std::function<void()> dismiss, QObject* parent)
    : QObject(parent), m_backgrounds(std::move(backgrounds)), m_handler(std::move(handler)),
      m_dismiss(std::move(dismiss))
{
}

QVariantList CanvasBackgroundPicker::swatches() const
{
    QVariantList swatches;
    for (const recorder::SlideBackground& background : m_backgrounds) {
        QVariantList colors;
        for (const QColor& color : recorder::backgroundColors(background))
            colors.append(color);
        swatches.append(
            QVariantMap {{QStringLiteral("id"), background.id()}, {QStringLiteral("colors"), colors},
                {QStringLiteral("foregroundIsDark"), recorder::isDark(background.foregroundMode())}});
    }
    return swatches;
}

void CanvasBackgroundPicker::setApplyToAllSlides(bool applyToAllSlides)
{
    util::publish(
        this, m_applyToAllSlides, applyToAllSlides, &CanvasBackgroundPicker::applyToAllSlidesChanged);
    // Only switching on after a choice reaches the handler. Switching off calls nothing here, so
    // slides that were already changed are not put back.
    if (applyToAllSlides && m_selectedIndex >= 0 && m_handler)
        m_handler(m_backgrounds.at(m_selectedIndex), true);
}

void CanvasBackgroundPicker::choose(int index)
{
    // Out-of-range rows, -1 among them, change nothing and reach no handler.
    if (index < 0 || index >= m_backgrounds.size())
        return;
    util::publish(this, m_selectedIndex, index, &CanvasBackgroundPicker::selectedIndexChanged);
    if (m_handler)
        m_handler(m_backgrounds.at(index), m_applyToAllSlides);
}

void CanvasBackgroundPicker::done()
{
    if (m_dismiss)
        m_dismiss();
}

} // namespace tarnvik::app
