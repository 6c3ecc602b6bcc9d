/*
 * Support for end-to-end tests that run the application as a child process on an X server.
 * `UserFolders` gives the process a private home, XDG folders and a runtime directory under one
 * root. `ApplicationProcess` starts the program with that environment on the xcb platform and
 * gathers its standard error. Its destructor kills the program and fails the test if any QML
 * warning was written. `ProgramXServer` inspects the server's top-level windows over xcb, takes
 * screenshots and sends input through xdotool. `waitFor` spins the Qt event loop, so that process
 * state changes and standard error signals are delivered while waiting.
 */
#include "tests/support/Shell/EndToEnd.h"

#include "Util/UniqueHandle.h"
#include "tests/support/QmlWarnings.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QSet>
#include <QTest>

#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <xcb/xcb.h>

namespace tarnvik::testing {

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    // Not runTask: a window's first frame may hold the loop for a moment, and that is no fault here.
    return QTest::qWaitFor(condition, int(timeout.count()));
}

// `m_root` is not in the initializer list but is used to build `m_runtime`, so it must be declared
// before `m_runtime` to be constructed first.
UserFolders::UserFolders() : m_runtime(m_root.filePath(QStringLiteral("runtime")))
{
    QDir(m_root.path()).mkpath(QStringLiteral("runtime"));
    // Owner-only access keeps Qt from warning about the runtime directory's permissions, and such
    // a warning would be mixed into the program's output.
    QFile::setPermissions(m_runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString UserFolders::data() const
{
    // This only names the folder. `environment()` is what creates it.
    return m_root.filePath(QStringLiteral("XDG_DATA_HOME"));
}

QProcessEnvironment UserFolders::environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
    // Each call creates these folders if they are missing and points the variables at them. Every
    // other inherited variable is kept.
    for (const char* variable :
        {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const QString folder = m_root.filePath(QString::fromLatin1(variable));
        QDir().mkpath(folder);
        environment.insert(QString::fromLatin1(variable), folder);
    }
    return environment;
}

// Each process made this way gets fresh folders of its own. The other constructor lets several
// processes share one user's folders.
ApplicationProcess::ApplicationProcess(const QString& display)
    : ApplicationProcess(std::make_shared<UserFolders>(), display)
{
}

// Counts distinct pixel values. A uniform image gives 1, and an empty image gives 0.
int distinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    }
    return int(colours.size());
}

ApplicationProcess::ApplicationProcess(std::shared_ptr<UserFolders> user, const QString& display)
    : m_user(std::move(user))
{
    QProcessEnvironment environment = m_user->environment();
    // Forcing xcb makes the program draw on the chosen X server. Removing `QT_QUICK_BACKEND` lets
    // it use Qt's default scene graph backend. An empty display leaves the inherited `DISPLAY` in
    // place.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("QT_QUICK_BACKEND"));
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    // The views' debug output would read like their warnings: every line of the categories "qml" and
    // "js" it writes is then a warning.
    QStringList rules = environment.value(QStringLiteral("QT_LOGGING_RULES")).split(u';', Qt::SkipEmptyParts);
    // The new rules are appended after any inherited ones, because later Qt logging rules override
    // earlier ones.
    rules << QStringLiteral("qml.debug=false") << QStringLiteral("qml.info=false")
          << QStringLiteral("js.debug=false") << QStringLiteral("js.info=false");
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), rules.join(u';'));
    m_process.setProcessEnvironment(environment);
    // Standard error is read as it arrives, not only at exit.
    QObject::connect(&m_process, &QProcess::readyReadStandardError, [this] { readErrorOutput(); });
}

ApplicationProcess::~ApplicationProcess()
{
    // After the kill, waiting up to ten seconds lets the remaining standard error be read below.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10'000);
    }
    readErrorOutput();
    // A last line without a trailing newline stays in `m_partialLine` and is checked only here.
    if (!m_partialLine.isEmpty() && isQmlWarningLine(m_partialLine))
        m_qmlWarnings.append(m_partialLine);
    // `ADD_FAILURE` marks the current test as failed without throwing, which is permitted inside a
    // destructor.
    if (!m_qmlWarnings.isEmpty())
        ADD_FAILURE() << "the program wrote QML warnings:\n" << m_qmlWarnings.join(u'\n').toStdString();
}

void ApplicationProcess::keepErrorOutput()
{
    // This must be called before `start`, because the output redirection only takes effect when
    // the process starts. Standard error is still gathered and checked; it is just no longer
    // echoed.
    m_passesErrorOutputOn = false;
    m_process.setStandardOutputFile(QProcess::nullDevice());
}

QString ApplicationProcess::errorOutput()
{
    readErrorOutput();
    return m_errorOutput;
}

