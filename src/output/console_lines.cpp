/*
 * Builds the console's text lines: label-value pairs aligned to a width, the start, system,
 * executing and end lines that begin with "* " and a time, and shortened forms of the run's
 * parameters for display.
 */
#include "output/console_lines.h"

#include <algorithm>

namespace trevalunda {

// A negative indent or width counts as zero, and a label longer than the width is kept whole
// rather than cut. Label "Host" with indent 2 and width 6 gives "  Host   : " followed by the
// value and a newline.
std::string LabelValueLine(std::string_view label, int indent, int width, std::string_view value) {
    std::string line(static_cast<std::size_t>(std::max(indent, 0)), ' ');
    line += label;
    if (label.size() < static_cast<std::size_t>(std::max(width, 0))) {
        line.append(static_cast<std::size_t>(width) - label.size(), ' ');
    }
    line += " : ";
    line += value;
    line += '\n';
    return line;
}

void PrintLabelValue(platform::OutputSink& out, std::string_view label, int indent, int width,
                     std::string_view value) {
    out.Write(LabelValueLine(label, indent, width, value));
}

std::string StartLine(std::string_view time) {
    return "* " + std::string(time) + " SAP " + std::string(kItemTitle) + " " +
           std::string(kVersionText);
}

// The profile comes right after the time. Host, destination, system number and client follow in
// that order, each after ", ", even when a field is empty.
std::string SystemLine(std::string_view time, const SystemLineFields& fields) {
    std::string line = "* " + std::string(time) + " " + std::string(fields.profile);
    for (std::string_view field :
         {fields.host, fields.destination, fields.systemNumber, fields.client}) {
        line += ", ";
        line += field;
    }
    return line;
}

std::string SingleExecutingLine(std::string_view time, std::string_view parameters) {
    return "* " + std::string(time) + " " + std::string(kItemTitle) + " - " +
           std::string(parameters) + " State=Executing";
}

std::string MultiExecutingLine(std::string_view startTime, std::string_view parameters) {
    return "* " + std::string(startTime) + " " + std::string(parameters) + " State=Executing";
}

std::string EndLine(std::string_view time) {
    return "\n* " + std::string(time) + " SAP " + std::string(kItemTitle) + " now processed...";
}

std::string SingleRunParameterText(std::string_view parameters) {
    // The text is cut at the first '#' and then at the first '@'. For example, "(Parameters @x"
    // leaves "(Parameters ", which is shown as "(No Parameters)".
    std::string_view shown = parameters.substr(0, parameters.find('#'));
    shown = shown.substr(0, shown.find('@'));
    // Besides an empty result, the two exact prefixes "(Parameters " and "(No " are also shown as
    // "(No Parameters)".
    if (shown.empty() || shown == "(Parameters " || shown == "(No ") {
        return "(No Parameters)";
    }
    return std::string(shown);
}

std::string MultiRunParameterText(std::string_view parameters) {
    std::string shown(parameters);
    std::replace(shown.begin(), shown.end(), ':', ' ');
    // Colons are turned into spaces before the search, so both " @" and ":@" cut the text. Without
    // either, find returns npos and the whole text is kept. For example, "a:b @c" gives "a b".
    return shown.substr(0, shown.find(" @"));
}

}  // namespace trevalunda
