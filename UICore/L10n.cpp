/*
 * Loads one JSON strings table from the kit's resources the first time any text is asked for, and
 * answers every lookup from it. Each named text function made by the X-macros keeps its first
 * answer in a function-local static, while text() reads the table on every call.
 */
#include "UICore/L10n.h"

#include "UICore/Assets.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace tarnvik::uicore {

namespace {

// The strings table of the user's first language that has one, else English; read once.
const QJsonObject& table()
{
    static const QJsonObject strings = [] {
        Assets::requireResources();
        QStringList languages = QLocale().uiLanguages();
        languages.append(QStringLiteral("en"));
        for (QString language : languages) {
            language.replace(u'-', u'_');
            // Each language is tried in full, then by its first part, so "de-DE" becomes "de_DE"
            // and then "de". The appended "en" covers users whose languages have no table.
            for (const QString& candidate : {language, language.section(u'_', 0, 0)}) {
                QFile file(
                    QString::fromLatin1(Assets::stringsFolder) + candidate + QLatin1StringView(".json"));
                // The first file that opens wins; later languages are not consulted, even for keys
                // it lacks.
                if (file.open(QIODevice::ReadOnly))
                    return QJsonDocument::fromJson(file.readAll()).object();
            }
        }
        // With no table at all, every text reads as its key.
        return QJsonObject();
    }();
    return strings;
}

} // namespace

QString L10n::text(const QString& key)
{
    const QJsonValue value = table().value(key);
    // A missing key, or one whose value is not a string, falls back to the key itself.
    if (!value.isString())
        return key;
    return value.toString().replace(QLatin1StringView("%%"), QLatin1StringView("%"));
}

// Each function-local static is initialised once, thread-safely, on its first call, so a text is
// looked up only once per process.
#define TARNVIK_DEFINE_TEXT(name, key)                                                                       \
    const QString& L10n::name()                                                                              \
    {                                                                                                        \
        static const QString value = text(QStringLiteral(key));                                              \
        return value;                                                                                        \
    }
TARNVIK_L10N_TEXTS(TARNVIK_DEFINE_TEXT)
#undef TARNVIK_DEFINE_TEXT

#define TARNVIK_DEFINE_SIGN_IN_TEXT(name, key)                                                               \
    const QString& L10n::SignIn::name()                                                                      \
    {                                                                                                        \
        static const QString value = text(QStringLiteral(key));                                              \
        return value;                                                                                        \
    }
TARNVIK_L10N_SIGN_IN_TEXTS(TARNVIK_DEFINE_SIGN_IN_TEXT)
#undef TARNVIK_DEFINE_SIGN_IN_TEXT

} // namespace tarnvik::uicore
