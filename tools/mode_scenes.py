#!/usr/bin/env python3
"""Adds the other driving modes to the driving scenes. Builds content/scenes/GamePlay.json from
tools/gameplay_scene.py and adds: the GT_STUNTS, Challege and Hard level sets (content/levels/<mode>/), the
races' opponents, ranking and HUD position, and the five environments (content/prefabs/Environments.json).
Builds content/scenes/ParkingMode.json from the same scene: the twenty parking levels
(content/prefabs/ParkingLevelNN.json), three parking surroundings, the bay bar, the life icons, the gear
button and a high chase camera that shows the lane and the bay.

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


def gameplay():
    scene = gs.build()
    levels = find(scene["objects"], "Levels")
    gc = controller_of(scene)
    texts = {"GtStunts": "Pull off the stunts and reach the finish!", "Challenge": "Keep to the beams and reach the finish!",
             "Hard": "Finish first!"}
    for parent, folder, field in SETS:
        child(levels, parent)["children"] = track_levels(folder, parent, parent == "Hard")
        gc[field] = level_entries(parent, 15, texts[parent])
    # Time trial runs on the MegaRamp tracks against the HUD clock; free roam drives them without a goal.
    gc["levels_array"] = copy.deepcopy(gc["megaRampLevels"])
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
    """Three parking surroundings: a city car park, a harbour, a garden. Each brings the ground around the
    lane and a far ring of dressing; every level adds its own near dressing for each (tools/parking_levels.py).
    Dressing only, no colliders. The grounds lie just above the environment's own ground, which they hide."""
    def block(name, pos, size, colour):
        return gs.mesh(name, "Box", "Crate", position=pos, colour=colour, size=list(size))

    def ground(colour):
        return gs.mesh("Ground", "Plane", "Default", position=(10, -0.012, 30), colour=colour, size=[800, 1, 800], subdivisions=2)
    lot = {"name": "CityLot", "active": False, "children": [ground("#8c8b87")] + [
        block("Tower%d" % i, (x, h / 2, z), (22, h, 22), c) for i, (x, z, h, c) in enumerate(
            [(-75, 40, 60, "#8d939c"), (85, 30, 80, "#6f7886"), (-70, 110, 45, "#a8a39a"), (85, 120, 70, "#4f6f8f"), (10, 150, 90, "#c2bdb2"),
             (-80, -40, 50, "#7d8a78"), (90, -50, 65, "#a8a39a"), (10, -80, 40, "#6f7886")])]}
    harbour = {"name": "Harbour", "active": False, "children": [ground("#2a6590")] + [
        {"name": "Ship%d" % i, "position": [x, 0, z], "rotation": [0, yaw, 0], "children": [
            gs.mesh("Hull", "Box", "Crate", position=(0, 1.5, 0), colour=hull, size=[14, 5, 60]),
            gs.mesh("Bridge", "Box", "Crate", position=(0, 7, -20), colour="#f1f3f5", size=[12, 8, 8])]}
        for i, (x, z, yaw, hull) in enumerate([(-70, 30, 10, "#1c3d5a"), (80, 70, -15, "#7a1f1f"), (0, 140, 80, "#2b2f36")])] + [
        {"name": "Crane%d" % i, "position": [x, 0, z], "children": [
            gs.mesh("Tower", "Box", "Crate", position=(0, 12, 0), colour="#e8590c", size=[2, 24, 2]),
            gs.mesh("Jib", "Box", "Crate", position=(0, 24, 8), colour="#e8590c", size=[1.5, 1.5, 26])]}
        for i, (x, z) in enumerate([(-48, -20), (62, 10), (-50, 95)])]}
    garden = {"name": "Garden", "active": False, "children": [ground("#5c9a3c")] + [
        {"name": "Tree%d" % i, "position": [x, 0, z], "children": [
            gs.mesh("Trunk", "Cylinder", "Crate", position=(0, 2, 0), colour="#6b4a2b", radius=0.5, height=4),
            gs.mesh("Crown", "Sphere", "Crate", position=(0, 5.5, 0), colour="#3f8a3a", radius=3)]}
        for i, (x, z) in enumerate([(-45, 0), (60, 10), (-45, 50), (65, 70), (-40, 100), (55, 120), (0, -40), (20, 110)])] + [
        gs.mesh("Pond", "Cylinder", "Default", position=(-60, 0.0, 70), colour="#4a90c2", radius=12, height=0.02, segments=24)]}
    return {"name": "Surroundings", "children": [lot, harbour, garden]}


