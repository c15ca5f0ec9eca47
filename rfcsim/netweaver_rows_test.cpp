// rfcsimnw's row and field functions: the rows of the lock waiters' table as the sensor reads
// them, their journal, their faults and what the caller must not do.

#include <gtest/gtest.h>

#include <functional>

#include "support/rfcsim/netweaver_session.h"

namespace trevalunda::rfcsim {
namespace {

using testing::NetWeaverSession;
using testing::U16;
using testing::U8;

// One row as the sensor reads it.
struct ReadRow {
    // Texts keep the blanks that RfcGetChars pads with and are converted to UTF-8, so the expected
    // values are built with Padded.
    std::string object;
    std::int32_t holderSession = 0;
    std::string holderHost;
    std::int32_t waited = 0;
    std::int16_t level = 0;
    std::string addInfo;
};

// A session that reads the lock waiters' rows of PRD field by field, as the sensor does.
class RowReader : public NetWeaverSession {
  public:
    // Invokes the function on a fresh connection and runs `read` on its table; the code of the
    // invoke.
    NwRfcReturnCode WithTable(const std::function<void(NwRfcTableHandle)>& read) {
        // Each WithTable opens its own connection and closes it afterwards, so every run of the
        // callback gets fresh handles.
        connection_ = Open();
        EXPECT_NE(connection_, nullptr) << Message();
        const NwRfcReturnCode code =
            Call(connection_, "S_DB_EXCLUSIVE_LOCK_WAITERS", [&](NwRfcFunctionHandle function) {
                NwRfcTableHandle table = nullptr;
                EXPECT_EQ(sim.RfcGetTable(function, u"EXCLUSIVE_LOCK_WAITERS", &table, &error),
                          kNwRfcOk);
                read(table);
            });
        Close(connection_);
        return code;
    }

    // Every row read whole; stops at the first call that fails, whose code it gives.
    NwRfcReturnCode ReadAll(NwRfcTableHandle table, std::vector<ReadRow>& rows) {
        // The row count is taken once. The loop then moves to each index from 0 to count-1 and
        // fetches the current row before reading its fields.
        unsigned count = 0;
        EXPECT_EQ(sim.RfcGetRowCount(table, &count, &error), kNwRfcOk);
        for (unsigned index = 0; index < count; ++index) {
            if (sim.RfcMoveTo(table, index, &error) != kNwRfcOk) {
                return error.code;
            }
            NwRfcStructureHandle row = sim.RfcGetCurrentRow(table, &error);
            if (row == nullptr) {
                return error.code;
            }
            ReadRow read;
            std::int32_t number = 0;
            // The fields are read in a fixed order, OBJ_NAME first and LOCK_LEVEL last, so a fault
            // that names a call without a field fails on that call's first field here. HOLDER_PID
            // goes into a throwaway number.
            if (!Chars(row, "OBJ_NAME", 81, read.object) ||
                sim.RfcGetInt(row, u"HOLDER_SID", &read.holderSession, &error) != kNwRfcOk ||
                !Chars(row, "H_HOSTNAME", 32, read.holderHost) ||
                sim.RfcGetInt(row, u"HOLDER_PID", &number, &error) != kNwRfcOk ||
                sim.RfcGetInt(row, u"WAITSSINCE", &read.waited, &error) != kNwRfcOk ||
                sim.RfcGetInt2(row, u"LOCK_LEVEL", &read.level, &error) != kNwRfcOk ||
                !Chars(row, "ADD_INFO", 100, read.addInfo)) {
                // The || chain stops at the first failing call, and error.code holds that call's
                // code.
                return error.code;
            }
            rows.push_back(read);
        }
        return kNwRfcOk;
    }

    bool Chars(NwRfcStructureHandle row, const std::string& field, unsigned length,
               std::string& text) {
        // The buffer starts out as question marks, so any unit that RfcGetChars leaves unwritten
        // shows in the text. The whole buffer, padding included, is converted.
        std::u16string buffer(length, u'?');
        if (sim.RfcGetChars(row, U16(field).c_str(), buffer.data(), length, &error) != kNwRfcOk) {
            return false;
        }
        text = U8(buffer);
        return true;
    }

