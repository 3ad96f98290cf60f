/*
 * Checks the render components without a GL context, through state kept on the CPU: static
 * batches, frame counters, particle lists, materials and meshes. Objects come either from scene
 * JSON or from components added in code; tests that depend on time then advance the app with
 * step() and read the result from the component or from the Renderer system. Four of the tests
 * load the same scene text, so their expected counts must change along with it. Frame statistics
 * and burst particles exist only after a step, while Emit(), Rebuild() and render() take effect at
 * once.
 */
#include <gtest/gtest.h>

#include "platform/device/device.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/procedural_mesh.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/game_object.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

class RenderComponents : public test::AppTest {};

// Expected numbers below rest on this scene: two cameras, three renderers marked isStatic over two
// materials, and one burst of 25 particles. "Behind" and "OtherLayer" also use "Crate" but are not
// static, so they stay out of the batches. Adding a camera, a static renderer or a burst here
// changes the counts in the batching and particle tests.
const char* kScene = R"({
  "settings": {"ambientLight": "#102030", "fog": {"enabled": true, "color": "#ff0000", "start": 5, "end": 50},
               "sky": {"top": "#0000ff", "sunSize": 0}},
  "objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 2, -10],
     "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 7, "fieldOfView": 40,
                     "nearClipPlane": 0.5, "farClipPlane": 80, "clearFlags": "SolidColor",
                     "backgroundColor": "#204060", "depth": 3, "rect": [0, 0, 0.5, 1], "cullingMask": 1}]},
    {"name": "Snap", "active": true,
     "components": [{"type": "Camera", "targetTexture": {"width": 128, "height": 64}, "depth": -1}]},
    {"name": "Sun", "rotation": [45, 0, 0], "components": [{"type": "Light", "color": "#ffeecc", "intensity": 1.5}]},
    {"name": "A", "position": [0, 0, 0], "components": [
       {"type": "ProceduralMesh", "shape": "Box", "size": [1, 1, 1]},
       {"type": "MeshRenderer", "material": {"color": "#ff8000", "keywords": ["_EMISSION"]}, "isStatic": true}]},
    {"name": "B", "position": [3, 0, 0], "components": [
       {"type": "ProceduralMesh", "shape": "Sphere", "radius": 0.5, "segments": 8, "rings": 4},
       {"type": "MeshRenderer", "material": "Crate", "isStatic": true, "color": "#00ff00"}]},
    {"name": "C", "position": [1.5, 1.5, 0], "components": [
       {"type": "ProceduralMesh", "shape": "Box"}, {"type": "MeshRenderer", "material": "Crate", "isStatic": true}]},
    {"name": "Behind", "position": [0, 0, -30], "components": [
       {"type": "ProceduralMesh", "shape": "Box"}, {"type": "MeshRenderer", "material": "Crate"}]},
    {"name": "OtherLayer", "layer": 8, "position": [0, 0, 5], "components": [
       {"type": "ProceduralMesh", "shape": "Box"}, {"type": "MeshRenderer", "material": "Crate"}]},
    {"name": "Line", "components": [{"type": "LineRenderer", "positions": [[0,0,0],[1,1,0],[2,0,0]], "startWidth": 0.3,
       "endWidth": 0.1, "useWorldSpace": false, "loop": true,
       "colorGradient": {"keys": [{"time": 0, "color": "#000000"}, {"time": 1, "color": "#ffffff"}]}}]},
    {"name": "Sparks", "components": [{"type": "ParticleSystem", "rateOverTime": 0, "bursts": [{"time": 0, "count": 25}],
       "startLifetime": [0.5, 0.5], "looping": false, "duration": 1, "startColors": ["#ff0000", "#00ff00"],
       "simulationSpace": "World", "gravityModifier": 1, "maxParticles": 100}]}
  ]})";

