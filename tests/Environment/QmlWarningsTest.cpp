// A QML warning fails the test during which it is written, wherever it comes from: the engine's own
// warnings (a binding's error) and the messages of the categories "qml" and "js"; other warnings do
// not. The same warnings in a program's standard error are found by their lines.
#include "tests/support/QmlWarnings.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Makes an object of the QML text, and lets it go.
void create(const char* qml)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/tests/Scene.qml")));
    const std::unique_ptr<QObject> object(component.create());
    ASSERT_NE(object, nullptr) << component.errorString().toStdString();
}

void readAPropertyOfNull()
{
    create("import QtQml\nQtObject { property QtObject model: null; property string text: model.text }");
}

void warnFromQml()
{
    create("import QtQml\nQtObject { Component.onCompleted: console.warn('the scene is empty') }");
}

} // namespace

TEST(QmlWarningsTest, AnErrorOfABindingFailsTheTestWithItsText)
{
    EXPECT_NONFATAL_FAILURE(
        readAPropertyOfNull(), "qrc:/tests/Scene.qml:2: TypeError: Cannot read property 'text' of null");
}

TEST(QmlWarningsTest, AWarningOfQmlFailsTheTestWithItsText)
{
    EXPECT_NONFATAL_FAILURE(warnFromQml(), "qml: the scene is empty");
}

TEST(QmlWarningsTest, OtherWarningsAndQmlDebugOutputDoNot)
{
    qWarning("the sound server is slow");
    create("import QtQml\nQtObject { Component.onCompleted: console.log('made') }");
}

TEST(QmlWarningsTest, AProgramsQmlWarningsAreFoundInItsStandardError)
{
    const struct {
        const char* line;
        bool isWarning;
    } cases[] = {
        {"qrc:/qt/qml/Tarnvik/ScreenRecorder/ScreenRecorderControlsView.qml:41: TypeError: Cannot read "
         "property 'failureMessage' of null",
            true},
        {"qrc:/qt/qml/Tarnvik/ScreenRecorder/ScreenRecorderControlsView.qml:99:25: TypeError: x", true},
        {"file:///home/ada/Scene.qml:16:9: Unable to assign [undefined] to QString", true},
        {"qrc:/qt/qml/Tarnvik/UICore/Strings.js:3: ReferenceError: x is not defined", true},
        {"qml: the scene is empty", true},
        {"js: a script's warning", true},
        {"<Unknown File>: QML Item: Binding loop detected for property \"width\"", true},
        {"windowWillClose: <HostingWindowController 55a74c350250>", false},
        {"This plugin does not support raise()", false},
        {"[ScreenRecorder.cpp] *** Error: the capture failed at qrc:/x.qml", false},
    };
    for (const auto& row : cases)
        EXPECT_EQ(tarnvik::testing::isQmlWarningLine(QString::fromUtf8(row.line)), row.isWarning) << row.line;
}