  private:
    NwRfcConnectionHandle connection_ = nullptr;
};

// Appends blanks up to width bytes; "<&>" padded to 81 gives 3 characters and 78 blanks.
std::string Padded(const std::string& text, std::size_t width) {
    return text + std::string(width - text.size(), ' ');
}

TEST(RfcsimNwRowsTest, GivenAndGeneratedRowsFieldByField) {
    RowReader t;
    // One given waiter line, after which the simulator adds three generated rows, four in all. The
    // C++ escape puts a backslash before the 0 in the key text, and it reads back as a NUL in the
    // host name.
    t.Start("Waiter=<&>|-1|h\\0|1|2|w|3|4|-5|-2|f\u00FCr\n");
    std::vector<ReadRow> rows;
    ASSERT_EQ(t.WithTable([&](NwRfcTableHandle table) { EXPECT_EQ(t.ReadAll(table, rows), 0); }),
              kNwRfcOk);
    ASSERT_EQ(rows.size(), 4u) << "one given and three generated";
    EXPECT_EQ(rows[0].object, Padded("<&>", 81));
    EXPECT_EQ(rows[0].holderSession, -1);
    EXPECT_EQ(rows[0].holderHost, Padded(std::string("h\0", 2), 32));
    EXPECT_EQ(rows[0].waited, -5);
    EXPECT_EQ(rows[0].level, -2);
    // In UTF-8 "für" takes 4 bytes but 3 units of the 100-unit buffer, so 97 blanks follow, 101
    // bytes in all.
    EXPECT_EQ(rows[0].addInfo, Padded("f\xC3\xBCr", 101)) << "one character, two bytes";
    // Index 3 is the third generated row, read with the same calls as the given one.
    EXPECT_EQ(rows[3].object, Padded("SAPSR3.DDLOG", 81));
    EXPECT_EQ(rows[3].holderSession, 203);
    EXPECT_EQ(rows[3].holderHost, Padded("sapprd01", 32));
    EXPECT_EQ(rows[3].waited, 90);
    EXPECT_EQ(rows[3].level, 6);
    EXPECT_EQ(rows[3].addInfo, Padded("simulated lock waiter 3", 100));
    t.sim.CheckAllReleasedAtUnload();
    const std::vector<std::string> journal = t.Journal();
    // Table handle 4 and count 4: the given row and the three generated ones.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "RfcGetRowCount 4 -> 0 count=4"),
              journal.end());
    // Four rows read whole means one move and one current-row call per row, plus three texts,
    // three four-byte integers and one two-byte integer each, hence 4, 4, 12, 12 and 4.
    EXPECT_NE(std::find(journal.begin(), journal.end(),
                        "Rows 3 read: RfcMoveTo=4 RfcGetCurrentRow=4 RfcGetChars=12 RfcGetInt=12 "
                        "RfcGetInt2=4"),
              journal.end())
        << "the row functions summed up before the function's destruction";
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(),
                            [](const std::string& line) { return line.starts_with("RfcMoveTo"); }),
              0)
        << "no line of their own";
}

// Without a row read the journal is what it always was.
TEST(RfcsimNwRowsTest, CountAloneLeavesNoRowLine) {
    RowReader t;
    t.Start();
    ASSERT_EQ(t.WithTable([&](NwRfcTableHandle table) {
        unsigned count = 0;
        // RfcGetRowCount does not count as a row read, so no summary line is written.
        EXPECT_EQ(t.sim.RfcGetRowCount(table, &count, &t.error), kNwRfcOk);
    }),
              kNwRfcOk);
    for (const std::string& line : t.Journal()) {
        EXPECT_FALSE(line.starts_with("Rows ")) << line;
    }
}

TEST(RfcsimNwRowsTest, MovingBeyondTheLastRow) {
    RowReader t;
    t.Start();
    t.WithTable([&](NwRfcTableHandle table) {
        // The default session has three rows, so index 3 is the first one past the end.
        EXPECT_EQ(t.sim.RfcMoveTo(table, 3, &t.error), kNwRfcTableMoveEof);
        EXPECT_EQ(t.Key(), "RFC_TABLE_MOVE_EOF");
    });
    const std::vector<std::string> journal = t.Journal();
    // A failed move writes its own line with table handle 4, the index and the code.
    EXPECT_NE(std::find(journal.begin(), journal.end(), "RfcMoveTo 4 3 -> 25"), journal.end());
}

