/*
 * Runs MissingIcuLibraries over a fake file system with the same three folders for every case,
 * each case holding its own files, and checks which kinds are reported missing. It then checks the
 * wording of the reason for three, two and one kinds.
 */
#include "rfc/netweaver/icu_libraries.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/fake_file_system.h"

namespace trevalunda {
namespace {

using Kinds = std::vector<std::string_view>;

TEST(IcuLibrariesTest, EachKindFoundInAnyFolderWithAVersionNumber) {
    const std::vector<std::string> folders{"C:\\sensor\\", "C:\\Windows\\system32\\",
                                           "D:\\sdk\\lib\\"};
    struct Case {
        const char* name;
        std::vector<std::string> files;
        Kinds missing;
    };
    // "icuuc.dll" has no version and is rejected. ".DLL" counts in any letter case.
    // "icuuc50.dll.bak", "icudt50x.dll" and "icuin50.lib" fail on ending or digits, and a file in
    // an unlisted folder is not found.
    const std::vector<Case> cases{
        {"all beside the library",
         {"C:\\sensor\\icuuc50.dll", "C:\\sensor\\icudt50.dll", "C:\\sensor\\icuin50.dll"},
         {}},
        {"spread over the folders, its ending in any letter case",
         {"C:\\sensor\\icuuc57.DLL", "C:\\Windows\\system32\\icudt57.dll",
          "D:\\sdk\\lib\\icuin57.Dll"},
         {}},
        {"none", {}, {"icuuc", "icudt", "icuin"}},
        {"Windows' own, without version",
         {"C:\\Windows\\system32\\icuuc.dll", "C:\\Windows\\system32\\icuin.dll",
          "C:\\sensor\\icudt50.dll"},
         {"icuuc", "icuin"}},
        {"names that only begin alike",
         {"C:\\sensor\\icuuc50.dll.bak", "C:\\sensor\\icudt50x.dll", "C:\\sensor\\icuin50.lib",
          "C:\\elsewhere\\icuuc50.dll"},
         {"icuuc", "icudt", "icuin"}},
    };
    for (const Case& c : cases) {
        testing::FakeFileSystem files;
        for (const std::string& file : c.files) {
            files.Add(file, "");
        }
        EXPECT_EQ(MissingIcuLibraries(folders, files), c.missing) << c.name;
    }
}

TEST(IcuLibrariesTest, ReasonNamesTheMissingKinds) {
    // With one kind the text switches to "library" and "is".
    EXPECT_EQ(MissingIcuLibrariesInWords({"icuuc", "icudt", "icuin"}),
              "needs the ICU libraries icuuc*.dll, icudt*.dll and icuin*.dll of SAP's NetWeaver "
              "RFC SDK, which are missing");
    EXPECT_EQ(MissingIcuLibrariesInWords({"icuuc", "icuin"}),
              "needs the ICU libraries icuuc*.dll and icuin*.dll of SAP's NetWeaver RFC SDK, "
              "which are missing");
    EXPECT_EQ(MissingIcuLibrariesInWords({"icudt"}),
              "needs the ICU library icudt*.dll of SAP's NetWeaver RFC SDK, which is missing");
}

}  // namespace
}  // namespace trevalunda
