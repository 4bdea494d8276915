/*
 * Builds the daily log's path and lines and appends through the Windows-1252 line writer. An
 * append is taken back by cutting the log to its size from before, or by removing a log the append
 * created.
 */
#include "logview/DailyLog.h"

#include <filesystem>

#include "platform/Ansi.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace torva {

std::string dailyLogPath(const ConfigRecord& config, int julianDay) {
    return joinPath(config.get(slot::kReceiveDir),
                    config.patente() + std::to_string(julianDay) + ".log");
}

std::string logEntry(const std::string& name, const std::string& time) {
    return name + " - " + time;
}

// For example Enviado, "m1" and "10:00:00" give "E - m1 - 10:00:00"; every other kind gives "R -
// ".
std::string logLine(LogKind kind, const std::string& name, const std::string& time) {
    return (kind == LogKind::Enviado ? "E - " : "R - ") + logEntry(name, time);
}

std::error_code appendDailyLog(const std::string& path, const std::vector<std::string>& lines) {
    return appendAnsiLines(path, lines);
}

std::error_code appendDailyLog(const ExactPath& path, const std::vector<std::string>& lines) {
    return appendAnsiLines(path, lines);
}

std::error_code takeBackDailyLog(const std::string& path,
                                 std::optional<std::uintmax_t> sizeBefore) {
    if (!sizeBefore) {
        // Made by the append; anything else in its place is not the log's.
        return isRegularFile(path) ? removeFile(path) : std::error_code{};
    }
    // A failed resize is reported through ec rather than thrown.
    std::error_code ec;
    std::filesystem::resize_file(toFsPath(path), *sizeBefore, ec);
    return ec;
}

}  // namespace torva
