/*
 * Runs the tray status item against a live X11 tray host and checks what the screen shows.
 * TrayHostPanel opens its own XCB connection and finds the window that owns the screen-0 tray
 * selection. It then writes or deletes the tray colours property on that window, playing a panel
 * that announces its icon colour. The first test waits for the item to switch between its
 * coloured, light and dark images, and grabs the screen to see which one is drawn. The other tests
 * check the menu placement arithmetic, and check that a second click closes the menu without
 * choosing anything. Screenshots are saved beside the test binary.
 */
#include "Platform/Desktop/TrayStatusItem.h"
#include "Util/UniqueHandle.h"
#include "tests/support/Media/TestPatternWindow.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

using namespace tarnvik;

namespace {

using Connection = util::UniqueHandle<xcb_connection_t, xcb_disconnect>;

// only_if_exists is 0, so the atom is created if it does not exist yet. A failed request gives no
// reply and so XCB_ATOM_NONE. The reply is released with std::free when the handle goes out of
// scope.
xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const util::UniqueHandle<xcb_intern_atom_reply_t, std::free> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, quint16(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The test environment's tray host, as a desktop panel that states (or stops stating) the colour
// its icons are drawn in.
class TrayHostPanel {
public:
    // With no selection owner, or no reply, m_manager stays XCB_WINDOW_NONE and exists() is false;
    // the test checks this before relying on the panel.
    TrayHostPanel() : m_connection(xcb_connect(nullptr, nullptr))
    {
        const util::UniqueHandle<xcb_get_selection_owner_reply_t, std::free> owner(
            xcb_get_selection_owner_reply(
                c(), xcb_get_selection_owner(c(), atom(c(), "_NET_SYSTEM_TRAY_S0")), nullptr));
        m_manager = owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
    }
    // Runs even when an ASSERT ends a test early, so the host is not left stating a colour.
    ~TrayHostPanel() { stateNothing(); }

    bool exists() const { return m_manager != XCB_WINDOW_NONE; }

    void stateForeground(QColor foreground)
    {
        // Each QRgba64 channel is 16 bits, an 8-bit value times 257. For example, 0xee in the
        // light case becomes 0xeeee.
        const QRgba64 colour = foreground.rgba64();
        // Foreground, error, warning and success colours.
        const quint32 values[12] = {
            colour.red(), colour.green(), colour.blue(), 0xffff, 0, 0, 0xffff, 0xaaaa, 0, 0, 0xffff, 0};
        // Replaces the whole property with twelve 32-bit CARDINALs, one RGB triple for each of the
        // four colours.
        xcb_change_property(c(), XCB_PROP_MODE_REPLACE, m_manager, atom(c(), "_NET_SYSTEM_TRAY_COLORS"),
            XCB_ATOM_CARDINAL, 32, 12, values);
        // Sends the request now; the item learns of the change only through the X server.
        xcb_flush(c());
    }
    void stateNothing()
    {
        xcb_delete_property(c(), m_manager, atom(c(), "_NET_SYSTEM_TRAY_COLORS"));
        xcb_flush(c());
    }

private:
    xcb_connection_t* c() const { return m_connection.get(); }

    Connection m_connection;
    xcb_window_t m_manager = XCB_WINDOW_NONE;
};

// How much of the icon is near white, from 0 to 1.
double lightShare(const QImage& icon)
{
    int light = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x)
            light += qGray(icon.pixel(x, y)) > 225 ? 1 : 0;
    }
    // Counts pixels whose grey level is above 225 of 255. For example, a 22 × 22 icon with 100
    // such pixels gives 100 / 484 ≈ 0.21, above the 0.15 the first test takes as a light glyph.
    return double(light) / (icon.width() * icon.height());
}

// Window id 0 grabs from the whole primary screen, so the icon is read as the tray actually drew
// it.
QImage screenArea(const QRect& area)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage();
}

// Writes name.png into the folder of the test executable; a later save with the same name
// overwrites it.
void save(const QImage& image, const QString& name)
{
    image.save(QDir(QCoreApplication::applicationDirPath()).filePath(name + QStringLiteral(".png")));
}

} // namespace

