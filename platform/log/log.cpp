/*
 * Fans each message out to up to three places: an in-memory list, stderr and an optional file.
 * write() is the path all levels go through, and the searches read the in-memory list, so they
 * work whether or not echo or a file is on. Neither the list nor the single-threaded (_st) sinks
 * take a lock, so calls must not overlap between threads.
 */
#include "platform/log/log.hpp"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace sy {

namespace {
spdlog::level::level_enum to_spd(LogLevel level) {
    switch (level) {
    case LogLevel::Log: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}
}  // namespace

Log::Log() {
    // Loggers are made without the spdlog registry, so several Apps (tests) never clash on names.
    stderr_ = std::make_shared<spdlog::logger>("stderr", std::make_shared<spdlog::sinks::stderr_sink_st>());
    stderr_->set_pattern("[%l] %v");
    stderr_->set_level(spdlog::level::trace);
}

Log::~Log() {
    if (file_) file_->flush();
}

// file_ is replaced only once the new sink has opened, so a failed call leaves an earlier file in
// use.
bool Log::open_file(const std::string& path) {
    try {
        // A fresh file for each run: the log tells about this run only.
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(path, true);
        file_ = std::make_shared<spdlog::logger>("file", sink);
        file_->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        file_->set_level(spdlog::level::trace);
        // Flushing at the lowest level writes out each line at once, so the last lines before a
        // crash reach the file.
        file_->flush_on(spdlog::level::trace);
        return true;
    } catch (const spdlog::spdlog_ex&) {
        return false;
    }
}

void Log::write(LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
    // The text is passed as an argument, not as the format, so braces in a message are printed as
    // they stand.
    if (echo_) stderr_->log(to_spd(level), "{}", text);
    if (file_) file_->log(to_spd(level), "{}", text);
}

bool Log::contains(std::string_view text, LogLevel level) const {
    for (const auto& l : lines_)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

bool Log::contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

int Log::count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

int Log::count_level(LogLevel level) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.level == level) ++n;
    return n;
}

}  // namespace sy
