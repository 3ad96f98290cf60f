#pragma once
// A fresh App with a temporary data folder per test, plus helpers to load scenes, step frames, script
// input and read the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/device/device.hpp"
#include "platform/device/prefs.hpp"
#include "platform/input/input.hpp"
#include "platform/input/timeline.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_manager.hpp"

namespace sy::test {

// A folder under the system temp folder, removed with everything in it when this goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }

private:
    std::string path_;
};

std::string read_text(const std::string& path);
void write_text(const std::string& path, const std::string& text);
// The stuntyard executable of this build.
std::string stuntyard_binary();
// Runs a command; returns its exit code, with stdout+stderr in `output`.
int run_command(const std::string& command, std::string& output);

class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes (or remakes) the App; the data folder stays, so a second App sees what the first saved.
    virtual AppOptions options();
    void make_app();
    void restart_app();

    App& app() { return *app_; }
    Log& log() { return app_->log(); }
    bool load_scene(const std::string& name);
    bool load_scene_json(const std::string& json_text, const std::string& name = "TestScene");
    void step(int frames = 1) { app_->step_frames(frames); }
    void step_seconds(double s) { app_->step_seconds(s); }
    // Steps until the predicate holds or `max_seconds` of game time pass; true if it held.
    bool step_until(const std::function<bool()>& pred, double max_seconds = 30.0);
    GameObject* obj(const std::string& path) { return app_->find_by_path(path, true); }
    bool click(const std::string& path) { return click_object(*app_, path); }
    void touch(TouchPhase phase, float x, float y, int finger = 0) { app_->input().touch(finger, phase, {x, y}); }
    // A press and a release of a key ("Escape"), given when frames start as the platform's keys are.
    void press_key(const std::string& key);
    bool log_has(const std::string& text) const { return app_->log().contains(text); }

    TempDir data_;
    std::unique_ptr<App> app_;
    int device_memory_mb_ = 4096;
    bool offline_ = false;
};

}  // namespace sy::test
