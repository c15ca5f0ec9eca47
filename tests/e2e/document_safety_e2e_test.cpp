// Bad bytes from every source that reaches the result document: the document stays one that
// its host parses (plain ASCII XML in the XML form, the same lines in the message and line
// forms), and a value ends at a zero byte for the checks, the document and the logon alike.

#include <gtest/gtest.h>

#include <functional>

#include "e2e/rfc_installation.h"
#include "support/xml_check.h"

namespace trevalunda::testing {
namespace {

using namespace std::string_literals;

// Parameter text naming this sensor, pasted into each listing's "# GSNX:" line so the listed entry
// is the one the run serves.
const std::string kOwnSensor = "Sensor=\"SAP Trevalunda\"";
// The whole document of a plain run for PRD. The zero-byte rows whose cut value still equals the
// plain one expect exactly this, so a value cut at its zero byte must behave like the uncut value.
const std::string kPrdResult =
    "\n<Prtg>\n\n<Text>(PRD) Oracle-Locks: No_of_Locks=5 </Text>\n\n<Result><Channel>"
    "No_of_Locks</Channel>\n<Value>5</Value></Result>\n\n</Prtg>\n";

// Widens each byte to two by adding a zero byte after it: "Ou" becomes 'O',0,'u',0. This is
// little-endian UTF-16 for ASCII text, with no byte-order mark.
std::string Utf16(std::string_view text) {
    std::string wide;
    for (char c : text) {
        wide += c;
        wide += '\0';
    }
    return wide;
}

// The two listing lines of the sensor LOCKS: "# GSNG:" carries the systems and "# GSNX:" the
// parameters, each ended with CRLF.
std::string GlobalListing(const std::string& systems, const std::string& parameters) {
    return "# GSNG: LOCKS     : " + systems + "\r\n# GSNX: LOCKS     : " + parameters + "\r\n";
}

// The closing summary text and the end of the document, with Failed always 0 as every row that
// uses it expects.
std::string Summary(const std::string& item, int systems, int processed) {
    return "\n<Text>(***) " + item + ": NoSystems=" + std::to_string(systems) +
           ", Processed=" + std::to_string(processed) + ", Failed=0 </Text>\n\n</Prtg>\n\n";
}

// A PRD section whose lock-waiter call returns code 1, followed by the given lines, such as a
// trace line that the error text then quotes.
std::string LockWaiterFailure(const std::string& extraLines) {
    return SystemSection("PRD", "LockWaitersReceiveCode=1\n" + extraLines);
}

// Xml rows are also parsed for well-formedness; Lines rows are only compared byte for byte.
enum class Form { Xml, Lines };

// One bad input: prepare shapes a fresh installation, then the run with arguments must print
// output and end with exitCode.
struct Row {
    const char* name;
    std::function<void(RfcInstallation&)> prepare;
    std::vector<std::string> arguments;
    std::string output;  // with "\n" line ends
    int exitCode;
    Form form;
};

TEST(DocumentSafetyTest, EveryBadInputGivesADocumentItsHostReads) {
    const Row rows[] = {
        {"control character in the profile name",
         [](RfcInstallation&) {},
         {"PR\001D"},
         ErrorDocumentText("Error 1002: Profile PR?D.P00 is missing..."),
         2,
         Form::Xml},
        {"settings file in UTF-16",
         [](RfcInstallation& i) {
             // Every second byte of the settings file is zero, and the error quotes the key with
             // each zero shown as '?', as in "O?u?t?p?u?t?M?o?d?e?".
             i.WriteInSensorFolder("trevalunda.ini", Utf16("OutputMode=Kestrin\r\n"));
         },
         {"PRD"},
         ErrorDocumentText("Error 1041: Unknown setting O?u?t?p?u?t?M?o?d?e? in trevalunda.ini "
                           "line 1..."),
         2,
         Form::Xml},
        {"control character in the mode word",
         [](RfcInstallation& i) { i.Settings("OutputMode=EXE\x01XML\n"); },
         {"PRD"},
         ErrorDocumentText("Error 1042: Unknown OutputMode EXE?XML in trevalunda.ini line 2 "
                           "(valid: EXEXML, Lumotex, Morvale, Brevanta, Kestrin)..."),
         2,
         Form::Xml},
        {"Latin-1 trace line",
         [](RfcInstallation& i) {
             i.Profile("PRD.P00");
             i.Landscape(LockWaiterFailure("TraceLine=ERROR       Verbindung f\xFCr PRD\n"));
         },
         {"PRD"},
         ErrorDocumentText("Error 1014: RFC-Failure raised ! - Verbindung f&#252;r PRD"),
         2,
         Form::Xml},
        {"the same trace line in UTF-8",
         [](RfcInstallation& i) {
             i.Profile("PRD.P00");
             i.Landscape(LockWaiterFailure("TraceLine=ERROR       Verbindung f\xC3\xBCr PRD\n"));
         },
         {"PRD"},
         ErrorDocumentText("Error 1014: RFC-Failure raised ! - Verbindung f&#252;r PRD"),
         2,
         Form::Xml},
        {"exception text with a control character and Latin-1",
         [](RfcInstallation& i) {
             i.Profile("PRD.P00");
             // In one value the control byte becomes '?' and the byte above ASCII becomes a
             // numeric character reference.
             i.Landscape(SystemSection("PRD",
                                       "LockWaitersReceiveCode=2\nException=NOT\001F\xD6UND\n"
                                       "TraceLine=no pattern\n"));
         },
         {"PRD"},
         ErrorDocumentText("Error 1012: Exception.: NOT?F&#214;UND - Please Check Trace-File !"),
         2,
         Form::Xml},
        {"control character in the sensor name",
         [](RfcInstallation& i) {
             // The listing lacks LOCKS, so the run fails, and the error quotes the sensor name
             // from the argument with its control byte as '?'.
             i.WriteInSensorFolder("SAP Vantorix.Gbl", "# GSNX: OTHER     : x\r\n");
         },
         {"GLOBAL", "LO\002CKS"},
         ErrorDocumentText("Error 1030: Global Sensor LO?CKS not found..."),
         2,
         Form::Xml},
        {"channel label that is not UTF-8",
         [](RfcInstallation& i) {
             i.Landscape(SystemSection("PRD"));
             // With the label kind Sid the destination becomes the channel label, so its lone high
             // byte must appear as a reference rather than raw.
             i.Profile("PRD.P00", {.destination = "PR\xC4"});
             i.WriteInSensorFolder(
                 "SAP Vantorix.Gbl",
                 GlobalListing("PRD.P00#", "Item=No_of_Locks," + kOwnSensor + ",Sid"));
         },
         {"GLOBAL", "LOCKS"},
         "\n<Prtg>\n\n\n<Result><Channel>PR&#196;</Channel>\n<Value>5</Value></Result>\n" +
             Summary("No_of_Locks", 1, 1),
         0,
         Form::Xml},
        {"line end in the item, message form",
         [](RfcInstallation& i) {
             // In the message form the line end inside the item argument becomes '?', so the
             // summary stays on one line.
             i.Settings("OutputMode=Brevanta\n");
             i.Landscape(SystemSection("PRD"));
             i.Write("Work/PRD.P00", ProfileText());
             i.Write("Work/Vantorix.Prf", "# Gsng: any 12 charsPRD.P00#\r\n");
         },
         {"x", "ITEM=No_of\nLocks"},
         "\n\n# (***) No_of?Locks: NoSystems=1, Processed=1, Failed=0 \n\n",
         0,
         Form::Lines},
        {"control characters in a channel label, message form",
         [](RfcInstallation& i) {
             i.Settings("OutputMode=Brevanta\n");
             i.Landscape(SystemSection("PRD"));
             // In the message form both "\r" and "\001" become '?', both in the key after
             // "Message." and in the label.
             i.Write("Work/PRD.P00", ProfileText({.destination = "P\r\001D"}));
             i.Write("Work/SAP Vantorix.Gbl",
                     GlobalListing("PRD.P00#", "Item=No_of_Locks," + kOwnSensor + ",Sid"));
         },
         {"GLOBAL", "LOCKS"},
         "\n\n\nMessage.P??D: P??D (#)\nStatistic.P??D: 5\n# (***) No_of_Locks: NoSystems=1, "
         "Processed=1, Failed=0 \n\n",
         0,
         Form::Lines},
        {"zero byte in the destination",
         [](RfcInstallation& i) {
             i.Landscape(SystemSection("PRD"));
             // The destination is read up to the zero byte, giving "PRD", so the run equals the
             // plain one.
             i.Profile("PRD.P00", {.destination = "PRD\0XY"s});
         },
         {"PRD"},
         kPrdResult,
         0,
         Form::Xml},
        {"zero byte leaves the destination too short",
         [](RfcInstallation& i) {
             i.Landscape(SystemSection("PRD"));
             // Cut at its zero byte the destination is "P", which the profile check refuses with
             // Error 1003.
             i.Profile("PRD.P00", {.destination = "P\0D"s});
         },
         {"PRD"},
         ErrorDocumentText("Error 1003: Invalid Parameter(s) at PRD.P00 found..."),
         2,
         Form::Xml},
        {"zero byte in the user: the logon is for MON",
         [](RfcInstallation& i) {
             i.Landscape(SystemSection("PRD", "User=MON"));
             // The logon must use "mon", the part before the zero, for the landscape's User=MON to
             // let PRD be measured.
             i.Profile("PRD.P00", {.user = "mon\0itor"s});
         },
         {"PRD"},
         kPrdResult,
         0,
         Form::Xml},
        {"zero byte in a systems line",
         [](RfcInstallation& i) {
             i.Landscape(SystemSection("PRD"));
             i.Profile("PRD.P00");
             i.Profile("QAS.P00");
             i.WriteInSensorFolder(
                 "SAP Vantorix.Gbl",
                 GlobalListing("PRD.P00#\0QAS.P00#"s, "Item=No_of_Locks," + kOwnSensor + ",Alias"));
         },
         {"GLOBAL", "LOCKS"},
         "\n<Prtg>\n\n\n<Result><Channel>PRD</Channel>\n<Value>5</Value></Result>\n" +
             Summary("No_of_Locks", 1, 1),
         0,
         Form::Xml},
        {"zero byte in the sensor's parameter line",
         [](RfcInstallation& i) {
             i.Landscape(SystemSection("PRD"));
             i.Profile("PRD.P00");
             i.WriteInSensorFolder(
                 "SAP Vantorix.Gbl",
                 GlobalListing("PRD.P00#", "Item=No_of_Locks," + kOwnSensor + "\0,Sid"s));
         },
         {"GLOBAL", "LOCKS"},
         "\n<Prtg>\n\n\n<Result><Channel>PRD.P00</Channel>\n<Value>5</Value></Result>\n" +
             Summary("No_of_Locks", 1, 1),
         0,
         Form::Xml},
        {"zero byte in a setting's value",
         [](RfcInstallation& i) {
             // The value reads as Kestrin, which is why this row expects the line form.
             i.Settings("OutputMode=Kestrin\0junk\n"s);
             i.Landscape(SystemSection("PRD"));
             i.Write("Work/PRD.P00", ProfileText());
         },
         {"PRD"},
         "\n# (PRD) Oracle-Locks: No_of_Locks=5 \n> No_of_Locks: 5 #\n",
         0,
         Form::Lines},
    };
    // Each row gets a new installation, so files written for one row never reach the next.
    for (const Row& row : rows) {
        RfcInstallation installation;
        row.prepare(installation);
        const ChildResult result = installation.Run(row.arguments);
        EXPECT_EQ(result.output, AsStandardOutput(row.output)) << row.name;
        EXPECT_EQ(result.exitCode, row.exitCode) << row.name;
        // Only the XML form must also parse as a document; the row name labels every failure.
        if (row.form == Form::Xml) {
            EXPECT_EQ(XmlDocumentProblem(result.output), std::nullopt) << row.name;
        }
    }
}

}  // namespace
}  // namespace trevalunda::testing
