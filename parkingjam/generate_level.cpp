/*
 * Builds one parking-jam level from its record, as a routine that runs over many frames while
 * automatic physics is off. Generate picks the level index and reads the record through
 * LoadRecord, which hands the reader the template counts and footprints gathered by counts(). It
 * then places the lot, vehicles, obstacles and pedestrians in that order, since vehicles need the
 * lot's walls and path, and the tutorial needs the vehicles. After that it fills in the level
 * state, lifts the loading screen and enables swiping. Paths that give up early turn physics back
 * on first, and the behaviour removes itself a few seconds after success.
 */
#include "parkingjam/generate_level.hpp"

#include <glm/gtc/quaternion.hpp>

#include "core/level_load_failed.hpp"
#include "core/save_data.hpp"
#include "core/strict_fields.hpp"
#include "parkingjam/character_info.hpp"
#include "parkingjam/hurdle.hpp"
#include "parkingjam/hurdle_info.hpp"
#include "parkingjam/movement_script.hpp"
#include "parkingjam/parking_jam_level.hpp"
#include "parkingjam/swipe_manager.hpp"
#include "parkingjam/tutorial.hpp"
#include "parkingjam/waypoints.hpp"
#include "platform/device/device.hpp"
#include "platform/physics3d/collider3d.hpp"
#include "platform/physics3d/physics3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_loader.hpp"
#include "platform/scene/scene_manager.hpp"

