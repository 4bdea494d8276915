#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Paths as text, and names matched without regard to case, as Windows
// matches them, on every platform.
namespace torva {

class FolderIndex;

std::filesystem::path toFsPath(const std::string& utf8);
std::string fromFsPath(const std::filesystem::path& path);

// The name as Windows compares names: ASCII and Latin-1 letters ("Ó", "Ñ")
// in lower case, other characters as they are.
std::string foldName(std::string_view utf8);

// The path of the existing entry that matches path without regard to case;
// path itself when it exists as written or when nothing matches.
std::string resolvePath(const std::string& path);

// A path spelt as it stands on disk, or as a new entry will stand: what
// takes one needs no lookup without regard to case, so a file not there yet
// costs no listing of its folder. Only the lookups below make one.
class ExactPath {
  public:
    const std::string& str() const { return path_; }
    operator const std::string&() const { return path_; }
    bool operator==(const ExactPath&) const = default;

    // A name inside an exact folder, taken as written: for a name the
    // program makes itself (a temporary file) or one already matched.
    static ExactPath in(const ExactPath& folder, std::string_view name);

  private:
    explicit ExactPath(std::string path) : path_(std::move(path)) {}

    friend ExactPath resolveExact(const std::string& path);
    friend std::optional<ExactPath> asOnDisk(const std::string& path);
    friend class FolderIndex;

    std::string path_;
};

// The existing entry that matches path without regard to case; for a new
// entry, its folder so matched and its name as written. An entry not
// spelt as on disk costs a listing of its folder.
ExactPath resolveExact(const std::string& path);

// The path when an entry stands at it spelt exactly so; nothing otherwise.
// Never lists a folder.
std::optional<ExactPath> asOnDisk(const std::string& path);

bool pathExists(const std::string& path);  // a file or a directory
bool isDirectory(const std::string& path);
bool isRegularFile(const std::string& path);
bool isRegularFile(const ExactPath& path);

}  // namespace torva
