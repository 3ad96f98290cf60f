// The player binary: reads the engine flags and runs the game.
#include <cstdio>

#include "app/register_all.hpp"
#include "platform/render/sdl_presentation.hpp"
#include "platform/runner.hpp"

// Maps the command line to an exit status: rejected flags print the error and usage to stderr and
// give 2, help is checked before version and both give 0, otherwise the result of the run is
// returned.
int main(int argc, char** argv) {
    sy::RunOptions options;
    std::string error;
    if (!sy::parse_flags(argc, argv, options, error)) {
        std::fprintf(stderr, "stuntyard: %s\n%s", error.c_str(), sy::usage_text().c_str());
        return 2;
    }
    if (options.show_help) {
        std::fputs(sy::help_text().c_str(), stdout);
        return 0;
    }
    if (options.show_version) {
        std::fputs(sy::version_text().c_str(), stdout);
        return 0;
    }
    // Neither hook is passed to run as an argument, so both are set before it.
    sy::presentation_factory() = [] { return sy::make_sdl_presentation(); };
    sy::replay_starter() = sy::start_replay_file;
    return sy::run(options, sy::register_all_types);
}
