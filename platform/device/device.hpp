#pragma once
// What the device tells and does: data folder, memory, reachability, screen and orientation, resolution,
// sleep timeout, quality level, opening web addresses, quitting.
#include <functional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace sy {

class App;

enum class Orientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };
enum class Reachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };
constexpr int kSleepNever = -1;
constexpr int kSleepSystemSetting = -2;

class Device {
public:
    Device(App& app, std::string data_dir, int memory_override_mb, bool offline, int width, int height);

    const std::string& persistent_data_path() const { return data_dir_; }
    // A write into the data folder failed with `why`. When the folder itself is the cause (read-only, no
    // permission, a loop of links, a file in its place, gone) this says so once for each kind of failure,
    // whichever file met it first, and returns true: the writer adds no warning of its own then, so one
    // problem of the folder is one warning. Other failures (a full or failing disk) are the writer's.
    bool report_folder_failure(const std::error_code& why);
    int system_memory_mb() const { return memory_mb_; }
    Reachability internet_reachability() const;
    bool online() const { return internet_reachability() != Reachability::NotReachable; }
    void set_offline(bool offline) { offline_ = offline; }

    // Screen. Changing the orientation swaps width and height; listeners (the window, the UI) follow.
    int screen_width() const { return width_; }
    int screen_height() const { return height_; }
    Orientation orientation() const { return orientation_; }
    void set_orientation(Orientation o);
    bool is_portrait() const { return height_ > width_; }
    bool autorotate_to_portrait = true;
    bool autorotate_to_portrait_upside_down = true;
    bool autorotate_to_landscape_left = true;
    bool autorotate_to_landscape_right = true;
    void set_resolution(int width, int height, bool fullscreen);
    bool fullscreen() const { return fullscreen_; }
    std::vector<std::function<void()>>& screen_listeners() { return screen_listeners_; }

    int sleep_timeout = kSleepSystemSetting;
    int quality_level = 2;
    std::vector<std::string> quality_names{"Low", "Medium", "High"};

    // Opens an http, https or store address in the system browser. Anything else is refused with a warning.
    // The address is passed as one argument, never through a shell. Addresses opened are kept for tests.
    bool open_url(const std::string& url);
    const std::vector<std::string>& opened_urls() const { return opened_urls_; }
    void set_url_opener(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }

    void quit();

    // The device's clock: milliseconds since 1970-01-01 UTC, moved by `clock_offset_seconds` (the
    // --clock-offset flag, or a test that needs tomorrow). Local date and time come from it through ICU.
    double now_ms() const;
    double clock_offset_seconds = 0.0;

private:
    void notify_screen();
    App& app_;
    std::string data_dir_;
    std::set<int> folder_warned_;  // kinds of folder failure reported in this run
    int memory_mb_;
    bool offline_;
    int width_, height_;
    bool fullscreen_ = false;
    Orientation orientation_ = Orientation::LandscapeLeft;
    std::vector<std::function<void()>> screen_listeners_;
    std::vector<std::string> opened_urls_;
    std::function<bool(const std::string&)> opener_;
};

// True when some network interface other than loopback is up with an address.
bool has_non_loopback_route();
// The platform's per-user data folder for the game.
std::string default_data_dir();
int real_system_memory_mb();
bool is_safe_url(const std::string& url);

}  // namespace sy
