#include "Api/Models/RemoteObjectIdentifier.h"

#include "Api/Core/Hashing.h"

namespace tarnvik::api {

// Only the URL case yields a value; the id case gives none.
std::optional<QUrl> RemoteObjectIdentifier::url() const
{
    if (const QUrl* address = std::get_if<QUrl>(&m_value))
        return *address;
    return std::nullopt;
}

size_t qHash(const RemoteObjectIdentifier& identifier, size_t seed)
{
    // The case's position first, then the value.
    Hasher hasher(seed);
    // Mixing in the case's index keeps the two cases apart in the hash, matching the == that never
    // equates them.
    hasher.add(identifier.m_value.index());
    std::visit([&](const auto& value) { hasher.add(value); }, identifier.m_value);
    return hasher.result();
}

} // namespace tarnvik::api