void ApplicationProcess::readErrorOutput()
{
    const QString text = QString::fromUtf8(m_process.readAllStandardError());
    if (text.isEmpty())
        return;
    m_errorOutput += text;
    if (m_passesErrorOutputOn) {
        std::cerr << text.toStdString();
        std::cerr.flush();
    }
    // The previous partial line is joined to the new text. For example, a partial "ab" with new
    // text "c\nd" checks "abc" and keeps "d" for the next read.
    QStringList lines = (m_partialLine + text).split(u'\n');
    m_partialLine = lines.takeLast();
    for (const QString& line : lines) {
        if (isQmlWarningLine(line))
            m_qmlWarnings.append(line);
    }
}

void ApplicationProcess::start(const QStringList& arguments, const QString& program)
{
    // An empty program falls back to the application executable named by `TARNVIK_APP_EXECUTABLE`.
    m_process.start(program.isEmpty() ? QStringLiteral(TARNVIK_APP_EXECUTABLE) : program, arguments);
    m_process.waitForStarted(10'000);
}

std::optional<int> ApplicationProcess::waitForExit(std::chrono::milliseconds timeout)
{
    // On timeout this returns `std::nullopt` and leaves the process running. The destructor kills
    // it later.
    if (!waitFor([&] { return m_process.state() == QProcess::NotRunning; }, timeout))
        return std::nullopt;
    return m_process.exitCode();
}

namespace {

using Connection = util::UniqueHandle<xcb_connection_t, xcb_disconnect>;

Connection connect(const QString& display)
{
    // A connection that reports an error is released through the handle, so callers only need to
    // test for an empty handle.
    Connection connection(xcb_connect(qPrintable(display), nullptr));
    if (connection && xcb_connection_has_error(connection.get()))
        connection.reset();
    return connection;
}

} // namespace

// `m_server` is built with a 1280 by 800 size.
ProgramXServer::ProgramXServer() : m_server(QSize(1280, 800))
{
}

QList<QRect> ProgramXServer::popupWindows() const
{
    QList<QRect> popups;
    const Connection connection = connect(display());
    if (!connection)
        return popups;
    xcb_connection_t* c = connection.get();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const util::UniqueHandle<xcb_query_tree_reply_t, std::free> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree)
        return popups;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const util::UniqueHandle<xcb_get_window_attributes_reply_t, std::free> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr));
        // Only viewable top-level windows with `override_redirect` set are counted. These windows
        // bypass the window manager, as menus and tooltips do.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || !attributes->override_redirect)
            continue;
        const util::UniqueHandle<xcb_get_geometry_reply_t, std::free> geometry(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr));
        // Windows of 8 pixels or less on either side are skipped, so a 1 by 1 window never counts.
        // The coordinates are relative to the root.
        if (geometry && geometry->width > 8 && geometry->height > 8)
            popups.append(QRect(geometry->x, geometry->y, geometry->width, geometry->height));
    }
    return popups;
}

std::optional<QRect> ProgramXServer::windowTitled(const QString& title) const
{
    const Connection connection = connect(display());
    if (!connection)
        return std::nullopt;
    xcb_connection_t* c = connection.get();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const util::UniqueHandle<xcb_query_tree_reply_t, std::free> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree)
        return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const QByteArray wanted = title.toUtf8();
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const util::UniqueHandle<xcb_get_window_attributes_reply_t, std::free> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        // `WM_NAME` is read up to 256 four-byte units and compared byte for byte with the UTF-8
        // title, so a longer or differently encoded name does not match.
        const util::UniqueHandle<xcb_get_property_reply_t, std::free> name(xcb_get_property_reply(c,
            xcb_get_property(c, 0, children[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr));
        if (!name
            || QByteArray(static_cast<const char*>(xcb_get_property_value(name.get())),
                   xcb_get_property_value_length(name.get()))
                != wanted)
            continue;
        const util::UniqueHandle<xcb_get_geometry_reply_t, std::free> geometry(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr));
        // The first match in stacking order is returned.
        if (geometry)
            return QRect(geometry->x, geometry->y, geometry->width, geometry->height);
    }
    return std::nullopt;
}

bool ProgramXServer::xdotool(const QStringList& arguments) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display());
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("xdotool"), arguments);
    // The result is false on timeout, on a crash, or on a nonzero exit code.
    return process.waitForFinished(10'000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

QImage ProgramXServer::screenshot() const
{
    const Connection connection = connect(display());
    if (!connection)
        return {};
    xcb_connection_t* c = connection.get();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // The whole root window is read, with every plane selected by `~0u`.
    const util::UniqueHandle<xcb_get_image_reply_t, std::free> image(xcb_get_image_reply(c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, screen->width_in_pixels,
            screen->height_in_pixels, ~0u),
        nullptr));
    if (!image)
        return {};
    // Depth 24 with 32-bit pixels, the padding byte 0: RGB32 reads it as opaque.
    const QImage view(xcb_get_image_data(image.get()), screen->width_in_pixels, screen->height_in_pixels,
        QImage::Format_RGB32);
    return view.copy();
}

} // namespace tarnvik::testing
