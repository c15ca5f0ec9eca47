/*
 * Checks the listing reader on listing texts built in memory. ParseSensorListing and
 * ReadListingLines run with a global or an item request from the two helpers below, and their
 * listing, failure message, fault or line numbers are compared with expected values.
 * ReadSensorListing runs against an empty fake file system, and SensorNameOf, SystemListEntries
 * and SystemLabelFor are checked on small tables of cases.
 */
#include "config/sensor_listing.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "support/fake_file_system.h"

namespace trevalunda {
namespace {

// The same text as kOwnSensorMark, kept as a character pointer so that cases can append it to
// std::string values.
constexpr const char* kOwnSensor = "Sensor=\"SAP Trevalunda\"";

// The parameters go upper-cased into upperParameters, whose first word picks the sensor, and as
// written into secondArgument, which the 1030 message quotes: "locks CH=1" gives "Error 1030:
// Global Sensor locks CH=1 not found...".
ListingRequest GlobalRequest(const std::string& parameters) {
    return {ListingKind::Global, "SAP Vantorix.Gbl", "", UpperAscii(parameters), parameters};
}

// An item run takes its item from the request alone; the default equals kLockItem, and the
// parameter fields stay empty.
ListingRequest ItemRequest(const std::string& item = "No_of_Locks") {
    return {ListingKind::Item, "Vantorix.Prf", item, "", ""};
}

TEST(SensorListingTest, ReadsTheGlobalListingOfTheSensor) {
    const std::string text =
        "; sensors\r\n"
        "# GSNG: LOCKS     : PRD.P00#QAS.P00#\r\n"
        "# GSNG: OTHER     : XXX.P00#\r\n"
        "# gsng: locks     : DEV.P00#\r\n"
        "# GSNX: LOCKS     : Item=No_of_Locks,Sensor=\"SAP Trevalunda\",Alias\r\n";
    const Result<SensorListing> listing = ParseSensorListing(text, GlobalRequest("locks CH=1"));
    ASSERT_TRUE(listing.ok()) << listing.fatal().message;
    EXPECT_EQ(listing.value().SystemList, "PRD.P00#QAS.P00#DEV.P00#");
    EXPECT_EQ(listing.value().ItemName, "No_of_Locks");
    EXPECT_EQ(listing.value().labelKind, LabelKind::Alias);
    // The parameter text begins in column 20, with the blank after the colon.
    EXPECT_EQ(listing.value().ParameterString, " Item=No_of_Locks");
}

// Each case puts one parameter line after a single systems line, so only the parameter line
// decides the outcome. Sid beats Profile and Host beats Alias. Colons turn into blanks in both the
// item and the parameters. An "Item=" after the cut still counts, and the item keeps at most 90 of
// its 95 characters.
TEST(SensorListingTest, SensorParameterLine) {
    struct Case {
        const char* name;
        std::string parameterLine;
        LabelKind kind;
        std::string item;
        std::string parameters;
    } cases[] = {
        {"sid wins over profile",
         std::string("# GSNX: LOCKS     : Item=A,Sid,") + kOwnSensor + ",Profile", LabelKind::Sid,
         "A", " Item=A,Sid"},
        {"host wins over alias",
         std::string("# GSNX: LOCKS     : ,Alias ,Host ") + kOwnSensor + " Item=B", LabelKind::Host,
         "B", std::string(" ,Alias ,Host ") + kOwnSensor + " Item=B"},
        {"keyword in the first columns counts",
         std::string("# GSNX: LOCKS,Sid : Item=C ") + kOwnSensor, LabelKind::Profile, "", ""},
        {"colons become blanks", std::string("# GSNX: LOCKS     : Item=a:b CH=2:x,") + kOwnSensor,
         LabelKind::Profile, "a b", " Item=a b CH=2 x"},
        {"cut before \",Sensor=\"",
         std::string("# GSNX: LOCKS     : x,") + kOwnSensor + ",Item=I,Host", LabelKind::Host, "I",
         " x"},
        {"item at most 90",
         std::string("# GSNX: LOCKS     : ") + kOwnSensor + " Item=" + std::string(95, 'i'),
         LabelKind::Profile, std::string(90, 'i'),
         std::string(" ") + kOwnSensor + " Item=" + std::string(95, 'i')},
    };
    for (const Case& c : cases) {
        const std::string text = "# GSNG: LOCKS     : PRD.P00#\n" + c.parameterLine + "\n";
        const Result<SensorListing> listing = ParseSensorListing(text, GlobalRequest("LOCKS"));
        // An empty expected item marks a case that must be refused, here the one with a keyword in
        // the sensor-name columns; nothing else of it is checked.
        if (c.item.empty()) {
            ASSERT_FALSE(listing.ok()) << c.name;
            continue;
        }
        ASSERT_TRUE(listing.ok()) << c.name << ": " << listing.fatal().message;
        EXPECT_EQ(listing.value().labelKind, c.kind) << c.name;
        EXPECT_EQ(listing.value().ItemName, c.item) << c.name;
        EXPECT_EQ(listing.value().ParameterString, c.parameters) << c.name;
    }
}

// Only ten characters of the name take part. Shorter names are blank-padded and "LOCKWATCH12"
// loses its eleventh character, so a request for "lockwatch12" finds the lines written for
// "LOCKWATCH1".
TEST(SensorListingTest, SensorNamesCompareByTheirFirstTenCharacters) {
    EXPECT_EQ(SensorNameOf("LOCKS CH=1"), "LOCKS     ");
    EXPECT_EQ(SensorNameOf("LOCKWATCH12"), "LOCKWATCH1");
    EXPECT_EQ(SensorNameOf(""), "          ");
    const std::string text = std::string("# GSNG: LOCKWATCH1: PRD.P00#\n") +
                             "# GSNX: LOCKWATCH1: Item=X " + kOwnSensor + "\n";
    const Result<SensorListing> listing = ParseSensorListing(text, GlobalRequest("lockwatch12"));
    ASSERT_TRUE(listing.ok());
    EXPECT_EQ(listing.value().SystemList, "PRD.P00#");
}

// The parameter line may come before the systems lines, and a second one for the same sensor
// changes neither the item nor the default Profile label kind.
TEST(SensorListingTest, OnlyTheFirstParameterLineOfTheSensorCounts) {
    const std::string text = std::string("# GSNX: LOCKS     : Item=First ") + kOwnSensor + "\n" +
                             "# GSNX: LOCKS     : Item=Second,Sid\n" + "# GSNG: LOCKS     : A#\n";
    const Result<SensorListing> listing = ParseSensorListing(text, GlobalRequest("LOCKS"));
    ASSERT_TRUE(listing.ok()) << listing.fatal().message;
    EXPECT_EQ(listing.value().ItemName, "First");
    EXPECT_EQ(listing.value().labelKind, LabelKind::Profile);
}

// Only lines that begin "# Gsng: " in exactly this letter case count for an item run. The twelve
// characters after that mark are passed over whatever they hold, as the "yyyy" line shows. "#
// Gsng: short" adds nothing.
TEST(SensorListingTest, ItemRunReadsOnlyItsOwnSystemsLines) {
    const std::string text =
        "Destination: PRD\n"
        "# Gsng: xxxxxxxxxxxxPRD.P00#\n"
        "# GSNG: xxxxxxxxxxxxQAS.P00#\n"
        "# gsng: xxxxxxxxxxxxDEV.P00#\n"
        "# Gsng: short\n"
        "# Gsng: yyyyyyyyyyyyTST.P00#\n";
    const Result<SensorListing> listing = ParseSensorListing(text, ItemRequest());
    ASSERT_TRUE(listing.ok()) << listing.fatal().message;
    EXPECT_EQ(listing.value().SystemList, "PRD.P00#TST.P00#");
    EXPECT_EQ(listing.value().ItemName, "No_of_Locks");
    EXPECT_EQ(listing.value().ParameterString, std::nullopt);
}

// When both the item and the systems are missing, 1025 is reported rather than 1026. An empty
// secondArgument leaves two blanks in the 1030 message. An item run whose only line is written "#
// GSNG: " has no systems.
TEST(SensorListingTest, ListingErrors) {
    const std::string systems = "# GSNG: LOCKS     : PRD.P00#\n";
    struct Case {
        const char* name;
        std::string text;
        ListingRequest request;
        std::string message;
    } cases[] = {
        {"not this program's sensor", systems + "# GSNX: LOCKS     : Item=X Sensor=\"Other\"\n",
         GlobalRequest("locks CH=1"), "Error 1029: Invalid Sensor-Allocation..."},
        {"no parameter line", systems, GlobalRequest("locks CH=1"),
         "Error 1030: Global Sensor locks CH=1 not found..."},
        {"no second argument", systems, GlobalRequest(""),
         "Error 1030: Global Sensor  not found..."},
        {"no systems", std::string("# GSNX: LOCKS     : Item=X ") + kOwnSensor,
         GlobalRequest("LOCKS"), "Error 1025: Global Server Listing missing..."},
        {"no item", systems + "# GSNX: LOCKS     : " + kOwnSensor, GlobalRequest("LOCKS"),
         "Error 1026: Global Item Idenification missing..."},
        {"no item and no systems", std::string("# GSNX: LOCKS     : ") + kOwnSensor,
         GlobalRequest("LOCKS"), "Error 1025: Global Server Listing missing..."},
        {"item run without systems", "# GSNG: xxxxxxxxxxxxPRD.P00#\n", ItemRequest(),
         "Error 1025: Global Server Listing missing..."},
        {"item run with empty item", "# Gsng: xxxxxxxxxxxxPRD.P00#\n", ItemRequest(""),
         "Error 1026: Global Item Idenification missing..."},
    };
    for (const Case& c : cases) {
        const Result<SensorListing> listing = ParseSensorListing(c.text, c.request);
        ASSERT_FALSE(listing.ok()) << c.name;
        EXPECT_EQ(listing.fatal().message, c.message) << c.name;
    }
}

// With no files present both kinds report the listing missing. The message quotes the request's
// ProfileName rather than the path, so the item run asked for "x\\Vantorix.Prf" yet names
// "Vantorix.Prf".
TEST(SensorListingTest, MissingListingFile) {
    testing::FakeFileSystem files;
    EXPECT_EQ(ReadSensorListing(files, "x\\Vantorix.Prf", ItemRequest()).fatal().message,
              "Error 1024: ProFile Vantorix.Prf is missing...");
    EXPECT_EQ(ReadSensorListing(files, "SAP Vantorix.Gbl", GlobalRequest("A")).fatal().message,
              "Error 10x1: ProFile SAP Vantorix.Gbl is missing...");
}

TEST(SensorListingTest, ReadingKeepsTheLinesThatGaveTheListing) {
    // Line 3 is 250 characters long: its rest, read as a line of its own, keeps number 3.
    const std::string longLine = "; " + std::string(248, 'x');
    const std::string lines[] = {
        "; sensors",
        "# GSNG: LOCKS     : PRD.P00#",
        longLine,
        "# gsng: locks     :",
        std::string("# GSNX: LOCKS     : Item=No_of_Locks ") + kOwnSensor,
        std::string("# GSNX: LOCKS     : Item=Other ") + kOwnSensor,
        "# GSNG: LOCKS     : QAS.P00#DEV",
    };
    std::string text;
    for (const std::string& line : lines) {
        text += (text.empty() ? "" : "\r\n") + line;
    }
    const ListingReading reading = ReadListingLines(text, GlobalRequest("LOCKS"));
    EXPECT_FALSE(reading.failure.has_value());
    EXPECT_EQ(reading.listing.SystemList, "PRD.P00#QAS.P00#DEV");
    ASSERT_EQ(reading.systemsLines.size(), 3u);
    EXPECT_EQ(reading.systemsLines[0].lineNumber, 2);
    EXPECT_EQ(reading.systemsLines[0].systems, "PRD.P00#");
    EXPECT_EQ(reading.systemsLines[1].lineNumber, 4);
    EXPECT_EQ(reading.systemsLines[1].systems, "");
    EXPECT_EQ(reading.systemsLines[2].lineNumber, 7);
    EXPECT_EQ(reading.systemsLines[2].systems, "QAS.P00#DEV");
    EXPECT_EQ(reading.parameterLine, 5);

    const ListingReading item = ReadListingLines(
        "; x\n# Gsng: xxxxxxxxxxxxPRD.P00#\n" + longLine + "\n# Gsng: xxxxxxxxxxxxQAS.P00#\n",
        ItemRequest());
    ASSERT_EQ(item.systemsLines.size(), 2u);
    EXPECT_EQ(item.systemsLines[0].lineNumber, 2);
    EXPECT_EQ(item.systemsLines[1].lineNumber, 4);
    EXPECT_EQ(item.parameterLine, 0);
}

// A systems line longer than the sensor reads gives its first 198 characters; the listing
// notes where the systems of that part end, so that the system it cut can be named.
TEST(SensorListingTest, CutSystemsLinesAreNotedWhereTheirSystemsEnd) {
    std::string systems;
    for (int i = 0; i < 18; ++i) {
        systems += "S" + std::to_string(1000 + i) + ".P00#";  // 10 characters each
    }
    const std::string text = "# GSNG: LOCKS     : PRD.P00#\r\n# GSNG: LOCKS     : " + systems +
                             "\r\n# GSNG: LOCKS     : " + systems.substr(0, 178) +
                             "\r\n# GSNG: LOCKS     : QAS.P00#\r\n# GSNX: LOCKS     : "
                             "Item=No_of_Locks " +
                             std::string(kOwnSensor) + "\r\n";
    const ListingReading reading = ReadListingLines(text, GlobalRequest("LOCKS"));
    ASSERT_FALSE(reading.failure.has_value());
    EXPECT_EQ(reading.cutLines, std::vector<int>{2});
    ASSERT_EQ(reading.listing.cutLines.size(), 1u);
    EXPECT_EQ(reading.listing.cutLines[0].lineNumber, 2);
    // 199 characters of the line are read: its last system loses its "#" and runs into the
    // first system of the next systems line.
    EXPECT_EQ(reading.listing.cutLines[0].end, 8u + 179u);
    EXPECT_EQ(reading.listing.SystemList.substr(8 + 170, 19), "S1017.P00S1000.P00#");
}

TEST(SensorListingTest, ReadingFailuresAndTheirLines) {
    const std::string systems = "# GSNG: LOCKS     : PRD.P00#\n";
    struct Case {
        const char* name;
        std::string text;
        ListingRequest request;
        ListingFault fault;
        int lineNumber;
        std::string systemList;  // as far as the reading got
    } cases[] = {
        {"foreign sensor stops the reading at its line",
         systems + "; note\n# GSNX: LOCKS     : Item=X Sensor=\"Other\"\n" + systems,
         GlobalRequest("LOCKS"), ListingFault::ForeignSensor, 3, "PRD.P00#"},
        {"no parameter line", systems, GlobalRequest("LOCKS"), ListingFault::SensorNotFound, 0,
         "PRD.P00#"},
        {"no systems", std::string("# GSNX: LOCKS     : Item=X ") + kOwnSensor,
         GlobalRequest("LOCKS"), ListingFault::NoSystems, 0, ""},
        {"no item names the parameter line", systems + "\n# GSNX: LOCKS     : Item=," + kOwnSensor,
         GlobalRequest("LOCKS"), ListingFault::NoItem, 3, "PRD.P00#"},
        {"no item in an item run", "# Gsng: xxxxxxxxxxxxPRD.P00#\n", ItemRequest(""),
         ListingFault::NoItem, 0, "PRD.P00#"},
    };
    for (const Case& c : cases) {
        const ListingReading reading = ReadListingLines(c.text, c.request);
        ASSERT_TRUE(reading.failure.has_value()) << c.name;
        EXPECT_EQ(reading.failure->fault, c.fault) << c.name;
        EXPECT_EQ(reading.failure->lineNumber, c.lineNumber) << c.name;
        EXPECT_EQ(reading.listing.SystemList, c.systemList) << c.name;
        // The sensor's own reading gives the message of the same failure.
        EXPECT_EQ(ParseSensorListing(c.text, c.request).fatal().message,
                  ListingFailureMessage(c.fault, c.request))
            << c.name;
    }
}

// A doubled "#" yields an empty entry at position 8, and positions are offsets into the list.
// "LAST", with no "#" after it, is the one entry that is not closed.
TEST(SensorListingTest, EntriesComeOffTheListInOrder) {
    std::vector<std::string> entries;
    std::vector<std::size_t> positions;
    std::vector<bool> closed;
    for (const SystemListEntry& listed : SystemListEntries("PRD.P00##QAS.P00#LAST")) {
        entries.push_back(listed.entry);
        positions.push_back(listed.position);
        closed.push_back(listed.closed);
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"PRD.P00", "", "QAS.P00", "LAST"}));
    EXPECT_EQ(positions, (std::vector<std::size_t>{0, 8, 9, 17}));
    EXPECT_EQ(closed, (std::vector<bool>{true, true, true, false}));
    EXPECT_TRUE(SystemListEntries("").empty());
}

