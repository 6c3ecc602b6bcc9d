/*
 * A click counts and opens the menu. choose closes the menu and emits itemChosen only for an
 * action entry with that identifier.
 */
#include "tests/support/FakeStatusItem.h"

namespace tarnvik::testing {

void FakeStatusItem::performClick()
{
    ++clickCount;
    menuOpen = true;
}

bool FakeStatusItem::choose(const QString& identifier)
{
    for (const platform::MenuItem& item : m_menu.items) {
        if (item.kind == platform::MenuItem::Kind::action && item.identifier == identifier) {
            menuOpen = false;
            emit itemChosen(identifier);
            return true;
        }
    }
    return false;
}

} // namespace tarnvik::testing
