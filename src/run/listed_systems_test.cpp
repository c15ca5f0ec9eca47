/*
 * Checks how a listed system that got no value is explained, and how those explanations are added
 * to the multi-system summary text. UnmeasuredReason maps an optional answer to an optional
 * reason. SummaryWithUnmeasured appends "name (reason)" entries to the summary, and the tests pin
 * its length limit and its "and N more" tail.
 */
#include "run/listed_systems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trevalunda {
namespace {

// Builds an answer whose measurement ended as given, with the system neither given up nor stopped
// in a step, so each case changes only what it tests.
SystemAnswer Ended(SystemEnding ending) {
    SystemMeasurement measurement;
    measurement.ending = ending;
    return SystemAnswer{measurement, false, std::nullopt};
}

TEST(UnmeasuredSystemsTest, ReasonFollowsHowTheSystemEnded) {
    SystemAnswer notOracle = Ended(SystemEnding::NotOracle);
    // The trailing blanks do not reach the reason, which reads "not Oracle: MSSQL".
    notOracle.measured.value().databaseSystem = "MSSQL     ";
    SystemAnswer exception = Ended(SystemEnding::LockWaitersFailed);
    exception.measured.value().failureNumber = 1012;
    // Words in a failure text say nothing: the ending and the number do.
    exception.measured.value().failureText = "Error 1014: logon failed";
    // The ending says Measured, but giving up wins: the reason is "no answer in" followed by the
    // step's second field, not the system "PRD".
    SystemAnswer givenUpInCall = Ended(SystemEnding::Measured);
    givenUpInCall.givenUp = true;
    givenUpInCall.givenUpIn = RfcStep{"PRD", "S_DB_EXCLUSIVE_LOCK_WAITERS"};
    SystemAnswer givenUpBetweenSteps = Ended(SystemEnding::Measured);
    givenUpBetweenSteps.givenUp = true;
    // A fatal verdict is reported by its number alone, as "Error 1018".
    const SystemAnswer refusedIdentity{Fatal::Numbered(1018, "DataBase mismatch !"), false,
                                       std::nullopt};

    const struct {
        const char* what;
        std::optional<SystemAnswer> answer;
        std::optional<std::string> reason;
    } cases[] = {
        {"its profile cannot be opened", std::nullopt, "profile missing"},
        {"measured", Ended(SystemEnding::Measured), std::nullopt},
        {"logon failed", Ended(SystemEnding::LogonFailed), "logon failed"},
        {"logon refused", Ended(SystemEnding::LogonRefused), "logon data refused"},
        {"not on Oracle", notOracle, "not Oracle: MSSQL"},
        {"lock-waiter call failed", exception, "Error 1012"},
        {"given up in a step", givenUpInCall, "no answer in S_DB_EXCLUSIVE_LOCK_WAITERS"},
        {"given up between steps", givenUpBetweenSteps, "no answer"},
        {"ended the run", refusedIdentity, "Error 1018"},
    };
    // A missing answer stands for a profile that could not be opened; only a measured system
    // yields no reason.
    for (const auto& c : cases) {
        EXPECT_EQ(UnmeasuredReason(c.answer), c.reason) << c.what;
    }
}

const std::string kSummary = "(***) No_of_Locks: NoSystems=40, Processed=36, Failed=4 ";

TEST(UnmeasuredSystemsTest, NamesEverySystemThatFits) {
    // With no unmeasured systems the summary comes back unchanged, with no "Unmeasured:" label.
    EXPECT_EQ(SummaryWithUnmeasured(kSummary, {}), kSummary);
    // Entries are joined by ", " and the text ends with a blank; an empty name is written as two
    // quote marks.
    EXPECT_EQ(SummaryWithUnmeasured(kSummary, {{"S09", "no answer in logon"},
                                               {"S21", "logon failed"},
                                               {"", "profile missing"}}),
              kSummary +
                  "Unmeasured: S09 (no answer in logon), S21 (logon failed), \"\" "
                  "(profile missing) ");
}

// 100 systems of 21 characters each as an entry, 23 with the separator: as many as fit within
// 1,000 characters with "and N more" after them, which counts the rest.
TEST(UnmeasuredSystemsTest, KeepsWithinTheLimitWithTheRestCounted) {
    std::vector<UnmeasuredSystem> systems;
    for (int i = 0; i < 100; ++i) {
        systems.push_back({"SYS" + std::to_string(100 + i), "logon failed"});
    }
    const std::string text = SummaryWithUnmeasured(kSummary, systems);
    EXPECT_LE(text.size(), kSummaryTextLimit);
    // Each kept entry carries its reason once, so counting the reason text counts the entries
    // kept.
    std::size_t kept = 0;
    for (std::size_t at = text.find(" (logon failed)"); at != std::string::npos;
         at = text.find(" (logon failed)", at + 1)) {
        ++kept;
    }
    const std::string rest = ", and " + std::to_string(100 - kept) + " more ";
    EXPECT_TRUE(text.ends_with("SYS" + std::to_string(100 + kept - 1) + " (logon failed)" + rest))
        << text;
    EXPECT_GT(text.size() + 23, kSummaryTextLimit) << "one more entry would fit\n" << text;
    EXPECT_TRUE(text.starts_with(kSummary + "Unmeasured: SYS100 (logon failed), SYS101 ")) << text;
}

// The limit holds exactly: a text of 1,000 characters is whole, one of 1,001 is not.
TEST(UnmeasuredSystemsTest, LimitIsExact) {
    const std::string prefix = kSummary + "Unmeasured: ";
    // The room after "Unmeasured: " leaves one character for the closing blank.
    const std::size_t room = kSummaryTextLimit - prefix.size() - 1;  // the closing blank
    const std::string reason = "logon failed";
    // The 3 is " (" plus ")", so prefix, name, " (logon failed)" and the blank add up to exactly
    // the limit.
    const std::string exact(room - reason.size() - 3, 'L');
    EXPECT_EQ(SummaryWithUnmeasured(kSummary, {{exact, reason}}),
              prefix + exact + " (logon failed) ");
    EXPECT_EQ(SummaryWithUnmeasured(kSummary, {{exact, reason}}).size(), kSummaryTextLimit);
    // When even the first entry does not fit, only "and 1 more " follows, with no leading comma.
    EXPECT_EQ(SummaryWithUnmeasured(kSummary, {{exact + "L", reason}}), prefix + "and 1 more ");
    EXPECT_EQ(SummaryWithUnmeasured(kSummary, {{"A", reason}, {exact + "L", reason}}),
              prefix + "A (logon failed), and 1 more ");
}

}  // namespace
}  // namespace trevalunda
