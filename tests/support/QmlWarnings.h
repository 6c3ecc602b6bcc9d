#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QMessageLogContext;

namespace tarnvik::testing {

// A QML warning is a fault of the view or of its model (a binding that reads a model already gone, a
// type error, a view that does not load): the tests treat it as one.

// Whether a message Qt writes is a QML warning: a warning or worse of the categories "qml" and "js"
// (console output, the warnings of QML types), or one of the QML engine's own, which Qt writes with
// the QML document as the message's file.
bool isQmlWarning(QtMsgType type, const QMessageLogContext& context, const QString& message);

// Whether a line a program wrote to its standard error is a QML warning as Qt's default message format
// writes one ("qml: …", "js: …", "qrc:/…/View.qml:41: TypeError: …").
bool isQmlWarningLine(const QString& line);

// From here to the end of the run every QML warning fails the test during which it was written, with
// the warning's text in the failure; messages go on to the handler installed before. At the end of
// each test what it let go of with deleteLater is deleted, so that a view that goes late still fails
// its own test. Installed by the test mains.
void failTestsOnQmlWarnings();

// The QML warnings written while no test ran (after the last one, say), which fail the run.
QStringList qmlWarningsOutsideTests();

} // namespace tarnvik::testing
