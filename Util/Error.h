#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace tarnvik::util {

// Base of every exception the program throws. Each area derives one type whose kinds carry a
// readable message; what() is that message in UTF-8, so callers can log any caught exception alike.
class Error : public std::exception {
public:
    explicit Error(QString message);

    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// An area's exception: a kind the caller can branch on, plus the readable message.
template <typename KindType>
class KindedError : public Error {
public:
    using Kind = KindType;

    KindedError(Kind kind, QString message) : Error(std::move(message)), m_kind(kind) { }

    Kind kind() const noexcept { return m_kind; }

private:
    Kind m_kind;
};

// The readable text of any exception, ours or another library's.
QString describe(const std::exception& error);

// The readable text of the exception being handled; for use inside a catch block only.
QString describeCurrentException();

} // namespace tarnvik::util
