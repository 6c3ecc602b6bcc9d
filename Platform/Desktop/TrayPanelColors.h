#pragma once

#include <QAbstractNativeEventFilter>
#include <QColor>
#include <QObject>

#include <cstdint>
#include <optional>

namespace tarnvik::platform {

// The colour scheme of the panel that hosts the tray, as the desktop states it: a tray host may name
// the colour its icons are drawn in (_NET_SYSTEM_TRAY_COLORS on its manager window, as GNOME's,
// MATE's and Xfce's panels do). Light icons suit a panel whose stated foreground is light. Follows
// the property and the tray host as they change. Main thread; X11 only (elsewhere nothing is stated).
class TrayPanelColors final : public QObject, public QAbstractNativeEventFilter {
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
    // The icons' colour the tray host asks for, when it asks.
    std::optional<QColor> foreground() const { return m_foreground; }

    // The scheme that suits icons drawn in `foreground` (as a tray host states it).
    static Scheme schemeForForeground(const QColor& foreground);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void schemeChanged(tarnvik::platform::TrayPanelColors::Scheme scheme);

private:
    void refresh();

    std::uint32_t m_selectionAtom = 0;
    std::uint32_t m_colorsAtom = 0;
    std::uint32_t m_managerAtom = 0;
    std::uint32_t m_manager = 0;
    Scheme m_scheme = Scheme::unknown;
    std::optional<QColor> m_foreground;
};

} // namespace tarnvik::platform
