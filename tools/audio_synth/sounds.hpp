#pragma once
// The game's sound effects and music, each made from a fixed seed.
#include "dsp.hpp"

namespace synth {

Buffer engine_loop();
Buffer click();
Buffer coin();
Buffer tick();
Buffer countdown_beep();
Buffer countdown_go();
Buffer win_jingle();
Buffer fail_jingle();
Buffer crash();
Buffer skid();
Buffer whoosh();
Buffer music_menu();
Buffer music_drive();

}  // namespace synth
