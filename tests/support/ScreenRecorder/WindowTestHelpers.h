#pragma once

#include <QQmlError>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickView>
#include <QQuickWindow>
#include <QString>
#include <QTest>

#include <functional>
#include <string>

namespace tarnvik::testing {

// The item under `root` with this object name, also one a repeater made; null when there is none.
inline QQuickItem* itemNamed(QQuickItem* root, const QString& name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = itemNamed(child, name))
            return found;
    }
    return nullptr;
}

inline QQuickItem* itemNamed(const QQuickWindow& window, const QString& name)
{
    return itemNamed(window.contentItem(), name);
}

// Whether the named item exists and is shown (it and every item above it visible).
inline bool isShown(const QQuickWindow& window, const QString& name)
{
    const QQuickItem* item = itemNamed(window, name);
    return item && item->isVisible();
}

// Counts the frames a window swaps while the counter lives. The window's render thread sends
// frameSwapped; the count is kept on the main thread, through a queued connection to an object of its
// own, so the render thread never calls into a counter that is going away (as it would into a QSignalSpy
// or a test's lambda, which it calls directly).
class SwappedFrames {
public:
    explicit SwappedFrames(QQuickWindow& window)
    {
        QObject::connect(
            &window, &QQuickWindow::frameSwapped, &m_receiver, [this] { ++m_count; }, Qt::QueuedConnection);
    }
    int count() const { return m_count; }

private:
    int m_count = 0;
    QObject m_receiver;
};

// Waits for the window to draw a frame: its positioners and layouts place their items as it polishes
// before a frame, not when a change is made.
inline bool waitForFrame(QQuickWindow& window)
{
    const SwappedFrames frames(window);
    window.update();
    return QTest::qWaitFor([&] { return frames.count() > 0; }, 5000);
}

// Clicks the named item in its centre, once the window's layouts have placed it and the window has
// grown to take it in; false when there is none.
inline bool click(QQuickWindow& window, const QString& name)
{
    const QQuickItem* item = itemNamed(window, name);
    const auto centre = [&] { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)); };
    if (!item || !waitForFrame(window)
        || !QTest::qWaitFor([&] { return QRectF(QPointF(), QSizeF(window.size())).contains(centre()); }))
        return false;
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre().toPoint());
    return true;
}

// The item drawn on its own, with its transparency (a window's grab on the offscreen platform has none).
inline QImage grabItem(QQuickItem& item)
{
    const QSharedPointer<QQuickItemGrabResult> result = item.grabToImage();
    if (!result || !QTest::qWaitFor([&] { return !result->image().isNull(); }, 5000))
        return {};
    return result->image();
}

// The shown item with this text of a menu that is open in the window; null when there is none.
inline QQuickItem* openMenuItem(const QQuickWindow& window, const QString& text)
{
    const std::function<QQuickItem*(QQuickItem*)> find = [&](QQuickItem* item) -> QQuickItem* {
        if (item->isVisible() && item->inherits("QQuickMenuItem") && item->property("text") == text) {
            const QObject* menu = item->property("menu").value<QObject*>();
            if (menu && menu->property("opened").toBool())
                return item;
        }
        for (QQuickItem* child : item->childItems()) {
            if (QQuickItem* found = find(child))
                return found;
        }
        return nullptr;
    };
    return find(window.contentItem());
}

// What kept a view's QML from loading, an error a line, for a test's failure message.
inline std::string loadErrors(const QQuickView& view)
{
    QStringList errors;
    for (const QQmlError& error : view.errors())
        errors << error.toString();
    return errors.join(u'\n').toStdString();
}

inline bool isEnabled(const QQuickWindow& window, const QString& name)
{
    const QQuickItem* item = itemNamed(window, name);
    return item && item->isEnabled();
}

} // namespace tarnvik::testing
