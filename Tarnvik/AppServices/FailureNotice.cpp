/*
 * Builds the user-facing notice from a caught error and shapes its text into a sentence.
 */
#include "Tarnvik/AppServices/FailureNotice.h"

#include "Util/Error.h"

namespace tarnvik::app {

FailureNotice FailureNotice::of(QString title, const std::exception& error)
{
    return {std::move(title), asSentence(util::describe(error))};
}

QString asSentence(QString text)
{
    // For example, " disk full" becomes "Disk full."; blank text stays empty rather than becoming
    // a lone full stop.
    text = text.trimmed();
    if (text.isEmpty())
        return text;
    text[0] = text[0].toUpper();
    static const QString endings = QStringLiteral(".?!\u2026");
    if (!endings.contains(text.back()))
        text += u'.';
    return text;
}

} // namespace tarnvik::app