// A fault names the call (and field) and the row; the call fails with the code given, the
// system's ErrorMessage or the reason as message, a line of its own in the journal and the
// reason in the trace file.
TEST(RfcsimNwRowsTest, FaultsOfTheRowFunctions) {
    // Each case gives the fault keys, the rows that ReadAll completes before the fault, the
    // expected code, the journal line and the reason. An empty journal line and reason mark a
    // fault that never hits.
    struct Case {
        std::string keys;
        std::size_t rowsRead;
        NwRfcReturnCode code;
        std::string journalLine;
        std::string reason;
    } cases[] = {
        {"FailRowRead=RfcMoveTo\n", 0, 22, "RfcMoveTo 4 0 -> 22", "RfcMoveTo failed at row 1"},
        {"FailRowRead=rfcmoveto\nFailRowReadAt=3\nFailRowReadCode=13\n", 2, 13,
         "RfcMoveTo 4 2 -> 13", "RfcMoveTo failed at row 3"},
        {"FailRowRead=RfcGetCurrentRow\nFailRowReadAt=2\n", 1, 22,
         "RfcGetCurrentRow 4 -> 0 code=22", "RfcGetCurrentRow failed at row 2"},
        {"FailRowRead=RfcGetChars ADD_INFO\nFailRowReadAt=2\n", 1, 22,
         "RfcGetChars 5 \"ADD_INFO\" -> 22", "RfcGetChars ADD_INFO failed at row 2"},
        {"FailRowRead=RfcGetChars\n", 0, 22, "RfcGetChars 5 \"OBJ_NAME\" -> 22",
         "RfcGetChars OBJ_NAME failed at row 1"},
        {"FailRowRead=RfcGetInt waitssince\nFailRowReadCode=1\n", 0, 1,
         "RfcGetInt 5 \"WAITSSINCE\" -> 1", "RfcGetInt WAITSSINCE failed at row 1"},
        {"FailRowRead=RfcGetInt2\nFailRowReadAt=3\n", 2, 22, "RfcGetInt2 5 \"LOCK_LEVEL\" -> 22",
         "RfcGetInt2 LOCK_LEVEL failed at row 3"},
        {"FailRowRead=RfcGetInt HELD_SINCE\n", 3, 0, "", ""},
        {"FailRowRead=RfcMoveTo\nFailRowReadAt=4\n", 3, 0, "", ""},
    };
    // In the second case FailRowReadAt=3 is the 1-based row, so the move to index 2 fails with the
    // given code 13 after two whole rows. Without FailRowReadAt the first row is hit. HELD_SINCE
    // is no field that ReadAll reads, and row 4 lies past the three rows, so those cases read
    // every row.
    for (const Case& c : cases) {
        RowReader t;
        t.Start(c.keys);
        std::vector<ReadRow> rows;
        NwRfcReturnCode code = kNwRfcOk;
        std::string message;
        t.WithTable([&](NwRfcTableHandle table) {
            code = t.ReadAll(table, rows);
            message = t.Message();
        });
        EXPECT_EQ(code, c.code) << c.keys;
        EXPECT_EQ(rows.size(), c.rowsRead) << c.keys;
        const std::vector<std::string> journal = t.Journal();
        // For the faults that never hit, the only check is that no reason went to the trace file.
        if (c.journalLine.empty()) {
            EXPECT_TRUE(t.TraceReasons().empty()) << c.keys;
            continue;
        }
        EXPECT_EQ(message, c.reason) << c.keys;
        EXPECT_NE(std::find(journal.begin(), journal.end(), c.journalLine), journal.end())
            << c.keys;
        EXPECT_EQ(t.TraceReasons(), std::vector<std::string>{c.reason}) << c.keys;
    }
}

