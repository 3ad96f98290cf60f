// The shipped game: `cmake --install` into a fresh prefix gives a tree that runs from any folder, and
// the .deb that CPack builds holds that tree and depends on runtime packages only.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/render/png_io.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

namespace fs = std::filesystem;

std::string sh_quote(const std::string& s) { return "'" + s + "'"; }

TEST(Install, InstalledTreeRunsFromAnyFolderAndHasItsDesktopEntry) {
    TempDir prefix, elsewhere, data;
    std::string out;
    ASSERT_EQ(run_command("cmake --install " + sh_quote(SY_BINARY_DIR) + " --prefix " + sh_quote(prefix.path()), out), 0) << out;
    const fs::path p(prefix.path());
    ASSERT_TRUE(fs::is_regular_file(p / "bin/stuntyard"));
    EXPECT_TRUE(fs::is_regular_file(p / "share/stuntyard/scenes/Consent.json"));
    EXPECT_FALSE(fs::is_symlink(p / "share/stuntyard")) << "the content itself is installed, not a link to the checkout";
    // Scenes ship without indentation, holding exactly the data of the checkout's files.
    const fs::path source_scenes = fs::canonical(fs::path(SY_BINARY_DIR) / "share/stuntyard/scenes");
    int scenes = 0;
    for (const auto& e : fs::directory_iterator(source_scenes)) {
        if (e.path().extension() != ".json") continue;
        const fs::path shipped = p / "share/stuntyard/scenes" / e.path().filename();
        const std::string text = read_text(shipped.string());
        EXPECT_EQ(text.find('\n'), std::string::npos) << shipped;
        EXPECT_EQ(nlohmann::ordered_json::parse(text), nlohmann::ordered_json::parse(read_text(e.path().string()))) << shipped;
        ++scenes;
    }
    EXPECT_GT(scenes, 5);

    // The desktop entry starts the binary by name and shows an icon that is really there.
    const std::string entry = read_text((p / "share/applications/stuntyard.desktop").string());
    EXPECT_NE(entry.find("\nExec=stuntyard\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=stuntyard\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Categories=Game;"), std::string::npos) << entry;
    if (run_command("command -v desktop-file-validate", out) == 0) {
        EXPECT_EQ(run_command("desktop-file-validate " + sh_quote((p / "share/applications/stuntyard.desktop").string()), out), 0) << out;
    }
    for (const int size : {48, 256}) {
        PngImage icon;
        std::string err;
        const auto file = p / ("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/stuntyard.png");
        ASSERT_TRUE(read_png(file.string(), icon, err)) << file << ": " << err;
        EXPECT_EQ(icon.width, size);
        EXPECT_EQ(icon.height, size);
        // Opaque in the middle, transparent in the corner outside the rounded square.
        EXPECT_EQ(icon.rgba[(static_cast<size_t>(size / 2) * static_cast<size_t>(size) + static_cast<size_t>(size / 2)) * 4 + 3], 255);
        EXPECT_EQ(icon.rgba[3], 0);
    }

    // Started from an unrelated folder, the installed binary finds its scenes and reaches the hub.
    const std::string bin = (p / "bin/stuntyard").string();
    ASSERT_EQ(run_command("cd " + sh_quote(elsewhere.path()) + " && " + sh_quote(bin) + " --headless --seconds 1 --start-scene MainMenu --data-dir " +
                              sh_quote(data.path()) + " --log " + sh_quote(data.file("log.txt")),
                          out),
              0)
        << out;
    EXPECT_NE(read_text(data.file("log.txt")).find("Main menu ready"), std::string::npos) << read_text(data.file("log.txt"));

    // A lone copy of the binary has no content beside it: one line naming where it looked, exit 1; told
    // where the content is, it runs.
    fs::copy_file(bin, elsewhere.file("stuntyard"));
    ASSERT_EQ(run_command("chmod +x " + sh_quote(elsewhere.file("stuntyard")), out), 0);
    EXPECT_EQ(run_command(sh_quote(elsewhere.file("stuntyard")) + " --headless --seconds 0.1 --data-dir " + sh_quote(data.path()), out), 1);
    const std::string expected_place = (fs::path(elsewhere.path()).parent_path() / "share/stuntyard").string();
    EXPECT_NE(out.find("no content folder found (looked in " + expected_place + ")"), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_EQ(run_command(sh_quote(elsewhere.file("stuntyard")) + " --headless --seconds 0.2 --start-scene MainMenu --data-dir " + sh_quote(data.path()) +
                              " --content-dir " + sh_quote((p / "share/stuntyard").string()),
                          out),
              0)
        << out;
}

TEST(Install, DebianPackageHoldsTheGameAndDependsOnRuntimePackagesOnly) {
    TempDir work;
    std::string out;
    ASSERT_EQ(run_command("cpack --config " + sh_quote(std::string(SY_BINARY_DIR) + "/CPackConfig.cmake") + " -B " + sh_quote(work.path()), out), 0) << out;
    std::string deb;
    for (const auto& e : fs::directory_iterator(work.path()))
        if (e.path().extension() == ".deb") deb = e.path().string();
    ASSERT_FALSE(deb.empty()) << out;

    std::string files;
    ASSERT_EQ(run_command("dpkg-deb -c " + sh_quote(deb), files), 0) << files;
    for (const char* f : {"./usr/bin/stuntyard", "./usr/share/stuntyard/scenes/Consent.json", "./usr/share/stuntyard/scenes/MainMenu.json",
                          "./usr/share/stuntyard/config/ads.json", "./usr/share/applications/stuntyard.desktop",
                          "./usr/share/icons/hicolor/256x256/apps/stuntyard.png"})
        EXPECT_NE(files.find(std::string(" ") + f + "\n"), std::string::npos) << f << "\n" << files;
    EXPECT_EQ(files.find("/include/"), std::string::npos) << "no headers in the game's package";

    std::string depends;
    ASSERT_EQ(run_command("dpkg-deb -f " + sh_quote(deb) + " Depends", depends), 0) << depends;
    std::set<std::string> names;
    const std::regex name_re(R"(([a-z0-9][a-z0-9+.-]+))");
    std::stringstream alternatives(depends);
    for (std::string item; std::getline(alternatives, item, ',');) {
        std::stringstream choices(item);
        for (std::string choice; std::getline(choices, choice, '|');) {
            std::smatch m;
            if (std::regex_search(choice, m, name_re)) names.insert(m[1]);
        }
    }
    for (const char* needed : {"libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libsdl2-ttf-2.0-0", "libepoxy0", "fonts-dejavu-core"})
        EXPECT_TRUE(names.count(needed)) << needed << " missing from: " << depends;
    for (const auto& n : names) {
        EXPECT_EQ(n.find("-dev"), std::string::npos) << n;
        EXPECT_EQ(n.find("-dbg"), std::string::npos) << n;
    }
    // Every library the binary links comes from a package the .deb depends on.
    ASSERT_EQ(run_command("dpkg-deb -x " + sh_quote(deb) + " " + sh_quote(work.file("root")), out), 0) << out;
    const std::string bin = work.file("root/usr/bin/stuntyard");
    std::string dynamic, resolved;
    ASSERT_EQ(run_command("readelf -d " + sh_quote(bin), dynamic), 0) << dynamic;
    ASSERT_EQ(run_command("ldd " + sh_quote(bin), resolved), 0) << resolved;
    const std::regex needed_re(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])");
    int libraries = 0;
    for (auto it = std::sregex_iterator(dynamic.begin(), dynamic.end(), needed_re); it != std::sregex_iterator(); ++it) {
        const std::string lib = (*it)[1];
        std::smatch where;
        ASSERT_TRUE(std::regex_search(resolved, where, std::regex("\t" + std::regex_replace(lib, std::regex(R"([.+])"), R"(\$&)") +
                                                                 " => (\\S+)")))
            << lib << "\n" << resolved;
        // With /lib a link to /usr/lib, dpkg may know the file under either name.
        std::string owner;
        const std::string path = where[1];
        if (run_command("dpkg -S " + sh_quote(path), owner) != 0) {
            ASSERT_EQ(run_command("dpkg -S " + sh_quote(path.rfind("/usr/", 0) == 0 ? path.substr(4) : "/usr" + path), owner), 0) << owner;
        }
        const std::string package = owner.substr(0, owner.find_first_of(":"));
        // A dependency may name what the package provides (libspdlog1.10 provides libspdlog1.10-fmt9).
        std::string provides;
        run_command("dpkg-query -W -f='${Provides}' " + sh_quote(package), provides);
        bool covered = names.count(package) > 0;
        for (const auto& n : names) covered = covered || std::regex_search(provides, std::regex("(^|[ ,])" + std::regex_replace(n, std::regex(R"([.+])"), R"(\$&)") + "($|[ ,(])"));
        EXPECT_TRUE(covered) << lib << " comes from " << package << ", which the package does not depend on: " << depends;
        ++libraries;
    }
    EXPECT_GE(libraries, 5);

    // Each dependency is a Debian package this machine knows (the build machine has all of them installed
    // or at least listed by apt).
    for (const auto& n : names) {
        const bool known = run_command("dpkg-query -W " + sh_quote(n), out) == 0 || run_command("apt-cache show " + sh_quote(n), out) == 0;
        EXPECT_TRUE(known) << n;
    }
}

}  // namespace
}  // namespace sy::test
