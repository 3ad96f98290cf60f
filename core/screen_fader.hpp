#pragma once
// A full-screen black overlay that fades out and in around a change of camera or place. The first fader
// of the run keeps its canvas alive across scene loads; later ones remove theirs.
#include <functional>

#include "platform/scene/game_object.hpp"
#include "platform/ui/image.hpp"

namespace sy {

class ScreenFader : public Behaviour {
public:
    static ScreenFader* Instance();

    Handle<Image> _image;

    void FadeInOut(float duration, float inBwDelay, std::function<void()> inBwAction, std::function<void()> onEnd);
    void FadeIn(float duration, std::function<void()> onEnd = {}, bool disableFaderOnEnd = false);
    void FadeOut(float duration, std::function<void()> onEnd = {}, bool disableFaderOnEnd = true);

    void awake() override;

    static void describe(Describe<ScreenFader>& d) {
        d.op("FadeIn", &ScreenFader::fade_in_op).op("FadeOut", &ScreenFader::fade_out_op).op("FadeInOut", &ScreenFader::fade_in_out_op);
    }

private:
    void fade_in_op(float duration) { FadeIn(duration); }
    void fade_out_op(float duration) { FadeOut(duration); }
    void fade_in_out_op(float duration) { FadeInOut(duration, 0.0f, {}, {}); }
    void DoFade(float from, float to, float duration, std::function<void()> onEnd, bool disableFaderOnEnd);
    Routine FadeInOutSequence(float duration, float inBwDelay, std::function<void()> inBwAction, std::function<void()> onEnd);
};

}  // namespace sy