TEST(TrayIconTest, TheIconFollowsThePanelsStatedColourSchemeAndNamesTheProgram)
{
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tarnvik"));
    TrayHostPanel panel;
    ASSERT_TRUE(panel.exists()) << "no tray host";
    platform::TrayStatusItem item;
    item.setImage(QStringLiteral("logo-status-item"));
    // Allows up to 15 s for the host to embed the icon and report a valid geometry.
    ASSERT_TRUE(QTest::qWaitFor([&] { return item.isInTray() && item.iconGeometry().isValid(); }, 15'000));

    EXPECT_EQ(item.toolTip(), QStringLiteral("Tarnvik"));
    // The panel says nothing: the coloured form, which shows on light and dark panels alike.
    EXPECT_EQ(item.shownImageName(), QStringLiteral("logo-status-item"));

    struct Case {
        QColor foreground;
        QString form;
        bool lightGlyph;
    };
    // A light foreground, as a dark panel states, must select the light form; a dark foreground
    // must select the dark form.
    const Case cases[] = {
        {QColor(0xee, 0xee, 0xec), "logo-status-item-light", true},
        {QColor(0x2e, 0x34, 0x36), "logo-status-item-dark", false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.form.toStdString());
        panel.stateForeground(testCase.foreground);

        ASSERT_TRUE(QTest::qWaitFor([&] { return item.shownImageName() == testCase.form; }, 10'000));
        QImage icon;
        // The screen can lag behind the image name, so the grab is retried until its share of
        // near-white pixels matches the expected glyph: above 0.15 for light, otherwise at most
        // 0.15.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            icon = screenArea(item.iconGeometry());
            return (lightShare(icon) > 0.15) == testCase.lightGlyph;
        })) << "the tray shows another form; light share "
            << lightShare(icon);
        // The saved area extends 40 px left of the icon and 4 px on the other sides, for context.
        save(screenArea(item.iconGeometry().adjusted(-40, -4, 4, 4)),
            QStringLiteral("tray-icon-") + testCase.form);
    }

    // Deleting the property must bring back the coloured form.
    panel.stateNothing();
    EXPECT_TRUE(QTest::qWaitFor([&] { return item.shownImageName() == QStringLiteral("logo-status-item"); }));
}

TEST(TrayIconTest, TheMenuDropsFromTheIconWithoutCoveringIt)
{
    const QRect screen(0, 0, 1920, 1080);
    const QSize menu(200, 250);
    // Top panel, right edge: a 200-wide menu placed at x 1897 would run past 1920, so it moves to
    // 1720 (1920 − 200) and sits at y 23 (1 + 22), just under the icon. Bottom panel: 1056 − 250 =
    // 806 puts it directly above the icon.
    const struct {
        const char* name;
        QRect icon;
        QPoint position;
    } cases[] = {
        {"panel at the top, icon at the right edge", {1897, 1, 22, 22}, {1720, 23}},
        {"panel at the top, icon at the left edge", {0, 0, 24, 24}, {0, 24}},
        {"panel at the bottom", {1000, 1056, 24, 24}, {1000, 806}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const QPoint position = platform::TrayStatusItem::menuPosition(row.icon, menu, screen);
        EXPECT_EQ(position, row.position);
        // Whatever the placement, the menu rectangle must not overlap the icon.
        EXPECT_FALSE(QRect(position, menu).intersects(row.icon));
    }
}

TEST(TrayIconTest, ASecondClickOnTheIconClosesItsMenuAndChoosesNothing)
{
    platform::TrayStatusItem item;
    item.setImage(QStringLiteral("logo-status-item"));
    item.setMenu({QStringLiteral("Tarnvik"),
        {platform::MenuItem::action(QStringLiteral("Record Screen"), QStringLiteral("recordScreen")),
            platform::MenuItem::action(QStringLiteral("Quit"), QStringLiteral("quit"))}});
    QSignalSpy chosen(&item, &platform::StatusItem::itemChosen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item.isInTray() && item.iconGeometry().isValid(); }, 15'000));

    // The icon may move once the tray host has placed it: clicked again where it is now.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Clicks only while the menu is closed, so a late-arriving open is never clicked shut;
            // each try waits up to 2 s for the menu to open.
            if (!item.isMenuOpen())
                tarnvik::testing::clickAt(item.iconGeometry().center());
            return QTest::qWaitFor([&] { return item.isMenuOpen(); }, 2000);
        },
        15'000));
    const QPoint icon = item.iconGeometry().center();
    QImage screen;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        // Looks at a 100 × 30 area starting 100 px left of the icon centre and 14 px below it,
        // where a menu dropped from the icon appears. More than half near-white counts as a drawn
        // menu.
        return lightShare(screen.copy(QRect(icon + QPoint(-100, 14), QSize(100, 30)))) > 0.5;
    })) << "no menu drawn below the icon";
    save(screen, QStringLiteral("tray-menu-from-a-click"));
    // The second click, at the same point as the one that opened the menu.
    ASSERT_TRUE(tarnvik::testing::clickAt(icon));

    EXPECT_TRUE(QTest::qWaitFor([&] { return !item.isMenuOpen(); }, 5000));
    // A click the closing menu passed on to the icon would open it again at once.
    ASSERT_TRUE(tarnvik::testing::xdotool(
        {QStringLiteral("mousemove"), QString::number(icon.x() - 300), QString::number(icon.y() + 300)}));
    // Handles pending events first, so a reopening would show in the check below.
    QCoreApplication::processEvents();
    EXPECT_FALSE(item.isMenuOpen());
    // Closing must not choose an entry; on failure the message names the first entry chosen.
    EXPECT_EQ(chosen.size(), 0) << "chose " << chosen.value(0).value(0).toString().toStdString();
}