def parking_hud(scene):
    """The parking HUD: no nitro and no coins to pick; a gear button for reverse; the bay bar and three lives."""
    canvas = find(scene["objects"], "Canvas")
    hud = child(canvas, "Hud")
    hud["children"] = [c for c in hud["children"] if c["name"] not in ("NitroBar",)]
    child(hud, "PickedCoins")["active"] = False
    instruction = child(hud, "Instruction")
    instruction["components"][0] = gs.rt((0, -50), (600, 76), (0.5, 1), (0.5, 1))
    child(instruction, "Text")["components"][1] = gs.text("Park in the glowing bay!", 36)
    controls = child(canvas, "Controls")
    controls["children"] = [c for c in controls["children"] if c["name"] != "Nitro"]
    gear = gs.hold_button("Gear", "D", "#2b8a3ecc", (-160, 430), (170, 170), "Gear", (1, 0))
    gear["components"].append({"type": "GearIndicator", "label": "Canvas/Controls/Gear/Label", "face": "Canvas/Controls/Gear"})
    gear["children"].append(gs.ui("Caption", [gs.rt((0, -112), (200, 44)), gs.text("GEAR", 30)]))
    controls["children"].append(gear)
    canvas["children"].insert(3, gs.ui("ParkingPanel", [gs.rt((0, -160), (620, 120), (0.5, 1), (0.5, 1)), gs.image("#000000a0", 30, raycast=False)], [
        gs.ui("Caption", [gs.rt((0, 28), (600, 50)), gs.text("HOLD IN THE BAY", 38)]),
        gs.ui("Bar", [gs.rt((0, -22), (560, 34)), gs.image("#ffffff40", 17, raycast=False)], [
            gs.ui("Fill", [gs.rt((0, 0), (552, 26)), gs.image("#40c057", 13, raycast=False, imageType="Filled", fillMethod="Horizontal", fillAmount=0)])])],
        active=False))
    canvas["children"].insert(4, gs.ui("Lives", [gs.rt((190, -40), (300, 100), (0, 1), (0, 1)), gs.safe(padding=10)], [
        gs.ui("Life%d" % i, [gs.rt((-90 + 95 * i, 0), (84, 84)), gs.image("#ffffff", raycast=False, sprite="textures/ui/heart.png")])
        for i in range(3)]))
    help_body = ("Drive into the glowing bay and hold still there until the bar is full.\n"
                 "GAS drives in the chosen gear, BRAKE stops; GEAR (or R) switches\n"
                 "between D and R while the car stands. LEFT and RIGHT steer.\n"
                 "Three touches of a wall, cone or car are forgiven: the fourth fails.")
    help_card = child(child(child(canvas, "Dialogs"), "HelpScreen"), "Card")
    child(help_card, "Body")["components"][1] = gs.text(help_body, 36, "#495057", bold=False)


def parking(gameplay_scene):
    scene = copy.deepcopy(gameplay_scene)
    scene["_comment"] = "Generated by tools/mode_scenes.py; edit the generators, not this file."
    levels = find(scene["objects"], "Levels")
    for o in levels["children"]:
        o["children"] = []
    child(levels, "Parking")["children"] = [{"prefab": "ParkingLevel%02d" % (i + 1), "name": "Level %d" % (i + 1), "active": False}
                                             for i in range(20)]
    gc = controller_of(scene)
    for field in ("megaRampLevels", "gtStuntsLevels", "ChallegeLevels", "HardLevels"):
        gc[field] = []
    gc["parkingLevels"] = [{"LevelObject": "Levels/Parking/Level %d" % (i + 1), "playerSpawnPoint": "Levels/Parking/Level %d/SpawnPoint" % (i + 1),
                            "Objectives": [], "coinsReward": 100 + 20 * i} for i in range(20)]
    gc["levels_array"] = copy.deepcopy(gc["parkingLevels"])
    gc["parkingEnvironments"] = ["Surroundings/CityLot", "Surroundings/Harbour", "Surroundings/Garden"]
    gc["parkingPanel"] = "Canvas/ParkingPanel"
    gc["parkingFill"] = "Canvas/ParkingPanel/Bar/Fill"
    gc["lifeSprites"] = ["Canvas/Lives/Life%d" % i for i in range(3)]
    scene["objects"].append(surroundings())
    # No race and no nitro in a parking level.
    scene["objects"] = [o for o in scene["objects"] if o.get("name") not in ("RankManager", "Nitro")]
    canvas_children = find(scene["objects"], "Canvas")["children"]
    canvas_children[:] = [c for c in canvas_children if c.get("name") != "OpponentPanel"]
    parking_hud(scene)
    # Parking has no opening cut-scene to release the car, so its templates start unfrozen.
    for player in find(scene["objects"], "Players")["children"]:
        for c in player["components"]:
            if c["type"] == "Rigidbody":
                c["constraints"] = 0
    # A high camera just behind the car, looking down at the road ahead of it, so the lane, the walls and
    # the bay read from above.
    cam = find(scene["objects"], "VehicleCamera")
    for c in cam["components"]:
        if c["type"] == "ChaseCamera":
            c.update({"distance": 9.0, "height": 16.0, "lookAhead": 6.0, "lookHeight": 0.0, "rotationDamping": 3})
    for c in child(cam, "Camera")["components"]:
        if c["type"] == "Camera":
            c["fieldOfView"] = 55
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
