#!/usr/bin/env python3
"""Adds the other driving modes to the driving scenes. Builds content/scenes/GamePlay.json from
tools/gameplay_scene.py and adds: the GT_STUNTS, Challege and Hard level sets (content/levels/<mode>/), the
races' opponents, ranking and HUD position, and the five environments (content/prefabs/Environments.json).
Builds content/scenes/ParkingMode.json from the same scene: the twenty parking levels
(content/prefabs/ParkingLevelNN.json), three parking surroundings, the bay bar, the life icons and a high
chase camera that shows the bay.

Run from the repository root after the generators it reads:
  python3 tools/gameplay_scene.py && python3 tools/mode_scenes.py
"""
import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gameplay_scene as gs  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SETS = [("GtStunts", "gt_stunts", "gtStuntsLevels"), ("Challenge", "challege", "ChallegeLevels"), ("Hard", "hard", "HardLevels")]


def find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
    raise KeyError(name)


def child(obj, name):
    return find(obj.get("children", []), name)


def track_levels(folder, parent, race):
    out = []
    for i in range(15):
        name = "Level %d" % (i + 1)
        comps = [{"type": "TrackLevel", "file": "levels/%s/level_%02d.json" % (folder, i + 1)}]
        children = [{"name": "SpawnPoint"}, {"name": "Finish"}]
        if race:
            base = "Levels/%s/%s" % (parent, name)
            comps += [{"type": "TrackRacePath", "racePath": base + "/RacePath", "grid": base + "/Grid"},
                      {"type": "AiCarsSpawner", "ObjectsSpawnInfo": [
                          {"objectToSpawn": "OpponentCar", "spawnPoint": base + "/Grid/Slot%d" % k} for k in (1, 2, 3)]},
                      {"type": "OpponentsStart"}]
            children += [{"name": "RacePath", "components": [{"type": "WaypointPath"}]},
                         {"name": "Grid", "children": [{"name": "Slot%d" % k} for k in (1, 2, 3)]}]
        out.append({"name": name, "active": False, "components": comps, "children": children})
    return out


def level_entries(parent, count, instruction):
    return [{"LevelObject": "Levels/%s/Level %d" % (parent, i + 1), "playerSpawnPoint": "Levels/%s/Level %d/SpawnPoint" % (parent, i + 1),
             "Objectives": [{"FinishPoint": "Levels/%s/Level %d/Finish" % (parent, i + 1), "Instruction": instruction}]}
            for i in range(count)]


def controller_of(scene):
    gc = find(scene["objects"], gs.GC)
    return next(c for c in gc["components"] if c["type"] == "Vela_GameController")


def add_environments(scene):
    scene["objects"].insert(2, {"prefab": "Environments", "name": "Environments"})


def add_rank_hud(scene):
    hud = child(find(scene["objects"], "Canvas"), "Hud")
    hud["children"].append(gs.ui("Rank", [gs.rt((40, -180), (300, 90), (0, 1), (0, 1)), gs.text("", 54, "#ffe066", alignment="MiddleLeft"),
                                          {"type": "RaceRankText"}]))


def opponent_panel():
    """The panel before a race: the player's portrait and name beside the first opponent's, Back and Race."""
    p = "Canvas/OpponentPanel"
    race_button = gs.button("Next", "RACE", "#2b8a3e", (260, -260), (360, 120), [gs.call(p, "Next")])
    race_button["components"][2]["interactable"] = False  # until both racers are shown
    racer = lambda side, x: [gs.ui(side + "Avatar", [gs.rt((x, 60), (220, 220)), gs.image("#ffffff", raycast=False)]),
                             gs.ui(side + "Name", [gs.rt((x, -100), (520, 70)), gs.text("", 42, "#14263f")])]
    return gs.ui("OpponentPanel", [gs.rt(stretch=True), gs.image("#000000a0"),
                                   {"type": "OpponentSelection", "raceStartCountDown": "CountDown",
                                    "playerAvaters": ["textures/menus/avatar_%d.png" % i for i in range(8)],
                                    "playerAvatarUi": p + "/Card/MeAvatar", "opponentAvatarUi": p + "/Card/ThemAvatar",
                                    "playerNameUi": p + "/Card/MeName", "opponentNameUi": p + "/Card/ThemName",
                                    "nextBtn": p + "/Card/Next"}], [
        gs.ui("Card", [gs.rt((0, 0), (1300, 720)), gs.image("#fffaf0", 40), gs.safe()],
              [gs.ui("Title", [gs.rt((0, 290), (1000, 100)), gs.text("RACE!", 80, "#e8590c")]),
               gs.ui("Vs", [gs.rt((0, 60), (200, 120)), gs.text("VS", 90, "#495057")])] + racer("Me", -330) + racer("Them", 330) +
              [gs.button("Back", "BACK", "#868e96", (-260, -260), (360, 120), [gs.call(p, "Back")]),
               race_button])],
        active=False)


