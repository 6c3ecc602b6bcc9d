/*
 * Shows a known animated pattern and drives the real pointer and keyboard through xdotool. The
 * window paints four coloured quarters and a white square whose position follows the wall clock's
 * milliseconds, and a 33 ms timer repaints it. showAndWait() waits for the window to be exposed,
 * then grabs the screen until every quarter's sample spot shows its colour. The free functions
 * build xdotool argument lists and report success only when the process exits normally with code 0
 * within 10 s.
 */
#include "tests/support/Media/TestPatternWindow.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>

namespace tarnvik::testing {

TestPatternWindow::TestPatternWindow(const QRect& geometry)
{
    setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint);
    setGeometry(geometry);
    QPixmap cursor(cursorSize, cursorSize);
    cursor.fill(cursorColor);
    // The hot spot is set to (0,0), the pixmap's top-left corner.
    setCursor(QCursor(cursor, 0, 0));
    m_animation.setInterval(33);
    connect(&m_animation, &QTimer::timeout, this, [this] { update(); });
}

bool TestPatternWindow::showAndWait()
{
    show();
    raise();
    if (!QTest::qWaitForWindowExposed(this, 5000))
        return false;
    m_animation.start();
    // Exposed is not yet drawn: the pattern is there once the server's screen shows every quarter.
    return QTest::qWaitFor(
        [this] {
            // The whole screen is grabbed, which is why quarterSample() returns screen
            // coordinates. Only the centre pixel of each spot is compared with its quarter's
            // colour.
            const QImage shown = screen()->grabWindow(0).toImage();
            for (int quarter = 0; quarter < 4; ++quarter) {
                if (shown.pixel(quarterSample(quarter).center()) != quarterColors[quarter].rgb())
                    return false;
            }
            return true;
        },
        5000);
}

QRect TestPatternWindow::quarterSample(int quarter) const
{
    const int halfWidth = width() / 2;
    const int halfHeight = height() / 2;
    // In an 800x600 window, quarter 3's spot is at (500,350) with size 200x75. The square's band
    // spans y 262 to 336, so the spot stays clear of it.
    const QRect inWindow((quarter % 2) * halfWidth + halfWidth / 4,
        (quarter / 2) * halfHeight + halfHeight / 6, halfWidth / 2, halfHeight / 4);
    return inWindow.translated(geometry().topLeft());
}

void TestPatternWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int halfWidth = width() / 2;
    const int halfHeight = height() / 2;
    for (int quarter = 0; quarter < 4; ++quarter)
        painter.fillRect((quarter % 2) * halfWidth, (quarter / 2) * halfHeight, halfWidth, halfHeight,
            quarterColors[quarter]);
    const int side = height() / 8;
    // The square's position comes from the clock, not from a frame count, so it crosses once a
    // second however often repaints arrive.
    const qint64 milliseconds = QDateTime::currentMSecsSinceEpoch() % 1000;
    painter.fillRect(
        int(milliseconds * (width() - side) / 1000), (height() - side) / 2, side, side, Qt::white);
}

bool xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

bool clickAt(QPoint global)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
        QStringLiteral("click"), QStringLiteral("1")});
}

bool clickInWindow(const QWindow& window, QPoint point)
{
    const QPoint global = window.mapToGlobal(point);
    // Raising the window and moving the pointer run in one xdotool call, so the raise happens
    // before the click.
    return xdotool({QStringLiteral("windowraise"), QString::number(window.winId()),
        QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
        QStringLiteral("click"), QStringLiteral("1")});
}

bool pressKeysInWindow(const QWindow& window, const QStringList& keys)
{
    // "--sync" makes xdotool wait until the focus has moved before it sends the keys.
    return xdotool(QStringList {QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                       QString::number(window.winId()), QStringLiteral("key")}
        + keys);
}

} // namespace tarnvik::testing
