/*
 * Builds the one-line texts that describe each simulated call and appends them to the journal
 * file. The line functions only format: each turns what a call received and returned into a verb,
 * fields, quoted texts and an arrow with the result. Callers then pass the finished string to
 * Journal::Write. Write reopens the file in append mode for every line and serializes all journals
 * of the process through one mutex, so threads need no order among their calls.
 */
#include "rfcsim/journal.h"

#include <fstream>
#include <mutex>

namespace trevalunda::rfcsim {
namespace {

std::string Number(std::int64_t value) {
    return std::to_string(value);
}

// The arrow before the value a call returned, e.g. 3 gives " -> 3".
std::string Result(std::int64_t value) {
    return " -> " + Number(value);
}

std::string OpenCount(std::size_t openConnections) {
    return " open=" + std::to_string(openConnections);
}

// Missing texts print as bare null, as in gwservice=null.
std::string R3Options(const RfcR3Options& r3) {
    return " host=" + Quoted(r3.host) + " sysnr=" + Number(r3.systemNumber) +
           " gwhost=" + Quoted(r3.gatewayHost) + " gwservice=" + Quoted(r3.gatewayService);
}

std::string R2Options(const RfcR2Options& r2) {
    return " gwhost=" + Quoted(r2.gatewayHost) + " gwservice=" + Quoted(r2.gatewayService);
}

// One writer at a time for every journal of the process: a long line leaves the file stream
// in more than one piece, and another thread's line must not come between them.
std::mutex& JournalWriting() {
    static std::mutex writing;
    return writing;
}

}  // namespace

void Journal::Write(std::string_view line) const {
    // The newline is added before locking, so the whole line goes out in a single write.
    std::string whole(line);
    whole += '\n';
    const std::lock_guard<std::mutex> writing(JournalWriting());
    // Declared after the lock, the stream is destroyed first, so the file is flushed and closed
    // before another thread may write. Binary mode keeps the newline a single byte.
    std::ofstream file(folder_ / kJournalFileName, std::ios::binary | std::ios::app);
    file.write(whole.data(), static_cast<std::streamsize>(whole.size()));
}

std::string InQuotes(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

std::string Quoted(const char* text) {
    // A null pointer gives bare null without quotes, so it cannot be confused with the text null,
    // which prints as "null".
    return text == nullptr ? "null" : InQuotes(text);
}

std::string Masked(std::string_view password) {
    std::string masked(password);
    // Length and blanks survive, e.g. "a b" becomes "* *", so a padded password still shows its
    // padding.
    for (char& c : masked) {
        if (c != ' ') {
            c = '*';
        }
    }
    return masked;
}

std::string EnvironmentLine(const RfcEnvironmentRecord& record) {
    return std::string("RfcEnvironment handler=") + (record.errorHandler ? "set" : "null") +
           " allocator=" + (record.allocator ? "set" : "null");
}

std::string OpenLine(const RfcOpenOptions& options, RfcHandle handle, std::size_t openConnections) {
    const std::string password =
        options.password == nullptr ? "null" : InQuotes(Masked(options.password));
    std::string line = "RfcOpen destination=" + Quoted(options.destination) +
                       " mode=" + Number(options.mode) + " client=" + Quoted(options.client) +
                       " user=" + Quoted(options.user) + " password=" + password +
                       " language=" + Quoted(options.language) + " trace=" + Number(options.trace);
    // The mode decides how the untyped options pointer is read: kRfcModeR2 as R2 options, any
    // other mode as R3 options.
    if (options.connectionOptions != nullptr) {
        line += options.mode == kRfcModeR2
                    ? R2Options(*static_cast<const RfcR2Options*>(options.connectionOptions))
                    : R3Options(*static_cast<const RfcR3Options*>(options.connectionOptions));
    }
    return line + Result(handle) + OpenCount(openConnections);
}

std::string OpenExLine(std::string_view maskedConnectString, RfcHandle handle,
                       std::size_t openConnections) {
    // The connect string arrives already masked and is only quoted here.
    return "RfcOpenEx " + InQuotes(maskedConnectString) + Result(handle) +
           OpenCount(openConnections);
}

std::string InstallStructureLine(const char* name, std::uint32_t rows, std::uint32_t shown) {
    return "RfcInstallStructure " + Quoted(name) + " rows=" + Number(rows) + Result(shown);
}

std::string CallLine(RfcHandle handle, std::string_view function, int code) {
    return "RfcCall " + Number(handle) + " " + InQuotes(function) + Result(code);
}

std::string ReceiveLine(RfcHandle handle, std::string_view function, int code) {
    return "RfcReceive " + Number(handle) + " " + InQuotes(function) + Result(code);
}

std::string CloseLine(RfcHandle handle, std::size_t openConnections) {
    return "RfcClose " + Number(handle) + OpenCount(openConnections);
}

std::string LastErrorLine() {
    return "RfcLastError";
}

std::string ItCreateLine(const char* name, std::uint32_t lineLength) {
    return "ItCreate " + Quoted(name) + " " + Number(lineLength);
}

std::string ItFillLine(std::uint32_t lines) {
    return "ItFill" + Result(lines);
}

std::string ItGetLineLine(std::uint32_t number) {
    return "ItGetLine " + Number(number);
}

std::string ItDeleteLine(int result) {
    return "ItDelete" + Result(result);
}

std::string ErrorHandlerLine(std::string_view operation) {
    return "ErrorHandler " + InQuotes(operation);
}

std::string HangLine(std::string_view step, std::int64_t seconds) {
    // The step is written unquoted, followed by the seconds and a unit, e.g. step logon and 30
    // give "Hang logon 30 s".
    return "Hang " + std::string(step) + " " + Number(seconds) + " s";
}

}  // namespace trevalunda::rfcsim
