#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace tarnvik::app {

// The state the sign-in window's controller and its view share.
class SignIn : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the sign-in window")
    // True while the redirect is being exchanged for a session: the button shows a spinner and is off.
    Q_PROPERTY(bool isLoading READ isLoading WRITE setIsLoading NOTIFY isLoadingChanged)
    // Why the last sign-in did not succeed, in words; empty when nothing went wrong.
    Q_PROPERTY(
        QString failureMessage READ failureMessage WRITE setFailureMessage NOTIFY failureMessageChanged)
    // The sign-in page's address, for the user to copy when no browser could open it; else empty.
    Q_PROPERTY(QString pageAddress READ pageAddress WRITE setPageAddress NOTIFY pageAddressChanged)

public:
    using QObject::QObject;

    bool isLoading() const { return m_isLoading; }
    void setIsLoading(bool isLoading);
    const QString& failureMessage() const { return m_failureMessage; }
    void setFailureMessage(const QString& failureMessage);
    const QString& pageAddress() const { return m_pageAddress; }
    void setPageAddress(const QString& pageAddress);

    // Called when the user presses the button.
    std::function<void()> signInHandler;
    Q_INVOKABLE void signIn();
    // Puts the page's address on the clipboard.
    Q_INVOKABLE void copyPageAddress() const;

signals:
    void isLoadingChanged(bool isLoading);
    void failureMessageChanged(const QString& failureMessage);
    void pageAddressChanged(const QString& pageAddress);

private:
    bool m_isLoading = false;
    QString m_failureMessage;
    QString m_pageAddress;
};

} // namespace tarnvik::app
