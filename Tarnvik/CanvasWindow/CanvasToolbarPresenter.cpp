/*
 * Keeps the toolbar's items and its centered item in step with the slideshow's selection and
 * phase. Selection reports are compared with the last one seen, and they change the layout only
 * while editing. The countdown and the recording switch to the record-only layout, and the window
 * is pinned once recording begins. A return to editing releases the window and rebuilds the layout
 * for the remembered selection.
 */
#include "Tarnvik/CanvasWindow/CanvasToolbarPresenter.h"

#include "Tarnvik/CanvasWindow/CanvasWindowPinning.h"
#include "Tarnvik/WindowKit/Toolbar.h"
#include "Util/Observable.h"

namespace tarnvik::app {

using Selection = recorder::Slideshow::Selection;
using Phase = recorder::SlideshowState::Phase;

const QStringList& CanvasToolbarPresenter::deviceToolItems()
{
    static const QStringList items {camera, microphone};
    return items;
}

const QStringList& CanvasToolbarPresenter::mainToolItems()
{
    static const QStringList items {addText, addEmoji, selectImage, selectBackground};
    return items;
}

// The result is camera, microphone, space, record, space, add-text, add-emoji, select-image,
// select-background: nine items, with the record control between two flexible spaces.
QStringList CanvasToolbarPresenter::defaultItems()
{
    return deviceToolItems()
        + QStringList {Toolbar::flexibleSpaceIdentifier, record, Toolbar::flexibleSpaceIdentifier}
    + mainToolItems();
}

CanvasToolbarPresenter::CanvasToolbarPresenter(Toolbar& toolbar, CanvasWindowPinning& window, QObject* parent)
    : QObject(parent), m_toolbar(toolbar), m_window(window)
{
    m_toolbar.setItems(defaultItems());
}

void CanvasToolbarPresenter::selectionDidChange(
    std::optional<Selection> selection, const std::optional<QString>& firstSelectedObjectId)
{
    // Repeated reports are dropped: nothing after nothing, the same single object again, or
    // several after several, whichever objects they are. So editing the selected object never lays
    // the toolbar out anew.
    if (!selection && !m_lastSelection)
        return;
    if (selection == Selection::single && m_lastSelection == Selection::single
        && firstSelectedObjectId == m_lastSelectedObjectId)
        return;
    if (selection == Selection::multiple && m_lastSelection == Selection::multiple)
        return;

    m_lastSelection = selection;
    m_lastSelectedObjectId = selection == Selection::single ? firstSelectedObjectId : std::nullopt;
    // The countdown and the recording keep the record control alone, whatever is clicked meanwhile; the
    // layout for the selection comes back with editing.
    if (m_isEditing)
        layOutForSelection();
}

void CanvasToolbarPresenter::layOutForSelection()
{
    const QString& space = Toolbar::flexibleSpaceIdentifier;
    if (!m_lastSelection) {
        setCenteredItemIdentifier(record);
        m_toolbar.setItems(defaultItems());
    } else if (*m_lastSelection == Selection::single) {
        setCenteredItemIdentifier(objectTools);
        m_toolbar.setItems({space, objectTools, space, deleteObjects});
        emit objectToolsRebuilt();
    } else {
        // Several objects leave only delete at the right, and the centered item stays what it was.
        m_toolbar.setItems({space, deleteObjects});
    }
}

void CanvasToolbarPresenter::stateDidChange(const recorder::SlideshowState& state)
{
    const QString& space = Toolbar::flexibleSpaceIdentifier;
    const QStringList recordingItems {space, record, space};
    switch (state.phase()) {
    case Phase::pendingRecording:
    case Phase::recording:
        // Each count of the countdown arrives here; the items change once.
        m_isEditing = false;
        setCenteredItemIdentifier(record);
        // Every countdown tick calls this method, so the items are set only when they differ from
        // the record-only layout.
        if (m_toolbar.itemIdentifiers() != recordingItems)
            m_toolbar.setItems(recordingItems);
        if (state.phase() == Phase::recording)
            m_window.pin();
        break;
    case Phase::editing:
        m_isEditing = true;
        m_window.release();
        // With nothing selected, the items are rebuilt from the current ones rather than reset to
        // the default.
        if (m_lastSelection)
            layOutForSelection();
        else
            restoreEditingItems();
        break;
    }
}

void CanvasToolbarPresenter::restoreEditingItems()
{
    QStringList items = m_toolbar.itemIdentifiers();
    const QStringList& devices = deviceToolItems();
    // Walking backwards and prepending each missing device keeps their order: microphone goes in
    // first, then camera goes in front of it.
    for (auto identifier = devices.crbegin(); identifier != devices.crend(); ++identifier) {
        if (!items.contains(*identifier))
            items.prepend(*identifier);
    }
    m_toolbar.setItems(items);
    // The insert tools follow the record control's trailing space, as in the default layout.
    m_toolbar.appendItems(mainToolItems());
}

void CanvasToolbarPresenter::setCenteredItemIdentifier(const QString& identifier)
{
    util::publish(
        this, m_centeredItemIdentifier, identifier, &CanvasToolbarPresenter::centeredItemIdentifierChanged);
}

} // namespace tarnvik::app
