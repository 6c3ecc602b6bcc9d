#pragma once

#include "Util/EnumName.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

namespace tarnvik::util {

// Base of every exception the program throws. Each area derives one type whose kinds carry a
// readable message; what() is that message in UTF-8, so callers can log any caught exception alike.
class Error : public std::exception {
public:
    explicit Error(QString message);

    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }
    // The error's default text form, which log lines show: for an error with kinds its case name and
    // payload (`noSpace("writing frame 12: No space left on device")`, `fileNotFound`); for this base,
    // which has no cases, its message.
    virtual QString textForm() const { return m_message; }

private:
    QString m_message;
    QByteArray m_utf8;
};

// "name" without a payload, "name(\"payload\")" with one, the payload quoted and escaped.
QString caseText(const QString& name, const std::optional<QString>& payload);

// An area's exception: a kind the caller can branch on, plus the readable message. Its text form is
// the kind's name with the payload: by default the message, which holds the error's details.
template <typename KindType>
class KindedError : public Error {
public:
    using Kind = KindType;

    KindedError(Kind kind, QString message) : Error(message), m_kind(kind), m_payload(std::move(message)) { }
    // For an error whose payload is not its message: nullopt for a kind that carries none (its message
    // being a fixed text of the kind).
    KindedError(Kind kind, QString message, std::optional<QString> payload)
        : Error(std::move(message)), m_kind(kind), m_payload(std::move(payload))
    {
    }

    Kind kind() const noexcept { return m_kind; }
    QString textForm() const override { return caseText(enumeratorName(m_kind), m_payload); }

private:
    Kind m_kind;
    std::optional<QString> m_payload;
};

// The readable text of any exception, ours or another library's.
QString describe(const std::exception& error);

// The default text form of any exception, as log lines show it: ours by Error::textForm(), another
// library's by its what().
QString textForm(const std::exception& error);

// The readable text of the exception being handled; for use inside a catch block only.
QString describeCurrentException();

} // namespace tarnvik::util
