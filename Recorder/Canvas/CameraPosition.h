#pragma once

#include "Recorder/Canvas/Anchor.h"
#include "Recorder/Canvas/CanvasObject.h"

#include <QJsonObject>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace tarnvik::recorder {

// Where a slide shows the live camera bubble, and whether the camera fills the slide instead. An
// anchored bubble has its centre half a bubble in from that corner; one without anchor sits at the
// canvas centre; either is then moved by `offset` (width = x, height = y).
struct CameraPosition {
    std::optional<Anchor> anchor;
    CanvasObject::PresentationMode mode = CanvasObject::PresentationMode::floating;

    CameraPosition() = default;
    // An offset that is not finite is left out, as setOffset() refuses it.
    CameraPosition(
        std::optional<Anchor> anchor, std::optional<QSizeF> offset, CanvasObject::PresentationMode mode);

    const std::optional<QSizeF>& offset() const { return m_offset; }
    // Refuses an offset that is not finite (keeping the old one and returning false), so the position
    // can always be stored in the draft.
    bool setOffset(const std::optional<QSizeF>& offset);

    // Tied to the bottom-left corner, floating: where every new presentation starts.
    static CameraPosition initial();

    // Turns an anchored position into the same place measured from the canvas centre, and clears the
    // anchor. Without anchor or offset, with the centre anchor or an empty canvas, only the anchor
    // goes. An edge anchor moves only the axis it fixes.
    void unanchor(const QRectF& canvas);

    // {"anchor":…,"offset":[x,y],"mode":…}; "anchor" and "offset" are left out when absent.
    QJsonObject toJson() const;
    static CameraPosition fromJson(const QJsonValue& value, const QString& codingPath = {});

    friend bool operator==(const CameraPosition& a, const CameraPosition& b);

private:
    std::optional<QSizeF> m_offset;
};

} // namespace tarnvik::recorder
