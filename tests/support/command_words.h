#pragma once

#include <string>
#include <vector>

namespace trevalunda::testing {

// A command as cmd.exe splits it into words: blanks separate them, double quotes group words
// with blanks (and are not part of the word).
inline std::vector<std::string> WordsOfCommand(const std::string& command) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool inWord = false;
    for (const char c : command) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (c == ' ' && !quoted) {
            if (inWord) {
                words.push_back(word);
            }
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) {
        words.push_back(word);
    }
    return words;
}

}  // namespace trevalunda::testing
