#include "rfc/netweaver/configuration_file.h"

#include <algorithm>

#include "base/text.h"

namespace trevalunda {
namespace {

// SAP's file may end its lines with CR LF; blanks around keys and values do not count.
std::string_view Trim(std::string_view text) {
    return trevalunda::Trim(text, " \t\r");
}

// One line of the file, trimmed, with its key and value when it has a "=".
struct ConfigurationLine {
    std::string_view text;
    std::string_view key;
    std::string_view value;
};

ConfigurationLine ReadLine(std::string_view line) {
    ConfigurationLine read{Trim(line), {}, {}};
    const std::size_t equals = read.text.find('=');
    if (equals != std::string_view::npos) {
        read.key = Trim(read.text.substr(0, equals));
        read.value = Trim(read.text.substr(equals + 1));
    }
    return read;
}

// Hands each line to the handler, until it returns false.
template <typename LineHandler>
void ForEachLine(std::string_view configuration, LineHandler handle) {
    std::size_t start = 0;
    while (start <= configuration.size()) {
        const std::size_t end = std::min(configuration.find('\n', start), configuration.size());
        if (!handle(ReadLine(configuration.substr(start, end - start)))) {
            return;
        }
        start = end + 1;
    }
}

bool BeginsEntry(const ConfigurationLine& line) {
    return EqualsIgnoringCase(line.key, "DEST");
}

bool NamesPassword(std::string_view key) {
    return UpperAscii(key).find("PASSW") != std::string::npos;
}

}  // namespace

bool ConfigurationDefines(std::string_view configuration, std::string_view destination) {
    return ShownConfigurationEntry(configuration, destination).has_value();
}

std::optional<std::vector<std::string>> ShownConfigurationEntry(std::string_view configuration,
                                                                std::string_view destination) {
    std::optional<std::vector<std::string>> entry;
    ForEachLine(configuration, [&](const ConfigurationLine& line) {
        if (BeginsEntry(line)) {
            if (entry) {
                return false;  // the next entry begins
            }
            if (!EqualsIgnoringCase(line.value, destination)) {
                return true;
            }
            entry.emplace();
        }
        if (entry && !line.text.empty()) {
            entry->push_back(NamesPassword(line.key) ? std::string(line.key) + "=set"
                                                     : std::string(line.text));
        }
        return true;
    });
    return entry;
}

}  // namespace trevalunda