TEST_F(RenderComponents, SceneFileFieldsArriveAndSettingsAreRead) {
    ASSERT_TRUE(load_scene_json(kScene)) << app().scenes().last_error();
    auto* cam = obj("Cam")->get_component<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->orthographic);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 7);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 80);
    EXPECT_EQ(cam->clearFlags, CameraClear::SolidColor);
    // Each pair of hex digits becomes a channel divided by 255, and alpha is 1 when the text gives
    // none.
    EXPECT_EQ(cam->backgroundColor, Color(0x20 / 255.0f, 0x40 / 255.0f, 0x60 / 255.0f, 1));
    EXPECT_EQ(cam->rect, glm::vec4(0, 0, 0.5f, 1));
    EXPECT_EQ(cam->cullingMask, 1);
    EXPECT_EQ(Camera::main(app()), cam);

    auto* snap = obj("Snap")->get_component<Camera>();
    ASSERT_TRUE(snap->targetTexture);
    EXPECT_EQ(snap->targetTexture->width, 128);
    // The aspect follows the camera's own target texture, 128 / 64 = 2, and not the shape of the
    // screen.
    EXPECT_FLOAT_EQ(snap->aspect(), 2.0f);

    auto* line = obj("Line")->get_component<LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->position_count(), 3);
    EXPECT_FALSE(line->useWorldSpace);
    EXPECT_TRUE(line->loop);
    // Halfway between the black key at 0 and the white key at 1, each channel is 0.5; alpha stays
    // 1.
    EXPECT_EQ(line->colorGradient.evaluate(0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));

    // The renderer is a system of the app, so this reference is still good after the second load
    // further down. The component pointers above belong to objects of the first scene and are not
    // used past that load.
    auto& r = app().system<Renderer>();
    EXPECT_EQ(r.settings().ambientLight, Color(0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1));
    EXPECT_TRUE(r.settings().fog.enabled);
    EXPECT_FLOAT_EQ(r.settings().fog.end, 50);
    EXPECT_EQ(r.settings().sky.top, Color(0, 0, 1, 1));
    ASSERT_NE(r.sun(), nullptr);
    EXPECT_FLOAT_EQ(r.sun()->intensity, 1.5f);
    EXPECT_NEAR(r.sun()->direction().y, -0.7071f, 1e-3f);  // pitched down 45 degrees

    // The next scene without settings goes back to the defaults.
    ASSERT_TRUE(load_scene_json(R"({"objects": []})", "Empty"));
    EXPECT_FALSE(r.settings().fog.enabled);
    EXPECT_EQ(r.sun(), nullptr);
}

TEST_F(RenderComponents, HeadlessFrameBatchesStaticMeshesAndCulls) {
    ASSERT_TRUE(load_scene_json(kScene)) << app().scenes().last_error();
    auto& r = app().system<Renderer>();
    EXPECT_FALSE(r.has_gl());
    // One frame is enough for everything below: the statistics describe this frame, and the
    // snapshot camera's counter must read exactly 1 after it.
    step();
    // Two static renderers share "Crate" (one batch), the inline material makes another.
    const auto& batches = r.static_batches();
    ASSERT_EQ(batches.size(), 2u);
    // Starts at 0 so that a missing "Crate" batch fails the check too. B and C are the two
    // sources; A has its own inline material.
    int crate_sources = 0;
    for (const auto& b : batches)
        if (b.material->name == "Crate") crate_sources = b.sources;
    EXPECT_EQ(crate_sources, 2);
    // The box's tint is baked into its vertices.
    bool green_found = false;
    // B is the only mesh renderer with a green tint, so one vertex of exactly that packed colour
    // shows that a per-renderer colour survives the merge into a batch shared with C.
    for (const auto& b : batches)
        for (const auto& v : b.mesh->vertices)
            if (v.color == pack_color({0, 1, 0, 1})) green_found = true;
    EXPECT_TRUE(green_found);

    const FrameStats& s = r.last_frame();
    // Both cameras count, the one for the screen and the one that renders into a texture.
    EXPECT_EQ(s.cameras, 2);
    EXPECT_EQ(s.draw_calls, 0);  // nothing is drawn without GL
    // Main camera (layer mask 1): two batches in view, "Behind" culled, "OtherLayer" skipped by the mask.
    // Snap camera (all layers, perspective from the origin looking +z): sees OtherLayer, the rest is around it.
    EXPECT_GE(s.culled, 1);
    EXPECT_EQ(obj("Snap")->get_component<Camera>()->targetTexture->times_rendered, 1);
    EXPECT_EQ(s.particles, 2 * 25);  // both cameras see the burst
}

