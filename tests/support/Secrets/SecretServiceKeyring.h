#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace tarnvik::testing {

// The test environment's Secret Service (gnome-keyring) reached over its own D-Bus API, as another
// program reaches it: items filed under attributes of the test's choosing, and the items that carry
// given attributes. Calls wait for their answer; each fails the test when the keyring refuses.
namespace secretservice {

using Attributes = QMap<QString, QString>;

// Files a new item in the default collection (never replacing one), with these attributes and secret.
void storeItem(const QString& label, const Attributes& attributes, const QByteArray& secret);
// How many items, locked or not, carry all these attributes.
int countItems(const Attributes& attributes);
// Removes every item that carries all these attributes.
void removeItems(const Attributes& attributes);

} // namespace secretservice

} // namespace tarnvik::testing
