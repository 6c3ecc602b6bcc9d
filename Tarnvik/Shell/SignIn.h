#pragma once

#include <QObject>

#include <functional>

namespace tarnvik::app {

// The state the sign-in window's controller and its view share.
class SignIn : public QObject {
    Q_OBJECT
    // True while the redirect is being exchanged for a session: the button shows a spinner and is off.
    Q_PROPERTY(bool isLoading READ isLoading WRITE setIsLoading NOTIFY isLoadingChanged)

public:
    using QObject::QObject;

    bool isLoading() const { return m_isLoading; }
    void setIsLoading(bool isLoading);

    // Called when the user presses the button.
    std::function<void()> signInHandler;
    Q_INVOKABLE void signIn();

signals:
    void isLoadingChanged(bool isLoading);

private:
    bool m_isLoading = false;
};

} // namespace tarnvik::app
