/*
 * Formats file times as registry text and compares times, allowing for the two-second grain of
 * FAT. Reading splits each line at commas, so the whole line and each field become entries of one
 * set. holds rebuilds a key the way a line was written, and holdsFile widens the lookup by a
 * second either side for coarse times. Writing only appends through the Windows-1252 line writer.
 */
#include "names/SentRegistry.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/Ansi.h"
#include "platform/Clock.h"
#include "platform/Text.h"

namespace torva {

std::string fileTimeText(FileTime time) {
    const LocalDateTime t = toLocalDateTime(time);
    char text[80];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.day, t.month, t.year,
                  t.hour, t.minute, t.second);
    return text;
}

namespace {

// No fraction and even seconds: all FAT keeps.
bool coarse(FileTime t) {
    // For example 10:00:02.000 is coarse, while 10:00:03 and 10:00:02.5 are not.
    return t.time_since_epoch() % std::chrono::seconds(2) == FileTime::duration::zero();
}

std::chrono::sys_seconds wholeSeconds(FileTime t) {
    return std::chrono::floor<std::chrono::seconds>(t);
}

}  // namespace

bool sameFileTime(FileTime a, FileTime b) {
    // The same whole second matches, as 10:00:01.2 with 10:00:01.9 does. Beyond that, a pair
    // matches only when one side is coarse and the two are under 2 s apart: 10:00:02 with
    // 10:00:03.4 matches, while 10:00:03.4 with 10:00:04.9 does not.
    if (wholeSeconds(a) == wholeSeconds(b)) {
        return true;
    }
    const auto apart = a > b ? a - b : b - a;
    return (coarse(a) || coarse(b)) && apart < std::chrono::seconds(2);
}

std::string registryLine(const std::string& name, FileTime modified) {
    return asciiLower(name) + "|" + fileTimeText(modified);
}

SentRegistry SentRegistry::read(const std::string& path, std::error_code& ec) {
    SentRegistry registry;
    ec.clear();
    // A missing file gives no entries and leaves ec clear.
    if (!isRegularFile(path)) {
        return registry;
    }
    std::vector<std::string> lines;
    if ((ec = readAnsiLines(path, lines))) {
        return registry;
    }
    for (const std::string& line : lines) {
        // A name with a comma ("m1234001,123") would never match its pieces.
        registry.entries_.insert(line);
        std::size_t start = 0;
        // For the line "a,b" the entries are "a,b", "a" and "b". On the last field comma is npos,
        // so the length runs past the end and substr takes the rest of the line.
        while (true) {
            const std::size_t comma = line.find(',', start);
            registry.entries_.insert(line.substr(start, comma - start));
            if (comma == std::string::npos) {
                break;
            }
            start = comma + 1;
        }
    }
    return registry;
}

bool SentRegistry::holds(std::string_view lowerName, std::string_view timeText) const {
    // The line was written in Windows-1252, where a character it lacks became "?".
    std::string key = ansiToUtf8(utf8ToAnsi(lowerName));
    key.append("|").append(timeText);
    return entries_.count(key) != 0;
}

bool SentRegistry::holdsFile(std::string_view lowerName, FileTime modified) const {
    if (holds(lowerName, fileTimeText(modified))) {
        return true;
    }
    // A time with a fraction or an odd second was kept exactly, so only its own second can match.
    if (!coarse(modified)) {
        return false;
    }
    const auto second = std::chrono::seconds(1);
    return holds(lowerName, fileTimeText(modified - second)) ||
           holds(lowerName, fileTimeText(modified + second));
}

std::error_code openRegistry(const std::string& path) {
    // Appending no lines creates the file when it is missing and reports an error when it cannot
    // be written, leaving any content as it was.
    return appendAnsiLines(path, {});
}

std::error_code appendRegistryLine(const std::string& path, const std::string& name,
                                   FileTime modified) {
    return appendAnsiLines(path, {registryLine(name, modified)});
}

}  // namespace torva
