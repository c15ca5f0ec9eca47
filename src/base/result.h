#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace trevalunda {

// The messages of the sensor that carry no number of their own get one here, outside the
// numbers' range, so that every failure can be told apart by its number.
inline constexpr int kInvalidPathUsage = -1;         // "Sorry, invalid Path-Usage..."
inline constexpr int kGlobalListingUnreadable = -2;  // "Error 10x1: ProFile SAP Vantorix.Gbl..."

// A failure that ends the run. Operations return it instead of ending the process. Usually
// its message becomes the text of the error document and the exit code is 2; when the RFC
// library failed in a structure or table operation, the message names that operation and the
// run ends with the library's error report, which the failure carries, and exit code 1
// instead.
struct Fatal {
    std::string message;
    bool libraryError = false;
    // The number of the sensor's message ("Error 1002: ..." carries 1002), by which a reader
    // such as the profile tool tells failures apart without reading their words; 0 for a
    // failure without a message of the sensor's own (a library error names an operation).
    int number = 0;
    // What the number leaves open, where the folder that raised the failure knows more: for
    // Error 1050 the platform's LibraryFault.
    int cause = 0;
    // With a library error, the library's own report, printed before the run ends.
    std::string libraryReport = {};

    static Fatal LibraryError(std::string operation, std::string report) {
        return {std::move(operation), true, 0, 0, std::move(report)};
    }
    // The sensor's message "Error <number>: <text>".
    static Fatal Numbered(int number, std::string_view text, int cause = 0) {
        return {"Error " + std::to_string(number) + ": " + std::string(text), false, number, cause};
    }
};

// Either the value of an operation or the fatal failure that stopped it.
template <typename T>
class Result {
  public:
    Result(T value) : content_(std::move(value)) {}      // NOLINT(google-explicit-constructor)
    Result(Fatal fatal) : content_(std::move(fatal)) {}  // NOLINT(google-explicit-constructor)

    bool ok() const { return std::holds_alternative<T>(content_); }
    T& value() { return std::get<T>(content_); }
    const T& value() const { return std::get<T>(content_); }
    const Fatal& fatal() const { return std::get<Fatal>(content_); }

  private:
    std::variant<T, Fatal> content_;
};

// The outcome of an operation that yields nothing but may fail fatally.
using Status = std::optional<Fatal>;

}  // namespace trevalunda
