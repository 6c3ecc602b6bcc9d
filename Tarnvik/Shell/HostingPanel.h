#pragma once

#include <QQuickView>

namespace tarnvik::app {

// A floating panel for a QML view: a frameless tool window that stays above other windows, does not
// show in the task bar, and can be moved by its background (the view's own drag area). Used for the
// screen recording's configuration panel.
class HostingPanel : public QQuickView {
    Q_OBJECT

public:
    explicit HostingPanel(QWindow* parent = nullptr);
};

} // namespace tarnvik::app
