/*
 * Converts between UTF-8 strings and filesystem paths, folds names for matching without regard to
 * case, and makes ExactPath values from text. resolveExact goes through resolvePath and keeps a
 * new entry's name as written. asOnDisk only checks that the path exists exactly as given. The
 * existence checks ignore their errors and treat an empty path as absent.
 */
#include "platform/FileNames.h"

#include <system_error>

#include "platform/Paths.h"
#include "platform/Text.h"

namespace fs = std::filesystem;

namespace torva {

fs::path toFsPath(const std::string& utf8) {
    // Building the path from a u8string makes it take the bytes as UTF-8 on every platform, not in
    // the local code page.
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string fromFsPath(const fs::path& path) {
    const std::u8string s = path.u8string();
    return std::string(s.begin(), s.end());
}

std::string foldName(std::string_view utf8) {
    std::string out = asciiLower(utf8);
    // Only a byte after the 0xC3 lead byte changes, moving from 0x80..0x9E up by 0x20 while
    // keeping the byte length. For example, "Ñ" is C3 91 and becomes C3 B1, "ñ". Starting at 1
    // lets every byte look back at a lead byte.
    for (std::size_t i = 1; i < out.size(); ++i) {
        const auto lead = static_cast<unsigned char>(out[i - 1]);
        const auto b = static_cast<unsigned char>(out[i]);
        if (lead == 0xC3 && b >= 0x80 && b <= 0x9E && b != 0x97) {  // U+00C0..U+00DE but "×"
            out[i] = static_cast<char>(b + 0x20);
        }
    }
    return out;
}

ExactPath ExactPath::in(const ExactPath& folder, std::string_view name) {
    return ExactPath(joinPath(folder.str(), name));
}

ExactPath resolveExact(const std::string& path) {
    std::string resolved = resolvePath(path);
    std::error_code ec;
    // An empty path, or one that exists once resolved, is returned as resolved.
    if (path.empty() || fs::exists(toFsPath(resolved), ec)) {
        return ExactPath(std::move(resolved));
    }
    const fs::path p = toFsPath(path);
    // A new entry with no folder part is kept as written.
    if (!p.has_parent_path()) {
        return ExactPath(path);
    }
    // Otherwise only the folder is resolved and the name is appended as written. For example,
    // "Data/new.txt", with the folder spelt "data" on disk, gives "data/new.txt".
    return ExactPath(fromFsPath(toFsPath(resolvePath(fromFsPath(p.parent_path()))) / p.filename()));
}

std::optional<ExactPath> asOnDisk(const std::string& path) {
    std::error_code ec;
    // No lookup without regard to case is done here: the path must exist exactly as given.
    if (path.empty() || !fs::exists(toFsPath(path), ec)) {
        return std::nullopt;
    }
    return ExactPath(path);
}

bool pathExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(toFsPath(resolvePath(path)), ec);
}

bool isDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(toFsPath(resolvePath(path)), ec);
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(toFsPath(resolvePath(path)), ec);
}

bool isRegularFile(const ExactPath& path) {
    std::error_code ec;
    return !path.str().empty() && fs::is_regular_file(toFsPath(path.str()), ec);
}

}  // namespace torva
