#pragma once
// The scene-wide look: ambient light, fog, sky and sun. Read from the scene file's top-level "settings"
// object when a scene loads:
//   "settings": {"ambientLight": "#5a6070",
//                "fog": {"enabled": true, "color": "#c8d6e5", "start": 40, "end": 220},
//                "sky": {"top": "#3f74c9", "horizon": "#c8d6e5", "ground": "#5b5f52", "sunSize": 0.03},
//                "frameRateKeeper": true}
// Game code may change any of it at run time (environment switches, per-camera fog).
#include "platform/scene/describe.hpp"
#include "platform/scene/handle.hpp"
#include "platform/scene/value.hpp"

namespace sy {

class Light;

struct FogSettings {
    bool enabled = false;
    Color color{0.78f, 0.84f, 0.90f, 1.0f};
    float start = 40.0f;  // linear fog: none before `start`, full at `end` (world units from the camera)
    float end = 250.0f;
    static void describe(Describer<FogSettings, FogSettings>& d);
};

struct SkySettings {
    Color top{0.25f, 0.45f, 0.80f, 1.0f};
    Color horizon{0.78f, 0.84f, 0.90f, 1.0f};
    Color ground{0.36f, 0.37f, 0.33f, 1.0f};
    float sunSize = 0.03f;  // angular radius of the sun disc, radians; 0 for none
    static void describe(Describer<SkySettings, SkySettings>& d);
};

struct RenderSettings {
    Color ambientLight{0.42f, 0.45f, 0.52f, 1.0f};
    FogSettings fog;
    SkySettings sky;
    Handle<Light> sun;  // none: the first enabled directional light
    // Slow frames draw the 3D picture at fewer pixels, fast ones give them back (the driving scenes).
    bool frameRateKeeper = false;
};

}  // namespace sy
