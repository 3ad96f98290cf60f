// Scene files, templates, instantiation and scene switching.
#include <filesystem>

#include "platform/scene/math.hpp"
#include "platform/scene/scene_loader.hpp"
#include "tests/platform/scene/recorder.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

class LoaderTest : public AppTest {
protected:
    // The registry belongs to the app, so a test that replaces app_ and still needs Recorder has
    // to register the types again.
    void SetUp() override {
        AppTest::SetUp();
        register_test_types(app().types());
    }
};

TEST_F(LoaderTest, FieldsReferencesAndEventBindingsComeFromTheFile) {
    // A refers to B and B/Child, which stand later in the file, so references can be resolved only
    // once all objects exist. The field "other" takes the object at a path, while "peer" takes a
    // component of the object named.
    ASSERT_TRUE(load_scene_json(R"({"objects": [
        {"name": "A", "tag": "Player", "layer": "UI", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"type": "Recorder", "label": "a", "number": 7, "speed": 2.5, "flag": true, "tint": "#ff000080",
                         "offset": [1, 0, 0], "other": "B/Child", "peer": "B", "list": [1, 2, 3],
                         "onFire": [{"target": "B", "op": "Add", "arg": 5}, {"target": "B", "op": "Ping"}]}]},
        {"name": "B", "components": [{"type": "Recorder", "label": "b"}], "children": [{"name": "Child"}]}]})"));
    auto* a = obj("A")->get_component<Recorder>();
    auto* b = obj("B")->get_component<Recorder>();
    EXPECT_EQ(a->number, 7);
    EXPECT_FLOAT_EQ(a->speed, 2.5f);
    EXPECT_TRUE(a->flag);
    // The last two hex digits of the colour are the alpha: 80 hex is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(a->tint.a, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(a->other.get(), obj("B/Child"));
    EXPECT_EQ(a->peer.get(), b);
    EXPECT_EQ(a->list, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(obj("A")->tag, "Player");
    // The layer is written by name in the file and stored as its number.
    EXPECT_EQ(obj("A")->layer, 5);
    EXPECT_NEAR(obj("A")->euler_angles().y, 90.0f, 1e-3);
    // A turn of 90 degrees about Y carries the forward axis from +Z to +X.
    EXPECT_NEAR(obj("A")->forward().x, 1.0f, 1e-5);
    // Firing runs both bindings in the list: Add raises B's number from 0 to 5 and Ping counts
    // once.
    a->Fire();
    EXPECT_EQ(b->number, 5);
    EXPECT_EQ(b->pings, 1);
}

TEST_F(LoaderTest, StrictLoaderNamesFileObjectPathAndField) {
    struct Case {
        const char* doc;
        const char* expect;
    };
    // The expected texts are fragments that lead from the object's path to the component, the
    // field and, inside lists, the element index. The strictness is intended: a misspelt key is an
    // error rather than ignored, and 1.5 is refused for an integer instead of being cut to 1.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "A: unknown component type \"Nope\""},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Recorder", "nmber": 1}]}]}]})",
         "A/B: Recorder.nmber: unknown field"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "number": "seven"}]}]})",
         "A: Recorder.number: expected an integer"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "number": 1.5}]}]})", "Recorder.number: expected an integer"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "other": "Missing/Path"}]}]})",
         "A: Recorder.other: no object at path \"Missing/Path\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "peer": "B"}]}, {"name": "B"}]})",
         "Recorder.peer: object \"B\" has no component"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "onFire": [{"target": "A", "op": "Nope"}]}]}]})",
         "A: Recorder.onFire: [0]: no operation \"Nope\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "list": [1, "x"]}]}]})", "Recorder.list: [1]: expected an integer"},
        {R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})", "A: unknown key \"positon\""},
        {R"({"objects": [{"name": "A", "position": [0, 0]}]})", "A: position: expected [x, y, z]"},
        {R"({"objects": [{"components": []}]})", "an object needs a \"name\""},
        {R"({"objects": [{"name": "A", "prefab": "NoSuchTemplate"}]})", "NoSuchTemplate"},
        {R"({"objs": []})", "unknown key \"objs\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doc);
        EXPECT_FALSE(load_scene_json(c.doc, "Bad"));
        EXPECT_NE(app().scenes().last_error().find(c.expect), std::string::npos) << app().scenes().last_error();
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for the prefix.
        EXPECT_EQ(app().scenes().last_error().rfind("Bad: ", 0), 0u) << "names the file first";
    }
}

TEST_F(LoaderTest, AFailedLoadLeavesTheCurrentSceneRunning) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "Keep", "components": [{"type": "Recorder"}]}]})", "Good"));
    // The object itself is well formed and the load breaks at its component, so whatever was built
    // up to that point has to be discarded while the old scene stays active.
    EXPECT_FALSE(load_scene_json(R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "Bad"));
    EXPECT_EQ(app().scenes().active_name(), "Good");
    EXPECT_NE(obj("Keep"), nullptr);
    EXPECT_EQ(app().find_objects_of_type<Recorder>().size(), 1u);  // nothing half-built leaked into the scene
    EXPECT_TRUE(log().contains("Scene load failed", LogLevel::Error));
}

