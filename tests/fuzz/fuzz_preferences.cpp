// The preferences file: any bytes in prefs.json, then the values read, changed (with a text taken from the
// input, which need not be valid UTF-8) and saved. The saved file must load back into the same values.
#include <map>

#include <nlohmann/json.hpp>

#include "platform/device/prefs.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace sy;

namespace {

std::map<std::string, std::string> snapshot(const Prefs& p, const std::vector<std::string>& keys) {
    std::map<std::string, std::string> out;
    for (const auto& k : keys) {
        if (!p.has_key(k)) continue;
        out[k] = std::to_string(p.get_int(k, -7)) + "|" + std::to_string(p.get_float(k, -7.0f)) + "|" + p.get_string(k, "\x01");
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Log log;
    log.set_echo_to_stderr(false);
    fuzz::clear_data_folder();
    const std::string path = fuzz::in_data_folder("prefs.json");
    fuzz::write_bytes(path, data, size);
    Prefs prefs(path, log);
    const std::vector<std::string> keys = {"IsFirsttime", "FIRST_TIME", "MASTER_VOLUME", "BG_VOLUME", "GRAPHICS_QUALITY",
                                           "LEFT_HANDED", "BannerShow", "fuzz"};
    for (const auto& k : keys) {
        (void)prefs.get_int(k);
        (void)prefs.get_float(k);
        (void)prefs.get_string(k);
    }
    // A text from the game (a typed name, say) can be any bytes.
    const std::string text(reinterpret_cast<const char*>(data), std::min<size_t>(size, 24));
    prefs.set_string("fuzz", text);
    prefs.set_int("MASTER_VOLUME", static_cast<int>(size));
    if (!prefs.save()) fuzz::fuzz_fail("preferences could not be saved to a healthy folder");
    auto before = snapshot(prefs, keys);
    Prefs back(path, log);
    auto after = snapshot(back, keys);
    // A text that is not UTF-8 comes back with U+FFFD in place of its bad bytes; everything else exactly.
    bool utf8 = true;
    try {
        (void)nlohmann::json(text).dump();
    } catch (const nlohmann::json::exception&) {
        utf8 = false;
    }
    if (!utf8) {
        if (back.get_string("fuzz").empty() != text.empty()) fuzz::fuzz_fail("a text with bad bytes was lost");
        before.erase("fuzz");
        after.erase("fuzz");
    }
    if (after != before) fuzz::fuzz_fail("saved preferences read back differently");
    return 0;
}
