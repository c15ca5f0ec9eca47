/*
 * Holds whole files, folders, unreadable paths, the mark for files that others may read and the
 * refused writes in separate maps keyed by the path with every "/" turned into "\", so "C:/a/b"
 * and "C:\a\b" name one entry. Read reports the first case that matches, and ReadPiece and
 * CanOpenForReading are built on it. Replace, Append, Rename and WritePrivate change only the file
 * map and the mark map, and test setup methods such as Add can fill any map at any time.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace trevalunda::testing {

// A file system in memory for unit tests. Paths are compared with "/" read as "\".
class FakeFileSystem final : public platform::FileSystem {
  public:
    // Adding a path again overwrites its bytes, and the path stays readable as long as it is not
    // also marked unreadable or as a folder.
    void Add(const std::string& path, std::string bytes) { files_[Key(path)] = std::move(bytes); }
    void AddUnreadable(const std::string& path) { unreadable_[Key(path)] = true; }
    void AddFolder(const std::string& path) { folders_[Key(path)] = true; }
    // Marks a file as one that other users may read.
    void ShareWithOthers(const std::string& path) { shared_[Key(path)] = true; }
    // Looks only at files, so a folder or an unreadable path added without bytes gives false.
    bool Has(const std::string& path) const { return files_.count(Key(path)) != 0; }
    // Throws std::out_of_range for a path with no file, as std::map::at does.
    const std::string& At(const std::string& path) const { return files_.at(Key(path)); }

    // The checks run in a fixed order: a path that is both unreadable and a file reads as
    // Unreadable, and a folder with bytes reads as NotAFile.
    platform::FileContent Read(const std::string& path) const override {
        if (unreadable_.count(Key(path)) != 0) {
            return {platform::ReadStatus::Unreadable, {}};
        }
        if (folders_.count(Key(path)) != 0) {
            return {platform::ReadStatus::NotAFile, {}};
        }
        const auto found = files_.find(Key(path));
        if (found == files_.end()) {
            return {platform::ReadStatus::Missing, {}};
        }
        return {platform::ReadStatus::Ok, found->second};
    }
    // The size is always that of the whole file. An offset at or past the end gives no bytes but
    // keeps the status, and substr clamps a piece that runs past the end: for 10 bytes, offset 8
    // and length 5 give 2 bytes.
    platform::FilePiece ReadPiece(const std::string& path, std::uint64_t offset,
                                  std::size_t length) const override {
        platform::FileContent whole = Read(path);
        const std::uint64_t size = whole.bytes.size();
        if (whole.status != platform::ReadStatus::Ok || offset >= size) {
            return {whole.status, {}, size};
        }
        return {whole.status, whole.bytes.substr(offset, length), size};
    }
    bool CanOpenForReading(const std::string& path) const override {
        return Read(path).status == platform::ReadStatus::Ok;
    }
    // A path named here cannot be written; the reason says why.
    void RefuseWrites(const std::string& path, std::string reason) {
        refused_[Key(path)] = std::move(reason);
    }
    // A refusal is checked before anything is written, so a refused path keeps its old bytes.
    platform::WriteResult Replace(const std::string& path, std::string_view bytes) override {
        if (const auto refused = refused_.find(Key(path)); refused != refused_.end()) {
            return {false, refused->second};
        }
        files_[Key(path)] = std::string(bytes);
        return {true, {}};
    }
    // Keeps only direct children: after the folder's part, no further "\" may follow. For folder
    // "C:\logs\" and prefix "run", "C:\logs\run1.txt" gives "run1.txt", and "C:\logs\run\x" is
    // left out.
    std::vector<std::string> FileNamesStartingWith(const std::string& folder,
                                                   std::string_view prefix) const override {
        std::vector<std::string> names;
        const std::string start = Key(folder) + std::string(prefix);
        for (const auto& [path, bytes] : files_) {
            if (path.starts_with(start) &&
                path.find('\\', Key(folder).size()) == std::string::npos) {
                names.push_back(path.substr(Key(folder).size()));
            }
        }
        return names;
    }
    // Creates a missing file and ignores refusals, so it never fails.
    bool Append(const std::string& path, std::string_view bytes) override {
        files_[Key(path)] += bytes;
        return true;
    }
    bool Remove(const std::string& path) override { return files_.erase(Key(path)) != 0; }
    // Fails when the source is missing, when the target exists and replace is false, or when the
    // target is a folder. The source entry is erased before the target is written.
    bool Rename(const std::string& from, const std::string& to, bool replace) override {
        const auto found = files_.find(Key(from));
        if (found == files_.end() || (!replace && Has(to)) || folders_.count(Key(to)) != 0) {
            return false;
        }
        std::string bytes = std::move(found->second);
        files_.erase(found);
        files_[Key(to)] = std::move(bytes);
        return true;
    }
    // Clears the mark for other readers before writing, so a file written here reads as private.
    platform::WriteStatus WritePrivate(const std::string& path, std::string_view bytes,
                                       bool mayReplace) override {
        if (!mayReplace && Has(path)) {
            return platform::WriteStatus::Exists;
        }
        shared_.erase(Key(path));
        Replace(path, bytes);
        return platform::WriteStatus::Written;
    }
    bool IsReadableByOthers(const std::string& path) const override {
        return shared_.count(Key(path)) != 0;
    }

  private:
    // Takes the path by value and rewrites the copy, so the caller's string is never changed.
    static std::string Key(std::string path) {
        for (char& c : path) {
            if (c == '/') {
                c = '\\';
            }
        }
        return path;
    }

    std::map<std::string, std::string> files_;
    // Only whether a key is present counts, and the bool is never read.
    std::map<std::string, bool> unreadable_;
    std::map<std::string, bool> folders_;
    std::map<std::string, bool> shared_;
    std::map<std::string, std::string> refused_;
};

}  // namespace trevalunda::testing
