/*
 * Gives a test its own App over a temporary data folder, with helpers for files, child processes
 * and scripted input. SetUp and restart_app both build the App through make_app, which takes its
 * settings from the virtual options(), so a fixture shapes its App by overriding that. The folder
 * belongs to the fixture and not to the App, so saved data outlives a restart.
 */
#include "tests/support/app_fixture.hpp"

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "app/register_all.hpp"

namespace sy::test {

TempDir::TempDir() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (int i = 0; i < 100; ++i) {
        auto p = base / ("stuntyard-test-" + std::to_string(rd()));
        std::error_code ec;
        // False means the name is taken or the folder cannot be made; either way another random
        // name is tried, up to 100.
        if (std::filesystem::create_directory(p, ec)) {
            path_ = p.string();
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void write_text(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string stuntyard_binary() { return std::string(SY_BINARY_DIR) + "/app/stuntyard"; }

int run_command(const std::string& command, std::string& output) {
    output.clear();
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) output.append(buf.data(), n);
    // The output is read to its end first, so the command cannot block on a full pipe while pclose
    // waits for it.
    const int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

AppOptions AppTest::options() {
    AppOptions o;
    o.headless = true;
    o.data_dir = data_.path();
    o.device_memory_mb = device_memory_mb_;
    o.offline = offline_;
    o.seed = 12345;  // the same random picks in every run of a test
    o.log_to_stderr = std::getenv("SY_TEST_LOG") != nullptr;
    return o;
}

void AppTest::make_app() {
    app_ = std::make_unique<App>(options());
    register_all_types(app_->types());
}

void AppTest::restart_app() {
    // The old App goes before the new one is built, so the two never share the data folder.
    app_.reset();
    make_app();
}

void AppTest::SetUp() { make_app(); }

void AppTest::press_key(const std::string& key) {
    auto& hooks = app_->frame_start_hooks();
    for (bool down : {true, false}) {
        hooks.push_back([this, key, down] { app_->input().key(key, down); });
        step();
        // Takes off the hook added above, which holds only if nothing else was added behind it
        // during the step.
        hooks.pop_back();
    }
}

void AppTest::TearDown() { app_.reset(); }

bool AppTest::load_scene(const std::string& name) { return app_->scenes().load_now(name); }

bool AppTest::load_scene_json(const std::string& json_text, const std::string& name) {
    return app_->scenes().load_json_now(nlohmann::json::parse(json_text), name);
}

bool AppTest::step_until(const std::function<bool()>& pred, double max_seconds) {
    // 30 seconds make 1800 frames; with 0 the predicate is still asked once.
    const int frames = static_cast<int>(max_seconds * 60.0);
    for (int i = 0; i < frames; ++i) {
        if (pred()) return true;
        app_->step_frame();
    }
    return pred();
}

}  // namespace sy::test
