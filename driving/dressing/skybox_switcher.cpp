/*
 * On start an environment number is chosen, at random in free roam and from the GameManager
 * otherwise, and handed to SwitchEnvironment. That finds the matching entry in skyboxs and copies
 * its sky, ambient light and fog into the renderer's settings. It then switches lights and scene
 * objects to suit.
 */
#include "driving/dressing/skybox_switcher.hpp"

#include "core/game_manager.hpp"
#include "driving/level/driving_random.hpp"
#include "platform/render/light.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/app.hpp"

namespace sy {

void GameplaySkybox::describe(Describer<GameplaySkybox, GameplaySkybox>& d) {
    d.field("environment", &GameplaySkybox::environment)
        .field("Sky", &GameplaySkybox::Sky)
        .field("Light", &GameplaySkybox::Light)
        .field("enableFog", &GameplaySkybox::enableFog)
        .field("fogColor", &GameplaySkybox::fogColor)
        .field("ambientLight", &GameplaySkybox::ambientLight)
        .field("fogStart", &GameplaySkybox::fogStart)
        .field("fogEnd", &GameplaySkybox::fogEnd)
        .field("objectsToEnable", &GameplaySkybox::objectsToEnable)
        .field("objectsToDisable", &GameplaySkybox::objectsToDisable);
}

void SkyboxSwitcher::describe(Describe<SkyboxSwitcher>& d) {
    d.field("skyboxs", &SkyboxSwitcher::skyboxs).op("SwitchEnvironment", &SkyboxSwitcher::SwitchEnvironment);
}

namespace {
// Every value between these two passes the range check, so the environments must stay consecutive,
// with SUNNY first and DESSERT last.
constexpr int kFirstEnvironment = static_cast<int>(EnvironmentEnum::SUNNY);
constexpr int kLastEnvironment = static_cast<int>(EnvironmentEnum::DESSERT);
}  // namespace

void SkyboxSwitcher::start() {
    GameManager& gm = GameManager::Instance();
    if (gm.currentGameMode == GameMode::FREE) {
        // The pick is an environment number, not an index into skyboxs: 2 selects the entry whose
        // environment has the value 2, wherever it stands. The max keeps the upper bound at 1 when
        // the list is empty.
        const int pick = random_between(app(), 1, std::max(1, static_cast<int>(skyboxs.size())));
        app().log().log("Switching env => " + std::to_string(pick));
        SwitchEnvironment(pick);
        return;
    }
    SwitchEnvironment(static_cast<int>(gm.currentSelectedEnvironment));
}

void SkyboxSwitcher::SwitchEnvironment(int env) {
    // A value from outside the five (a stale session value, a scene typo) shows the sunny world rather than
    // every environment's dressing at once.
    if (env < kFirstEnvironment || env > kLastEnvironment) {
        app().log().warning("SkyboxSwitcher: environment " + std::to_string(env) + " is not one of the five; showing SUNNY");
        env = kFirstEnvironment;
    }
    const auto wanted = static_cast<EnvironmentEnum>(env);
    const GameplaySkybox* chosen = nullptr;
    // The first match wins; a second entry for the same environment counts as one of the others
    // below.
    for (const auto& s : skyboxs)
        if (s.environment == wanted && !chosen) chosen = &s;
    if (!chosen) {
        app().log().warning("SkyboxSwitcher: no skybox for " + enum_name(wanted) + "; the scene's sky stays");
        return;
    }
    // Set only once an entry is found, so current() keeps its old value when there is none.
    current_ = wanted;
    // Done before the chosen light is switched on, so a light object shared between entries ends
    // up on.
    for (const auto& s : skyboxs)
        if (&s != chosen)
            if (GameObject* l = s.Light.get()) l->set_active(false);
    RenderSettings& rs = app().system<Renderer>().settings();
    rs.sky = chosen->Sky;
    rs.ambientLight = chosen->ambientLight;
    rs.fog.enabled = chosen->enableFog;
    rs.fog.color = chosen->fogColor;
    rs.fog.start = chosen->fogStart;
    rs.fog.end = chosen->fogEnd;
    if (GameObject* l = chosen->Light.get()) {
        l->set_active(true);
        rs.sun = Handle<sy::Light>(l->get_component<sy::Light>());
    }
    // Disabling comes first, so an object in both lists ends up on.
    for (const auto& h : chosen->objectsToDisable)
        if (GameObject* g = h.get()) g->set_active(false);
    for (const auto& h : chosen->objectsToEnable)
        if (GameObject* g = h.get()) g->set_active(true);
}

}  // namespace sy
