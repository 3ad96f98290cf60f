/*
 * Keeps the mixer's groups and decibel parameters, caches loaded clips and drives the registered
 * sources in two steps a frame. begin_frame moves each source's time on; end_of_frame has each
 * append its voices to one list, which goes to the backend whole. Gains are worked out during that
 * second step, so a parameter changed within the frame counts at its end. Sources are held as
 * plain pointers and must remove themselves before they die.
 */
#include "platform/audio/audio.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/scene/app.hpp"

namespace sy {

namespace {

// A clip name comes from scene data: it must stay inside content/audio/.
bool safe_clip_name(const std::string& name) {
    // A backslash separates folders on some platforms only; elsewhere "a\..\b" is a single part
    // and the loop below would not see its "..".
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    for (const auto& part : std::filesystem::path(name))
        if (part == "..") return false;
    return true;
}

}  // namespace

Audio::Audio(App& app) : app_(app) {
    if (!app.options().headless) {
        std::string error;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
        } else {
            sdl_audio_ = true;
            backend_ = make_sdl_mixer_backend(kChannels, error);
        }
        if (!backend_) app.log().warning("Audio: cannot open the audio device (" + error + "); the game plays silent");
    }
    // Headless runs and failed devices both arrive here with no backend; the other methods use
    // backend_ without a null check.
    if (!backend_) backend_ = make_silent_backend();

    // These go in first and adding keeps what exists, so scene configuration cannot reroute
    // "Music" or reset "BGVolume".
    add_group({"Master", ""});
    add_group({"Music", "Master"});
    add_group({"SFX", "Master"});
    add_group({"VoiceOver", "SFX"});
    add_group({"Engines", "SFX"});
    add_parameter({"MasterVolume", "Master", 0.0f});
    add_parameter({"BGVolume", "Music", 0.0f});
    add_parameter({"SFXVolume", "SFX", 0.0f});
    add_parameter({"VoiceOverVolume", "VoiceOver", 0.0f});
    add_parameter({"Engines", "Engines", 0.0f});
}

Audio::~Audio() {
    // Sources are gone by now (the App tears the scene down first); the device goes before the clips it
    // reads from.
    sources_.clear();
    backend_.reset();
    clips_.clear();
    // Balances the one successful init, even if the backend then failed to open, and comes after
    // the backend has let go.
    if (sdl_audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<const AudioClip> Audio::clip(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    // Creates a null entry before the checks, so each failure below leaves it behind and the next
    // request ends at the lookup above without another warning.
    auto& slot = clips_[name];
    if (!safe_clip_name(name)) {
        app_.log().warning("Audio: clip name \"" + name + "\" leaves the audio folder; it plays silence");
        return nullptr;
    }
    std::string path = app_.content_path("audio/" + name);
    std::error_code ec;
    // "click" becomes "click.wav" only if no plain "click" exists; a name with an extension is
    // left alone.
    if (!std::filesystem::exists(path, ec) && std::filesystem::path(name).extension().empty()) path += ".wav";
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    std::string error;
    if (!std::filesystem::is_regular_file(path, ec)) {
        app_.log().warning("Audio: missing clip \"" + name + "\" (" + path + "); it plays silence");
        return nullptr;
    }
    if (!backend_->load(path, *c, error)) {
        app_.log().warning("Audio: cannot read clip \"" + name + "\" (" + error + "); it plays silence");
        return nullptr;
    }
    slot = c;
    return slot;
}

void Audio::add_group(const MixerGroup& group) {
    if (group.name.empty()) return;
    if (groups_.count(group.name)) return;
    MixerGroup g = group;
    // After these two lines only "Master" has an empty parent, which is what ends the walk in
    // group_gain.
    if (g.name != "Master" && g.parent.empty()) g.parent = "Master";
    if (g.name == "Master") g.parent.clear();
    groups_[g.name] = g;
}

void Audio::add_parameter(const MixerParameter& parameter) {
    if (parameter.name.empty() || parameters_.count(parameter.name)) return;
    MixerParameter p = parameter;
    if (p.group.empty()) p.group = "Master";
    if (!groups_.count(p.group)) add_group({p.group, "Master"});
    p.value = std::isfinite(p.value) ? std::clamp(p.value, kMinDb, kMaxDb) : 0.0f;
    parameters_[p.name] = p;
}

bool Audio::set_float(const std::string& parameter, float db) {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) {
        app_.log().warning("Audio: the mixer exposes no parameter \"" + parameter + "\"");
        return false;
    }
    // A non-finite value is refused and the old one stays; a finite one is clamped, so 35 dB is
    // stored as 20.
    if (!std::isfinite(db)) return false;
    it->second.value = std::clamp(db, kMinDb, kMaxDb);
    return true;
}

bool Audio::get_float(const std::string& parameter, float& db) const {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) return false;
    db = it->second.value;
    return true;
}

float Audio::db_to_gain(float db) {
    // The floor counts as full silence, where the formula would still give 0.0001. Above it, -20
    // dB gives 0.1 and 20 dB gives 10.
    if (!std::isfinite(db) || db <= kMinDb) return 0.0f;
    return std::pow(10.0f, std::min(db, kMaxDb) / 20.0f);
}

float Audio::gain_to_db(float gain) {
    // 0.0001 is the gain at -80 dB; stopping here also keeps zero and negative gains away from
    // log10. A gain of 0.5 gives about -6 dB.
    if (!std::isfinite(gain) || gain <= 0.0001f) return kMinDb;
    return std::clamp(20.0f * std::log10(gain), kMinDb, kMaxDb);
}

float Audio::group_gain(const std::string& group) {
    std::string name = group.empty() ? "Master" : group;
    if (!groups_.count(name)) {
        if (warned_groups_.insert(name).second)
            app_.log().warning("Audio: no mixer group \"" + name + "\"; its sources play through \"Master\"");
        name = "Master";
    }
    // Multiplying gains adds decibels: with "Engines" and "SFX" at -6 dB and "Master" at 0 dB, an
    // "Engines" source gets about 0.5 * 0.5 = 0.25.
    float gain = 1.0f;
    // Walk up to the root; a loop in configured parents stops after as many steps as there are groups.
    for (size_t guard = 0; !name.empty() && guard <= groups_.size(); ++guard) {
        for (const auto& [pname, p] : parameters_)
            if (p.group == name) gain *= db_to_gain(p.value);
        auto it = groups_.find(name);
        name = it == groups_.end() ? std::string() : it->second.parent;
    }
    return gain;
}

void Audio::add_source(AudioSource* source) {
    // A source listed twice would advance twice a frame and be mixed twice.
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void Audio::remove_source(AudioSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void Audio::begin_frame() {
    const auto& listener = AudioListener::global(app_);
    const double dt = app_.time().unscaled_delta_time;
    for (AudioSource* s : sources_) s->advance(dt, listener.pause);
}

void Audio::end_of_frame() {
    const auto& listener = AudioListener::global(app_);
    // Cleared here and not after the sync, so last_mix() can be read until the next frame ends.
    mix_.clear();
    for (AudioSource* s : sources_) s->collect(mix_, *this, listener.volume, listener.pause);
    last_voice_count_ = static_cast<int>(mix_.size());
    backend_->sync(mix_);
    if (backend_->dropped_voices() > 0 && !warned_channels_) {
        warned_channels_ = true;
        app_.log().warning("Audio: more sounds at once than the " + std::to_string(kChannels) +
                           " device channels; the least important stay silent until a channel frees");
    }
}

}  // namespace sy
