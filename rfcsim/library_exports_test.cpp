// The stand-in libraries as the sensor sees them: which functions each exports decides which
// interface the sensor speaks to it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/process.h"

namespace trevalunda::rfcsim {
namespace {

// The classic RFC entry points: the classic library must export each of them, and the NetWeaver
// library none.
constexpr const char* kClassicFunctions[] = {
    "RfcEnvironment", "RfcOpen",  "RfcOpenEx",    "RfcCall",
    "RfcReceive",     "RfcClose", "RfcLastError", "RfcInstallStructure",
    "ItCreate",       "ItFill",   "ItGetLine",    "ItDelete"};
// The entry points both NetWeaver libraries must export. The row-reading functions are listed
// separately in the second test because only one of the two libraries has them.
constexpr const char* kNetWeaverFunctions[] = {
    "RfcSetIniPath",     "RfcOpenConnection",  "RfcCloseConnection", "RfcGetFunctionDesc",
    "RfcCreateFunction", "RfcDestroyFunction", "RfcInvoke",          "RfcGetStructure",
    "RfcGetChars",       "RfcGetTable",        "RfcGetRowCount",     "RfcCancel"};

// A library built beside the test binary.
std::string BuiltLibrary(const char* name) {
    // The library path is built from the folder of the running test binary, so the test passes
    // only when the libraries are built into that same folder.
    return (std::filesystem::path(platform::ExecutablePath()).parent_path() / name).string();
}

// Each list is checked both ways: each function must be present where the library's interface is
// expected and absent otherwise, so a library exporting both sets fails.
TEST(LibraryExportsTest, EachStandInExportsItsOwnInterfaceOnly) {
    struct Case {
        const char* library;
        bool netWeaver;
    } cases[] = {
        {TREVALUNDA_RFCSIM_FILE, false},
        {TREVALUNDA_RFCSIM_NW_FILE, true},
    };
    for (const Case& c : cases) {
        const platform::LoadedLibrary loaded = platform::LoadSharedLibrary(BuiltLibrary(c.library));
        // A load failure stops that case and shows the loader's error text, since every Resolve
        // check after it needs a loaded library.
        ASSERT_NE(loaded.library, nullptr) << c.library << ": " << loaded.error;
        for (const char* function : kClassicFunctions) {
            EXPECT_EQ(loaded.library->Resolve(function) != nullptr, !c.netWeaver)
                << c.library << " " << function;
        }
        for (const char* function : kNetWeaverFunctions) {
            EXPECT_EQ(loaded.library->Resolve(function) != nullptr, c.netWeaver)
                << c.library << " " << function;
        }
    }
}

// rfcsimnw exports the functions that read a table's rows; rfcsimnw_rowless, a NetWeaver library
// as the sensor sees it all the same, lacks them.
TEST(LibraryExportsTest, RowFunctionsOfTheNetWeaverStandIns) {
    constexpr const char* kRowFunctions[] = {"RfcMoveTo", "RfcGetCurrentRow", "RfcGetInt",
                                             "RfcGetInt2"};
    struct Case {
        const char* library;
        bool rows;
    } cases[] = {
        {TREVALUNDA_RFCSIM_NW_FILE, true},
        {TREVALUNDA_RFCSIM_NW_ROWLESS_FILE, false},
    };
    for (const Case& c : cases) {
        const platform::LoadedLibrary loaded = platform::LoadSharedLibrary(BuiltLibrary(c.library));
        ASSERT_NE(loaded.library, nullptr) << c.library << ": " << loaded.error;
        // Both libraries must export every shared NetWeaver function, so only the row functions
        // below tell them apart.
        for (const char* function : kNetWeaverFunctions) {
            EXPECT_NE(loaded.library->Resolve(function), nullptr) << c.library << " " << function;
        }
        for (const char* function : kRowFunctions) {
            EXPECT_EQ(loaded.library->Resolve(function) != nullptr, c.rows)
                << c.library << " " << function;
        }
    }
}

}  // namespace
}  // namespace trevalunda::rfcsim