TEST_F(RenderComponents, ParticlesBurstFallAndDie) {
    ASSERT_TRUE(load_scene_json(kScene)) << app().scenes().last_error();
    auto* ps = obj("Sparks")->get_component<ParticleSystem>();
    step();
    // The burst at time 0 comes out in the very first step. This has to be an ASSERT, because the
    // lines below index particle 0.
    ASSERT_EQ(ps->particle_count(), 25);
    // Each particle takes one of the listed start colours as it is, never a blend of the two.
    for (const auto& p : ps->particles()) EXPECT_TRUE(p.color == Color(1, 0, 0, 1) || p.color == Color(0, 1, 0, 1));
    const float y0 = ps->particles()[0].position.y;
    const float vy0 = ps->particles()[0].velocity.y;
    // Must stay shorter than the 0.5 s lifetime, so that index 0 still holds the particle measured
    // above. With steps of 1/60 s, these 11 frames come to about 0.18 s.
    step(10);
    EXPECT_LT(ps->particles()[0].velocity.y, vy0);  // gravity
    (void)y0;
    step(60);  // past the 1 s duration and the 0.5 s lifetime; the system does not loop
    EXPECT_EQ(ps->particle_count(), 0);
    EXPECT_FALSE(ps->is_playing());
    // Play() starts the finished system over from time 0, so the burst fires again. The count is
    // 25 and not 50 because the first burst has died out.
    ps->Play();
    step();
    EXPECT_EQ(ps->particle_count(), 25);
}

TEST_F(RenderComponents, ContinuousEmissionFollowsRateSwitchAndSpace) {
    GameObject* go = app().create_object("Smoke");
    auto* ps = go->add_component<ParticleSystem>();
    ps->rateOverTime = 30;
    // A lifetime of 10 s outlasts the 2.5 s this test runs, so no particle dies and the count
    // changes through emission alone. Zero speed and zero radius keep each particle exactly where
    // it was emitted, which the position checks below need.
    ps->startLifetime = {10, 10};
    ps->startSpeed = {0, 0};
    ps->shapeRadius = 0;
    step_seconds(1.0);
    // 30 per second over 1 s gives 30; the tolerance of 1 allows for a particle that falls just
    // across a frame boundary.
    EXPECT_NEAR(ps->particle_count(), 30, 1);
    ps->emissionEnabled = false;
    step_seconds(1.0);
    EXPECT_NEAR(ps->particle_count(), 30, 1);
    // Emission is switched back on first, so that only Stop() can explain why the count no longer
    // grows. Stop() leaves the living particles alone, and the system counts as alive while they
    // last.
    ps->emissionEnabled = true;
    ps->Stop();
    step_seconds(0.5);
    EXPECT_NEAR(ps->particle_count(), 30, 1);
    EXPECT_TRUE(ps->is_alive());

    // Local space particles move with their object; world space ones stay where they were emitted.
    ps->Clear();
    // Emit() works on a stopped system. The particle sits at local x = 0, so moving the object to
    // 5 puts it at world x = 5.
    ps->Emit(1);
    go->set_position({5, 0, 0});
    EXPECT_FLOAT_EQ(ps->world_position(ps->particles()[0]).x, 5.0f);
    // The space is switched before the next Emit(), so the new particle is stored at the object's
    // world x of 5 and stays there when the object moves on to 9.
    ps->simulationSpace = SimulationSpace::World;
    ps->Clear();
    ps->Emit(1);
    go->set_position({9, 0, 0});
    EXPECT_FLOAT_EQ(ps->world_position(ps->particles()[0]).x, 5.0f);

    // The quality level caps live particles.
    ps->Clear();
    // Equal to the number emitted below, so a count under 100 can come only from the quality level
    // and not from this limit.
    ps->maxParticles = 100;
    app().device().quality_level = 0;
    ps->Emit(100);
    EXPECT_LT(ps->particle_count(), 100);
    EXPECT_GT(ps->particle_count(), 0);
}

TEST_F(RenderComponents, LineRendererPositions) {
    GameObject* go = app().create_object("Line");
    auto* line = go->add_component<LineRenderer>();
    line->set_position_count(1);
    line->set_position(0, {1, 2, 0});
    line->set_position_count(3);
    EXPECT_EQ(line->get_position(2), glm::vec3(1, 2, 0));  // grown points start at the last one
    line->set_position(2, {4, 0, 0});
    // Valid indices are 0 to 2 here. An index outside them is logged and ignored; it does not grow
    // the line.
    line->set_position(7, {0, 0, 0});
    EXPECT_TRUE(log_has("out of range"));
    EXPECT_EQ(line->position_count(), 3);
    line->useWorldSpace = false;
    go->set_position({10, 0, 0});
    // With local points the object's position is added: 4 + 10 = 14.
    EXPECT_EQ(line->world_positions()[2], glm::vec3(14, 0, 0));
    line->set_width(0.5f);
    EXPECT_FLOAT_EQ(line->startWidth, 0.5f);
    EXPECT_FLOAT_EQ(line->endWidth, 0.5f);
}

