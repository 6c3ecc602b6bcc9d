/*
 * Exercises a controller that hosts a QML view in a QQuickView window, through two small
 * subclasses declared here. Closing asks windowShouldClose first, and only then calls the close
 * handler, hides the window and prints a "windowWillClose:" line, while deleting a controller
 * prints a "*** deinit:" line. A window closed from its own side must drop its root view before
 * the model and any object the controller keeps. The alert helpers are driven by coroutines that
 * poll for the visible QMessageBox and answer it, and WindowPlacement is checked against the
 * screen's geometry.
 */
#include "Tarnvik/WindowKit/HostingWindowController.h"

#include "Tarnvik/Shell/ShellViews.h"
#include "Tarnvik/Shell/SignIn.h"
#include "Tarnvik/WindowKit/Alert.h"
#include "Tarnvik/WindowKit/WindowPlacement.h"
#include "Util/StandardOutput.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik;
using namespace std::chrono_literals;
namespace support = tarnvik::testing;

namespace {

// A window that refuses to close while it has unsaved work.
class GuardedWindowController final : public app::HostingWindowController {
public:
    // Hands the base an upload window kind, the AuthView.qml shell view and a newly made SignIn.
    GuardedWindowController()
        : HostingWindowController(app::WindowKind::upload, app::shellView(QStringLiteral("AuthView.qml")),
            std::make_unique<app::SignIn>())
    {
    }
    // Starts true, so a fresh controller refuses to close; tests that need the close to go through
    // set it to false first.
    bool hasUnsavedWork = true;

protected:
    // A close goes ahead only when nothing is unsaved.
    bool windowShouldClose() override { return !hasUnsavedWork; }
};

// A window controller with a part of its own that the view may show, as the canvas window keeps its
// toolbar presenter.
class PartKeepingController final : public app::HostingWindowController {
public:
    PartKeepingController()
        : HostingWindowController(app::WindowKind::settings, app::shellView(QStringLiteral("AuthView.qml")),
            std::make_unique<app::SignIn>())
    {
    }
    // Destroyed with the controller, so its destroyed signal shows when the controller's own
    // members go relative to the view.
    QObject part;
};

// Scans the top-level widgets for the first visible QMessageBox; nullptr when none is up, which
// the alert tests poll on until the box appears.
QMessageBox* openMessageBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace

TEST(HostingWindowControllerTest, ClosingTheWindowCallsTheCloseHandlerOnceWithTheController)
{
    auto controller = app::makeWindowController<GuardedWindowController>();
    // Without this the guard would block the close and the handler would never run.
    controller->hasUnsavedWork = false;
    QList<app::WindowController*> closed;
    controller->setCloseHandler([&](app::WindowController& closing) { closed.append(&closing); });
    controller->showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&controller->window()));

    // The capture starts after the window is shown, so only what the close prints is compared.
    const util::StandardOutputCapture printed;
    controller->close();

    // One call, carrying the controller itself, and never a second one for the same close.
    EXPECT_EQ(closed, QList<app::WindowController*>({controller.get()}));
    EXPECT_FALSE(controller->window().isVisible());
    EXPECT_EQ(printed.lines(), QStringList({"windowWillClose: " + controller->description()}));
    EXPECT_TRUE(controller->description().startsWith(QStringLiteral("<HostingWindowController ")));
}

TEST(HostingWindowControllerTest, AWindowThatShouldNotCloseStaysOpen)
{
    auto controller = app::makeWindowController<GuardedWindowController>();
    int closes = 0;
    controller->setCloseHandler([&](app::WindowController&) { ++closes; });
    controller->showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&controller->window()));

    // hasUnsavedWork keeps its default of true, so the guard refuses: the handler stays uncalled
    // and the window stays visible.
    controller->close();

    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(controller->window().isVisible());
}

TEST(HostingWindowControllerTest, AReleasedControllerSaysSo)
{
    // Made with new rather than through makeWindowController, so its deletion happens at one known
    // point inside the capture.
    auto* controller = new GuardedWindowController();
    // Read before the delete, since the object is gone afterwards.
    const QString description = controller->description();

    const util::StandardOutputCapture printed;
    delete controller;
    EXPECT_EQ(printed.lines(), QStringList({"*** deinit: " + description}));
}

TEST(HostingWindowControllerTest, AClosedWindowLetsItsViewGoBeforeItsModelAndWhatItsControllerKeeps)
{
    auto controller = app::makeWindowController<PartKeepingController>();
    // Its owner lets go of it as the window closes, as the coordinators do.
    controller->setCloseHandler([&](app::WindowController&) { controller.reset(); });
    controller->showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&controller->window()));
    // A QPointer to the root item turns null once the item is destroyed, and that is what watch
    // tests.
    const QPointer<QQuickItem> view = controller->window().rootObject();
    ASSERT_FALSE(view.isNull());
    QStringList goneWithTheViewLeft;
    // Records a name only if the object is destroyed while the view still exists; an empty list at
    // the end means the part and the model both outlived the view.
    const auto watch = [&](QObject& shown, const QString& name) {
        QObject::connect(&shown, &QObject::destroyed, [&goneWithTheViewLeft, &view, name] {
            if (!view.isNull())
                goneWithTheViewLeft.append(name);
        });
    };
    watch(controller->part, QStringLiteral("part"));
    watch(controller->model(), QStringLiteral("model"));
    // Held as a QPointer so the test can wait for the window itself to be destroyed along with the
    // controller.
    const QPointer<QQuickView> window = &controller->window();

    // The close comes from the window, not from controller->close().
    window->close();

    // Waits up to 5000 ms, polling, for the window to be destroyed after the handler resets the
    // controller.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
    EXPECT_EQ(goneWithTheViewLeft, QStringList());
}