def time_trial_dialog():
    """The time trial's result: the time, and home, retry and the track list. It pays and saves nothing."""
    path = "Canvas/Dialogs/TimeTrialComplete/Card"
    return gs.ui("TimeTrialComplete", [gs.rt(stretch=True), {"type": "BackKey", "onBack": [gs.gc_call("MainMenu")]}], [gs.dim(), gs.card((820, 640), [
        gs.title("Time Trial", "#1971c2", 220, 90),
        gs.ui("Caption", [gs.rt((0, 90), (700, 60)), gs.text("Your time", 40, "#495057", bold=False)]),
        gs.ui("Time", [gs.rt((0, 0), (700, 120)), gs.text("00:00.00", 96, "#e67700")]),
        gs.ui("Buttons", [gs.rt((0, -200), (760, 120))], [
            gs.button("Home", "Home", "#339af0", (-250, 0), (220, 110), [gs.gc_call("MainMenu")], 44),
            gs.button("Retry", "Retry", "#fd7e14", (0, 0), (220, 110), [gs.gc_call("RetryLevel")], 44),
            gs.button("Next", "Tracks", "#40c057", (250, 0), (220, 110), [gs.gc_call("NextLevel")], 44)])])], active=False)


def add_free_roam(scene, gc):
    """Free roam's open map, built from content/levels/free/ when it is played."""
    levels = find(scene["objects"], "Levels")
    levels["children"].append({"name": "Free", "children": [
        {"name": "Level 1", "active": False, "components": [{"type": "FreeRoamLevel", "file": "levels/free/stunt_park.json"}],
         "children": [{"name": "SpawnPoint"}]}]})
    gc["freeModeLevels"] = [{"LevelObject": "Levels/Free/Level 1", "playerSpawnPoint": "Levels/Free/Level 1/SpawnPoint", "Objectives": []}]


def add_time_trial(scene, gc):
    dialogs = child(find(scene["objects"], "Canvas"), "Dialogs")
    dialogs["children"].append(time_trial_dialog())
    gc["Game_Elements"]["timeTrialComplete"] = "Canvas/Dialogs/TimeTrialComplete"
    gc["Game_Elements"]["timeTrialTimeText"] = "Canvas/Dialogs/TimeTrialComplete/Card/Time"


def gameplay():
    scene = gs.build()
    levels = find(scene["objects"], "Levels")
    gc = controller_of(scene)
    texts = {"GtStunts": "Pull off the stunts and reach the finish!", "Challenge": "Keep to the beams and reach the finish!",
             "Hard": "Finish first!"}
    for parent, folder, field in SETS:
        child(levels, parent)["children"] = track_levels(folder, parent, parent == "Hard")
        gc[field] = level_entries(parent, 15, texts[parent])
    # Time trial runs on the MegaRamp tracks against the HUD clock; free roam has its own open map.
    gc["levels_array"] = copy.deepcopy(gc["megaRampLevels"])
    add_free_roam(scene, gc)
    add_time_trial(scene, gc)
    scene["objects"].append({"name": "RankManager", "components": [{"type": "RankManager"}]})
    add_environments(scene)
    add_rank_hud(scene)
    canvas = find(scene["objects"], "Canvas")
    canvas["children"].insert(len(canvas["children"]) - 1, opponent_panel())
    # Every player car is a racer: its clock and progress feed the ranking.
    for player in find(scene["objects"], "Players")["children"]:
        player["components"].append({"type": "VehicleStats", "racerName": "You"})
    return scene


