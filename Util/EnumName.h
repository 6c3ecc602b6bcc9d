#pragma once

#include <QString>

#include <array>
#include <string_view>
#include <utility>

namespace tarnvik::util {

namespace detail {

// The enumerator's name as the compiler spells the template argument in the function's signature:
// "… [with auto value = tarnvik::platform::MediaErrorKind::noSpace; …]" (g++) or
// "… [value = tarnvik::platform::MediaErrorKind::noSpace]" (clang). A number that names no
// enumerator is spelt as a cast, "(tarnvik::platform::MediaErrorKind)12", and gives no name.
template <auto value>
constexpr std::string_view enumeratorName()
{
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr std::size_t start = signature.find("value = ") + 8;
    constexpr std::string_view spelt = signature.substr(start, signature.find_first_of(";]", start) - start);
    if constexpr (spelt.empty() || spelt.front() == '(' || spelt.front() == '-'
        || (spelt.front() >= '0' && spelt.front() <= '9'))
        return {};
    else
        return spelt.substr(spelt.rfind(':') + 1);
}

template <typename Enum, int... values>
constexpr std::array<std::string_view, sizeof...(values)> enumeratorNames(
    std::integer_sequence<int, values...>)
{
    return {enumeratorName<Enum(values)>()...};
}

} // namespace detail

// The name of an enumerator as the code spells it ("fileNotFound"), for the text form of errors and
// other values in log lines. Values from 0 to 63 are named; any other value, and one that names no
// enumerator, gives its number.
template <typename Enum>
QString enumeratorName(Enum value)
{
    static constexpr auto names = detail::enumeratorNames<Enum>(std::make_integer_sequence<int, 64>());
    const auto number = static_cast<long long>(value);
    if (number >= 0 && number < qsizetype(names.size()) && !names[std::size_t(number)].empty()) {
        const std::string_view name = names[std::size_t(number)];
        return QString::fromLatin1(name.data(), qsizetype(name.size()));
    }
    return QString::number(number);
}

} // namespace tarnvik::util
