#pragma once

#include <QColor>
#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>

class QSocketNotifier;
struct xcb_connection_t;

namespace tarnvik::platform {

// The colour scheme of the panel that hosts the tray, as the desktop states it: a tray host may name
// the colour its icons are drawn in (_NET_SYSTEM_TRAY_COLORS on its manager window, as GNOME's,
// MATE's and Xfce's panels do). Light icons suit a panel whose stated foreground is light. Follows
// the property and the tray host as they change, through an X11 connection of its own (Qt sets its
// own events on the tray host's window). Main thread; elsewhere than on X11 nothing is stated.
class TrayPanelColors final : public QObject {
    Q_OBJECT

public:
    enum class Scheme {
        // The desktop says nothing.
        unknown = 1,
        // A light panel, which wants dark icons.
        light,
        // A dark panel, which wants light icons.
        dark,
    };

    explicit TrayPanelColors(QObject* parent = nullptr);
    ~TrayPanelColors() override;

    Scheme scheme() const { return m_scheme; }

    // The scheme that suits icons drawn in `foreground` (as a tray host states it).
    static Scheme schemeForForeground(const QColor& foreground);

signals:
    void schemeChanged(tarnvik::platform::TrayPanelColors::Scheme scheme);

private:
    void refresh();
    void readEvents();

    xcb_connection_t* m_connection = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::uint32_t m_root = 0;
    std::uint32_t m_selectionAtom = 0;
    std::uint32_t m_colorsAtom = 0;
    std::uint32_t m_managerAtom = 0;
    std::uint32_t m_manager = 0;
    Scheme m_scheme = Scheme::unknown;
};

} // namespace tarnvik::platform