def surroundings():
    """Three parking surroundings: a city lot, a harbour, a garden car park. Dressing only, no colliders."""
    def block(name, pos, size, colour):
        return gs.mesh(name, "Box", "Crate", position=pos, colour=colour, size=list(size))
    lot = {"name": "CityLot", "active": False, "children": [
        block("Tower%d" % i, (x, h / 2, z), (20, h, 20), c) for i, (x, z, h, c) in enumerate(
            [(-70, 40, 60, "#8d939c"), (70, 30, 80, "#6f7886"), (-60, 110, 45, "#a8a39a"), (80, 120, 70, "#4f6f8f"), (0, 160, 90, "#c2bdb2")])]}
    harbour = {"name": "Harbour", "active": False, "children": [
        gs.mesh("Water", "Plane", "Default", position=(0, -0.2, 60), colour="#2f6f9f", size=[600, 1, 600])] + [
        block("Container%d" % i, (x, 1.3, z), (6, 2.6, 2.6), c) for i, (x, z, c) in enumerate(
            [(-40, 20, "#d9480f"), (-40, 24, "#1971c2"), (45, 60, "#2b8a3e"), (45, 64, "#f08c00"), (-45, 90, "#c92a2a")])]}
    garden = {"name": "Garden", "active": False, "children": [
        gs.mesh("Lawn", "Plane", "Default", position=(0, -0.1, 60), colour="#5c9a3c", size=[600, 1, 600])] + [
        {"name": "Tree%d" % i, "position": [x, 0, z], "children": [
            gs.mesh("Trunk", "Cylinder", "Crate", position=(0, 2, 0), colour="#6b4a2b", radius=0.5, height=4),
            gs.mesh("Crown", "Sphere", "Crate", position=(0, 5.5, 0), colour="#3f8a3a", radius=3)]}
        for i, (x, z) in enumerate([(-30, 0), (30, 10), (-35, 50), (35, 70), (-30, 100), (30, 120)])]}
    return {"name": "Surroundings", "children": [lot, harbour, garden]}


def parking(gameplay_scene):
    scene = copy.deepcopy(gameplay_scene)
    scene["_comment"] = "Generated by tools/mode_scenes.py; edit the generators, not this file."
    levels = find(scene["objects"], "Levels")
    for o in levels["children"]:
        o["children"] = []
    child(levels, "Parking")["children"] = [{"prefab": "ParkingLevel%02d" % (i + 1), "name": "Level %d" % (i + 1), "active": False}
                                             for i in range(20)]
    gc = controller_of(scene)
    for field in ("megaRampLevels", "gtStuntsLevels", "ChallegeLevels", "HardLevels", "freeModeLevels"):
        gc[field] = []
    gc["parkingLevels"] = [{"LevelObject": "Levels/Parking/Level %d" % (i + 1), "playerSpawnPoint": "Levels/Parking/Level %d/SpawnPoint" % (i + 1),
                            "Objectives": [], "coinsReward": 100 + 20 * i} for i in range(20)]
    gc["levels_array"] = copy.deepcopy(gc["parkingLevels"])
    gc["parkingEnvironments"] = ["Surroundings/CityLot", "Surroundings/Harbour", "Surroundings/Garden"]
    gc["parkingPanel"] = "Canvas/ParkingPanel"
    gc["parkingFill"] = "Canvas/ParkingPanel/Bar/Fill"
    gc["lifeSprites"] = ["Canvas/Lives/Life%d" % i for i in range(3)]
    scene["objects"].append(surroundings())
    scene["objects"] = [o for o in scene["objects"] if o.get("name") != "RankManager"]
    canvas_children = find(scene["objects"], "Canvas")["children"]
    canvas_children[:] = [c for c in canvas_children if c.get("name") != "OpponentPanel"]
    canvas = find(scene["objects"], "Canvas")
    canvas["children"].insert(3, gs.ui("ParkingPanel", [gs.rt((0, -170), (620, 120), (0.5, 1), (0.5, 1)), gs.image("#000000a0", 30, raycast=False)], [
        gs.ui("Caption", [gs.rt((0, 28), (600, 50)), gs.text("HOLD IN THE BAY", 38)]),
        gs.ui("Bar", [gs.rt((0, -22), (560, 34)), gs.image("#ffffff40", 17, raycast=False)], [
            gs.ui("Fill", [gs.rt((0, 0), (552, 26)), gs.image("#40c057", 13, raycast=False, imageType="Filled", fillMethod="Horizontal", fillAmount=0)])])],
        active=False))
    canvas["children"].insert(4, gs.ui("Lives", [gs.rt((180, -60), (300, 90), (0, 1), (0, 1))], [
        gs.ui("Life%d" % i, [gs.rt((-90 + 90 * i, 0), (72, 72)), gs.image("#ff6b6b", 36, raycast=False)]) for i in range(3)]))
    # Parking has no opening cut-scene to release the car, so its templates start unfrozen.
    for player in find(scene["objects"], "Players")["children"]:
        for c in player["components"]:
            if c["type"] == "Rigidbody":
                c["constraints"] = 0
    # A high camera behind the car that shows the lane and the bay.
    cam = find(scene["objects"], "VehicleCamera")
    for c in cam["components"]:
        if c["type"] == "ChaseCamera":
            c.update({"distance": 7.0, "height": 9.0})
    return scene


def main():
    scene = gameplay()
    with open(os.path.join(ROOT, "content/scenes/GamePlay.json"), "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")
    with open(os.path.join(ROOT, "content/scenes/ParkingMode.json"), "w") as f:
        json.dump(parking(scene), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