TEST_F(RenderComponents, MaterialsAreSharedAndKeywordsSwitchEmission) {
    auto& r = app().system<Renderer>();
    auto a = r.material("Glow");
    auto b = r.material("Glow");
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a->emission_on());
    a->disable_keyword("_EMISSION");
    // Both names point to one material, so a keyword switched off through a is off for b as well.
    EXPECT_FALSE(b->emission_on());
    a->enable_keyword("_EMISSION");
    a->enable_keyword("_EMISSION");
    // Enabling a keyword that is already on adds no second entry.
    EXPECT_EQ(a->keywords.size(), 1u);

    // Clones of an object share its material, as the game's "change material" code expects.
    ASSERT_TRUE(load_scene_json(kScene)) << app().scenes().last_error();
    GameObject* copy = app().instantiate(*obj("Behind"));
    EXPECT_EQ(copy->get_component<MeshRenderer>()->material, obj("Behind")->get_component<MeshRenderer>()->material);
    EXPECT_NE(copy->get_component<MeshFilter>()->mesh, nullptr);
}

TEST_F(RenderComponents, MissingAssetsWarnOnceAndStandInMagenta) {
    auto& r = app().system<Renderer>();
    auto t1 = r.texture("textures/nope.png");
    auto t2 = r.texture("textures/nope.png");
    EXPECT_TRUE(t1->placeholder);
    EXPECT_EQ(t1, t2);
    // The second request gets the stored placeholder back instead of trying the file again, which
    // is why there is only one log line.
    EXPECT_EQ(log().count("nope.png"), 1);
    EXPECT_EQ(t1->image.rgba[0], 255);
    EXPECT_EQ(t1->image.rgba[1], 0);
    EXPECT_EQ(t1->image.rgba[2], 255);

    auto m = r.material("NoSuchMaterial");
    r.material("NoSuchMaterial");
    EXPECT_TRUE(m->placeholder);
    EXPECT_EQ(m->color, Color(1, 0, 1, 1));
    EXPECT_EQ(log().count("NoSuchMaterial"), 1);

    auto grass = r.texture("textures/grass.png");
    EXPECT_FALSE(grass->placeholder);
    EXPECT_EQ(grass->image.width, 64);
}

TEST_F(RenderComponents, BadSettingsWarnAndKeepTheRest) {
    // "yes" is a string where a boolean belongs. The load still succeeds, fog keeps its default,
    // and the sky colour next to it is applied.
    ASSERT_TRUE(load_scene_json(R"({"settings": {"fog": {"enabled": "yes"}, "sky": {"top": "#00ff00"}}, "objects": []})"));
    auto& r = app().system<Renderer>();
    EXPECT_TRUE(log_has("fog"));
    EXPECT_FALSE(r.settings().fog.enabled);
    EXPECT_EQ(r.settings().sky.top, Color(0, 1, 0, 1));
}

TEST_F(RenderComponents, ProceduralMeshRebuildsWithNewDimensions) {
    GameObject* go = app().create_object("Shape");
    auto* pm = go->add_component<ProceduralMesh>();
    pm->Rebuild();
    // Only a ProceduralMesh was added by hand, yet the object has a MeshFilter by now. The same
    // pointer is read after the second Rebuild(), which replaces the mesh and keeps the filter.
    auto* f = go->get_component<MeshFilter>();
    ASSERT_NE(f, nullptr);
    // The default shape is a box: 6 faces of 2 triangles.
    EXPECT_EQ(f->mesh->triangle_count(), 12);
    pm->shape = MeshShape::Cylinder;
    pm->segments = 100000;  // clamped
    pm->Rebuild();
    // Segments are limited to 256, and each one takes 4 triangles: 2 on the side and 1 in each
    // cap, 1024 in all.
    EXPECT_EQ(f->mesh->triangle_count(), 4 * 256);
}

TEST_F(RenderComponents, RenderOnceCountsIntoTheTexture) {
    GameObject* go = app().create_object("Snap");
    auto* cam = go->add_component<Camera>();
    cam->targetTexture = std::make_shared<RenderTexture>(64, 64);
    // A disabled camera is skipped by the normal frame, but an explicit render() still works on it
    // and raises the texture's counter.
    cam->set_enabled(false);
    step();
    EXPECT_EQ(cam->targetTexture->times_rendered, 0);
    cam->render();
    EXPECT_EQ(cam->targetTexture->times_rendered, 1);
    EXPECT_EQ(cam->targetTexture->gl_texture, 0u);  // headless: nothing drawn
}

}  // namespace
}  // namespace sy
