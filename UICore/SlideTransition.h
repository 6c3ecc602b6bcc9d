#pragma once

#include <QObject>

namespace tarnvik::uicore {

// How one slide replaces another: the new slide comes in from one edge while the old one leaves by
// the other. The edges follow the reading direction, so they swap in right-to-left layouts.
struct SlideTransition {
    Q_GADGET
    Q_PROPERTY(Edge insertionEdge MEMBER insertionEdge)
    Q_PROPERTY(Edge removalEdge MEMBER removalEdge)

public:
    enum class Edge {
        leading = 1,
        trailing,
    };
    Q_ENUM(Edge)

    Edge insertionEdge = Edge::trailing;
    Edge removalEdge = Edge::leading;

    // To the next slide: in from the trailing edge, out by the leading edge.
    static SlideTransition nextSlide() { return {Edge::trailing, Edge::leading}; }
    // To the previous slide: in from the leading edge, out by the trailing edge.
    static SlideTransition previousSlide() { return {Edge::leading, Edge::trailing}; }

    friend bool operator==(const SlideTransition&, const SlideTransition&) = default;
};

} // namespace tarnvik::uicore
