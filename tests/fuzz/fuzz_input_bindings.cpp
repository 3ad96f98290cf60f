// The player's controls as the preferences keep them ("INPUT_BINDINGS"): any bytes. A text that does not
// read is refused with a reason; one that reads gives bindings that answer every action, and that write
// out and read back as the same.
#include <nlohmann/json.hpp>

#include "platform/input/bindings.hpp"
#include "platform/input/input.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace sy;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    InputBindings read;
    std::string error;
    if (!InputBindings::from_text(text, read, error)) {
        if (error.empty()) fuzz::fuzz_fail("bindings refused without a reason");
        if (!(read == InputBindings())) fuzz::fuzz_fail("a refused entry changed the bindings");
        return 0;
    }
    Input in;
    in.key("W", true);
    in.pad_axis(0, "righttrigger", 0.7f);
    in.pad_button(0, "a", true);
    for (int i = 0; i < kActionCount; ++i) {
        const auto a = static_cast<Action>(i);
        const float v = read.value(a, in);
        if (!(v >= 0.0f && v <= 1.0f)) fuzz::fuzz_fail(std::string("a value out of 0..1 for ") + InputBindings::name(a));
        (void)read.pressed(a, in);
        (void)read.analogue(a, in);
        if (read.get(a).keys.size() > InputBindings::kMaxKeys || read.get(a).pad.size() > InputBindings::kMaxPad)
            fuzz::fuzz_fail("more inputs on an action than the page can show");
    }
    InputBindings back;
    if (!InputBindings::from_text(read.to_json().dump(), back, error)) fuzz::fuzz_fail("written bindings do not read back: " + error);
    if (!(back == read)) fuzz::fuzz_fail("written bindings read back differently");
    return 0;
}
