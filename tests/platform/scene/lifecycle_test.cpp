/*
 * Checks when component hooks run as objects are loaded, switched on and off, destroyed and
 * carried across scenes, and how frames and fixed steps follow scaled time. Tests mostly load a
 * small scene from inline JSON, step the app, and compare the lines that Recorder components leave
 * in a Journal. The journal lives in the app's own state, so it outlasts a scene but not the app.
 * Labels tell the recorders apart, and some tests clear the lines midway to count from that point
 * on.
 */
#include "tests/platform/scene/recorder.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

class LifecycleTest : public AppTest {
protected:
    // The base SetUp has to come first because it provides the app whose type registry is filled
    // here. Scenes that name Recorder can load only after this registration.
    void SetUp() override {
        AppTest::SetUp();
        register_test_types(app().types());
    }
    Journal& journal() { return app().state<Journal>(); }
    // The hooks of one recorder, without the per-frame ones.
    std::vector<std::string> events_of(const std::string& label) {
        std::vector<std::string> out;
        // Lines have the form label:hook. Including the colon in the prefix keeps label "a" from
        // matching "ab:start", and the prefix is cut off, so "a:start" becomes "start". The search
        // for "update" drops fixed_update and late_update as well.
        for (const auto& l : journal().lines)
            if (l.rfind(label + ":", 0) == 0 && l.find("update") == std::string::npos) out.push_back(l.substr(label.size() + 1));
        return out;
    }
};

TEST_F(LifecycleTest, FrameRunsHooksInEngineOrder) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": "a"}]}]})"));
    // awake and enable run at load, start before the first update.
    EXPECT_EQ(events_of("a"), (std::vector<std::string>{"awake", "on_enable"}));
    journal().lines.clear();
    app().step(0.02);  // exactly one fixed step
    // The whole journal is compared, so this also proves that awake and on_enable did not run a
    // second time and that start comes before the first fixed step.
    EXPECT_EQ(journal().lines,
              (std::vector<std::string>{"a:start", "a:fixed_update", "a:update", "a:late_update"}));
}

TEST_F(LifecycleTest, DeactivationDisablesChildrenAndReactivationDoesNotRestart) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "P", "components": [{"type": "Recorder", "label": "p"}],
        "children": [{"name": "C", "components": [{"type": "Recorder", "label": "c"}]},
                     {"name": "Off", "active": false, "components": [{"type": "Recorder", "label": "off"}]}]}]})"));
    step();
    obj("P")->set_active(false);
    // The effective state changes at once, without a step, while the child's own flag stays set.
    // That flag is what lets the child come back together with its parent.
    EXPECT_FALSE(obj("P/C")->active_in_hierarchy());
    EXPECT_TRUE(obj("P/C")->active_self());
    step();
    obj("P")->set_active(true);
    step();
    // One start but two on_enable: work that must happen on every reactivation belongs in
    // on_enable.
    EXPECT_EQ(events_of("c"), (std::vector<std::string>{"awake", "on_enable", "start", "on_disable", "on_enable"}));
    // A child that was off never woke; switching the parent on again leaves it asleep.
    EXPECT_TRUE(events_of("off").empty());
    // The parent is active again by now, so setting the child's own flag is enough to wake it for
    // the first time.
    obj("P/Off")->set_active(true);
    step();
    EXPECT_EQ(events_of("off"), (std::vector<std::string>{"awake", "on_enable", "start"}));
}

TEST_F(LifecycleTest, DisabledBehaviourWakesButDoesNotStartOrUpdate) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": "a", "enabled": false}]}]})"));
    step(3);
    EXPECT_EQ(journal().lines, (std::vector<std::string>{"a:awake"}));
    // Enabling does not repeat awake; the next step runs the postponed start and the first update
    // in the same frame.
    obj("A")->get_component<Recorder>()->set_enabled(true);
    step();
    EXPECT_EQ(journal().count("a:start"), 1);
    EXPECT_EQ(journal().count("a:update"), 1);
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndHandlesReadNone) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": "a"}],
        "children": [{"name": "Kid", "components": [{"type": "Recorder", "label": "kid"}]}]}]})"));
    step();
    // The handles are taken before the destruction, so they can show that a reference held
    // elsewhere turns empty instead of dangling. The child is never destroyed directly; it goes
    // with its parent.
    Handle<GameObject> a = obj("A");
    Handle<Recorder> kid = obj("A/Kid")->get_component<Recorder>();
    app().destroy(a.get());
    EXPECT_TRUE(a);  // still there until the frame ends
    step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(kid);
    EXPECT_EQ(kid.get(), nullptr);
    EXPECT_EQ(events_of("kid").back(), "on_destroy");
    EXPECT_EQ(journal().count("a:on_disable"), 1);
    EXPECT_EQ(app().find("A"), nullptr);
}

TEST_F(LifecycleTest, DestroyAfterDelayCountsScaledTime) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "A"}]})"));
    Handle<GameObject> a = obj("A");
    // The delay of 1.0 counts scaled seconds: 0.9 pass, then 2.0 at scale zero add nothing, then
    // 0.2 bring the total to 1.1 and the object goes. Had real time counted, it would have been
    // gone during the pause.
    app().destroy(a.get(), 1.0f);
    step_seconds(0.9);
    EXPECT_TRUE(a);
    app().time().time_scale = 0.0f;
    step_seconds(2.0);
    EXPECT_TRUE(a);
    app().time().time_scale = 1.0f;
    step_seconds(0.2);
    EXPECT_FALSE(a);
}

