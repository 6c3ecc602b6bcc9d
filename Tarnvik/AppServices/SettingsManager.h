#pragma once

#include "Tarnvik/Recording/ScreenRecorderConfiguration.h"

#include <QObject>
#include <QString>

namespace tarnvik::app {

// The recording preferences in the user defaults. Every reader goes back to the user defaults, so a
// change made in the settings window is seen by the next recording; instances do not see each
// other's changes.
class SettingsManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        bool showMouseCursor READ showMouseCursor WRITE setShowMouseCursor NOTIFY showMouseCursorChanged)
    Q_PROPERTY(
        bool showMouseClicks READ showMouseClicks WRITE setShowMouseClicks NOTIFY showMouseClicksChanged)

public:
    static inline const QString showCursorKey = QStringLiteral("screen-recorder.showCursor");
    static inline const QString showMouseClicksKey = QStringLiteral("screen-recorder.showMouseClicks");
    static inline const QString selectionKey = QStringLiteral("screen-recorder.selection");

    // Reads both preferences (true when absent) and writes them back, so both keys exist afterwards.
    explicit SettingsManager(QObject* parent = nullptr);

    bool showMouseCursor() const { return m_showMouseCursor; }
    // Both setters write to the user defaults on every assignment.
    void setShowMouseCursor(bool show);
    bool showMouseClicks() const { return m_showMouseClicks; }
    void setShowMouseClicks(bool show);

    // The default when the key holds nothing; otherwise the stored value read as a Boolean (true,
    // "true", "yes" or a number other than 0), and false for anything else.
    static bool boolForKey(const QString& key, bool defaultValue);
    // "region" is region; anything else, also nothing, is fullScreen.
    static ScreenRecorderConfiguration::Selection loadSelection();
    // Stored for movie recordings only.
    static void saveSelection(
        ScreenRecorderConfiguration::Selection selection, ScreenRecorderConfiguration::Mode mode);

signals:
    void showMouseCursorChanged(bool show);
    void showMouseClicksChanged(bool show);

private:
    bool m_showMouseCursor = true;
    bool m_showMouseClicks = true;
};

} // namespace tarnvik::app
