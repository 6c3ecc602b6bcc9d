/*
 * Runs one status item contract against the tray implementation and a test fake, then checks the
 * tray item on a real desktop with a pointer click and screen grabs. Each ItemUnderTest pairs an
 * item with a way to pick a menu entry by title: the tray version triggers the matching QAction of
 * the visible QMenu, while the fake chooses the matching entry's identifier. waitFor polls a
 * condition inside a coroutine, so the event loop keeps running while menus open and the tray host
 * responds.
 */
#include "Platform/Desktop/TrayStatusItem.h"
#include "tests/support/FakeStatusItem.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"

#include <QAction>
#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace tarnvik;
namespace support = tarnvik::testing;
using namespace std::chrono_literals;
using platform::Menu;
using platform::MenuItem;

namespace {

// Two actions split by a separator; titles differ from identifiers, so the tests can tell which
// one itemChosen reports.
const Menu menu {QStringLiteral("Tarnvik"),
    {MenuItem::action(
         QStringLiteral("Record Screen"), QStringLiteral("recordScreen"), QStringLiteral("screen")),
        MenuItem::separator(), MenuItem::action(QStringLiteral("Quit"), QStringLiteral("quit"))}};

// Returns the condition's final value, so a timeout shows up as false; runTask is given 5 s beyond
// the polling limit.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 15s)
{
    const auto start = std::chrono::steady_clock::now();
    const auto waiting = [&]() -> QCoro::Task<> {
        while (!condition() && std::chrono::steady_clock::now() - start < timeout)
            co_await QCoro::sleepFor(10ms);
    };
    support::runTask(waiting(), timeout + 5s);
    return condition();
}

QMenu* openMenuWidget()
{
    // Returns the first visible top-level QMenu, or null when none is shown.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible())
            return menu;
    }
    return nullptr;
}

// One implementation, and how the user picks an entry of its open menu.
struct ItemUnderTest {
    std::unique_ptr<platform::StatusItem> item;
    std::function<void(const QString& title)> choose;
};

struct Implementation {
    const char* name;
    std::function<ItemUnderTest()> make;
};

const Implementation implementations[] = {
    {"TrayStatusItem",
        [] {
            return ItemUnderTest {std::make_unique<platform::TrayStatusItem>(), [](const QString& title) {
                                      QMenu* open = openMenuWidget();
                                      ASSERT_NE(open, nullptr);
                                      // Every action with a matching title is triggered, and the
                                      // menu is then hidden.
                                      for (QAction* action : open->actions()) {
                                          if (action->text() == title)
                                              action->trigger();
                                      }
                                      open->hide();
                                  }};
        }},
    {"FakeStatusItem",
        [] {
            auto fake = std::make_unique<support::FakeStatusItem>();
            support::FakeStatusItem* handle = fake.get();
            return ItemUnderTest {std::move(fake), [handle](const QString& title) {
                                      // Looks the title up in the fake's stored menu and chooses
                                      // by identifier, the value itemChosen reports.
                                      for (const MenuItem& item : handle->menu().items) {
                                          if (item.title == title)
                                              handle->choose(item.identifier);
                                      }
                                  }};
        }},
};

class StatusItemConformance : public ::testing::TestWithParam<Implementation> {
protected:
    // Built anew for each test from the current parameter.
    ItemUnderTest subject = GetParam().make();
};

} // namespace

TEST_P(StatusItemConformance, KeepsItsMenuAndReportsTheChosenEntry)
{
    platform::StatusItem& item = *subject.item;
    // The image is only set here; this test checks the menu, not the icon.
    item.setImage(QStringLiteral("logo-status-item"));
    item.setMenu(menu);
    EXPECT_EQ(item.menu(), menu);
    // outline lists the titles, with '-' for each separator.
    EXPECT_EQ(item.menu().outline(), QStringList({"Record Screen", "-", "Quit"}));
    EXPECT_FALSE(item.isMenuOpen());
    QSignalSpy chosen(&item, &platform::StatusItem::itemChosen);

    // The menu may open asynchronously, hence the wait instead of an immediate check.
    item.performClick();
    ASSERT_TRUE(waitFor([&] { return item.isMenuOpen(); }));
    subject.choose(QStringLiteral("Quit"));

    // Exactly one emission, carrying the chosen entry's identifier rather than its title.
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().first().toString(), QStringLiteral("quit"));
}

INSTANTIATE_TEST_SUITE_P(Implementations, StatusItemConformance, ::testing::ValuesIn(implementations),
    [](const ::testing::TestParamInfo<Implementation>& info) { return std::string(info.param.name); });

TEST(TrayStatusItemTest, TheIconSitsInTheTrayHostAndAClickOnItOpensTheMenu)
{
    platform::TrayStatusItem item;
    item.setImage(QStringLiteral("logo-status-item"));
    item.setMenu(menu);

    // Waits until a tray host has taken the icon and reports a valid place for it.
    ASSERT_TRUE(waitFor([&] { return item.isInTray() && item.iconGeometry().isValid(); }))
        << "no tray host took the icon";
    // At least 16 by 16 pixels, so a click at the centre lands on the icon.
    EXPECT_GE(item.iconGeometry().width(), 16);
    EXPECT_GE(item.iconGeometry().height(), 16);

    // A real click of the pointer on the icon, as a user makes it. The tray host may still move the icon
    // while another program's icon leaves, so a click that opened nothing is made again at its new place.
    const QImage before = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    // Up to five clicks, each aimed at the icon's current centre and given 3 s to open the menu.
    for (int attempt = 0; attempt < 5 && !item.isMenuOpen(); ++attempt) {
        const QPoint center = item.iconGeometry().center();
        // xdotool moves the real pointer and presses button 1; a nonzero exit status fails the
        // test.
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(center.x()), QString::number(center.y()),
                          QStringLiteral("click"), QStringLiteral("1")}),
            0);
        waitFor([&] { return item.isMenuOpen(); }, 3s);
    }
    ASSERT_TRUE(item.isMenuOpen());
    QMenu* open = openMenuWidget();
    ASSERT_NE(open, nullptr);
    const QRect icon = item.iconGeometry();
    // The menu's top edge must not lie above the icon's top edge.
    EXPECT_GE(open->geometry().top(), icon.top());

    QImage screen;
    // The screen is grabbed again until the menu's area differs from the same area grabbed before
    // the click, showing the menu was drawn.
    EXPECT_TRUE(waitFor([&] {
        screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        return screen.copy(open->geometry()) != before.copy(open->geometry());
    })) << "no menu drawn";
    // The grab is saved beside the test binary so a failure can be inspected.
    screen.save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tray-menu.png")));
    // The icon is drawn: its square is not one flat colour.
    const QImage iconPixels = screen.copy(icon);
    QSet<QRgb> colours;
    for (int y = 0; y < iconPixels.height(); ++y) {
        for (int x = 0; x < iconPixels.width(); ++x)
            colours.insert(iconPixels.pixel(x, y));
    }
    // At least three distinct colours are required, so a square of one colour, or of only two,
    // still fails.
    EXPECT_GT(colours.size(), 2);
    // Hidden so the menu does not outlive the test.
    open->hide();
}
