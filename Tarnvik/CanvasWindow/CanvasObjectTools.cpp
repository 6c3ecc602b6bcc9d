/*
 * Builds the toolbar rows for the selected object's kind and maps a tool name that QML sends back
 * to its edit. toolsFor assembles a per-kind list from fixed tool descriptions, tools turns that
 * list into maps, and perform matches names against the same descriptions. Stacking goes to the
 * current slide as a command. Every other edit changes a copy of the selected object and writes it
 * back as the selection. The list is read again whenever the slides or the current slide index
 * change.
 */
#include "Tarnvik/CanvasWindow/CanvasObjectTools.h"

#include "Recorder/CanvasViews/ContentSizeSteps.h"

#include <QVariantMap>

namespace tarnvik::app {

namespace {

using recorder::CanvasObject;

// name is the key perform matches on; an entry shows a symbol or a label, and the other is left
// empty.
struct ObjectTool {
    QString name;
    QString symbol;
    QString label;
    QString help;
    QString shortcut;
};

const ObjectTool fullScreenTool {QStringLiteral("fullScreen"),
    QStringLiteral("arrow.up.left.and.arrow.down.right"), {}, QStringLiteral("Toggle full-screen"), {}};
// The image size tools and the text size tools share Ctrl++ and Ctrl+- but have different names
// and symbols; perform treats each pair alike.
const ObjectTool sizeUpTool {QStringLiteral("sizeUp"), QStringLiteral("plus.magnifyingglass"), {},
    QStringLiteral("Increase size"), QStringLiteral("Ctrl++")};
const ObjectTool sizeDownTool {QStringLiteral("sizeDown"), QStringLiteral("minus.magnifyingglass"), {},
    QStringLiteral("Decrease size"), QStringLiteral("Ctrl+-")};
const ObjectTool boldTool {QStringLiteral("bold"), QStringLiteral("bold"), {}, QStringLiteral("Toggle bold"),
    QStringLiteral("Ctrl+B")};
const ObjectTool fillTool {
    QStringLiteral("fill"), {}, QStringLiteral("Fill"), QStringLiteral("Toggle fill style"), {}};
const ObjectTool textSizeUpTool {QStringLiteral("textSizeUp"), QStringLiteral("textformat.size.larger"), {},
    QStringLiteral("Increase text size"), QStringLiteral("Ctrl++")};
const ObjectTool textSizeDownTool {QStringLiteral("textSizeDown"), QStringLiteral("textformat.size.smaller"),
    {}, QStringLiteral("Decrease text size"), QStringLiteral("Ctrl+-")};
const ObjectTool frontTool {QStringLiteral("bringToFront"), QStringLiteral("square.2.stack.3d.top.filled"),
    {}, QStringLiteral("Bring to front"), {}};
const ObjectTool backTool {QStringLiteral("sendToBack"), QStringLiteral("square.2.stack.3d.bottom.filled"),
    {}, QStringLiteral("Send to back"), {}};

QList<ObjectTool> toolsFor(const CanvasObject& object)
{
    QList<ObjectTool> tools;
    if (object.isImage())
        tools << fullScreenTool << sizeUpTool << sizeDownTool;
    if (object.isText()) {
        // The alignment tool is built on each call because its symbol reflects the object's
        // current alignment.
        tools << boldTool << fillTool
              << ObjectTool {QStringLiteral("alignment"), recorder::symbolName(object.textAlignment), {},
                     QStringLiteral("Toggle alignment"), {}};
        tools << textSizeUpTool << textSizeDownTool;
    }
    if (object.isEmoji())
        tools << textSizeUpTool << textSizeDownTool;
    // Stacking tools come last for every kind, so an object that is none of the three kinds still
    // gets these two rows.
    tools << frontTool << backTool;
    return tools;
}

} // namespace

CanvasObjectTools::CanvasObjectTools(recorder::Slideshow& slideshow, QObject* parent)
    : QObject(parent), m_slideshow(slideshow)
{
    connect(&slideshow, &recorder::Slideshow::slidesChanged, this, &CanvasObjectTools::toolsChanged);
    connect(
        &slideshow, &recorder::Slideshow::currentSlideIndexChanged, this, &CanvasObjectTools::toolsChanged);
}

QVariantList CanvasObjectTools::tools() const
{
    const std::optional<CanvasObject> object = m_slideshow.selectedObject();
    if (!object)
        return {};
    QVariantList rows;
    for (const ObjectTool& tool : toolsFor(*object)) {
        rows.append(QVariantMap {{QStringLiteral("name"), tool.name}, {QStringLiteral("symbol"), tool.symbol},
            {QStringLiteral("label"), tool.label}, {QStringLiteral("help"), tool.help},
            {QStringLiteral("shortcut"), tool.shortcut}});
    }
    return rows;
}

void CanvasObjectTools::perform(const QString& tool)
{
    std::optional<CanvasObject> object = m_slideshow.selectedObject();
    if (!object)
        return;
    // Stacking reorders objects on the slide rather than editing this one, so it is sent to the
    // slide as a command.
    if (tool == frontTool.name) {
        m_slideshow.sendToCurrentSlide(recorder::Slide::BringObjectToFront {object->id});
        return;
    }
    if (tool == backTool.name) {
        m_slideshow.sendToCurrentSlide(recorder::Slide::SendObjectToBack {object->id});
        return;
    }
    if (tool == fullScreenTool.name)
        object->toggleFullScreen();
    else if (tool == sizeUpTool.name || tool == textSizeUpTool.name)
        recorder::enlargeContent(*object);
    else if (tool == sizeDownTool.name || tool == textSizeDownTool.name)
        recorder::shrinkContent(*object);
    else if (tool == boldTool.name)
        object->toggleBold();
    else if (tool == fillTool.name)
        object->toggleFill();
    else if (tool == QStringLiteral("alignment"))
        object->toggleTextAlignment();
    else
        return;
    // The edits above change only the local copy; writing it back as the selected object is what
    // applies them. Unknown names have already returned, so nothing is written for them.
    m_slideshow.setSelectedObject(object);
}

} // namespace tarnvik::app
