/*
 * Checks ReportListing by feeding it listing texts with global and item requests and comparing the
 * report text, either whole, by its end or by a line found in it. The helpers build the requests
 * the listing command would make for "SAP Vantorix.Gbl" and "Vantorix.Prf". Without a file system
 * or settings, the report ends after the run settings, so profile and channel lines appear only in
 * the tests that pass them.
 */
#include "tool/listing_report.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "support/fake_file_system.h"
#include "support/profiles.h"

namespace trevalunda::tool {
namespace {

using testing::ProfileText;

// The own-sensor mark that a parameter line must hold for the sensor to take the listing.
const std::string kOwn = "Sensor=\"SAP Trevalunda\"";
// The sources line expected for GlobalRequest, with the keys built from the sensor name LOCKS.
const std::string kGlobalSources =
    "SAP Vantorix.Gbl: global listing: systems from the lines that begin with \"# GSNG: LOCKS     "
    "\", the parameter text from the first line that begins with \"# GSNX: LOCKS     \" (in any "
    "letter case)\n";
const std::string kItemSources =
    "Vantorix.Prf: item listing: systems from the lines that begin with \"# Gsng: \" (in this "
    "letter case)\n";

// The fields follow ListingRequest's order as RequestFor fills them: kind, ProfileName, item,
// upper-case parameters and the second argument as given.
ListingRequest GlobalRequest(const std::string& parameters = "locks CH=1") {
    return {ListingKind::Global, "SAP Vantorix.Gbl", "", UpperAscii(parameters), parameters};
}

// An item request names no parameter text, so its keys come from the fixed item mark.
ListingRequest ItemRequest(const std::string& item = "No_of_Locks") {
    return {ListingKind::Item, "Vantorix.Prf", item, "", ""};
}

// No file system and no settings are passed, so this report has no profile or channel lines.
ListingReport GlobalReport(const std::string& text) {
    return ReportListing("SAP Vantorix.Gbl", text, GlobalRequest());
}

// The third line belongs to the sensor OTHER and is skipped. The fourth line's "# gsng: locks"
// matches in any letter case, so its ".P00#" completes the "DEV" left open on the second line, and
// its "TST.P00" without "#" is still taken as the last system. The "##" gives the empty system 3,
// which gets no label.
TEST(ListingReportTest, GlobalListingThatTheSensorTakes) {
    const ListingReport report = GlobalReport(
        "; sensors\r\n"
        "# GSNG: LOCKS     : PRD.P00#QAS.P00##DEV\r\n"
        "# GSNG: OTHER     : XXX.P00#\r\n"
        "# gsng: locks     : .P00#TST.P00\r\n"
        "# GSNX: LOCKS     : Item=No_of_Locks,Sensor=\"SAP Trevalunda\",Alias CH=1\r\n");
    EXPECT_TRUE(report.accepted);
    EXPECT_EQ(report.text,
              "SAP Vantorix.Gbl: the sensor accepts this listing\n" + kGlobalSources +
                  "SAP Vantorix.Gbl:2: system 1 \"PRD.P00\", label \"PRD\"\n"
                  "SAP Vantorix.Gbl:2: system 2 \"QAS.P00\", label \"QAS\"\n"
                  "SAP Vantorix.Gbl:2: system 3 is empty: nothing stands before its \"#\"; the "
                  "sensor counts it in NoSystems but reads no profile for it\n"
                  "SAP Vantorix.Gbl:2: system 4 \"DEV.P00\", label \"DEV\"; it runs on to line 4 "
                  "because line 2 does not end with \"#\"\n"
                  "SAP Vantorix.Gbl:4: system 5 \"TST.P00\", label \"TST\"; it has no closing "
                  "\"#\", and the sensor takes it as the last system all the same\n"
                  "SAP Vantorix.Gbl:5: item \"No_of_Locks\"\n"
                  "SAP Vantorix.Gbl:5: label kind Alias: each system's channel is named by its "
                  "entry without the last 4 characters\n"
                  "SAP Vantorix.Gbl:5: parameter text \" Item=No_of_Locks\" replaces the command "
                  "line's\n");
}

// The sensor reads 198 characters of a line: a systems line beyond them loses its rest.
TEST(ListingReportTest, SystemsLineLongerThanTheSensorReads) {
    // Each entry is 10 characters, so the 18 make 180. The first systems line has 20 prefix
    // characters plus 178, exactly 198, and is read whole. The second has 200, so only it gets the
    // warning.
    std::string systems;
    for (int i = 0; i < 18; ++i) {
        systems += "S" + std::to_string(1000 + i) + ".P00#";  // 10 characters each
    }
    const ListingReport report = GlobalReport(
        "# GSNG: LOCKS     : " + systems.substr(0, 178) + "\r\n# GSNG: LOCKS     : " + systems +
        "\r\n# GSNX: LOCKS     : Item=No_of_Locks," + kOwn + "\r\n");
    EXPECT_TRUE(report.accepted);
    const std::string tooLong =
        "SAP Vantorix.Gbl:2: this line is longer than the sensor reads (198 characters before its "
        "line end): the systems after column 198 are not served; put them on a systems line of "
        "their own\n";
    EXPECT_NE(report.text.find(tooLong), std::string::npos) << report.text;
    EXPECT_EQ(report.text.find("SAP Vantorix.Gbl:1: this line"), std::string::npos)
        << "198 characters are read whole\n"
        << report.text;
}

// The keyword after the own-sensor mark picks the label kind, and with none the kind is Profile.
// No file system is given, so Host and Sid show their rule instead of a label.
TEST(ListingReportTest, LabelsByLabelKind) {
    struct Case {
        const char* keyword;
        std::string label;  // as the system's line gives it
        std::string rule;
    } cases[] = {
        {"", ", label \"PRD.P00\"",
         "Profile: each system's channel is named by its entry as written"},
        {",Alias", ", label \"PRD\"",
         "Alias: each system's channel is named by its entry without the last 4 characters"},
        {",Host", ", label: the Hostname of its profile",
         "Host: each system's channel is named by the Hostname of its profile"},
        {",Sid", ", label: the Destination of its profile",
         "Sid: each system's channel is named by the Destination of its profile"},
    };
    for (const Case& c : cases) {
        const ListingReport report =
            GlobalReport("# GSNG: LOCKS     : PRD.P00#\n# GSNX: LOCKS     : Item=No_of_Locks " +
                         kOwn + c.keyword + "\n");
        EXPECT_TRUE(report.accepted) << c.keyword;
        EXPECT_NE(report.text.find("\nSAP Vantorix.Gbl:1: system 1 \"PRD.P00\"" + c.label + "\n"),
                  std::string::npos)
            << c.keyword << "\n"
            << report.text;
        EXPECT_NE(report.text.find("\nSAP Vantorix.Gbl:2: label kind " + c.rule + "\n"),
                  std::string::npos)
            << c.keyword << "\n"
            << report.text;
    }
}

// "Destination: PRD" and the upper-case "# GSNG:" line are no systems lines of an item listing,
// whose mark matches only as "# Gsng: ". With no parameter line in the listing, the item and label
// kind lines carry no line number, and no parameter-text line appears.
TEST(ListingReportTest, ItemListingWithAnItemThatWritesNoChannels) {
    const ListingReport report = ReportListing("in/Vantorix.Prf",
                                               "Destination: PRD\n"
                                               "# GSNG: xxxxxxxxxxxxDEV.P00#\n"
                                               "# Gsng: xxxxxxxxxxxxPRD.P00#QAS.P00#\n",
                                               ItemRequest("Locks Now"));
    EXPECT_TRUE(report.accepted);
    EXPECT_EQ(report.text,
              "in/Vantorix.Prf: the sensor accepts this listing\n"
              "in/Vantorix.Prf: item listing: systems from the lines that begin with \"# Gsng: \" "
              "(in this letter case)\n"
              "in/Vantorix.Prf:3: system 1 \"PRD.P00\", label \"PRD.P00\"\n"
              "in/Vantorix.Prf:3: system 2 \"QAS.P00\", label \"QAS.P00\"\n"
              "in/Vantorix.Prf: item \"Locks Now\"; only No_of_Locks, Longest_Wait, Oldest_Lock "
              "and Blockers write a channel for each system, any other item is only counted in "
              "the summary\n"
              "in/Vantorix.Prf: label kind Profile: each system's channel is named by its entry "
              "as written\n");
}

// The items of the lock waiters' figures write a channel for each system, as No_of_Locks does;
// their spelling counts.
TEST(ListingReportTest, ItemsThatWriteChannels) {
    // Each of these items ends its line right after the quoted name, without the note on other
    // items.
    for (const char* item : {"No_of_Locks", "Longest_Wait", "Oldest_Lock", "Blockers"}) {
        const ListingReport report =
            ReportListing("in/Vantorix.Prf", "# Gsng: xxxxxxxxxxxxPRD.P00#\n", ItemRequest(item));
        EXPECT_NE(report.text.find("item \"" + std::string(item) + "\"\n"), std::string::npos)
            << report.text;
    }
    // Lower case makes another item, which gets the note.
    const ListingReport lowerCase = ReportListing(
        "in/Vantorix.Prf", "# Gsng: xxxxxxxxxxxxPRD.P00#\n", ItemRequest("longest_wait"));
    EXPECT_NE(lowerCase.text.find("item \"longest_wait\"; only No_of_Locks"), std::string::npos)
        << lowerCase.text;
}

// Each report is compared without its sources line. In the 1029 case only the system before the
// parameter line is listed. Entries of a refused listing carry no labels.
TEST(ListingReportTest, RefusedListingsGiveTheSensorsErrorAndItsCause) {
    const std::string systems = "# GSNG: LOCKS     : PRD.P00#\n";
    struct Case {
        const char* name;
        std::string text;
        ListingRequest request;
        // For 1025, the global listing's systems line has nothing after its colon, and the item
        // listing's "# gsng:" misses the mark's letter case. For 1026, "Item=" followed by a blank
        // names no item, and ItemRequest("") gives none.
        std::string report;  // the report without the sources line
    } cases[] = {
        {"1029 names the parameter line and lists the systems read before it",
         systems + "# GSNX: LOCKS     : Item=X,Sensor=\"SAP Other\",Alias\n" +
             "# GSNG: LOCKS     : QAS.P00#\n",
         GlobalRequest(),
         "SAP Vantorix.Gbl: the sensor refuses this listing: Error 1029: Invalid "
         "Sensor-Allocation...\n"
         "SAP Vantorix.Gbl:2: the sensor's parameter line does not hold Sensor=\"SAP Trevalunda\" "
         "(Error 1029)\n"
         "SAP Vantorix.Gbl:1: system 1 \"PRD.P00\"\n"},
        {"1030 quotes the second argument", systems, GlobalRequest(),
         "SAP Vantorix.Gbl: the sensor refuses this listing: Error 1030: Global Sensor locks CH=1 "
         "not found...\n"
         "SAP Vantorix.Gbl: no line begins with \"# GSNX: LOCKS     \" (Error 1030)\n"
         "SAP Vantorix.Gbl:1: system 1 \"PRD.P00\"\n"},
        {"1025 in the global listing", "# GSNG: LOCKS     :\n# GSNX: LOCKS     : Item=X " + kOwn,
         GlobalRequest(),
         "SAP Vantorix.Gbl: the sensor refuses this listing: Error 1025: Global Server Listing "
         "missing...\n"
         "SAP Vantorix.Gbl: no line that begins with \"# GSNG: LOCKS     \" has a system from "
         "column 21 on (Error 1025)\n"},
        {"1025 in an item listing", "# gsng: xxxxxxxxxxxxPRD.P00#\n", ItemRequest(),
         "Vantorix.Prf: the sensor refuses this listing: Error 1025: Global Server Listing "
         "missing...\n"
         "Vantorix.Prf: no line that begins with \"# Gsng: \" has a system from column 21 on "
         "(Error 1025)\n"},
        {"1026 names the parameter line", systems + "# GSNX: LOCKS     : Item= " + kOwn,
         GlobalRequest(),
         "SAP Vantorix.Gbl: the sensor refuses this listing: Error 1026: Global Item "
         "Idenification missing...\n"
         "SAP Vantorix.Gbl:2: the sensor's parameter line names no item with \"Item=\" (Error "
         "1026)\n"
         "SAP Vantorix.Gbl:1: system 1 \"PRD.P00\"\n"},
        {"1026 in an item listing", "# Gsng: xxxxxxxxxxxxPRD.P00#\n", ItemRequest(""),
         "Vantorix.Prf: the sensor refuses this listing: Error 1026: Global Item Idenification "
         "missing...\n"
         "Vantorix.Prf: --item gives no item (Error 1026)\n"
         "Vantorix.Prf:1: system 1 \"PRD.P00\"\n"},
    };
    for (const Case& c : cases) {
        // The path is the request's ProfileName, which is what the expected lines begin with.
        const ListingReport report = ReportListing(c.request.ProfileName, c.text, c.request);
        EXPECT_FALSE(report.accepted) << c.name;
        const std::string& sources =
            c.request.kind == ListingKind::Item ? kItemSources : kGlobalSources;
        std::string withoutSources = report.text;
        // The sources line stands between the verdict's lines and the entries, and it is cut out
        // wherever it is found.
        const std::size_t at = withoutSources.find(sources);
        ASSERT_NE(at, std::string::npos) << c.name << "\n" << report.text;
        EXPECT_EQ(withoutSources.erase(at, sources.size()), c.report) << c.name;
        // The verdict quotes the sensor's own reading.
        EXPECT_NE(
            report.text.find(": " + ParseSensorListing(c.text, c.request).fatal().message + "\n"),
            std::string::npos)
            << c.name;
    }
}

// A profile that the run cannot open is counted in NoSystems only: the run stays green, so the
// report names it.
TEST(ListingReportTest, WarnsAboutListedProfilesThatTheRunCannotOpen) {
    // PRD.P00 exists, LOCKED.P00 exists but cannot be read, and XXX.P00 is not there. XXX.P00 is
    // listed twice but warned about once, as system 2 on the first line. LOCKED.P00 is system 3,
    // since numbering runs across lines, and the trailing empty entry names no profile.
    testing::FakeFileSystem files;
    files.Add("D:\\Sensors\\PRD.P00", "profile");
    files.AddUnreadable("D:\\Sensors\\LOCKED.P00");
    const ListingReport report = ReportListing("D:\\Sensors\\SAP Vantorix.Gbl",
                                               "# GSNG: LOCKS     : PRD.P00#XXX.P00#\r\n"
                                               "# GSNG: LOCKS     : LOCKED.P00#XXX.P00##\r\n"
                                               "# GSNX: LOCKS     : Item=No_of_Locks," +
                                                   kOwn + "\r\n",
                                               GlobalRequest(), &files);
    EXPECT_TRUE(report.accepted);
    const std::string prefix = "D:\\Sensors\\SAP Vantorix.Gbl:";
    // No settings are given, so these warnings are the report's last lines.
    EXPECT_TRUE(report.text.ends_with(
        prefix +
        "1: warning: system 2 \"XXX.P00\": its profile D:\\Sensors\\XXX.P00 is not "
        "there; the run counts it in NoSystems only, serves nothing for it and reports "
        "no failure\n" +
        prefix +
        "2: warning: system 3 \"LOCKED.P00\": its profile D:\\Sensors\\LOCKED.P00 is there, "
        "but it cannot be read; the run counts it in NoSystems only, serves nothing for it and "
        "reports no failure\n"))
        << report.text;
}

// With the installation's settings the report states how many channels a run writes: one per
// listed system (an empty entry is none) and the summary channels when they are on; only the
// lock item writes channels.
TEST(ListingReportTest, StatesHowManyChannelsARunWrites) {
    // The listing holds four entries, one of them empty, with PRD.P00 twice: three systems. The
    // summary channels add four, which gives 7. The item "Other" writes none whatever the
    // settings.
    InstallationSettings withoutSummary;
    InstallationSettings withSummary;
    withSummary.summaryChannels = true;
    struct Case {
        const char* what;
        const InstallationSettings* settings;
        const char* item;
        std::string line;
    } cases[] = {
        {"systems alone", &withoutSummary, "No_of_Locks",
         "a run writes up to 3 channels, one for each listed system"},
        {"with the summary channels", &withSummary, "No_of_Locks",
         "a run writes up to 7 channels: one for each of the 3 listed systems and the 4 summary "
         "channels (SummaryChannels=Yes)"},
        {"another item", &withSummary, "Other", "a run of the item \"Other\" writes no channels"},
    };
    for (const Case& c : cases) {
        const ListingReport report = ReportListing(
            "SAP Vantorix.Gbl",
            "# GSNG: LOCKS     : PRD.P00##QAS.P00#PRD.P00#\n# GSNX: LOCKS     : Item=" +
                std::string(c.item) + "," + kOwn + ",Alias\n",
            GlobalRequest(), nullptr, c.settings);
        EXPECT_TRUE(report.text.ends_with("\nSAP Vantorix.Gbl:2: " + c.line + "\n"))
            << c.what << "\n"
            << report.text;
        // No file system is passed, so no unopened-profile warning can appear, and every count
        // stays within 50.
        EXPECT_EQ(report.text.find("warning"), std::string::npos) << c.what;
    }
}

// Above PRTG's 50 channels the report warns, with the remedy; 50 are still fine.
TEST(ListingReportTest, WarnsAboveFiftyChannels) {
    // Each system stands on its own "# Gsng: " line of an item listing. Without the summary
    // channels, 50 systems pass and 51 warn; with them, 46 + 4 = 50 pass and 47 + 4 = 51 warn.
    InstallationSettings withSummary;
    withSummary.summaryChannels = true;
    const auto reportFor = [&](int systems, const InstallationSettings& settings) {
        std::string text;
        for (int i = 0; i < systems; ++i) {
            text += "# Gsng: xxxxxxxxxxxxS" + std::to_string(100 + i) + ".P00#\n";
        }
        return ReportListing("Vantorix.Prf", text, ItemRequest(), nullptr, &settings).text;
    };
    const std::string warning =
        "Vantorix.Prf: warning: 51 channels are more than the 50 that PRTG supports in one "
        "EXE/XML sensor, which loses usability and speed beyond them: spread the systems over "
        "several sensors, each with a sensor name of its own in the global listing (its own "
        "\"# GSNG:\" and \"# GSNX:\" lines) and a PRTG sensor of its own\n";
    // Default settings count no summary channels, as the expected count line shows.
    EXPECT_EQ(reportFor(50, InstallationSettings{}).find("warning"), std::string::npos);
    EXPECT_TRUE(
        reportFor(51, InstallationSettings{})
            .ends_with(
                "Vantorix.Prf: a run writes up to 51 channels, one for each listed system\n" +
                warning));
    EXPECT_EQ(reportFor(46, withSummary).find("warning"), std::string::npos);
    EXPECT_TRUE(reportFor(47, withSummary).ends_with(warning)) << reportFor(47, withSummary);
}

// The systems whose channel the run renames, each with the system that has its label's name:
// with the label kind Host the labels come from the profiles, which the report reads.
TEST(ListingReportTest, NamesTheRenamedChannels) {
    // A, B and D share the hostname "sapt001", and C's hostname "Failed" is the name of a summary
    // channel. With Host labels read from the profiles, B and D become "sapt001 (2)" and "sapt001
    // (3)" with system 1 as holder, while C clashes with the summary channel. All four profiles
    // exist, so no unopened-profile warning comes between. The count, 4 systems and 4 summary
    // channels, stands on the parameter line.
    testing::FakeFileSystem files;
    files.Add("D:\\S\\A.P00", ProfileText({.destination = "A", .hostname = "sapt001"}));
    files.Add("D:\\S\\B.P00", ProfileText({.destination = "B", .hostname = "sapt001"}));
    files.Add("D:\\S\\C.P00", ProfileText({.destination = "C", .hostname = "Failed"}));
    files.Add("D:\\S\\D.P00", ProfileText({.destination = "D", .hostname = "sapt001"}));
    InstallationSettings settings;
    settings.summaryChannels = true;
    const std::string listing =
        "# GSNG: LOCKS     : A.P00#B.P00#C.P00#\n"
        "# GSNG: LOCKS     : D.P00#\n"
        "# GSNX: LOCKS     : Item=No_of_Locks," +
        kOwn + ",Host\n";
    const ListingReport report =
        ReportListing("D:\\S\\SAP Vantorix.Gbl", listing, GlobalRequest(), &files, &settings);
    const std::string prefix = "D:\\S\\SAP Vantorix.Gbl:";
    EXPECT_TRUE(report.text.ends_with(
        prefix +
        "1: system 2 \"B.P00\": renamed to \"sapt001 (2)\", since system 1 \"A.P00\" has the "
        "channel \"sapt001\" and PRTG keeps one channel per name\n" +
        prefix +
        "1: system 3 \"C.P00\": renamed to \"Failed (2)\", since \"Failed\" is a summary channel "
        "(SummaryChannels=Yes) and PRTG keeps one channel per name\n" +
        prefix +
        "2: system 4 \"D.P00\": renamed to \"sapt001 (3)\", since system 1 \"A.P00\" has the "
        "channel \"sapt001\" and PRTG keeps one channel per name\n" +
        prefix +
        "3: a run writes up to 8 channels: one for each of the 4 listed systems and the 4 "
        "summary channels (SummaryChannels=Yes)\n"))
        << report.text;

    // Without the profiles the labels of the kind Host are not known, and nothing is said.
    const ListingReport unread =
        ReportListing("D:\\S\\SAP Vantorix.Gbl", listing, GlobalRequest(), nullptr, &settings);
    EXPECT_EQ(unread.text.find("renamed"), std::string::npos) << unread.text;
    // Labels from the entries need no profile.
    const ListingReport alias = ReportListing(
        "SAP Vantorix.Gbl",
        "# GSNG: LOCKS     : PRD.P00#PRD.P01#\n# GSNX: LOCKS     : Item=No_of_Locks," + kOwn +
            ",Alias\n",
        GlobalRequest(), nullptr, &settings);
    EXPECT_NE(alias.text.find("SAP Vantorix.Gbl:1: system 2 \"PRD.P01\": renamed to \"PRD (2)\""),
              std::string::npos)
        << alias.text;
}

}  // namespace
}  // namespace trevalunda::tool