// The cases show Alias dropping the last four characters and keeping the whole entry when nothing
// would remain: "ABCDE" gives "A", but "AB.P" stays.
TEST(SensorListingTest, SystemLabels) {
    struct Case {
        LabelKind kind;
        const char* entry;
        const char* label;
    } cases[] = {
        {LabelKind::Profile, "PRD.P00", "PRD.P00"}, {LabelKind::Alias, "PRD.P00", "PRD"},
        {LabelKind::Alias, "AB.P", "AB.P"},         {LabelKind::Alias, "X", "X"},
        {LabelKind::Alias, "ABCDE", "A"},           {LabelKind::Host, "PRD.P00", "sapprd"},
        {LabelKind::Sid, "PRD.P00", "PRD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SystemLabelFor(c.kind, c.entry, "sapprd", "PRD"), c.label) << c.entry;
    }
    // A profile without the field that names the channel: the entry names it.
    EXPECT_EQ(SystemLabelFor(LabelKind::Host, "PRD.P00", "", "PRD"), "PRD.P00");
    // A destination of blanks only counts as empty as well.
    EXPECT_EQ(SystemLabelFor(LabelKind::Sid, "PRD.P00", "sapprd", "  "), "PRD.P00");
}

}  // namespace
}  // namespace trevalunda
