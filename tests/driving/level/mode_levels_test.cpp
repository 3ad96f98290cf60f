// The stunt, challenge and race level sets: every file builds into a track; within a driving mode no two levels
// share the same mix of pieces.
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "driving/track/track_builder.hpp"
#include "tests/driving/modes_support.hpp"

namespace sy::test {
namespace {

std::string level_file(const std::string& mode, int n) {
    char name[64];
    std::snprintf(name, sizeof name, "levels/%s/level_%02d.json", mode.c_str(), n);
    return name;
}

TEST_F(ModesTest, EveryLevelOfTheThreeSetsBuilds) {
    for (const char* mode : {"gt_stunts", "challege", "hard"})
        for (int n = 1; n <= 15; ++n) {
            TrackBuild t;
            std::string error;
            EXPECT_TRUE(build_track_file(app().content_path(level_file(mode, n)), t, error)) << error;
        }
}

// A level's mix: the kinds of piece it has (straights and the finish aside) and the stunts set on them.
std::set<std::string> mix_of(const nlohmann::json& level) {
    std::set<std::string> mix;
    for (const auto& piece : level.at("pieces")) {
        const std::string type = piece.at("type").get<std::string>();
        if (type != "straight" && type != "finish") mix.insert(type);
        for (const char* stunt : {"rolls", "falling", "hammers", "slowMotion", "fixRotation", "boost", "nitro"})
            if (piece.contains(stunt)) mix.insert(stunt);
    }
    return mix;
}

TEST_F(ModesTest, NoTwoLevelsOfAStuntModeShareAMixOfPieces) {
    for (const char* mode : {"megaramp", "gt_stunts", "challege"}) {
        std::map<std::set<std::string>, int> seen;
        for (int n = 1; n <= 15; ++n) {
            const auto level = nlohmann::json::parse(read_text(app().content_path(level_file(mode, n))));
            const auto [at, fresh] = seen.emplace(mix_of(level), n);
            EXPECT_TRUE(fresh) << mode << " level " << n << " has the mix of level " << at->second;
        }
    }
}

}  // namespace
}  // namespace sy::test
