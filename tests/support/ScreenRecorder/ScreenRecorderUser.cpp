/*
 * Plays a user's steps at the screen recorder with the real pointer. Each step polls with waitFor
 * until the program shows what it acts on, and answers false when it never does. controller()
 * reaches the recorder through the coordinator's current session. drawRegion and waitForElapsed
 * read the model and the Controls window to know when a step has landed, and clickItem finds items
 * by object name through visibleView and itemNamed. Free helpers build recorder services that keep
 * recordings under a folder of the test's own, find a shown Quick window by title and save a
 * screenshot.
 */
#include "tests/support/ScreenRecorder/ScreenRecorderUser.h"

#include "Tarnvik/ScreenRecorder/ScreenRecorderController.h"
#include "Tarnvik/Shell/AppCoordinator.h"
#include "Tarnvik/Shell/SessionCoordinator.h"
#include "Util/Scheduler.h"
#include "tests/support/Media/TestPatternWindow.h"
#include "tests/support/ScreenRecorder/WindowTestHelpers.h"
#include "tests/support/Shell/EndToEnd.h"
#include "tests/support/Shell/TrayMenu.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickView>
#include <QScreen>

using namespace std::chrono_literals;

namespace tarnvik::testing {

namespace {

// Moves the pointer to a point in screen coordinates; false when the xdotool call fails.
bool movePointer(QPoint point)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
}

} // namespace

app::ScreenRecorderController* ScreenRecorderUser::controller() const
{
    // qobject_cast gives null when the current coordinator is no SessionCoordinator, and
    // dynamic_cast gives null when the session's controller is no ScreenRecorderController; either
    // way the answer is null.
    const auto* session = qobject_cast<app::SessionCoordinator*>(m_coordinator.coordinator());
    return session ? dynamic_cast<app::ScreenRecorderController*>(session->screenRecorderController())
                   : nullptr;
}

bool ScreenRecorderUser::chooseFromTray(const QString& title)
{
    return testing::chooseFromTray(m_coordinator, title);
}

bool ScreenRecorderUser::clickItem(const QString& windowTitle, const QString& name)
{
    QQuickView* view = nullptr;
    QQuickItem* item = nullptr;
    // Both the view and the item are looked up afresh on every poll, since either may not exist
    // yet. The item must also be visible and enabled, or it would not take the click.
    if (!waitFor(
            [&] {
                view = visibleView(windowTitle);
                item = view ? itemNamed(*view, name) : nullptr;
                return item && item->isVisible() && item->isEnabled();
            },
            10s))
        return false;
    // An item that has just appeared is placed, and its window grown to take it in, at the next frame.
    const auto centre = [&] { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)); };
    // The item's centre, in scene coordinates, must fall inside the window's own rectangle before
    // the click, or the click would land outside the window.
    if (!waitForFrame(*view)
        || !waitFor([&] { return QRectF(QPointF(), QSizeF(view->size())).contains(centre()); }))
        return false;
    return clickInWindow(*view, centre().toPoint());
}

bool ScreenRecorderUser::drawRegion(const QRect& region)
{
    // Called only while a recorder is shown, since controller() must not be null here.
    app::ScreenRecorder& model = controller()->screenRecorder();
    // The picker starts with the last region chosen; a press on its corner would drag that corner instead.
    if (model.regionRect() == QRectF(region))
        return true;
    const QPoint start = region.topLeft();
    // The far corner is topLeft plus the full size, not QRect::bottomRight: for a region at (10,
    // 20) of 100 × 50 it is (110, 70), where bottomRight would give (109, 69).
    const QPoint end = region.topLeft() + QPoint(region.width(), region.height());
    // The press lands one pixel up and left of the start, so the following move to the start is a
    // real movement. Each later step waits on the model (drawing started, rectangle equal to the
    // region, drawing ended), so no event outruns the program.
    return xdotool({QStringLiteral("mousemove"), QString::number(start.x() - 1),
               QString::number(start.y() - 1), QStringLiteral("mousedown"), QStringLiteral("1")})
        && movePointer(start) && waitFor([&] { return model.isDrawingRegion(); }) && movePointer(end)
        && waitFor([&] { return model.regionRect() == QRectF(region); })
        && xdotool({QStringLiteral("mouseup"), QStringLiteral("1")})
        && waitFor([&] { return !model.isDrawingRegion(); });
}

bool ScreenRecorderUser::waitForElapsed(const QString& time)
{
    // Polls the Controls window's timeText item; the window and the item are looked up again on
    // each poll, since either may not be shown yet.
    return waitFor([&] {
        QQuickView* controls = visibleView(QStringLiteral("Controls"));
        QQuickItem* text = controls ? itemNamed(*controls, QStringLiteral("timeText")) : nullptr;
        return text && text->property("text").toString() == time;
    });
}

app::ScreenRecorderServices recorderServicesIn(app::MediaAccess& mediaAccess, const QString& dataFolder)
{
    // Starts from the system services on the main-thread scheduler and replaces only
    // makeEnvironment. Each environment it makes is the system one with its file store rooted at
    // dataFolder, which the lambda keeps a copy of.
    app::ScreenRecorderServices services =
        app::ScreenRecorderServices::system(mediaAccess, util::MainThreadScheduler::shared());
    services.makeEnvironment = [dataFolder] {
        app::ScreenRecorderEnvironment environment = app::ScreenRecorderEnvironment::system();
        environment.fileStore = util::FileStore(QUrl::fromLocalFile(dataFolder));
        return environment;
    };
    return services;
}

QQuickView* visibleView(const QString& title)
{
    // When several visible views share a title, the first in the application's top-level window
    // order wins; hidden views and windows that are no QQuickView are passed over.
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (auto* view = qobject_cast<QQuickView*>(window);
            view && view->isVisible() && view->title() == title)
            return view;
    }
    return nullptr;
}

void saveScreenshot(const QString& name)
{
    // grabWindow(0) takes the whole primary screen, and the file lands next to the test
    // executable.
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QDir(QCoreApplication::applicationDirPath()).filePath(name + QStringLiteral(".png")));
}

} // namespace tarnvik::testing
