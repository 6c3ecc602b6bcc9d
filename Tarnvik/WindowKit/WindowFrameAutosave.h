#pragma once

#include <QObject>
#include <QRect>
#include <QString>

#include <optional>

class QWindow;

namespace tarnvik::app {

// Keeps a window's frame (its place and size on the desktop, in points) in the user defaults under a
// name, and gives it to the next window of that name, so that the window comes back where the user
// left it. A saved frame that touches no screen any more (its monitor was unplugged) is not restored:
// the window keeps the place it was given. Main thread only.
class WindowFrameAutosave final : public QObject {
public:
    // Restores the frame saved under `name` at once; saves the window's frame each time the window is
    // hidden or closed, and when the autosave ends while the window is still shown (the program ends).
    WindowFrameAutosave(QWindow& window, QString name);
    ~WindowFrameAutosave() override;

    // The user-defaults key of the frame saved under `name`.
    static QString key(const QString& name);
    static std::optional<QRect> savedFrame(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void save() const;

    QWindow& m_window;
    QString m_name;
};

} // namespace tarnvik::app
