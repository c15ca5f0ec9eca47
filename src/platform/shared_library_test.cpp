/*
 * Tests that shared libraries load by path and are refused with a reason in words. A probe library
 * built beside the test binary is loaded and its exported function must answer 42. Missing,
 * cut-short, wrong-kind and foreign files must each be refused with words naming why. Neither a
 * bare name nor a dependency may be looked for in the working folder. Each test copies probe
 * libraries or writes bytes into a temporary folder, calls LoadSharedLibrary, and checks the
 * handle and the words of LoadFailureInWords. TemporaryWorkingFolder changes the process-wide
 * working folder until it is destroyed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/process.h"
#include "support/library_bytes.h"
#include "support/temporary_folder.h"

namespace trevalunda::platform {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;
using trevalunda::testing::FileBytes;
using trevalunda::testing::ThirtyTwoBitCopy;

using ProbeAnswer = int (*)();

// The probe libraries, built beside the test binary.
fs::path BuiltFile(const char* name) {
    // Resolved from the executable's own path rather than the working folder, so the probes are
    // found wherever the test is started from.
    return fs::path(ExecutablePath()).parent_path() / name;
}

fs::path ProbeLibrary() {
    // The file name comes from a preprocessor definition; the other tests reuse its extension to
    // name files of the same kind.
    return BuiltFile(TREVALUNDA_PROBE_LIBRARY);
}

// What an exported function of a loaded library answers; -1 when it is missing.
int Answer(const LoadedLibrary& loaded, const char* function) {
    // A failed load leaves library null, and the function then answers -1, as for a missing
    // export, instead of dereferencing null.
    void* address = loaded.library ? loaded.library->Resolve(function) : nullptr;
    return address != nullptr ? reinterpret_cast<ProbeAnswer>(address)() : -1;
}

// A temporary folder that is the working folder while the object lives.
class TemporaryWorkingFolder : public TemporaryFolder {
  public:
    // The base class has already made the folder when previous_ is taken, and only then is Path()
    // made the working folder, so the destructor has a folder to return to.
    TemporaryWorkingFolder() : previous_(fs::current_path()) { fs::current_path(Path()); }
    // Runs before the TemporaryFolder destructor, so the temporary folder is no longer the working
    // folder by then.
    ~TemporaryWorkingFolder() { fs::current_path(previous_); }
    // Deleted because a copy would restore the working folder a second time when it is destroyed.
    TemporaryWorkingFolder(const TemporaryWorkingFolder&) = delete;
    TemporaryWorkingFolder& operator=(const TemporaryWorkingFolder&) = delete;

  private:
    fs::path previous_;
};

TEST(SharedLibraryTest, LoadsByPathAndResolvesItsFunctions) {
    const LoadedLibrary loaded = LoadSharedLibrary(ProbeLibrary().string());
    // The path and the reason in words are printed, since every later step here would dereference
    // a null library.
    ASSERT_NE(loaded.library, nullptr) << ProbeLibrary() << ": " << LoadFailureInWords(loaded);
    void* answer = loaded.library->Resolve("trevalunda_probe_answer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(reinterpret_cast<ProbeAnswer>(answer)(), 42);
    // An unknown name resolves to null without affecting the loaded library.
    EXPECT_EQ(loaded.library->Resolve("trevalunda_no_such_function"), nullptr);
}

TEST(SharedLibraryTest, MissingLibraryIsNotFound) {
    const std::string extension = ProbeLibrary().extension().string();
    // A full path into the build folder and a bare name must both give "not found".
    const std::string cases[] = {
        (ProbeLibrary().parent_path() / ("trevalunda_missing" + extension)).string(),
        "trevalunda_missing" + extension,
    };
    for (const std::string& path : cases) {
        const LoadedLibrary loaded = LoadSharedLibrary(path);
        EXPECT_EQ(loaded.library, nullptr) << path;
        EXPECT_EQ(LoadFailureInWords(loaded), "not found") << path;
    }
}

// Anybody who can write to the working folder would otherwise choose the code that runs.
TEST(SharedLibraryTest, BareNameIsNotLookedForInTheWorkingFolder) {
    // Declared before the copy, so the copy lands in the new working folder.
    TemporaryWorkingFolder working;
    const std::string name = "trevalunda_probe_copy" + ProbeLibrary().extension().string();
    fs::copy_file(ProbeLibrary(), working.Path() / name);

    // The same file is found below as "./name", so this refusal shows only that a bare name is not
    // looked for in the working folder.
    EXPECT_EQ(LoadSharedLibrary(name).library, nullptr) << "bare name " << name;
    const fs::path withFolder = fs::path(".") / name;
    EXPECT_NE(LoadSharedLibrary(withFolder.string()).library, nullptr)
        << "path with a folder " << withFolder;
}

// The system loader may crash on a file that ends early; such files, and files of the wrong
// kind, are refused with the reason before it sees them.
TEST(SharedLibraryTest, RefusesFilesThatAreNoCompleteLibraryOfThisMachine) {
    const std::string probe = FileBytes(ProbeLibrary());
    // The format this machine builds decides which file counts as one for another operating
    // system: a file starting with "MZ" on an ELF system, and a file starting with the ELF mark
    // elsewhere.
    const bool elf = probe.starts_with("\177ELF");
    struct Case {
        const char* name;
        std::string bytes;
        const char* words;
    } cases[] = {
        {"first page only", probe.substr(0, 4096), "not a complete library"},
        {"header only", probe.substr(0, 64), "not a complete library"},
        {"32-bit", ThirtyTwoBitCopy(probe), "a 32-bit library; the sensor needs a 64-bit one"},
        {"text", "RfcLibrary=librfccm.so\n", "not a library"},
        {"empty", "", "not a library"},
        {"other system", elf ? "MZ" + std::string(200, '\0') : "\177ELF" + std::string(200, '\2'),
         "a library for another operating system"},
    };
    // One file name is rewritten for each case, so each load sees only that case's bytes.
    TemporaryFolder folder;
    for (const Case& c : cases) {
        folder.Write("library", c.bytes);
        const LoadedLibrary loaded = LoadSharedLibrary((folder.Path() / "library").string());
        EXPECT_EQ(loaded.library, nullptr) << c.name;
        EXPECT_EQ(LoadFailureInWords(loaded), c.words) << c.name;
    }
    // A folder must give the same words as a text file.
    fs::create_directory(folder.Path() / "folder");
    EXPECT_EQ(LoadFailureInWords(LoadSharedLibrary((folder.Path() / "folder").string())),
              "not a library")
        << "folder";
}

// SAP's NetWeaver library needs its companion libraries from its own folder.
TEST(SharedLibraryTest, LibraryByPathFindsItsDependenciesBesideIt) {
    TemporaryFolder folder;
    // Both libraries are copied into one folder, so the dependent library can load only by finding
    // the companion beside it.
    for (const char* name : {TREVALUNDA_PROBE_DEPENDENT, TREVALUNDA_PROBE_COMPANION}) {
        fs::copy_file(BuiltFile(name), folder.Path() / name);
    }
    const LoadedLibrary loaded =
        LoadSharedLibrary((folder.Path() / TREVALUNDA_PROBE_DEPENDENT).string());
    EXPECT_EQ(Answer(loaded, "trevalunda_probe_dependent_answer"), 42)
        << LoadFailureInWords(loaded);
}

// The companion sits only in the working folder, so the load must fail and the words must name the
// companion as missing.
TEST(SharedLibraryTest, DependenciesAreNeverLookedForInTheWorkingFolder) {
    TemporaryFolder folder;
    fs::copy_file(BuiltFile(TREVALUNDA_PROBE_DEPENDENT),
                  folder.Path() / TREVALUNDA_PROBE_DEPENDENT);
    // Made after the dependent library is copied, so the dependent library's own folder is not the
    // working folder.
    TemporaryWorkingFolder working;
    fs::copy_file(BuiltFile(TREVALUNDA_PROBE_COMPANION),
                  working.Path() / TREVALUNDA_PROBE_COMPANION);

    const LoadedLibrary loaded =
        LoadSharedLibrary((folder.Path() / TREVALUNDA_PROBE_DEPENDENT).string());
    EXPECT_EQ(loaded.library, nullptr);
    EXPECT_EQ(LoadFailureInWords(loaded),
              std::string("needs ") + TREVALUNDA_PROBE_COMPANION + ", which is missing");
}

}  // namespace
}  // namespace trevalunda::platform
