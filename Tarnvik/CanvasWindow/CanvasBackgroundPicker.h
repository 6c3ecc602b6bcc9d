#pragma once

#include "Recorder/Canvas/SlideBackground.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace tarnvik::app {

// The background picker sheet's state: the swatches, the one chosen in this sheet and the "Apply to all
// slides" toggle. Each choice is applied at once through the handler; switching the toggle on after a
// choice applies that choice to every slide; "Done" (or Escape) asks to be dismissed. A new sheet starts
// with nothing chosen and the toggle off. Main thread only.
class CanvasBackgroundPicker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the canvas window")
    // One map per background, in order: "id", "colors" (top to bottom), "foregroundIsDark".
    Q_PROPERTY(QVariantList swatches READ swatches CONSTANT)
    // -1 while nothing is chosen.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(
        bool applyToAllSlides READ applyToAllSlides WRITE setApplyToAllSlides NOTIFY applyToAllSlidesChanged)

public:
    using Handler = std::function<void(const recorder::SlideBackground& background, bool applyToAll)>;

    CanvasBackgroundPicker(QList<recorder::SlideBackground> backgrounds, Handler handler,
        std::function<void()> dismiss, QObject* parent = nullptr);

    QVariantList swatches() const;
    int selectedIndex() const { return m_selectedIndex; }
    bool applyToAllSlides() const { return m_applyToAllSlides; }
    void setApplyToAllSlides(bool applyToAllSlides);

    Q_INVOKABLE void choose(int index);
    Q_INVOKABLE void done();

signals:
    void selectedIndexChanged(int selectedIndex);
    void applyToAllSlidesChanged(bool applyToAllSlides);

private:
    const QList<recorder::SlideBackground> m_backgrounds;
    Handler m_handler;
    std::function<void()> m_dismiss;
    int m_selectedIndex = -1;
    bool m_applyToAllSlides = false;
};

} // namespace tarnvik::app
