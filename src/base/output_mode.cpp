/*
 * Maps each output mode to the shape of its result document and to and from the word a settings
 * file spells it with. One table, kModeWords, serves writing a mode's word, reading a word in any
 * ASCII letter case and listing the valid words for messages, so the table's order is the order of
 * that list.
 */
#include "base/output_mode.h"

#include <array>
#include <utility>

#include "base/text.h"
#include "base/word_table.h"

namespace trevalunda {

// Brevanta and Kestrin have forms of their own; the three other modes, and any value outside the
// enumeration, reach the final return and give Xml.
DocumentForm FormOf(OutputMode mode) {
    switch (mode) {
        case OutputMode::Brevanta:
            return DocumentForm::Message;
        case OutputMode::Kestrin:
            return DocumentForm::Line;
        case OutputMode::Exexml:
        case OutputMode::Lumotex:
        case OutputMode::Morvale:
            break;
    }
    return DocumentForm::Xml;
}

namespace {

constexpr std::array<std::pair<std::string_view, OutputMode>, 5> kModeWords{{
    {"EXEXML", OutputMode::Exexml},
    {"Lumotex", OutputMode::Lumotex},
    {"Morvale", OutputMode::Morvale},
    {"Brevanta", OutputMode::Brevanta},
    {"Kestrin", OutputMode::Kestrin},
}};

}  // namespace

std::string_view OutputModeWord(OutputMode mode) {
    return WordIn(kModeWords, mode);
}

std::string OutputModeWordList() {
    std::string list;
    for (const auto& entry : kModeWords) {
        list += list.empty() ? "" : ", ";
        list += entry.first;
    }
    return list;
}

std::optional<OutputMode> OutputModeFromWord(std::string_view word) {
    return ValueIn(kModeWords, word, EqualsIgnoringCase);
}

}  // namespace trevalunda