TEST(RfcsimNwRowsTest, ErrorMessageOfTheSystemIsTheRowFaultsMessage) {
    RowReader t;
    // ErrorMessage replaces the reason as the message. Since no FailRowReadCode is given, the key
    // checked is the one of the default fault code.
    t.Start("FailRowRead=RfcGetCurrentRow\nErrorMessage=row gone\n");
    t.WithTable([&](NwRfcTableHandle table) {
        // The move succeeds because the fault names only RfcGetCurrentRow.
        ASSERT_EQ(t.sim.RfcMoveTo(table, 0, &t.error), kNwRfcOk);
        EXPECT_EQ(t.sim.RfcGetCurrentRow(table, &t.error), nullptr);
        EXPECT_EQ(t.Message(), "row gone");
        EXPECT_EQ(t.Key(), "RFC_CONVERSION_FAILURE");
    });
}

// What the caller must not do with the rows: each is an interface mismatch that names it.
TEST(RfcsimNwRowsTest, MisuseOfTheRowFunctions) {
    struct Case {
        const char* name;
        std::function<void(RowReader&, NwRfcTableHandle)> act;
        const char* message;
    } cases[] = {
        {"current row before a move",
         [](RowReader& t, NwRfcTableHandle table) { t.sim.RfcGetCurrentRow(table, &t.error); },
         "RfcGetCurrentRow: table 4 has no current row: no successful RfcMoveTo"},
        {"current row after a failed move",
         [](RowReader& t, NwRfcTableHandle table) {
             // Index 9 is past the end, so the move fails and clears the current row.
             t.sim.RfcMoveTo(table, 9, &t.error);
             t.sim.RfcGetCurrentRow(table, &t.error);
         },
         "RfcGetCurrentRow: table 4 has no current row"},
        {"an integer read as text",
         [](RowReader& t, NwRfcTableHandle table) {
             t.sim.RfcMoveTo(table, 0, &t.error);
             std::u16string buffer(4, u' ');
             // HOLDER_SID is a four-byte integer, so reading it as text fails the type check
             // before its length is looked at.
             t.sim.RfcGetChars(t.sim.RfcGetCurrentRow(table, &t.error), u"HOLDER_SID",
                               buffer.data(), 4, &t.error);
         },
         "RfcGetChars HOLDER_SID: the field is a four-byte integer, not a text"},
        {"a text of another length",
         [](RowReader& t, NwRfcTableHandle table) {
             t.sim.RfcMoveTo(table, 0, &t.error);
             std::u16string buffer(80, u' ');
             // 80 units against the 81 that OBJ_NAME declares: the length must match exactly.
             t.sim.RfcGetChars(t.sim.RfcGetCurrentRow(table, &t.error), u"OBJ_NAME", buffer.data(),
                               80, &t.error);
         },
         "RfcGetChars OBJ_NAME: length 80, the field has 81"},
        {"the lock level as a four-byte integer",
         [](RowReader& t, NwRfcTableHandle table) {
             t.sim.RfcMoveTo(table, 0, &t.error);
             std::int32_t value = 0;
             t.sim.RfcGetInt(t.sim.RfcGetCurrentRow(table, &t.error), u"LOCK_LEVEL", &value,
                             &t.error);
         },
         "RfcGetInt LOCK_LEVEL: the field is a two-byte integer, not a four-byte integer"},
        {"an unknown field",
         [](RowReader& t, NwRfcTableHandle table) {
             t.sim.RfcMoveTo(table, 0, &t.error);
             std::int16_t value = 0;
             t.sim.RfcGetInt2(t.sim.RfcGetCurrentRow(table, &t.error), u"LEVEL", &value, &t.error);
         },
         "RfcGetInt2: EXCLLCKWTS has no field \"LEVEL\""},
        {"a field of the table, not of a row",
         [](RowReader& t, NwRfcTableHandle table) {
             std::int32_t value = 0;
             // The table handle is passed where a row handle belongs, and the handle check names
             // the kind it found.
             t.sim.RfcGetInt(table, u"HOLDER_SID", &value, &t.error);
         },
         "RfcGetInt: handle 4 is a table, not a row"},
    };
    // Each case runs in a fresh session inside EXPECT_DEATH, because a mismatch ends the process
    // with a message starting "rfcsim: interface mismatch: ".
    for (const Case& c : cases) {
        EXPECT_DEATH(
            {
                RowReader t;
                t.Start();
                t.WithTable([&](NwRfcTableHandle table) { c.act(t, table); });
            },
            std::string("rfcsim: interface mismatch: ") + c.message)
            << c.name;
    }
}

}  // namespace
}  // namespace trevalunda::rfcsim
