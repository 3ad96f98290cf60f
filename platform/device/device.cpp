/*
 * Answers what the game asks of the machine it runs on: network reachability, data folder, memory,
 * screen shape, wall clock and opening addresses. The constructor settles the folder and memory
 * size, and a folder that cannot be made costs a warning, not the run. Both screen setters store
 * their values before calling the listeners, so a listener sees the new state. Folder warnings
 * share one set of error codes between the constructor and later write failures.
 */
#include "platform/device/device.hpp"

#include <chrono>

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/em_asm.h>
#endif

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/log/log.hpp"
#include "platform/scene/app.hpp"

extern char** environ;

namespace sy {

#ifdef __EMSCRIPTEN__
// A page has no network interfaces to look at: the browser says whether it is online.
bool has_non_loopback_route() { return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0; }
#else
// True when some interface is up, is not loopback and has an IPv4 or IPv6 address. Nothing is
// sent, so a network without internet access counts too.
bool has_non_loopback_route() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // getifaddrs may list an interface without an address, so the pointer is checked before
        // the family is read.
        if (!a->ifa_addr) continue;
        if ((a->ifa_flags & IFF_UP) == 0 || (a->ifa_flags & IFF_LOOPBACK) != 0) continue;
        const int family = a->ifa_addr->sa_family;
        if (family == AF_INET || family == AF_INET6) {
            found = true;
            break;
        }
    }
    freeifaddrs(list);
    return found;
}
#endif

// SDL returns the path with a trailing separator, which is stripped so that callers can append
// their own; without a path from SDL the system's temporary folder serves.
std::string default_data_dir() {
    char* p = SDL_GetPrefPath("Vela", "Stuntyard");
    if (!p) return (std::filesystem::temp_directory_path() / "stuntyard").string();
    std::string s(p);
    SDL_free(p);
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

int real_system_memory_mb() { return SDL_GetSystemRAM(); }

bool is_safe_url(const std::string& url) {
    std::string lower = url;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool scheme_ok = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 ||
                           lower.rfind("market://", 0) == 0 || lower.rfind("itms-apps://", 0) == 0;
    if (!scheme_ok) return false;
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return false;  // no spaces or control characters
    return true;
}

Device::Device(App& app, std::string data_dir, int memory_override_mb, bool offline, int width, int height)
    : app_(app),
      data_dir_(std::move(data_dir)),
      memory_mb_(memory_override_mb > 0 ? memory_override_mb : real_system_memory_mb()),
      offline_(offline),
      width_(width),
      height_(height) {
    std::error_code ec;
    std::filesystem::create_directories(data_dir_, ec);
    if (!ec) return;
    // A file where the folder should be reads as "File exists"; what the writers meet later is "Not a directory".
    std::error_code probe;
    if (ec == std::errc::file_exists && !std::filesystem::is_directory(data_dir_, probe))
        ec = std::make_error_code(std::errc::not_a_directory);
    // Recording the code here keeps report_folder_failure from warning again when a later write
    // fails for the same reason.
    folder_warned_.insert(ec.value());
    app_.log().warning("Could not create the data folder " + data_dir_ + ": " + ec.message() +
                       "; the game plays on without saving until the folder can be made");
}

// True means the folder is to blame, even when the warning was already given; false leaves any
// other error to the caller. Each error code warns once per Device.
bool Device::report_folder_failure(const std::error_code& why) {
    static const std::errc kFolderFailures[] = {std::errc::read_only_file_system, std::errc::permission_denied,
                                                std::errc::operation_not_permitted, std::errc::too_many_symbolic_link_levels,
                                                std::errc::not_a_directory, std::errc::no_such_file_or_directory};
    bool folder = false;
    for (std::errc e : kFolderFailures) folder = folder || why == e;
    if (!folder) return false;
    if (folder_warned_.insert(why.value()).second)
        app_.log().warning("Could not write to the data folder " + data_dir_ + ": " + why.message() +
                           "; the game plays on, keeps its last saved files and writes them again when the folder takes them");
    return true;
}

Reachability Device::internet_reachability() const {
    if (offline_) return Reachability::NotReachable;
    return has_non_loopback_route() ? Reachability::ViaLocalAreaNetwork : Reachability::NotReachable;
}

void Device::set_orientation(Orientation o) {
    if (o == Orientation::AutoRotation) {
        orientation_ = o;
        return;
    }
    const bool want_portrait = o == Orientation::Portrait || o == Orientation::PortraitUpsideDown;
    orientation_ = o;
    // Width and height swap only when the shape changes: 1280x720 turned to portrait becomes
    // 720x1280, and going on to upside-down portrait keeps that.
    if (want_portrait != is_portrait()) std::swap(width_, height_);
    notify_screen();
}

void Device::set_resolution(int width, int height, bool fullscreen) {
    width_ = width;
    height_ = height;
    fullscreen_ = fullscreen;
    notify_screen();
}

void Device::notify_screen() {
    // The loop runs over a copy, so a listener can add or remove listeners without invalidating
    // it.
    const auto listeners = screen_listeners_;
    for (const auto& l : listeners) l();
}

bool Device::open_url(const std::string& url) {
    if (!is_safe_url(url)) {
        app_.log().warning("Refusing to open the address \"" + url + "\": only http, https and store addresses open");
        return false;
    }
    // Recorded before any attempt to open, so the list also holds addresses that then failed.
    opened_urls_.push_back(url);
    if (opener_) return opener_(url);
    if (app_.options().headless) return true;  // headless runs only record it
#ifdef __EMSCRIPTEN__
    // A page has no programs to start: the browser build opens addresses through its opener (a new tab).
    app_.log().warning("Could not open " + url + ": no browser opener found");
    return false;
#else
    // xdg-open with the address as its single argument; no shell sees it.
    pid_t pid = 0;
    std::string prog = "xdg-open";
    char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    // posix_spawnp returns an error number directly, 0 for success. Success means that the program
    // was started, not that a page opened.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        app_.log().warning("Could not open " + url + ": no browser opener found");
        return false;
    }
#endif
    return true;
}

void Device::quit() { app_.quit(); }

double Device::now_ms() const {
    using namespace std::chrono;
    const double wall = static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    // The offset is in seconds, so 1.5 moves the result 1500 ms ahead. The system clock can be set
    // back, so later calls may return smaller values.
    return wall + clock_offset_seconds * 1000.0;
}

}  // namespace sy
