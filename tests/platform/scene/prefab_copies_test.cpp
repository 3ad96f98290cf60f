// Copies of a template from content/prefabs: each one as the file describes it, whatever became of the others.
#include <filesystem>

#include "tests/platform/scene/recorder.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

class PrefabCopies : public AppTest {
protected:
    // The template is written before the base SetUp builds the app, so the content folder is
    // complete when the app first sees it.
    void SetUp() override {
        std::filesystem::create_directories(content_.path() + "/prefabs");
        write_text(content_.path() + "/prefabs/Car.json", R"({"name": "Car", "tag": "Draggable",
            "components": [{"type": "Recorder", "label": "car", "number": 3, "list": [1, 2], "peer": "Car/Wheel",
                            "onFire": [{"target": "Car/Wheel", "op": "Ping"}]}],
            "children": [{"name": "Wheel", "position": [1, 0, 0], "components": [{"type": "Recorder", "label": "wheel"}]},
                         {"name": "Light", "active": false, "components": [{"type": "Recorder", "label": "light"}]}]})");
        AppTest::SetUp();
        register_test_types(app().types());
    }
    // The base fixture takes its options from here, which lets the app use the temporary content
    // folder from the start, with no need to replace it later.
    AppOptions options() override {
        AppOptions o = AppTest::options();
        o.content_dir = content_.path();
        return o;
    }
    TempDir content_;
};

TEST_F(PrefabCopies, EachCopyIsFreshAndRefersToItself) {
    GameObject* first = app().instantiate_prefab("Car");
    ASSERT_NE(first, nullptr);
    auto* r1 = first->get_component<Recorder>();
    // The first copy is changed in every way the second is checked for: a number, a list, the tag,
    // a child's position and a child's active flag. If copies shared data with the template or
    // each other, one of these changes would show up below.
    r1->number = 99;
    r1->list.push_back(7);
    first->tag = "Untagged";
    first->find_child("Wheel")->local_position = {5, 5, 5};
    first->find_child("Light")->set_active(true);
    step();

    GameObject* second = app().instantiate_prefab("Car");
    ASSERT_NE(second, nullptr);
    auto* r2 = second->get_component<Recorder>();
    EXPECT_EQ(second->name, "Car(Clone)");
    EXPECT_EQ(second->tag, "Draggable");
    EXPECT_EQ(r2->number, 3);
    EXPECT_EQ(r2->list, (std::vector<int>{1, 2}));
    EXPECT_EQ(second->find_child("Wheel")->local_position, glm::vec3(1, 0, 0));
    EXPECT_FALSE(second->find_child("Light")->active_self());
    // The path in the file is the same for all copies, so each copy has to resolve it within
    // itself.
    EXPECT_EQ(r2->peer.get(), second->find_child("Wheel")->get_component<Recorder>());
    r2->Fire();
    EXPECT_EQ(second->find_child("Wheel")->get_component<Recorder>()->pings, 1);
    // Only the wheel of the copy that fired may count; the first copy's wheel stays at zero.
    EXPECT_EQ(first->find_child("Wheel")->get_component<Recorder>()->pings, 0);

    // Only the copies live in the scene: the template itself never wakes.
    const auto& journal = app().state<Journal>();
    EXPECT_EQ(journal.count("car:awake"), 2);
    EXPECT_EQ(journal.count("wheel:awake"), 2);
    EXPECT_EQ(journal.count("light:awake"), 1);  // only the copy whose light was switched on
    // Copies are named Car(Clone), so an object called plain Car could only be the template itself
    // having got into the scene.
    EXPECT_EQ(app().find("Car"), nullptr);
}

TEST_F(PrefabCopies, ACopySurvivesTheDestructionOfEarlierCopies) {
    GameObject* first = app().instantiate_prefab("Car");
    app().destroy(first);
    // Destruction waits for the end of the frame, so this step is needed before the first copy is
    // really gone. It also shows that the template does not depend on a living copy.
    step();
    GameObject* second = app().instantiate_prefab("Car", nullptr);
    ASSERT_NE(second, nullptr);
    step();
    EXPECT_EQ(second->get_component<Recorder>()->number, 3);
    EXPECT_EQ(app().state<Journal>().count("car:start"), 2);  // the first one started before it went
}

}  // namespace
}  // namespace sy::test
