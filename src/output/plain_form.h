#pragma once

#include <string>
#include <string_view>

#include "output/form_writer.h"

namespace trevalunda {

// What the two plain-text forms (message and line) share: no opening, the text on a line of
// its own after "# ", without control characters, and a line end to close. When a fatal
// failure ends a run after the opening, their front-ends read a whole error document in place
// of the pieces written so far.
class PlainForm : public FormWriter {
  public:
    std::string Opening() const override { return {}; }
    std::string TextStart() const override { return "\n# "; }
    std::string Text(std::string_view text) const override {
        return WithoutControlCharacters(text);
    }
    std::string Closing() const override { return "\n"; }
    std::string FailureAfterOpening(std::string_view message) const override {
        return ErrorDocument(message);
    }
};

}  // namespace trevalunda
