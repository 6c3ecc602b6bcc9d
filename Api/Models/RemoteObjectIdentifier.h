#pragma once

#include <QString>
#include <QUrl>

#include <concepts>
#include <optional>
#include <variant>

namespace tarnvik::api {

// A model with an identifier on the service.
template <typename T>
concept RemoteObjectIdentifiable = requires(const T& model)
{
    {
        model.remoteObjectId()
        } -> std::convertible_to<QString>;
};

// How the API client is to find a remote object: by its identifier on the service or by a web address.
class RemoteObjectIdentifier {
public:
    static RemoteObjectIdentifier fromId(QString id) { return RemoteObjectIdentifier(std::move(id)); }
    static RemoteObjectIdentifier fromUrl(QUrl url) { return RemoteObjectIdentifier(std::move(url)); }

    // The identifier of the id case, for matching on the case; null for a URL.
    const QString* id() const { return std::get_if<QString>(&m_value); }
    // The address of the url case; none for an identifier.
    std::optional<QUrl> url() const;

    // An identifier never equals a URL, even one with the same text.
    friend bool operator==(const RemoteObjectIdentifier&, const RemoteObjectIdentifier&) = default;

private:
    explicit RemoteObjectIdentifier(std::variant<QString, QUrl> value) : m_value(std::move(value)) { }

    std::variant<QString, QUrl> m_value;

    friend size_t qHash(const RemoteObjectIdentifier& identifier, size_t seed);
};

size_t qHash(const RemoteObjectIdentifier& identifier, size_t seed = 0);

// The result of an operation that succeeds without returning anything; all values are equal.
struct Success {
    friend bool operator==(Success, Success) { return true; }
};

} // namespace tarnvik::api
