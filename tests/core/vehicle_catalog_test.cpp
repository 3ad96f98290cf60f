/*
 * Checks the vehicle catalogue from its JSON text to the models built from it. The first test
 * reads the shipped catalogue, and the second feeds altered texts to the parser and expects each
 * refusal to say where the trouble is. The last two turn entries into scene objects, first
 * directly with build_vehicle_model(), then through a VehicleModelBuilder component that is copied
 * along with its object. Entries are counted from 0, with the starter first and the test-drive
 * vehicle last, and the parser test builds its texts in that order.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/vehicle_catalog.hpp"
#include "core/vehicle_model.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

using VehicleCatalogTest = test::AppTest;

TEST_F(VehicleCatalogTest, ShippedCatalogHasTheStoreLineUp) {
    const VehicleCatalog& cat = VehicleCatalog::shipped(app());
    // Stops the test on a short list, since front() and back() below need entries.
    ASSERT_GE(cat.player_vehicle_count(), 8);
    EXPECT_EQ(cat.vehicles.front().price, 0);
    EXPECT_TRUE(cat.vehicles.back().testDrive);
    EXPECT_EQ(cat.test_drive_index(), cat.size() - 1);
    int priced = 0, unlocks = 0;
    std::set<std::string> styles;
    std::set<std::tuple<float, float, float>> stats;
    for (int i = 0; i < cat.player_vehicle_count(); ++i) {
        const VehicleSpec& v = cat.at(i);
        // A true comparison adds 1, so this counts the prices from 2000 to 20000, both ends
        // included.
        priced += v.price >= 2000 && v.price <= 20000;
        unlocks += v.unlockLevel > 0;
        styles.insert(v.style);
        const VehicleRatings r = v.ratings();
        for (float bar : {r.speed, r.acceleration, r.handling}) {
            EXPECT_GT(bar, 0.0f);
            EXPECT_LE(bar, 1.0f);
        }
        // A set keeps equal triples once, so two vehicles with the same three ratings would leave
        // it smaller than the vehicle count.
        stats.insert({r.speed, r.acceleration, r.handling});
    }
    EXPECT_GE(priced, 5);
    EXPECT_GE(unlocks, 1);
    EXPECT_GE(styles.size(), 8u);  // a distinct model for each player vehicle
    EXPECT_EQ(stats.size(), static_cast<size_t>(cat.player_vehicle_count()));
    EXPECT_EQ(&cat.at(999), &cat.at(0));  // a stale saved choice falls back to the starter
    EXPECT_EQ(log().count_level(LogLevel::Error), 0);
}

TEST_F(VehicleCatalogTest, BrokenFilesFailWithFileEntryAndField) {
    // The other texts are made from this entry by exact search and replace, so its spacing matters
    // to the calls below.
    const std::string good =
        R"({"name": "A", "style": "coupe", "paint": "#ff0000", "trim": "#00ff00", "topSpeed": 180, "acceleration": 7, "handling": 5, "price": 0, "unlockLevel": 0, "testDrive": false})";
    // Builds a catalogue of ten: A at 0, the entry under test at 1, C0 to C6 at 2 to 8, and T, the
    // test-drive one, at 9. That meets the minimum of 8 and the need for a test-drive vehicle at
    // the end, so only the entry at 1 can be at fault, and the messages name vehicle 1.
    auto file_with = [&](const std::string& second) {
        std::string s = R"({"vehicles": [)" + good;
        s += "," + second;
        for (int i = 0; i < 7; ++i) {
            std::string e = good;
            e.replace(e.find("\"A\""), 3, "\"C" + std::to_string(i) + "\"");
            s += "," + e;
        }
        std::string last = good;
        last.replace(last.find("\"A\""), 3, "\"T\"");
        last.replace(last.find("\"testDrive\": false"), 18, "\"testDrive\": true");
        return s + "," + last + "]}";
    };
    // Makes a variant named B, so that it does not clash with A. `from` must occur in the text
    // exactly; otherwise find() gives npos and replace() throws std::out_of_range.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string e = good;
        e.replace(e.find("\"A\""), 3, "\"B\"");
        e.replace(e.find(from), from.size(), to);
        return e;
    };
    struct Case {
        std::string second, expect;
    };
    // Each entry breaks one rule. The last is the good entry unchanged, which uses the name A a
    // second time; the one before it sets testDrive on a vehicle that is not the last.
    const Case cases[] = {
        {with("\"topSpeed\": 180", "\"topSpeed\": \"fast\""), "vehicles.json: vehicle 1: field \"topSpeed\": expected a number"},
        {with("\"topSpeed\": 180", "\"topSpeed\": 9000"), "vehicles.json: vehicle 1: field \"topSpeed\": must lie between"},
        {with("\"style\": \"coupe\"", "\"style\": \"tank\""), "vehicles.json: vehicle 1: field \"style\": unknown style"},
        {with("\"paint\": \"#ff0000\"", "\"paint\": \"red\""), "vehicles.json: vehicle 1: field \"paint\""},
        {with("\"price\": 0", "\"price\": 2.5"), "vehicles.json: vehicle 1: field \"price\": expected a whole number"},
        {with("\"price\": 0", "\"price\": -5"), "vehicles.json: vehicle 1: field \"price\""},
        {with(", \"unlockLevel\": 0", ""), "vehicles.json: vehicle 1: field \"unlockLevel\": missing"},
        {with("\"handling\": 5", "\"handling\": 5, \"turbo\": 1"), "vehicles.json: vehicle 1: field \"turbo\": unknown field"},
        {with("\"testDrive\": false", "\"testDrive\": true"), "vehicles.json: vehicle 1: field \"testDrive\""},
        {good, "vehicles.json: vehicle 1: field \"name\": \"A\" is used twice"},
    };
    for (const Case& c : cases) {
        VehicleCatalog out;
        std::string error;
        EXPECT_FALSE(VehicleCatalog::parse(file_with(c.second), "vehicles.json", out, error)) << c.expect;
        // rfind(text, 0) can match only at position 0, so this is a starts-with check. What
        // follows, such as the limits after "must lie between", is left open.
        EXPECT_EQ(error.rfind(c.expect, 0), 0u) << error;
    }
    VehicleCatalog ok;
    std::string error;
    // The control case: with a price of 3000 the same frame parses, so the failures above come
    // from the altered entry.
    EXPECT_TRUE(VehicleCatalog::parse(file_with(with("\"price\": 0", "\"price\": 3000")), "vehicles.json", ok, error)) << error;
    EXPECT_EQ(ok.size(), 10);
    EXPECT_FALSE(VehicleCatalog::parse(R"({"vehicles": [)" + good + "]}", "v.json", ok, error));
    EXPECT_NE(error.find("at least 8"), std::string::npos);
    // The shared steering block: optional, strict when there.
    const std::string list = file_with(with("\"price\": 0", "\"price\": 3000")).substr(1);
    const std::string steering = R"("steering": {"rampUp": 0.25, "rampDown": 0.1, "lockGrip": 20, "minLock": 3}, )";
    ASSERT_TRUE(VehicleCatalog::parse("{" + steering + list, "vehicles.json", ok, error)) << error;
    EXPECT_FLOAT_EQ(ok.steering.rampUp, 0.25f);
    EXPECT_FLOAT_EQ(ok.steering.minLock, 3.0f);
    // Leaving keyGrip out gives an empty list, while writing it as [] is refused in the cases
    // below.
    EXPECT_TRUE(ok.steering.keyGrip.empty());
    const std::string keys = R"("steering": {"rampUp": 0.25, "rampDown": 0.1, "lockGrip": 20, "minLock": 3, "keyGrip": [[8, 18], [26, 8.5]]}, )";
    ASSERT_TRUE(VehicleCatalog::parse("{" + keys + list, "vehicles.json", ok, error)) << error;
    // A pair is speed and pull, stored as x and y, so [26, 8.5] gives x 26 and y 8.5. The size is
    // asserted first because the next lines index the second pair.
    ASSERT_EQ(ok.steering.keyGrip.size(), 2u);
    EXPECT_FLOAT_EQ(ok.steering.keyGrip[1].x, 26.0f);
    EXPECT_FLOAT_EQ(ok.steering.keyGrip[1].y, 8.5f);
    // These messages carry no vehicle number, as the block is shared. Speeds must strictly rise:
    // [8, 18] followed by [8, 10] is refused at keyGrip[1], the pair that fails to go up.
    const Case steering_cases[] = {
        {R"("steering": {"rampUp": 0.25, "rampDown": 0.1, "lockGrip": 20}, )", "vehicles.json: steering: field \"minLock\": missing"},
        {R"("steering": {"rampUp": 5, "rampDown": 0.1, "lockGrip": 20, "minLock": 3}, )", "vehicles.json: steering: field \"rampUp\": must lie between"},
        {R"("steering": {"rampUp": 0.2, "rampDown": 0.1, "lockGrip": 20, "minLock": 3, "gain": 1}, )", "vehicles.json: steering: field \"gain\": unknown field"},
        {R"("steering": [1], )", "vehicles.json: steering: expected an object"},
        {R"("steering": {"rampUp": 0.2, "rampDown": 0.1, "lockGrip": 20, "minLock": 3, "keyGrip": [[8, 18], [8, 10]]}, )",
         "vehicles.json: steering: field \"keyGrip[1]\": the speeds must rise"},
        {R"("steering": {"rampUp": 0.2, "rampDown": 0.1, "lockGrip": 20, "minLock": 3, "keyGrip": [[8, 18, 1]]}, )",
         "vehicles.json: steering: field \"keyGrip[0]\": expected [speed m/s, pull m/s²]"},
        {R"("steering": {"rampUp": 0.2, "rampDown": 0.1, "lockGrip": 20, "minLock": 3, "keyGrip": [[8, 0.1]]}, )",
         "vehicles.json: steering: field \"keyGrip[0]\": the pull must lie between"},
        {R"("steering": {"rampUp": 0.2, "rampDown": 0.1, "lockGrip": 20, "minLock": 3, "keyGrip": []}, )",
         "vehicles.json: steering: field \"keyGrip\": needs 1 to 16"},
    };
    for (const Case& c : steering_cases) {
        EXPECT_FALSE(VehicleCatalog::parse("{" + c.second + list, "vehicles.json", ok, error)) << c.expect;
        EXPECT_EQ(error.rfind(c.expect, 0), 0u) << error;
    }
    EXPECT_FALSE(VehicleCatalog::parse("{oops", "v.json", ok, error));
    EXPECT_EQ(error.rfind("v.json: not valid JSON", 0), 0u);
    // load() gets a path in the data folder, yet the message has to start with the bare file name.
    EXPECT_FALSE(VehicleCatalog::load(data_.file("missing.json"), ok, error));
    EXPECT_EQ(error.rfind("missing.json: cannot be read", 0), 0u);
}

// Every vehicle gets a model of its own: body, lights and four wheels with meshes and materials, and no
// physics, so a display stand can hold it.
TEST_F(VehicleCatalogTest, ModelsAreDistinctAndCarryNoPhysics) {
    const VehicleCatalog& cat = VehicleCatalog::shipped(app());
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "Stand"}]})"));
    // A look is the vertex count with the colour of the first vertex; two vehicles that agree in
    // both count as one and fail the size check at the end.
    std::set<std::pair<size_t, std::uint32_t>> looks;
    for (int i = 0; i < cat.size(); ++i) {
        GameObject* stand = obj("Stand");
        VehicleModel m = build_vehicle_model(app(), *stand, cat.at(i));
        ASSERT_NE(m.root, nullptr);
        ASSERT_EQ(m.root->parent(), stand);
        const auto* body = m.root->find_child("Body");
        ASSERT_NE(body, nullptr);
        const Mesh& mesh = *body->get_component<MeshFilter>()->mesh;
        EXPECT_GT(mesh.triangle_count(), 30);
        looks.insert({mesh.vertices.size(), mesh.vertices.front().color});
        for (GameObject* w : m.wheels) {
            ASSERT_NE(w, nullptr);
            EXPECT_NE(w->get_component<MeshRenderer>()->material, nullptr);
            EXPECT_LT(w->local_position.y, -0.2f);
        }
        EXPECT_FALSE(m.brake_lights.empty());
        // With one filter and one renderer for each part, five parts give ten Behaviours. Any
        // further Behaviour on the model raises the left side only.
        EXPECT_EQ(m.root->get_components_in_children<Behaviour>(true).size(),
                  m.root->get_components_in_children<MeshFilter>(true).size() * 2);  // filters and renderers only
        app().destroy(m.root);
        step();
    }
    EXPECT_EQ(looks.size(), static_cast<size_t>(cat.size()));
}

TEST_F(VehicleCatalogTest, BuilderRebuildsTheModelInCopiesOfATemplate) {
    // Shown is active and must have its model as soon as the scene is loaded, before a step.
    // Template is inactive and is used only as a source for copies.
    ASSERT_TRUE(load_scene_json(R"({"objects": [
        {"name": "Template", "active": false, "components": [{"type": "VehicleModelBuilder", "vehicleIndex": 4}]},
        {"name": "Shown", "components": [{"type": "VehicleModelBuilder", "vehicleIndex": 2}]}]})"));
    GameObject* shown = obj("Shown");
    ASSERT_NE(shown->find_child("Model/Wheel RR"), nullptr);
    // The copy brings along the parts already built under Shown. After a step one child must
    // remain; two would mean that a new model was added beside the copied one.
    GameObject* copy = app().instantiate(*shown);
    step();
    ASSERT_EQ(copy->child_count(), 1);  // the copied, empty parts are gone
    EXPECT_NE(copy->find_child("Model/Body")->get_component<MeshFilter>()->mesh, nullptr);
    // Here the copy is switched on after it was made, so the builder also has to work when
    // activation comes later.
    GameObject* from_template = app().instantiate(*obj("Template"));
    from_template->set_active(true);
    step();
    EXPECT_NE(from_template->find_child("Model/Body")->get_component<MeshFilter>()->mesh, nullptr);
}

}  // namespace
}  // namespace sy
