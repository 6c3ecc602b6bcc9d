#pragma once

#include "Api/GraphQL/GraphQLError.h"
#include "Util/Error.h"

#include <QString>
#include <QStringView>

#include <type_traits>
#include <utility>

namespace tarnvik::api {

enum class ConversionErrorKind {
    missingField = 1, // a required field is absent, null or of another kind
    invalidDateTime, // a required point in time is no RFC 3339 date and time
    invalidUrl, // a required URL does not parse
};

// A response value that a model cannot be built from. Every model conversion fails with this one error,
// whatever the field; the API client reports it as an invalid response. path() names the model and the
// field ("Comment.createdAt"), reason() says what was wrong with it.
class ConversionError : public util::KindedError<ConversionErrorKind> {
public:
    ConversionError(Kind kind, QString path, QString reason);

    const QString& path() const noexcept { return m_path; }
    const QString& reason() const noexcept { return m_reason; }

    static ConversionError missingField(QStringView model, QStringView field, const QString& reason);
    // A point in time that does not parse; the text is named, as it can hold nothing secret.
    static ConversionError invalidDateTime(QStringView model, QStringView field, const QString& text);
    // A URL that does not parse; the text stays out of the message, as URLs can carry signatures.
    static ConversionError invalidUrl(QStringView model, QStringView field);

private:
    QString m_path;
    QString m_reason;
};

// Runs the conversion of one model. A required field that its map lacks makes the generated getter throw
// GraphQLError (the response checker keeps this from happening to real responses); it leaves here as the
// ConversionError of that model, so that every conversion fails in the one way.
template <typename Convert>
std::invoke_result_t<Convert> converting(QStringView model, Convert&& convert)
{
    try {
        return std::forward<Convert>(convert)();
    } catch (const GraphQLError& error) {
        throw ConversionError::missingField(model, error.path(), error.message());
    }
}

} // namespace tarnvik::api
