// What sound costs: the device effect that renders one channel's voice per audio buffer, and the Audio
// system's per-frame bookkeeping for many sources.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "app/register_all.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/voice_renderer.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"

namespace {

// One audio buffer (512 samples, 23 ms at 22050 Hz) for every one of the 32 channels, at a pitch that needs interpolation.
void BM_RenderAllChannels(benchmark::State& state) {
    std::vector<std::int16_t> clip(22050);
    for (size_t i = 0; i < clip.size(); ++i) clip[i] = static_cast<std::int16_t>(10000 * std::sin(static_cast<double>(i) * 0.01));
    std::vector<sy::ChannelVoice> voices(32);
    for (auto& v : voices) {
        v.samples = clip.data();
        v.frames = 22050;
        v.voice = 1;
        v.loop = true;
        v.step = 1.37;
        v.gain = v.target_gain = 0.8f;
    }
    std::vector<std::int16_t> out(512);
    for (auto _ : state) {
        for (auto& v : voices) sy::render_voice(v, out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 32 * 512);
}
BENCHMARK(BM_RenderAllChannels);

// One frame of the Audio system with N looping sources (advance, mix gains, sync).
void BM_AudioFrame(benchmark::State& state) {
    sy::AppOptions o;
    o.log_to_stderr = false;
    sy::App app(o);
    sy::register_all_types(app.types());
    for (int i = 0; i < state.range(0); ++i) {
        auto* go = app.create_object("S" + std::to_string(i));
        auto* s = go->add_component<sy::AudioSource>();
        s->clip = "engine_loop.wav";
        s->loop = true;
        s->output = i % 2 ? "Engines" : "Music";
        s->play();
    }
    for (auto _ : state) app.step_frame();
}
BENCHMARK(BM_AudioFrame)->Arg(10)->Arg(100);

}  // namespace
