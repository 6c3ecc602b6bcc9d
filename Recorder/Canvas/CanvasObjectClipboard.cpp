#include "Recorder/Canvas/CanvasCoding.h"
#include "Recorder/Canvas/CanvasError.h"
#include "Recorder/Canvas/CanvasObject.h"
#include "UICore/Pasteboard.h"

namespace tarnvik::recorder {

namespace {

// The clipboard holds one payload per format, so the objects travel as one JSON array.
void writeArray(const QJsonArray& objects)
{
    if (objects.isEmpty())
        uicore::Pasteboard::clear();
    else
        uicore::Pasteboard::writeData(coding::compactBytes(QJsonDocument(objects)), CanvasObject::uti);
}

std::optional<CanvasObject> pasted(const QJsonValue& value)
{
    try {
        return CanvasObject::fromJson(value).duplicate();
    } catch (const util::DecodingError&) {
        return std::nullopt;
    }
}

} // namespace

void CanvasObject::copyToClipboard() const
{
    try {
        writeArray({duplicate().toJson()});
    } catch (const CanvasError&) {
        // An object that cannot be written leaves the clipboard as it was.
    }
}

void CanvasObject::writeToClipboard(const QList<CanvasObject>& objects)
{
    QJsonArray written;
    for (const CanvasObject& object : objects) {
        try {
            written.append(object.duplicate().toJson());
        } catch (const CanvasError&) {
            // Left out; the others still go.
        }
    }
    writeArray(written);
}

QList<CanvasObject> CanvasObject::readFromClipboard()
{
    const std::optional<QByteArray> data = uicore::Pasteboard::readData(uti);
    return data ? decodeClipboardData(*data) : QList<CanvasObject>();
}

QList<CanvasObject> CanvasObject::decodeClipboardData(const QByteArray& data)
{
    QJsonDocument document;
    try {
        document = coding::parseDocument(data);
    } catch (const util::DecodingError&) {
        return {};
    }
    // Another program may have put a single object there.
    if (document.isObject()) {
        const std::optional<CanvasObject> object = pasted(document.object());
        return object ? QList {*object} : QList<CanvasObject>();
    }
    QList<CanvasObject> objects;
    for (const QJsonValue& element : document.array()) {
        if (std::optional<CanvasObject> object = pasted(element))
            objects.append(std::move(*object));
    }
    return objects;
}

} // namespace tarnvik::recorder