namespace sy {

namespace {

// The walker's crossing (the pedestrian's third child) is laid along its walking line: from a cell's width
// before the first waypoint to one past the last, kept 0.25 short of both ends, so the vehicles parked
// around it stand clear of it and any vehicle driven onto it meets it.
void LayCrossing(GameObject& pedestrian, const WaypointInfo& w) {
    // The template's child order matters: Generate takes child 0 as the walking body and child 1
    // as the holder of the waypoints. A template without a third child simply has no crossing.
    GameObject* crossing = pedestrian.child_count() > 2 ? pedestrian.child(2) : nullptr;
    if (!crossing || w.waypointPOSArr.size() < 2) return;
    const glm::vec3 a = w.waypointPOSArr.front();
    const glm::vec3 b = w.waypointPOSArr.back();
    const glm::vec3 along(b.x - a.x, 0.0f, b.z - a.z);
    const float span = glm::length(along);
    // When the first and last waypoint coincide on the ground, the line has no direction and the
    // division by span below would fail, so the crossing stays where its template put it.
    if (span < 1e-3f) return;
    // The spacing is read from the first two waypoints alone. With waypoints at z = 0, 2, 4, 6 and
    // 8, span is 8 and step 2, so length is 9.5 and the crossing reaches 0.75 past each end.
    const float step = glm::length(glm::vec3(w.waypointPOSArr[1].x - a.x, 0.0f, w.waypointPOSArr[1].z - a.z));
    const float length = span + step - 0.5f;
    const glm::vec3 mid((a.x + b.x) * 0.5f, 0.0f, (a.z + b.z) * 0.5f);
    // Height is fixed at 0 whatever the waypoints' own height is, so the crossing lies flat on the
    // ground plane.
    crossing->set_position(mid);
    // Looking at a point one unit further along the line turns the crossing's z axis onto it,
    // which is why the box and the stripes below carry the length in z.
    crossing->look_at(mid + along / span);
    if (BoxCollider* box = crossing->get_component<BoxCollider>()) {
        box->size.z = length;
        box->rebuild();
    }
    if (GameObject* stripes = crossing->child_count() > 0 ? crossing->child(0) : nullptr)
        stripes->local_scale = {1.0f, 1.0f, length};
}

}  // namespace


namespace {
// Records hold angles in degrees and glm expects radians: (0, 90, 0) becomes a quarter turn about
// y.
glm::quat from_euler(const glm::vec3& e) { return glm::quat(glm::radians(e)); }
}  // namespace

// The name given to op() must stay equal to the one Generate passes to invoke(), as the delayed
// removal is asked for by that string.
void GenerateLevel::describe(Describe<GenerateLevel>& d) {
    d.field("levelNum", &GenerateLevel::levelNum)
        .field("vehiclesContainerGO", &GenerateLevel::vehiclesContainerGO)
        .field("hurdlesContainerGO", &GenerateLevel::hurdlesContainerGO)
        .field("charactersContainerGO", &GenerateLevel::charactersContainerGO)
        .field("tutorialPrefab", &GenerateLevel::tutorialPrefab)
        .field("vehiclePrefabsArr", &GenerateLevel::vehiclePrefabsArr)
        .field("hurdlesPrefabsArr", &GenerateLevel::hurdlesPrefabsArr)
        .field("characterPrefabsArr", &GenerateLevel::characterPrefabsArr)
        .field("patchPrefabsArr", &GenerateLevel::patchPrefabsArr)
        .field("camTransformsArr", &GenerateLevel::camTransformsArr)
        .field("scrLevelsArr", &GenerateLevel::scrLevelsArr)
        .field("_swipeManager", &GenerateLevel::_swipeManager)
        .field("_parkingJamLevel", &GenerateLevel::_parkingJamLevel)
        .op("DestroyGO", &GenerateLevel::DestroyGO);
}

namespace {
// The footprint of a vehicle template: the size of its solid box collider, across and along.
std::optional<glm::vec2> vehicle_size(const nlohmann::json& doc) {
    // The first box that is not a trigger and has numeric x and z sizes decides; later ones are
    // not looked at. Height is dropped because placement is a matter of the ground plane.
    if (!doc.contains("components") || !doc["components"].is_array()) return std::nullopt;
    for (const auto& c : doc["components"])
        if (c.is_object() && c.value("type", "") == "BoxCollider" && !c.value("isTrigger", false) && c.contains("size") &&
            c["size"].is_array() && c["size"].size() == 3 && c["size"][0].is_number() && c["size"][2].is_number())
            return glm::vec2(c["size"][0].get<float>(), c["size"][2].get<float>());
    return std::nullopt;
}

// Half the inside of a lot template: how far its "PARKING WALLS" stand from its centre.
std::optional<glm::vec2> lot_half_size(const nlohmann::json& doc) {
    if (!doc.contains("children") || !doc["children"].is_array()) return std::nullopt;
    for (const auto& c : doc["children"]) {
        if (!c.is_object() || c.value("name", "") != "PARKING WALLS" || !c.contains("children")) continue;
        // Each axis keeps the largest distance of any wall from the centre, so the walls' order
        // and sign do not matter: walls at x = -6 and 6 and at z = -9 and 9 give (6, 9).
        glm::vec2 half{0.0f};
        for (const auto& wall : c["children"])
            if (wall.is_object() && wall.contains("position") && wall["position"].is_array() && wall["position"].size() == 3 &&
                wall["position"][0].is_number() && wall["position"][2].is_number())
                half = glm::max(half, glm::abs(glm::vec2(wall["position"][0].get<float>(), wall["position"][2].get<float>())));
        // Both axes must have been found; a walls object that yields only one is passed over and
        // the search goes on.
        if (half.x > 0.0f && half.y > 0.0f) return half;
    }
    return std::nullopt;
}
}  // namespace

// The record's envPatchIndex selects both a lot and a camera pose, so only indices present in both
// lists count: 5 lots with 4 poses give 4.
LevelTemplateCounts GenerateLevel::counts() const {
    LevelTemplateCounts c{static_cast<int>(vehiclePrefabsArr.size()), static_cast<int>(hurdlesPrefabsArr.size()),
                          static_cast<int>(characterPrefabsArr.size()),
                          static_cast<int>(std::min(patchPrefabsArr.size(), camTransformsArr.size())), {}, {}};
    // The sizes come from the templates themselves; a template without them leaves the placement unchecked.
    try {
        // Sizes are pushed in template order, one for each template, so that a template index also
        // finds its size. That is why a missing size raises an error instead of being skipped,
        // which would shift the later ones.
        for (const std::string& name : vehiclePrefabsArr) {
            const auto size = vehicle_size(app().scenes().prefab_doc(name));
            if (!size) throw SceneError(name + ": no box collider");
            c.vehicleSizes.push_back(*size);
        }
        for (size_t i = 0; i < static_cast<size_t>(c.patches); ++i) {
            const auto half = lot_half_size(app().scenes().prefab_doc(patchPrefabsArr[i]));
            if (!half) throw SceneError(patchPrefabsArr[i] + ": no walls");
            c.lotHalfSizes.push_back(*half);
        }
    } catch (const SceneError&) {
        // Both lists are emptied together, even if one was complete, so the reader gets either all
        // sizes or none.
        c.vehicleSizes.clear();
        c.lotHalfSizes.clear();
    }
    return c;
}

// The index is zero-based while messages and the reader use the level number: index 11 with 10
// records reports level 12. On failure nothing is returned and error holds the text for the log.
std::optional<LevelData> GenerateLevel::LoadRecord(int index, std::string& error) const {
    if (index < 0 || index >= static_cast<int>(scrLevelsArr.size())) {
        error = "Parking Jam level " + std::to_string(index + 1) + " has no record (the game has " +
                std::to_string(scrLevelsArr.size()) + ")";
        return std::nullopt;
    }
    // Generate uses the record's template indices directly on the prefab lists, so a record has to
    // fit the counts passed here.
    return ReadLevelData(app().content_path(scrLevelsArr[static_cast<size_t>(index)]), index + 1, counts(), error);
}

void GenerateLevel::on_enable() {
    // Enabling the object again must not start a second routine, which would build another lot
    // over the first. The flag is never reset here, so a failed build is not retried either.
    if (started_) return;
    started_ = true;
    start_routine(Generate());
}

// The generator shares its object with the level it built, so only the behaviour goes.
void GenerateLevel::DestroyGO() { app().destroy(this); }

Routine GenerateLevel::Generate() {
    Physics3D& physics = app().system<Physics3D>();
    // Objects appear over several frames, so simulation waits until the level is complete. Any new
    // early exit below must switch it back on, as the existing ones do.
    physics.auto_simulation = false;
    co_await wait_realtime(delay1);

    // References set in the scene win, and the lookups only fill gaps. Either may still be null
    // afterwards, hence the checks on sm and lvl further down.
    if (!_swipeManager) _swipeManager = SwipeManager::instance();
    if (!_parkingJamLevel) _parkingJamLevel = app().find_object_of_type<ParkingJamLevel>(true);
    SwipeManager* sm = _swipeManager.get();
    ParkingJamLevel* lvl = _parkingJamLevel.get();

    std::string error;
    std::optional<LevelData> preset = LoadRecord(levelNum, error);
    // The level number set in the scene is honoured only when its record is a car-out level.
    // Otherwise the saved progress decides, and as that is one-based, a saved 7 loads index 6.
    if (!preset || !preset->isCarOutLevel) levelNum = SaveData::Instance().ParkingJamLevel - 1;
    if (preset && preset->isCarOutLevel) record = std::move(preset);
    else record = LoadRecord(levelNum, error);
    if (!record) {
        // A broken record is not played in place of another (its caption and its progress would not match):
        // the player is told and taken back to the hub.
        app().log().error(error);
        physics.auto_simulation = true;
        const std::string file = levelNum >= 0 && levelNum < static_cast<int>(scrLevelsArr.size())
                                     ? file_label(scrLevelsArr[static_cast<size_t>(levelNum)], true)
                                     : "Parking Jam level " + std::to_string(levelNum + 1);
        // The callback may run after the swipe manager is gone, so it holds a handle and checks
        // it, and loads the hub scene itself when the handle is empty.
        Handle<SwipeManager> keep(sm);
        App* a = &app();
        LevelLoadFailed::Show(app(), file, [a, keep] {
            if (SwipeManager* s = keep.get()) s->Home();
            else a->scenes().load("DummyPortrait");
        });
        co_return;
    }
    // R refers to the member record, which must therefore stay unchanged until the routine has
    // finished.
    const LevelData& R = *record;

    // Camera and lot.
    GameObject* cam_pose = camTransformsArr[static_cast<size_t>(R.envPatchIndex)].get();
    if (sm)
        if (GameObject* cam = sm->levelCam.get()) {
            if (cam_pose) {
                cam->set_position(cam_pose->position());
                cam->set_rotation(cam_pose->rotation());
            }
            cam->set_active(true);
        }
    GameObject* patch = app().instantiate_prefab(patchPrefabsArr[static_cast<size_t>(R.envPatchIndex)]);
    if (!patch) {
        app().log().error("Parking Jam level " + std::to_string(levelNum + 1) + ": the lot template \"" +
                          patchPrefabsArr[static_cast<size_t>(R.envPatchIndex)] + "\" cannot be made");
        physics.auto_simulation = true;
        co_return;
    }
    patch->set_position(game_object().position());
    patch->set_rotation(game_object().rotation());
    if (lvl) lvl->envGO = patch;
    // The three variants are collected before any is destroyed, so that a removal cannot shift the
    // child indices. With envNum 1, child 1 is switched on and children 0 and 2 go.
    std::vector<GameObject*> variants;
    for (int i = 0; i < 3; ++i) variants.push_back(patch->child(i));
    for (int i = 0; i < 3; ++i)
        if (GameObject* v = variants[static_cast<size_t>(i)]) {
            if (i == R.envNum) v->set_active(true);
            else app().destroy(v);
        }
    GameObject* walls = app().find("PARKING WALLS");
    GameObject* path = app().find("LEVEL PATH");
    const std::string lot_name = patchPrefabsArr[static_cast<size_t>(R.envPatchIndex)];
    // A defective lot is only logged and the build carries on.
    if (!walls || walls->child_count() < 4 || !path || path->child_count() < 4)
        app().log().error("Parking Jam level " + std::to_string(levelNum + 1) + ": the lot \"" + lot_name + "\" lacks " +
                          (!walls || walls->child_count() < 4 ? "\"PARKING WALLS\" with four walls"
                                                              : "\"LEVEL PATH\" with four waypoints") +
                          "; vehicles cannot leave it");
    co_await wait_realtime(delay1);

    // Vehicles, one per step.
    GameObject* vehicles = vehiclesContainerGO.get();
    for (size_t i = 0; i < R.vehiclePrefabIndexArr.size(); ++i) {
        GameObject* v = app().instantiate_prefab(vehiclePrefabsArr[static_cast<size_t>(R.vehiclePrefabIndexArr[i])]);
        if (!v) continue;
        // The vehicle stays inactive while its pose, direction, walls and waypoints are filled in,
        // and is switched on as the last step.
        v->set_active(false);
        v->set_position(R.vehiclePOSArr[i]);
        v->set_rotation(from_euler(R.vehicleROTArr[i]));
        if (MovementScript* ms = v->get_component<MovementScript>()) {
            ms->isWaiting = false;
            // The direction code sets at most one of the four flags: 2, for instance, sets only
            // forwardAlongPositiveX.
            const int dir = LotDirectionOf(R.vehicleROTArr[i]);
            ms->forwardAlongPositiveZ = dir == 0;
            ms->forwardAlongNegativeZ = dir == 1;
            ms->forwardAlongPositiveX = dir == 2;
            ms->forwardAlongNegativeX = dir == 3;
            // Entries from the template are dropped first, so both lists end with exactly four, in
            // the child order of the lot. A missing walls or path object gives null entries,
            // keeping the length the same.
            ms->parkingWalls.clear();
            ms->waypointsArr.clear();
            for (int k = 0; k < 4; ++k) {
                ms->parkingWalls.emplace_back(walls ? walls->child(k) : nullptr);
                ms->waypointsArr.emplace_back(path ? path->child(k) : nullptr);
            }
        }
        v->set_parent(vehicles, true);
        v->set_active(true);
        co_await wait_realtime(delay01);
    }

    // The first level teaches the swipe on its first three vehicles.
    if (levelNum == 0 && !tutorialPrefab.empty() && vehicles) {
        if (GameObject* t = app().instantiate_prefab(tutorialPrefab)) {
            t->set_position(game_object().position());
            t->set_rotation(game_object().rotation());
            if (Tutorial* tut = t->get_component<Tutorial>())
                for (int k = 0; k < 3 && k < vehicles->child_count(); ++k) tut->AddCar(*vehicles->child(k));
        }
        co_await wait_realtime(delay1);
    }

    // Obstacles.
    GameObject* hurdles = hurdlesContainerGO.get();
    for (size_t j = 0; j < R.hurdlePrefabIndexArr.size(); ++j) {
        GameObject* h = app().instantiate_prefab(hurdlesPrefabsArr[static_cast<size_t>(R.hurdlePrefabIndexArr[j])]);
        if (!h) continue;
        h->set_active(false);
        h->set_position(R.hurdlePOSArr[j]);
        h->set_rotation(from_euler(R.hurdleROTArr[j]));
        h->local_scale = R.hurdleSCLArr[j];
        if (HurdleInfo* info = h->get_component<HurdleInfo>()) info->prefabIndex = R.hurdlePrefabIndexArr[j];
        h->set_parent(hurdles, true);
        // The recorded scale is meant relative to the container. It is set again because attaching
        // to a parent while keeping the world pose can alter the local scale.
        h->local_scale = R.hurdleSCLArr[j];
        h->set_active(true);
    }
    co_await wait_realtime(delay1);

    // Pedestrians and their walking lines.
    GameObject* people = charactersContainerGO.get();
    for (size_t j = 0; j < R.characterPrefabIndexArr.size(); ++j) {
        GameObject* c = app().instantiate_prefab(characterPrefabsArr[static_cast<size_t>(R.characterPrefabIndexArr[j])]);
        if (!c) continue;
        c->set_position(R.characterPOSArr[j]);
        c->set_rotation(from_euler(R.characterROTArr[j]));
        if (CharacterInfo* info = c->get_component<CharacterInfo>()) info->prefabIndex = R.characterPrefabIndexArr[j];
        GameObject* body = c->child(0);
        GameObject* holder = c->child(1);
        Waypoints* walker = body ? body->get_component<Waypoints>() : nullptr;
        if (walker && holder) {
            const WaypointInfo& w = R.characterWPArr[j];
            // The template's own waypoints give way to the recorded ones, which become objects
            // named WP0, WP1 and so on, in walking order.
            walker->waypoints.clear();
            for (int e = 0; e < w.waypointsCount; ++e) {
                GameObject* wp = app().create_object("WP" + std::to_string(e));
                wp->set_position(w.waypointPOSArr[static_cast<size_t>(e)]);
                wp->set_rotation(from_euler(w.waypointROTArr[static_cast<size_t>(e)]));
                // The points hang under the holder, beside the body and not beneath it, so they do
                // not move along with the walker.
                wp->set_parent(holder, true);
                walker->waypoints.emplace_back(wp);
            }
            LayCrossing(*c, w);
        }
        c->set_parent(people, true);
    }

    // Level state.
    if (lvl) {
        lvl->totalVehicles = static_cast<int>(R.vehiclePrefabIndexArr.size());
        lvl->totalMoves = R.totalMoves;
        lvl->isBossLevel = R.isBossLevel;
        lvl->isCarOutLevel = R.isCarOutLevel;
        if (R.hasCharactersInIt) lvl->characters = people;
        if (GameObject* bar = lvl->countBar.get()) bar->set_active(true);
        // The counter is refreshed only after the totals above are set, so that it can show this
        // level's numbers.
        lvl->UpdateCounter();
    }

    // A phone with plenty of memory that still cannot hold 29 frames a second draws at a lower resolution.
    if (app().device().system_memory_mb() >= 2561) {
        // Two frames, delay1 apart, must both be slow, so one long frame left over from building
        // does not lower the resolution. A frame of 0.04 s is 25 a second and counts; 0.033 s is
        // about 30 and does not. A zero time is ignored.
        int slow = 0;
        const float dt = app().time().unscaled_delta_time;
        if (dt > 0.0f && 1.0f / dt < 29.0f) ++slow;
        co_await wait_realtime(delay1);
        const float dt2 = app().time().unscaled_delta_time;
        if (dt2 > 0.0f && 1.0f / dt2 < 29.0f) ++slow;
        if (slow >= 2) app().device().set_resolution(720, 1280, true);
    }

    if (sm) {
        if (GameObject* l = sm->LoadingScreen.get()) l->set_active(false);
        // Swipes are accepted only now, when all vehicles stand in place with their walls and
        // waypoints.
        sm->swipingEnabled = true;
        sm->popupCheckerAfterLevelGenerated();
    }
    physics.auto_simulation = true;
    generated = true;
    // The removal is delayed and goes by name to DestroyGO, which takes away this behaviour and
    // leaves the level standing.
    invoke("DestroyGO", 3.5f);
}

}  // namespace sy
