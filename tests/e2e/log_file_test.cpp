// --log FILE holds the log of the run that wrote it: a second run starts the file afresh.
#include <gtest/gtest.h>

#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

TEST(LogFile, EachRunStartsAFreshFile) {
    test::TempDir data, work;
    const std::string log = work.file("run.log");
    auto run = [&] {
        std::string out;
        EXPECT_EQ(test::run_command(test::stuntyard_binary() + " --seed 12345 --headless --start-scene SplashScreen --seconds 0.5 --data-dir " +
                                        data.path() + " --log " + log,
                                    out),
                  0)
            << out;
        return test::read_text(log);
    };
    const std::string first = run();
    ASSERT_NE(first.find("New Game Creation Successful"), std::string::npos) << first;
    const std::string second = run();
    EXPECT_NE(second.find("Game Load Successful"), std::string::npos) << second;
    EXPECT_EQ(second.find("New Game Creation Successful"), std::string::npos) << "the first run's lines are still there:\n" << second;
}

}  // namespace
}  // namespace sy
