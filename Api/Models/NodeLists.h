#pragma once

#include <QList>

#include <optional>
#include <type_traits>

// Lists in responses arrive as an optional list of optional entries, mostly under "nodes" of an optional
// connection object. Every model reads them the same way: an absent object or list is an empty list,
// null entries are dropped, the others keep the response order, nothing is de-duplicated.
namespace tarnvik::api::nodelists {

template <typename Node, typename Convert>
auto converted(const std::optional<QList<std::optional<Node>>>& nodes, Convert&& convert)
    -> QList<std::decay_t<std::invoke_result_t<Convert&, const Node&>>>
{
    QList<std::decay_t<std::invoke_result_t<Convert&, const Node&>>> models;
    if (!nodes)
        return models;
    models.reserve(nodes->size());
    for (const std::optional<Node>& node : *nodes) {
        if (node)
            models.append(convert(*node));
    }
    return models;
}

// The same for lists that keep only some entries (those of one type, those that parse): the conversion
// gives none for an entry to leave out.
template <typename Node, typename Convert>
auto kept(const std::optional<QList<std::optional<Node>>>& nodes, Convert&& convert)
    -> QList<typename std::decay_t<std::invoke_result_t<Convert&, const Node&>>::value_type>
{
    QList<typename std::decay_t<std::invoke_result_t<Convert&, const Node&>>::value_type> models;
    if (!nodes)
        return models;
    for (const std::optional<Node>& node : *nodes) {
        if (!node)
            continue;
        if (auto model = convert(*node))
            models.append(std::move(*model));
    }
    return models;
}

// The "nodes" of an optional connection object.
template <typename Connection>
auto nodesOf(const std::optional<Connection>& connection) -> decltype(connection->nodes())
{
    if (!connection)
        return std::nullopt;
    return connection->nodes();
}

} // namespace tarnvik::api::nodelists
