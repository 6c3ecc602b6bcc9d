/*
 * These tests check that Pasteboard stores bytes on the system clipboard under a type of the
 * program's own. Reading asks for that type only, writing replaces whatever the clipboard held,
 * and clear leaves nothing to read.
 */
#include "UICore/Pasteboard.h"

#include "tests/support/QtPrinters.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace tarnvik;
using uicore::Pasteboard;

namespace {
// The custom type the tests write under and read back.
const QString objectType = QStringLiteral("com.tarnvik.canvas.object");
}

TEST(PasteboardTest, RoundTripsDataOfTheProgramsOwnType)
{
    const QByteArray objects = R"([{"kind":{"text":{}}},{"kind":{"emoji":{}}}])";
    Pasteboard::writeData(objects, objectType);

    EXPECT_EQ(Pasteboard::readData(objectType), objects);
    // The data is offered only under its own type, not as plain text.
    EXPECT_EQ(Pasteboard::readData(QStringLiteral("text/plain")), std::nullopt);
}

TEST(PasteboardTest, WritingReplacesWhateverTheClipboardHeld)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("from another program"));
    EXPECT_EQ(Pasteboard::readData(objectType), std::nullopt);

    Pasteboard::writeData("{}", objectType);

    // Writing removed the other program's text as well.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    EXPECT_EQ(Pasteboard::readData(objectType), QByteArray("{}"));

    Pasteboard::clear();
    EXPECT_EQ(Pasteboard::readData(objectType), std::nullopt);
}