TEST_F(LoaderTest, InstantiateDeepCopiesAndRemapsInnerReferences) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [
        {"name": "Outside", "components": [{"type": "Recorder", "label": "outside"}]},
        {"name": "T", "components": [{"type": "Recorder", "label": "t", "other": "T/Inner", "peer": "T/Inner",
                                      "onFire": [{"target": "T/Inner", "op": "Ping"}, {"target": "Outside", "op": "Ping", "component": "Recorder"}]}],
         "children": [{"name": "Inner", "components": [{"type": "Recorder", "label": "inner", "other": "Outside"}]}]}]})"));
    GameObject* t = obj("T");
    // References that point inside the copied tree must move to the matching objects of the copy,
    // and those that point outside must stay. T covers both kinds through its fields and its event
    // targets, and Inner refers back out to Outside.
    GameObject* copy = app().instantiate(*t);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "T(Clone)");
    auto* r = copy->get_component<Recorder>();
    GameObject* inner = copy->find_child("Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(r->other.get(), inner);
    EXPECT_EQ(r->peer.get(), inner->get_component<Recorder>());
    EXPECT_EQ(inner->get_component<Recorder>()->other.get(), obj("Outside"));
    r->Fire();
    EXPECT_EQ(inner->get_component<Recorder>()->pings, 1);
    // The original's inner object stays at zero, so the copied binding was redirected and not
    // merely duplicated.
    EXPECT_EQ(t->find_child("Inner")->get_component<Recorder>()->pings, 0);
    EXPECT_EQ(obj("Outside")->get_component<Recorder>()->pings, 1);  // a reference out of the copy stays
}

TEST_F(LoaderTest, TemplatesLoadFromContentWithOverrides) {
    TempDir content;
    std::filesystem::create_directories(content.path() + "/prefabs");
    std::filesystem::create_directories(content.path() + "/scenes");
    write_text(content.path() + "/prefabs/Car.json", R"({"name": "Car", "components": [{"type": "Recorder", "label": "car", "peer": "Car/Wheel"}],
        "children": [{"name": "Wheel", "components": [{"type": "Recorder", "label": "wheel", "number": 1}]}]})");
    write_text(content.path() + "/scenes/Road.json", R"({"objects": [
        {"prefab": "Car", "name": "Player", "position": [5, 0, 0], "override": {"Wheel": {"Recorder": {"number": 9}}}},
        {"prefab": "Car"}]})");
    AppOptions o = options();
    o.content_dir = content.path();
    // The fixture's app was built with the default content folder, so a new one takes its place
    // and needs the test types registered once more.
    app_ = std::make_unique<App>(o);
    register_test_types(app().types());
    ASSERT_TRUE(app().scenes().load_now("Road")) << app().scenes().last_error();
    EXPECT_EQ(obj("Player/Wheel")->get_component<Recorder>()->number, 9);
    EXPECT_EQ(obj("Car/Wheel")->get_component<Recorder>()->number, 1);
    // The template names its wheel as Car/Wheel, yet the reference still finds this copy's own
    // wheel although the root is now called Player.
    EXPECT_EQ(obj("Player")->get_component<Recorder>()->peer.get(), obj("Player/Wheel")->get_component<Recorder>());
    EXPECT_FLOAT_EQ(obj("Player")->position().x, 5.0f);
    GameObject* spawned = app().instantiate_prefab("Car");
    ASSERT_NE(spawned, nullptr);
    // Copies made at run time get the suffix, unlike the template instances placed by the scene
    // file, which were found above under their plain names.
    EXPECT_EQ(spawned->name, "Car(Clone)");
    // An unknown template is reported by a null result and an error in the log, not by an
    // exception, so callers have to check the pointer.
    EXPECT_EQ(app().instantiate_prefab("Nope"), nullptr);
    EXPECT_TRUE(log().contains("Nope", LogLevel::Error));
}

TEST_F(LoaderTest, SwitchHappensAtTheEndOfTheFrameAndBackgroundLoadReportsProgress) {
    TempDir content;
    std::filesystem::create_directories(content.path() + "/scenes");
    write_text(content.path() + "/scenes/One.json", R"({"objects": [{"name": "InOne", "components": [{"type": "Recorder", "label": "one"}]}]})");
    write_text(content.path() + "/scenes/Two.json", R"({"objects": [{"name": "InTwo"}]})");
    AppOptions o = options();
    o.content_dir = content.path();
    app_ = std::make_unique<App>(o);
    register_test_types(app().types());
    ASSERT_TRUE(app().scenes().load_now("One"));
    // A missing scene is refused at the request itself, so the caller learns of it at once and no
    // switch is left pending.
    EXPECT_FALSE(app().scenes().load("Missing"));
    ASSERT_TRUE(app().scenes().load("Two"));
    EXPECT_NE(obj("InOne"), nullptr);  // not before the frame ends
    step();
    EXPECT_EQ(app().scenes().active_name(), "Two");
    EXPECT_EQ(obj("InOne"), nullptr);

    auto op = app().scenes().load_async("One");
    ASSERT_TRUE(op);
    std::vector<float> seen;
    int frames = 0;
    // The frame limit turns a load that never finishes into a failed assertion below instead of an
    // endless loop.
    while (!op->is_done && frames < 20) {
        seen.push_back(op->progress);
        EXPECT_LT(op->progress, 1.0f);
        // Until the operation reports that it is done, the old scene stays the active one.
        EXPECT_EQ(app().scenes().active_name(), "Two");
        step();
        ++frames;
    }
    ASSERT_TRUE(op->is_done);
    EXPECT_GE(frames, 3) << "a background load takes several frames";
    // The values are sampled before each step, so the last one is the progress just before the
    // switch. It has to be near the end already, and the sequence must never run backwards, which
    // is what a loading bar relies on.
    EXPECT_GE(seen.back(), 0.9f);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(app().scenes().active_name(), "One");
    // Like load(), reload() is given a step before the result is checked.
    app().scenes().reload();
    step();
    EXPECT_EQ(app().scenes().active_name(), "One");
    // The journal is kept in the app's state and not in a scene, so it can count across all the
    // switches.
    EXPECT_EQ(app().state<Journal>().count("one:awake"), 3);  // load, background load, reload
}