TEST(AlertTest, TheAnswerIsWhetherTheFirstButtonWasChosen)
{
    auto controller = app::makeWindowController<GuardedWindowController>();
    controller->showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&controller->window()));

    // Both answers are checked against the same controller and window, one after the other.
    for (const bool chooseFirst : {true, false}) {
        SCOPED_TRACE(chooseFirst ? "first" : "second");
        std::optional<bool> answer;
        // The alert is awaited in a task of its own, kept alive in running, while runTask drives
        // the task that finds and answers the box.
        auto asking = [&]() -> QCoro::Task<> {
            answer = co_await app::presentAlert(*controller, QStringLiteral("Discard recording?"),
                QStringLiteral("It was not uploaded."), QStringLiteral("Discard"), QStringLiteral("Cancel"));
        };
        auto waitingForBox = [&]() -> QCoro::Task<> {
            // The box appears asynchronously, so this polls every 5 ms until one is visible.
            while (!openMessageBox())
                co_await QCoro::sleepFor(5ms);
            QMessageBox* box = openMessageBox();
            EXPECT_EQ(box->text(), QStringLiteral("Discard recording?"));
            // The first button's text is the default button.
            EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Discard"));
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == (chooseFirst ? QStringLiteral("Discard") : QStringLiteral("Cancel")))
                    button->click();
            }
            // Keeps runTask busy until asking has stored its answer, so the check below sees a
            // value.
            while (!answer)
                co_await QCoro::sleepFor(5ms);
        };
        QCoro::Task<> running = asking();
        support::runTask(waitingForBox());
        EXPECT_EQ(answer, chooseFirst);
    }
}

TEST(AlertTest, EscapeChoosesACancelButtonButNeverADestructiveOne)
{
    auto controller = app::makeWindowController<GuardedWindowController>();
    controller->showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&controller->window()));

    // Escape yields the second button when its role is cancel, but only a dismissal when it is
    // destructive.
    const struct {
        const char* name;
        app::SecondButtonRole role;
        app::AlertAnswer escape;
    } cases[] = {
        {"cancel", app::SecondButtonRole::cancel, app::AlertAnswer::secondButton},
        {"destructive", app::SecondButtonRole::destructive, app::AlertAnswer::dismissed},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        std::optional<app::AlertAnswer> answer;
        auto asking = [&]() -> QCoro::Task<> {
            answer = co_await app::askQuestion(controller->window(), QStringLiteral("Restore last draft?"),
                QString(), QStringLiteral("Use last draft"), QStringLiteral("Delete it"), row.role);
        };
        auto pressingEscape = [&]() -> QCoro::Task<> {
            while (!openMessageBox())
                co_await QCoro::sleepFor(5ms);
            QMessageBox* box = openMessageBox();
            QStringList shown;
            for (QAbstractButton* button : box->buttons()) {
                if (!button->isHidden())
                    shown.append(button->text());
            }
            // Exactly two visible buttons, whatever the role; the list is printed on failure.
            EXPECT_EQ(shown.size(), 2) << shown.join(u',').toStdString();
            QTest::keyClick(box, Qt::Key_Escape);
            while (!answer)
                co_await QCoro::sleepFor(5ms);
        };
        QCoro::Task<> running = asking();
        support::runTask(pressingEscape());
        EXPECT_EQ(answer, row.escape);
    }
}

TEST(AlertTest, AWindowThatIsNotShownAnswersNoWithoutAsking)
{
    // The window is never shown here.
    auto controller = app::makeWindowController<GuardedWindowController>();

    // presentAlert returns false at once, and no box is ever opened.
    EXPECT_FALSE(support::runTask(app::presentAlert(
        *controller, QStringLiteral("?"), QString(), QStringLiteral("Yes"), QStringLiteral("No"))));
    EXPECT_EQ(openMessageBox(), nullptr);
}

TEST(WindowPlacementTest, AWindowMovesToTheAnchorOfItsScreen)
{
    QWindow window;
    window.resize(200, 100);
    const QRect screen = window.screen()->geometry();

    // With a margin of 8 the window sits 8 px in from the bottom-right corner; on a 1920x1080
    // screen at the origin, right() is 1919, so x is 1920 - 208 = 1712 and y is 1080 - 108 = 972.
    app::WindowPlacement::move(window, app::Anchor::bottomRight, nullptr, 8);
    EXPECT_EQ(window.geometry(), QRect(screen.right() + 1 - 208, screen.bottom() + 1 - 108, 200, 100));

    // Centred under the rectangle and 10 px below it: x = 100 + (400 - 200) / 2 = 200, y = 100 +
    // 300 + 10 = 410.
    app::WindowPlacement::positionBelow(window, QRectF(100, 100, 400, 300), 10);
    EXPECT_EQ(window.geometry(), QRect(200, 410, 200, 100));
}
