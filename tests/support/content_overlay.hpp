#pragma once
// A content folder that is the shipped one except for the files a test gives: every entry off their paths
// is a link into the shipped folder, so one costs a few links, not a copy of the game's content.
//
//   class Broken : public WithContent<AppTest> {};
//   use_content({{"levels/parkingjam/level_05.json", text}});   // the App now reads it
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/scene/content_dir.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {

class ContentOverlay {
public:
    explicit ContentOverlay(const std::map<std::string, std::string>& files) : files_(files) {
        mirror(std::filesystem::path(find_content_dir()), std::filesystem::path(dir_.path()), "");
        for (const auto& [rel, text] : files_) write_text(dir_.file(rel), text);
    }
    const std::string& path() const { return dir_.path(); }
    // The shipped text of a content file, to edit.
    static std::string shipped(const std::string& rel) { return read_text((std::filesystem::path(find_content_dir()) / rel).string()); }

private:
    void mirror(const std::filesystem::path& from, const std::filesystem::path& to, const std::string& rel) {
        for (const auto& e : std::filesystem::directory_iterator(from)) {
            const std::string r = rel + e.path().filename().string();
            bool on_path = false;
            for (const auto& [f, _] : files_) on_path = on_path || f.rfind(r + "/", 0) == 0;
            if (on_path) {
                std::filesystem::create_directories(to / e.path().filename());
                mirror(e.path(), to / e.path().filename(), r + "/");
            } else if (!files_.count(r)) {
                std::filesystem::create_symlink(std::filesystem::absolute(e.path()), to / e.path().filename());
            }
        }
    }
    std::map<std::string, std::string> files_;
    TempDir dir_;
};

// A test fixture whose App can read such a folder: `use_content({...})` remakes the App on it.
template <class Base>
class WithContent : public Base {
protected:
    AppOptions options() override {
        AppOptions o = Base::options();
        if (content_) o.content_dir = content_->path();
        return o;
    }
    void use_content(const std::map<std::string, std::string>& files) {
        content_ = std::make_unique<ContentOverlay>(files);
        this->restart_app();
    }
    std::unique_ptr<ContentOverlay> content_;
};

}  // namespace sy::test
