#pragma once

#include "Recorder/Canvas/Slideshow.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarnvik::app {

class CanvasWindowPinning;
class Toolbar;

// Lays out the canvas window's toolbar for what is selected (nothing: the device menus, the record
// control and the insert tools; one object: its tools and "delete"; several: "delete") and for the
// recording state (the countdown and the recording keep only the record control, whatever the
// selection does meanwhile), and pins the window while a recording runs. It touches the toolbar only
// when the layout really changes, so editing the selected object keeps its tools where they are. Main
// thread only.
class CanvasToolbarPresenter : public QObject {
    Q_OBJECT
    // The item shown in the middle of the toolbar.
    Q_PROPERTY(
        QString centeredItemIdentifier READ centeredItemIdentifier NOTIFY centeredItemIdentifierChanged)

public:
    static inline const QString record = QStringLiteral("record");
    static inline const QString objectTools = QStringLiteral("object-tools");
    static inline const QString camera = QStringLiteral("camera");
    static inline const QString microphone = QStringLiteral("microphone");
    static inline const QString addText = QStringLiteral("add-text");
    static inline const QString addEmoji = QStringLiteral("add-emoji");
    static inline const QString selectImage = QStringLiteral("select-image");
    static inline const QString selectBackground = QStringLiteral("select-background");
    static inline const QString deleteObjects = QStringLiteral("delete");

    static const QStringList& deviceToolItems();
    static const QStringList& mainToolItems();
    // The layout with nothing selected, which a new window starts with.
    static QStringList defaultItems();

    // Lays the toolbar out for nothing selected.
    CanvasToolbarPresenter(Toolbar& toolbar, CanvasWindowPinning& window, QObject* parent = nullptr);

    const QString& centeredItemIdentifier() const { return m_centeredItemIdentifier; }

    // `firstSelectedObjectId`: the first selected object's id, for a single selection.
    void selectionDidChange(std::optional<recorder::Slideshow::Selection> selection,
        const std::optional<QString>& firstSelectedObjectId);
    void stateDidChange(const recorder::SlideshowState& state);

signals:
    void centeredItemIdentifierChanged(const QString& centeredItemIdentifier);
    // The object tools were laid out anew, for another object.
    void objectToolsRebuilt();

private:
    void setCenteredItemIdentifier(const QString& identifier);
    void layOutForSelection();
    void restoreEditingItems();

    Toolbar& m_toolbar;
    CanvasWindowPinning& m_window;
    QString m_centeredItemIdentifier = record;
    std::optional<recorder::Slideshow::Selection> m_lastSelection;
    std::optional<QString> m_lastSelectedObjectId;
    bool m_isEditing = true;
};

} // namespace tarnvik::app
