#pragma once

#include <QString>

#include <exception>

namespace tarnvik::app {

// A failure to put before the user in words: what did not work, and why. Any coordinator or window
// controller tells the user with
//
//     proxy.perform(AppAction::displayFailure(FailureNotice::of(QStringLiteral("…"), error)));
//
// and the application coordinator shows it as a desktop notification, or in an alert where the
// desktop shows no notifications. The caller logs the failure itself, as ever.
struct FailureNotice {
    // What did not work, as a short headline: "Tarnvik couldn't open the canvas".
    QString title;
    // Why, in one or more sentences.
    QString reason;

    // The notice of a caught error: its readable text is the reason, ending in a full stop.
    static FailureNotice of(QString title, const std::exception& error);

    friend bool operator==(const FailureNotice&, const FailureNotice&) = default;
};

// The text as a sentence: with a capital first letter and a full stop at the end (unless it already
// ends in a full stop, question mark, exclamation mark or ellipsis).
QString asSentence(QString text);

} // namespace tarnvik::app