TEST_F(LifecycleTest, ObjectsMarkedToSurviveKeepLivingAcrossLoads) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "Keep", "components": [{"type": "Recorder", "label": "keep"}]},
                                                {"name": "Gone", "components": [{"type": "Recorder", "label": "gone"}]}]})", "One"));
    // The mark has to be set before the next load, which replaces the other objects without
    // waiting for a further step.
    app().dont_destroy_on_load(obj("Keep"));
    step();
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "New"}]})", "Two"));
    EXPECT_NE(obj("Keep"), nullptr);
    EXPECT_EQ(obj("Gone"), nullptr);
    EXPECT_NE(obj("New"), nullptr);
    EXPECT_EQ(app().scenes().active_name(), "Two");
    EXPECT_EQ(events_of("gone").back(), "on_destroy");
    // Survival means staying untouched: the kept object is not switched off and on again around
    // the load.
    EXPECT_EQ(journal().count("keep:on_disable"), 0);
}

TEST_F(LifecycleTest, SingletonHandleReadsNoneAfterItsSceneEnds) {
    // State is looked up by type, so this local struct gets a slot of its own in the app. Holding
    // a Handle instead of a raw pointer lets the slot outlive the scene without pointing at a dead
    // component.
    struct Single {
        Handle<Recorder> instance;
    };
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "M", "components": [{"type": "Recorder"}]}]})", "One"));
    app().state<Single>().instance = obj("M")->get_component<Recorder>();
    ASSERT_TRUE(app().state<Single>().instance);
    ASSERT_TRUE(load_scene_json(R"({"objects": []})", "Two"));
    EXPECT_FALSE(app().state<Single>().instance);
}

TEST_F(LifecycleTest, ClassWideStateStartsFreshWithEachApp) {
    app().state<Journal>().lines.push_back("x");
    restart_app();
    // The new app was never given a journal, so state() supplies an empty one on first use.
    EXPECT_TRUE(app().state<Journal>().lines.empty());
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": "a"}]}]})"));
    step(60);  // one second at 1/60 s: fifty fixed steps of 0.02 s
    EXPECT_EQ(journal().count("a:fixed_update"), 50);
    EXPECT_EQ(journal().count("a:update"), 60);
    journal().lines.clear();
    // At scale zero the frames go on and update still runs, with a delta of zero, but no fixed
    // step comes due. Code that has to move during a pause needs the unscaled delta.
    app().time().time_scale = 0.0f;
    step(60);
    EXPECT_EQ(journal().count("a:fixed_update"), 0);
    EXPECT_EQ(journal().count("a:update"), 60);
    EXPECT_FLOAT_EQ(app().time().delta_time, 0.0f);
    EXPECT_GT(app().time().unscaled_delta_time, 0.0f);
    // Sixty frames at double speed cover two scaled seconds, and 2 / 0.02 gives 100 fixed steps.
    app().time().time_scale = 2.0f;
    journal().lines.clear();
    step(60);
    EXPECT_EQ(journal().count("a:fixed_update"), 100);
}

TEST_F(LifecycleTest, LongFrameRunsACappedNumberOfFixedSteps) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": "a"}]}]})"));
    app().step(5.0);  // a stall: scaled time is clamped to the maximum delta
    // The clamped delta of 1/3 s holds 16 full steps of 0.02 s with a remainder, so 17 is a safe
    // upper bound. Unclamped, five seconds would ask for 250.
    EXPECT_LE(journal().count("a:fixed_update"), 17);
    EXPECT_NEAR(app().time().delta_time, 1.0f / 3.0f, 1e-5);
}

TEST_F(LifecycleTest, FindsByNameTagTypeAndPath) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [
        {"name": "Root", "tag": "GameController", "components": [{"type": "Recorder", "label": "root"}],
         "children": [{"name": "Hidden", "active": false, "components": [{"type": "Recorder", "label": "hidden"}],
                       "children": [{"name": "Deep"}]}]}]})"));
    EXPECT_EQ(app().find_with_tag("GameController"), obj("Root"));
    EXPECT_EQ(app().find("Hidden"), nullptr);  // name lookups see active objects only
    EXPECT_NE(app().find_by_path("Root/Hidden/Deep"), nullptr);
    // Deep is active itself but sits under an inactive parent. Path lookups include such objects
    // unless the second argument is false, the opposite of lookups by name or type.
    EXPECT_EQ(app().find_by_path("Root/Hidden/Deep", false), nullptr);
    EXPECT_EQ(app().find_objects_of_type<Recorder>().size(), 1u);
    EXPECT_EQ(app().find_objects_of_type<Recorder>(true).size(), 2u);
    EXPECT_EQ(obj("Root")->child(0)->name, "Hidden");
    // An index past the last child gives null, so callers may probe without checking the count
    // first.
    EXPECT_EQ(obj("Root")->child(5), nullptr);
    EXPECT_EQ(obj("Root")->find_child("Hidden/Deep")->path(), "Root/Hidden/Deep");
    EXPECT_EQ(obj("Root")->get_components_in_children<Recorder>(true).size(), 2u);
    EXPECT_EQ(obj("Root")->get_components_in_children<Recorder>(false).size(), 1u);
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    ASSERT_TRUE(load_scene_json(R"({"objects": []})"));
    GameObject* g = app().create_object("Made");
    auto* r = g->add_component<Recorder>();
    r->label = "made";
    // add_component runs awake and on_enable before it returns. The label is assigned only
    // afterwards, so these two lines carry the default label "r" and the later hooks carry "made".
    EXPECT_EQ(journal().lines, (std::vector<std::string>{"r:awake", "r:on_enable"}));
    step();
    EXPECT_EQ(journal().count("made:start"), 1);
    EXPECT_EQ(journal().count("made:update"), 1);
}

}  // namespace
}  // namespace sy::test
