#pragma once

#include <dirent.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <system_error>

// Reading a POSIX directory straight from its stream.
namespace torva {

// Each entry of the directory but "." and "..", with the directory's
// descriptor for calls relative to it, until each returns false.
template <typename F>
void forEachDirent(const std::string& dir, std::error_code& ec, F&& each) {
    ec.clear();
    DIR* stream = ::opendir(dir.c_str());
    if (!stream) {
        ec = {errno ? errno : EIO, std::generic_category()};
        return;
    }
    const int fd = ::dirfd(stream);
    for (;;) {
        errno = 0;
        const dirent* d = ::readdir(stream);
        if (!d) {
            if (errno != 0) {
                ec = {errno, std::generic_category()};
            }
            break;
        }
        const std::string_view name(d->d_name);
        if (name != "." && name != ".." && !each(*d, fd)) {
            break;
        }
    }
    ::closedir(stream);
}

}  // namespace torva
