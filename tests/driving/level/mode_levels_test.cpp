// The stunt, challenge and race level sets: every file builds into a track.
#include <cstdio>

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

}  // namespace
}  // namespace sy::test
