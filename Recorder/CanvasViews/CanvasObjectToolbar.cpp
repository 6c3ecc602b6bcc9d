/*
 * Reads the bound object afresh from the editor's slide, by id, on every property read, so the
 * toolbar holds no copy that could go stale. Edits go through the editor's updateObject with the
 * object's own toggles or the ContentSizeSteps functions. objectChanged fires on a slide change,
 * an editor change or an id change; foregroundChanged drives both the colour and the material from
 * one flag.
 */
#include "Recorder/CanvasViews/CanvasObjectToolbar.h"

#include "Recorder/Canvas/SlideBackground.h"
#include "Recorder/CanvasViews/ContentSizeSteps.h"

namespace tarnvik::recorder {

namespace {

SlideBackground::ForegroundMode toolbarForegroundMode(bool foregroundIsDark)
{
    return foregroundIsDark ? SlideBackground::ForegroundMode::dark : SlideBackground::ForegroundMode::light;
}

} // namespace

CanvasObjectToolbar::CanvasObjectToolbar(QObject* parent) : QObject(parent)
{
}

void CanvasObjectToolbar::setEditor(SlideEditor* editor)
{
    // The previous editor's connection is cut before the new one is made, so only the current
    // editor's slide changes reach the toolbar.
    disconnect(m_slideConnection);
    m_editor = editor;
    if (editor)
        m_slideConnection =
            connect(editor, &SlideEditor::slideChanged, this, &CanvasObjectToolbar::objectChanged);
    emit objectChanged();
}

void CanvasObjectToolbar::setObjectId(const QString& objectId)
{
    // There is no equality check: setting the same id still emits objectChanged.
    m_objectId = objectId;
    emit objectChanged();
}

void CanvasObjectToolbar::setForegroundIsDark(bool foregroundIsDark)
{
    m_foregroundIsDark = foregroundIsDark;
    emit foregroundChanged();
}

QColor CanvasObjectToolbar::foregroundColor() const
{
    return color(toolbarForegroundMode(m_foregroundIsDark));
}

uicore::VisualEffect CanvasObjectToolbar::controlBackground() const
{
    return backgroundMaterial(toolbarForegroundMode(m_foregroundIsDark));
}

std::optional<CanvasObject> CanvasObjectToolbar::object() const
{
    const std::optional<Slide> slide = m_editor ? m_editor->slide() : std::nullopt;
    // A missing editor, slide or object each gives nullopt, which the property readers turn into
    // empty or default values.
    return slide ? slide->object(m_objectId) : std::nullopt;
}

QString CanvasObjectToolbar::kind() const
{
    const std::optional<CanvasObject> current = object();
    return current ? QString(caseName(current->kind)) : QString();
}

bool CanvasObjectToolbar::bold() const
{
    const std::optional<CanvasObject> current = object();
    return current && current->isBold();
}

QString CanvasObjectToolbar::alignmentSymbol() const
{
    const std::optional<CanvasObject> current = object();
    // Without an object, the symbol is that of centre alignment.
    return symbolName(current ? current->textAlignment : CanvasObject::TextAlignment::center);
}

void CanvasObjectToolbar::edit(const std::function<void(CanvasObject&)>& change)
{
    if (!m_editor)
        return;
    // The wrapper returns true whatever the change did to the object.
    m_editor->updateObject(m_objectId, [&](CanvasObject& object) {
        change(object);
        return true;
    });
}

void CanvasObjectToolbar::toggleBold()
{
    // The member function pointer converts to the std::function and is called with the object as
    // its receiver.
    edit(&CanvasObject::toggleBold);
}

void CanvasObjectToolbar::toggleFill()
{
    edit(&CanvasObject::toggleFill);
}

void CanvasObjectToolbar::toggleTextAlignment()
{
    edit(&CanvasObject::toggleTextAlignment);
}

void CanvasObjectToolbar::increaseContentSize()
{
    edit([](CanvasObject& object) { enlargeContent(object); });
}

void CanvasObjectToolbar::decreaseContentSize()
{
    edit([](CanvasObject& object) { shrinkContent(object); });
}

void CanvasObjectToolbar::toggleFullScreen()
{
    edit(&CanvasObject::toggleFullScreen);
}

void CanvasObjectToolbar::copyToClipboard() const
{
    // Nothing is copied when the id names no object of the slide.
    if (const std::optional<CanvasObject> current = object())
        current->copyToClipboard();
}

QJsonObject CanvasObjectToolbar::currentObject() const
{
    const std::optional<CanvasObject> current = object();
    return current ? current->toJson() : QJsonObject();
}

} // namespace tarnvik::recorder
