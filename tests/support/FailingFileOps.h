#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "platform/FileOps.h"

namespace torva::test {

// The system's file calls, some of which fail as a full or failing disk
// makes them fail (after KeePassXC's FailDevice): writes once a number of
// bytes has gone through (the last write cut short at that point), and
// chosen syncs, truncations, closes and renames, counted from 0 in the order
// made. Writes in place count with the others.
class FailingFileOps : public FileOps {
  public:
    std::optional<std::uint64_t> writesFailAfter;  // bytes written before writes fail
    std::set<int> failingSyncs;
    std::set<int> failingTruncates;
    std::set<int> failingWritesAt;  // writes in place, cut short half way
    std::set<int> failingCloses;
    std::set<int> failingRenames;

    std::error_code write(int fd, std::string_view bytes) const override;
    std::error_code writeAt(int fd, std::uint64_t offset, std::string_view bytes) const override;
    std::error_code truncate(int fd, std::uint64_t size) const override;
    std::error_code sync(int fd) const override;
    std::error_code close(int fd) const override;
    std::error_code rename(const std::filesystem::path& from,
                           const std::filesystem::path& to) const override;

    // The calls made, one letter each: w(rite), p(ositioned write),
    // t(runcate), s(ync), c(lose), r(ename).
    const std::string& calls() const { return calls_; }

  private:
    // The bytes that may still go through before writes fail.
    std::string_view allowed(std::string_view bytes) const;

    mutable std::uint64_t written_ = 0;
    mutable int truncates_ = 0;
    mutable int writesAt_ = 0;
    mutable int syncs_ = 0;
    mutable int closes_ = 0;
    mutable int renames_ = 0;
    mutable std::string calls_;
};

}  // namespace torva::test
