#pragma once

#include "Recorder/Canvas/Slideshow.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tarnvik::app {

// The tools the toolbar shows for the one selected object, by its kind: an image can go full screen and
// change size, a text can be bold, filled, aligned and sized, an emoji sized, and every object brought to
// the front or sent to the back. Edits go to the selected object of the current slide; the stacking
// order goes to the slide. With nothing selected there are no tools. Main thread only.
class CanvasObjectTools : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the canvas window")
    // One map per tool, in toolbar order: "name", "symbol" (empty for a text label), "label", "help",
    // "shortcut" (empty for none).
    Q_PROPERTY(QVariantList tools READ tools NOTIFY toolsChanged)

public:
    explicit CanvasObjectTools(recorder::Slideshow& slideshow, QObject* parent = nullptr);

    QVariantList tools() const;

    // The tool's edit; unknown names and a missing selection do nothing.
    Q_INVOKABLE void perform(const QString& tool);

signals:
    void toolsChanged();

private:
    recorder::Slideshow& m_slideshow;
};

} // namespace tarnvik::app
