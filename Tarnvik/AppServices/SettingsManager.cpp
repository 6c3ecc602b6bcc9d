/*
 * Keeps the two mouse preferences in step between the object and the user defaults, and reads and
 * writes the remembered recording selection directly in the user defaults.
 */
#include "Tarnvik/AppServices/SettingsManager.h"

#include "Tarnvik/AppServices/UserDefaults.h"
#include "Util/Observable.h"

namespace tarnvik::app {

SettingsManager::SettingsManager(QObject* parent) : QObject(parent)
{
    // Goes through the setters, so the loaded values are written straight back.
    setShowMouseCursor(boolForKey(showCursorKey, true));
    setShowMouseClicks(boolForKey(showMouseClicksKey, true));
}

void SettingsManager::setShowMouseCursor(bool show)
{
    util::publish(this, m_showMouseCursor, show, &SettingsManager::showMouseCursorChanged);
    standardUserDefaults()->setValue(showCursorKey, m_showMouseCursor);
}

void SettingsManager::setShowMouseClicks(bool show)
{
    util::publish(this, m_showMouseClicks, show, &SettingsManager::showMouseClicksChanged);
    standardUserDefaults()->setValue(showMouseClicksKey, m_showMouseClicks);
}

bool SettingsManager::boolForKey(const QString& key, bool defaultValue)
{
    // An absent key gives an invalid QVariant, the only case that returns the default.
    const QVariant value = standardUserDefaults()->value(key);
    if (!value.isValid())
        return defaultValue;
    // Values that are not Booleans go through text: " Yes " and "2" give true, while "0", "no" and
    // "on" give false.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString().trimmed();
    if (text.compare(u"true", Qt::CaseInsensitive) == 0 || text.compare(u"yes", Qt::CaseInsensitive) == 0)
        return true;
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    return isNumber && number != 0;
}

ScreenRecorderConfiguration::Selection SettingsManager::loadSelection()
{
    using Selection = ScreenRecorderConfiguration::Selection;
    const QVariant value = standardUserDefaults()->value(selectionKey);
    // A stored value that is not a string, or a string that no selection matches, falls back to
    // fullScreen.
    if (value.typeId() != QMetaType::QString)
        return Selection::fullScreen;
    return ScreenRecorderConfiguration::selection(value.toString()).value_or(Selection::fullScreen);
}

void SettingsManager::saveSelection(
    ScreenRecorderConfiguration::Selection selection, ScreenRecorderConfiguration::Mode mode)
{
    // Any other mode leaves the stored choice for the next movie recording untouched.
    if (mode == ScreenRecorderConfiguration::Mode::video)
        standardUserDefaults()->setValue(selectionKey, ScreenRecorderConfiguration::rawValue(selection));
}

} // namespace tarnvik::app
