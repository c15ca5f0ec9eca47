#pragma once

#include <iterator>
#include <optional>
#include <string_view>
#include <type_traits>

namespace trevalunda {

// Tables of {word, value} pairs name the values of an enumeration in files and messages: one
// table serves both reading a word and writing a value, so the two cannot drift apart.

// The word of the value; the table's first word when the table lacks the value.
template <typename Table, typename Value>
constexpr std::string_view WordIn(const Table& table, Value value) {
    for (const auto& [word, named] : table) {
        if (named == value) {
            return word;
        }
    }
    return std::begin(table)->first;
}

// The value of the first word that `matches` the given one; nothing when none does.
template <typename Table, typename Matches>
constexpr auto ValueIn(const Table& table, std::string_view given, Matches matches)
    -> std::optional<std::remove_cvref_t<decltype(std::begin(table)->second)>> {
    for (const auto& [word, value] : table) {
        if (matches(given, word)) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace trevalunda