TEST_F(LoaderTest, EveryShippedSceneAndTemplateLoads) {
    namespace fs = std::filesystem;
    int scenes = 0;
    for (const auto& e : fs::directory_iterator(app().content_path("scenes"))) {
        if (e.path().extension() != ".json") continue;
        const std::string name = e.path().stem().string();
        SCOPED_TRACE(name);
        // Each scene gets a new app, so objects marked to survive and state left by one scene
        // cannot hide or cause a failure in the next.
        restart_app();
        EXPECT_TRUE(app().scenes().load_now(name)) << app().scenes().last_error();
        // Two frames go beyond parsing: they let the components of the scene start and update.
        step(2);
        ++scenes;
    }
    // An empty folder would otherwise pass without having loaded anything.
    EXPECT_GT(scenes, 0);
    // The folder of templates is optional, and iterating over a missing directory would throw.
    if (fs::is_directory(app().content_path("prefabs")))
        for (const auto& e : fs::directory_iterator(app().content_path("prefabs"))) {
            if (e.path().extension() != ".json") continue;
            SCOPED_TRACE(e.path().string());
            EXPECT_NO_THROW(build_prefab(app(), e.path().stem().string()));
        }
}

TEST(TransformMath, EulerRoundTripsAndParentingKeepsWorldPlacement) {
    for (glm::vec3 e : {glm::vec3(0, 0, 0), glm::vec3(30, 45, 60), glm::vec3(10, 200, 350), glm::vec3(80, 0, 10)}) {
        const glm::vec3 back = quat_to_euler(euler_to_quat(e));
        const glm::quat a = euler_to_quat(e), b = euler_to_quat(back);
        // Several sets of angles can describe one rotation, so the quaternions are compared and
        // not the angles. The absolute value is needed because q and -q are the same rotation,
        // with a dot product of -1.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4) << e.x << "," << e.y << "," << e.z;
    }
    AppOptions o;
    // Declared before the app, so the directory outlives it: locals are destroyed in reverse
    // order.
    TempDir d;
    o.data_dir = d.path();
    o.log_to_stderr = false;
    App app(o);
    GameObject* parent = app.create_object("P");
    parent->local_position = {10, 0, 0};
    parent->set_local_euler_angles({0, 90, 0});
    parent->local_scale = {2, 2, 2};
    GameObject* child = app.create_object("C");
    child->set_position({10, 0, 5});
    // With true the child keeps its place in the world. The parent's scale of 2 is therefore
    // offset by a local scale of one half, and the resulting scale remains 1.
    child->set_parent(parent, true);
    EXPECT_NEAR(glm::length(child->position() - glm::vec3(10, 0, 5)), 0.0f, 1e-4);
    EXPECT_NEAR(child->lossy_scale().x, 1.0f, 1e-5);
    GameObject* other = app.create_object("O");
    other->local_position = {1, 0, 0};
    // With false the local values stay and the world position follows from the parent: (1, 0, 0)
    // scaled by 2 is (2, 0, 0), the turn of 90 degrees about Y makes it (0, 0, -2), and the
    // parent's position gives (10, 0, -2).
    other->set_parent(parent, false);
    EXPECT_NEAR(glm::length(other->position() - glm::vec3(10, 0, -2)), 0.0f, 1e-4);
    EXPECT_NEAR(glm::length(parent->transform_point({1, 0, 0}) - glm::vec3(10, 0, -2)), 0.0f, 1e-4);
    EXPECT_NEAR(glm::length(parent->inverse_transform_point({10, 0, -2}) - glm::vec3(1, 0, 0)), 0.0f, 1e-4);
    GameObject* looker = app.create_object("L");
    // The target lies directly behind the default forward axis, so this needs a half turn, a case
    // in which the axis of the shortest rotation is not unique.
    looker->look_at({0, 0, -5});
    EXPECT_NEAR(glm::length(looker->forward() - glm::vec3(0, 0, -1)), 0.0f, 1e-4);
}

}  // namespace
}  // namespace sy::test
