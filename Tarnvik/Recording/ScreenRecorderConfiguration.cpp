/*
 * Implements the configuration's derived values: the frame interval that follows from the mode,
 * the display to capture chosen from a list, the mapping between Selection and the raw strings
 * kept in the settings, and a mode's printable name.
 */
#include "Tarnvik/Recording/ScreenRecorderConfiguration.h"

namespace tarnvik::app {

ScreenRecorderConfiguration::ScreenRecorderConfiguration(QUrl url) : m_url(std::move(url))
{
}

std::chrono::microseconds ScreenRecorderConfiguration::minFrameDuration() const
{
    // Integer division: 1'000'000 / 30 gives 33'333 µs for movies (truncated), and 1'000'000 / 10
    // gives 100'000 µs for GIFs.
    const int framesPerSecond = isMovie() ? 30 : 10;
    return std::chrono::microseconds(1'000'000 / framesPerSecond);
}

std::optional<platform::Display> ScreenRecorderConfiguration::captureDisplay(
    const QList<platform::Display>& displays) const
{
    // A displayID that matches none of the displays falls through to the main display; it does not
    // fail.
    if (displayID)
        for (const platform::Display& display : displays)
            if (display.id == *displayID)
                return display;
    for (const platform::Display& display : displays)
        if (display.isMain)
            return display;
    // Reached only when no display is marked main; an empty list yields no display, which the
    // engine turns into an invalidConfiguration error.
    if (displays.isEmpty())
        return std::nullopt;
    return displays.first();
}

QString ScreenRecorderConfiguration::rawValue(Selection selection)
{
    return selection == Selection::region ? QStringLiteral("region") : QStringLiteral("fullScreen");
}

std::optional<ScreenRecorderConfiguration::Selection> ScreenRecorderConfiguration::selection(
    const QString& rawValue)
{
    if (rawValue == QLatin1String("fullScreen"))
        return Selection::fullScreen;
    if (rawValue == QLatin1String("region"))
        return Selection::region;
    return std::nullopt;
}

QString modeName(ScreenRecorderConfiguration::Mode mode)
{
    switch (mode) {
    case ScreenRecorderConfiguration::Mode::canvas:
        return QStringLiteral("canvas");
    case ScreenRecorderConfiguration::Mode::video:
        return QStringLiteral("video");
    case ScreenRecorderConfiguration::Mode::gif:
        return QStringLiteral("gif");
    }
    // Reached only for a value outside the three enumerators, such as one cast from an integer.
    return QStringLiteral("unknown");
}

} // namespace tarnvik::app
