#!/usr/bin/env python3
"""Builds the driving scene content/scenes/GamePlay.json: the level controller and its dialogs, the HUD and
the on-screen driving controls, the start countdown (gantry, flag person, background cars, three cameras),
two opening cut-scenes (a plane drop and a garage exit), the chase camera, the player vehicles of
content/config/vehicles.json and the fifteen MegaRamp levels of content/levels/megaramp/.

Levels are piece lists built into meshes and colliders when the level is played; this scene only names their
files. Run from the repository root: python3 tools/gameplay_scene.py
"""
import json
import math
import os
from scene_ui import image, main_action, not_focusable, rt, text, ui

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GC = "GameController"
MEGARAMP_LEVELS = 15


# ---- UI helpers ------------------------------------------------------------------------------------------
def label(value, size, color="#ffffff", bold=True, name="Label"):
    return ui(name, [rt(stretch=True), text(value, size, color, bold)])


def gc_call(op, arg=None):
    c = {"target": GC, "op": op, "component": "Vela_GameController"}
    if arg is not None:
        c["arg"] = arg
    return c


def call(target, op, component=None):
    c = {"target": target, "op": op}
    if component:
        c["component"] = component
    return c


def button(name, caption, colour, pos, size, calls, caption_size=52, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return ui(name, [rt(pos, size, anchor, pivot), image(colour, 34), {"type": "Button", "onClick": calls}],
              [ui("Shadow", [rt((0, -8), size), image("#00000030", 34, raycast=False)]),
               ui("Face", [rt((0, 0), size), image(colour, 34, raycast=False)]),
               label(caption, caption_size)])


def dim():
    return ui("Dim", [rt(stretch=True), image("#0b1f33b3")])


def safe(shrink=True, padding=20):
    return {"type": "SafeArea", "shrinkToFit": shrink, "padding": padding}


def card(size, children, colour="#fffaf0"):
    return ui("Card", [rt((0, 0), size), image(colour, 44, raycast=True), safe()],
              [ui("Shadow", [rt((0, -14), size), image("#00000026", 44, raycast=False)]),
               ui("Face", [rt((0, 0), size), image(colour, 44, raycast=False)])] + children)


def title(value, colour, y, size=80):
    return ui("Title", [rt((0, y), (780, 120)), text(value, size, colour)])


def coin_icon(pos, d=80):
    return ui("Coin", [rt(pos, (d, d)), image("#ffffff", raycast=False, sprite="textures/ui/coin.png")])


def stars(path, y):
    children = []
    for i, x in enumerate((-190, 0, 190)):
        children.append(ui("S%d" % (i + 1), [rt((x, 30 if i == 1 else 0), (150, 150)),
                                              {"type": "AudioSource", "clip": "star.wav", "playOnAwake": False},
                                              {"type": "Animator", "defaultState": "Pop",
                                               "states": [{"name": "Pop", "clip": "Pulse", "duration": 0.35, "amplitude": 0.25,
                                                           "loop": False, "next": ""}]}],
                           [ui("Shape", [rt((0, 0), (170, 170)), image("#ffc928", raycast=False, sprite="textures/ui/star.png")])],
                           active=False))
    backs = [ui("Back%d" % (i + 1), [rt((x, 30 if i == 1 else 0), (150, 150)),
                                     image("#00000030", raycast=False, sprite="textures/ui/star.png")])
             for i, x in enumerate((-190, 0, 190))]
    return ui("Stars", [rt((0, y), (640, 200)),
                        {"type": "starFxController", "delay": 0.3, "starFX": [path + "/Stars/S%d" % (i + 1) for i in range(3)]}],
              backs + children)


def counter_row(path, name, caption, y, colour="#14263f"):
    return ui(name + "Row", [rt((0, y), (640, 84)), image("#00000010", 30, raycast=False)], [
        ui("Caption", [rt((-150, 0), (320, 80)), text(caption, 40, "#495057", bold=False, alignment="MiddleLeft")]),
        coin_icon((110, 0), 60),
        ui(name, [rt((250, 0), (160, 80)), {"type": "AudioSource", "clip": "tick.wav", "playOnAwake": False},
                  {"type": "Animator", "defaultState": "Idle",
                   "states": [{"name": "Idle"}, {"name": "BLINK", "clip": "Pulse", "duration": 0.1, "amplitude": 0.12,
                                                 "loop": False, "next": "Idle"}]},
                  text("0", 54, colour, alignment="MiddleLeft"),
                  {"type": "DelayedCounter", "textUi": path + "/" + name + "Row/" + name,
                   "animator": path + "/" + name + "Row/" + name, "audioSfx": path + "/" + name + "Row/" + name,
                   "countingDuration": 1.2}])])


def complete_dialog(name, heading, colour, final=False):
    path = "Canvas/Dialogs/" + name + "/Card"
    buttons = [button("Home", "Home", "#339af0", (-250, 0), (220, 110), [gc_call("MainMenu")], 44),
               button("Retry", "Retry", "#fd7e14", (0, 0), (220, 110), [gc_call("RetryLevel")], 44)]
    if not final:
        buttons.append(main_action(button("Next", "Next", "#40c057", (250, 0), (220, 110), [gc_call("NextLevel")], 48)))
    else:
        main_action(buttons[0])
    body = [title(heading, colour, 330),
            stars(path, 190),
            counter_row(path, "RewardValue", "Level reward", 40),
            counter_row(path, "CollectedCoinsValue", "Coins collected", -55),
            counter_row(path, "TotalCoinsValue", "Total", -150, "#e67700"),
            button("Double", "2x Coins", "#f59f00", (-190, -255), (340, 90), [gc_call("twoXReward")], 44),
            button("WatchReplay", "Watch replay", "#7950f2", (190, -255), (340, 90), [gc_call("WatchReplay")], 40),
            ui("Buttons", [rt((0, -370), (760, 120))], buttons)]
    # The back key on a result leaves for the menus, as the home button does.
    return ui(name, [rt(stretch=True), {"type": "BackKey", "onBack": [gc_call("MainMenu")]}], [dim(), card((880, 900), body)], active=False)


def failed_dialog():
    path = "Canvas/Dialogs/LevelFailed/Card"
    return ui("LevelFailed", [rt(stretch=True), {"type": "BackKey", "onBack": [gc_call("MainMenu")]}], [dim(), card((820, 720), [
        title("Level Failed", "#e03131", 260, 90),
        ui("Reason", [rt((0, 90), (700, 160)), image("#fff0f0", 30, raycast=False)], [
            ui("Logo", [rt((-250, 0), (120, 120)), image("#e03131", 60, raycast=False)]),
            ui("Text", [rt((70, 0), (500, 140)), text("", 42, "#495057", bold=False)])], active=False),
        # The controller writes how far the run got; this stands when it cannot tell.
        ui("Pitch", [rt((0, -40), (760, 70)), text("Try again!", 36, "#495057", bold=False)]),
        ui("Buttons", [rt((0, -220), (760, 140))], [
            button("Home", "Home", "#339af0", (-180, 0), (300, 120), [gc_call("MainMenu")], 46),
            main_action(button("Retry", "Retry", "#fd7e14", (180, 0), (300, 120), [gc_call("RetryLevel")], 52))])])], active=False)


def pause_dialog():
    back = {"type": "BackKey", "onBack": [gc_call("ResumeGame"), call("Canvas/Dialogs/PauseMenu", "Hide")]}
    return ui("PauseMenu", [rt(stretch=True), {"type": "DialogSwitch"}, back], [dim(), card((760, 820), [
        title("Paused", "#343a40", 300),
        main_action(button("Resume", "Resume", "#40c057", (0, 150), (480, 120), [gc_call("ResumeGame"), call("Canvas/Dialogs/PauseMenu", "Hide")])),
        button("Retry", "Restart", "#fd7e14", (0, 10), (480, 120), [gc_call("ResumeGame"), gc_call("RetryLevel")]),
        button("Help", "How to play", "#845ef7", (0, -130), (480, 120), [call("Canvas/Dialogs/HelpScreen", "Show")]),
        button("Home", "Main menu", "#339af0", (0, -270), (480, 120), [call("Canvas/Dialogs/GameExit", "Show")])])], active=False)


def help_dialog():
    lines = ("Hold GAS to drive, BRAKE to slow down and reverse.\n"
             "LEFT and RIGHT steer; NITRO boosts while the bar lasts.\n"
             "Keyboard: arrows or WASD, Space for nitro, Esc pauses.\n"
             "Grab coins and stars, hit the ramps fast and land on four wheels!")
    return ui("HelpScreen", [rt(stretch=True), {"type": "DialogSwitch"}, {"type": "BackKey", "closeSelf": True}], [dim(), card((1100, 640), [
        title("How to play", "#343a40", 230),
        ui("Body", [rt((0, 20), (1000, 300)), text(lines, 38, "#495057", bold=False)]),
        button("Close", "Got it", "#40c057", (0, -220), (360, 110), [call("Canvas/Dialogs/HelpScreen", "Hide")])])], active=False)


def exit_dialog():
    return ui("GameExit", [rt(stretch=True), {"type": "DialogSwitch"}, {"type": "BackKey", "closeSelf": True}], [dim(), card((760, 520), [
        title("Leave the level?", "#343a40", 150, 64),
        ui("Pitch", [rt((0, 40), (680, 70)), text("Your progress in this run is lost.", 36, "#495057", bold=False)]),
        button("No", "Stay", "#40c057", (-170, -130), (280, 110), [call("Canvas/Dialogs/GameExit", "Hide")]),
        button("Yes", "Leave", "#e03131", (170, -130), (280, 110), [gc_call("ResumeGame"), gc_call("MainMenu")])])], active=False)


def hold_button(name, caption, colour, pos, size, virtual, anchor, shape=None):
    vpath = "Canvas/Controls/" + name
    comps = [rt(pos, size, anchor, (0.5, 0.5)), image(colour, size[0] // 2),
             {"type": "Button", "onPointerDown": [call(vpath, "Press", "VirtualButtonInput")],
              "onPointerUp": [call(vpath, "Release", "VirtualButtonInput")]},
             {"type": "VirtualButtonInput", "buttonName": virtual}]
    kids = [ui("Ring", [rt((0, 0), (size[0] - 16, size[1] - 16)), image("#ffffff30", (size[0] - 16) // 2, raycast=False)]),
            label(caption, 46 if len(caption) > 2 else 80)]
    return not_focusable(ui(name, comps, kids))


def controls():
    # Thumbs: steering on the left, pedals and nitro on the right.
    # They step aside while a pad or the keyboard drives, and come back with a touch.
    return ui("Controls", [rt(stretch=True), safe(shrink=False, padding=10), {"type": "OnScreenControls"}], [
        hold_button("Left", "\u25c0", "#00000070", (150, 160), (210, 210), "Left", (0, 0)),
        hold_button("Right", "\u25b6", "#00000070", (390, 160), (210, 210), "Right", (0, 0)),
        hold_button("Brake", "BRAKE", "#c92a2aa8", (-400, 140), (190, 190), "Brake", (1, 0)),
        hold_button("Gas", "GAS", "#2b8a3ea8", (-160, 170), (230, 230), "Gas", (1, 0)),
        hold_button("Nitro", "NOS", "#1971c2c0", (-160, 420), (170, 170), "NOS", (1, 0)),
    ], active=False)


def hud():
    coin_bar = ui("CoinBar", [rt((-40, -40), (300, 110), (1, 1), (1, 1)), image("#00000055", 55, raycast=False), safe(padding=10),
                              {"type": "RoyalItemDisplayer", "_itemDisplay": "Canvas/CoinBar/Count"}],
                  [coin_icon((-95, 0), 84), ui("Count", [rt((40, 0), (170, 100)), text("0", 60, "#ffe066", alignment="MiddleLeft")])],
                  active=False)
    # A pad pauses with Start and the keyboard with Escape; the focus leaves the button to the pointer.
    pause = ui("PauseButton", [rt((40, -40), (120, 120), (0, 1), (0, 1)), image("#ffffffe0", 32),
                               {"type": "Button", "focusable": False,
                                "onClick": [gc_call("PauseGame"), call("Canvas/Dialogs/PauseMenu", "Show")]}],
               [ui("BarL", [rt((-17, 0), (20, 56)), image("#495057", 6, raycast=False)]),
                ui("BarR", [rt((17, 0), (20, 56)), image("#495057", 6, raycast=False)])])
    # The word on a landing (air time, "Perfect landing!"), written by LandingFeedback.
    landing = ui("Landing", [rt((0, -250), (900, 130), (0.5, 1), (0.5, 1)), text("", 50, "#ffe066")], active=False)
    instruction = ui("Instruction", [rt((0, -50), (640, 90), (0.5, 1), (0.5, 1)), image("#00000055", 45, raycast=False)],
                     [ui("Text", [rt(stretch=True), text("", 40)])])
    # Below the nitro bar: the time trial's clock.
    timer = ui("Timer", [rt((0, -215), (280, 80), (0.5, 1), (0.5, 1)), image("#00000055", 40, raycast=False)],
               [ui("Text", [rt(stretch=True), text("00:00.00", 44)])], active=False)
    stars_row = ui("PickedCoins", [rt((-40, -160), (300, 90), (1, 1), (1, 1)), image("#00000040", 45, raycast=False)], [
        ui("Icon", [rt((-95, 0), (64, 64)), image("#8ce99a", raycast=False, sprite="textures/ui/coin.png")]),
        ui("Count", [rt((40, 0), (170, 90)), text("0", 50, "#ffe066", alignment="MiddleLeft"),
                     {"type": "DelayedCounter", "textUi": "Canvas/Hud/PickedCoins/Count", "countingDuration": 0.5}])])
    nitro = ui("NitroBar", [rt((60, -160), (440, 44), (0.5, 1), (0.5, 1)), image("#00000070", 22, raycast=False)], [
        ui("Fill", [rt((0, 0), (432, 36)), image("#4dabf7", 18, raycast=False, imageType="Filled", fillMethod="Horizontal")]),
        ui("Flare", [rt((0, 0), (36, 60), (0, 0.5), (0.5, 0.5)), image("#e7f5ffd0", 18, raycast=False)], active=False),
        ui("Caption", [rt((-300, 0), (130, 44)), text("NITRO", 30, "#d0ebff")])])
    # Under the pause button (and a race's position): always there in free roam, offered when the car is stuck.
    reset = button("ResetCar", "Reset car", "#e8590ce0", (40, -300), (260, 90), [call("Canvas/Hud", "ResetCar", "ResetCarOffer")],
                   caption_size=40, anchor=(0, 1), pivot=(0, 1))
    reset["active"] = False
    # Laid out for a wide screen; on a narrow free part it scales down whole.
    return ui("Hud", [rt(stretch=True), dict(safe(shrink=True, padding=10), minSize=[1280, 700]),
                      {"type": "ResetCarOffer", "button": "Canvas/Hud/ResetCar"}],
              [pause, instruction, timer, stars_row, nitro, reset, landing], active=False), coin_bar


def countdown_ui():
    def big(name, value, colour):
        return ui(name, [rt((0, 60), (420, 420)), image(colour, 210, raycast=False), safe()],
                  [label(value, 230 if len(value) == 1 else 150)], active=False)
    return [ui("CountDownText", [rt((0, -180), (360, 110), (0.5, 1), (0.5, 1)), text("", 70, "#ffffff"), safe()], active=False),
            big("Three", "3", "#e03131d0"), big("Two", "2", "#f59f00d0"), big("One", "1", "#f59f00d0"), big("Go", "GO!", "#2f9e44d0")]


def loading_screen():
    # While loading, the back key is swallowed.
    return ui("LoadingScreen", [rt(stretch=True), image("#12263a"), {"type": "BackKey"}], [ui("Content", [rt(stretch=True), safe()], [
        ui("Logo", [rt((0, 180), (560, 140)), text("STUNT<color=#ffc93c>YARD</color>", 100)]),
        ui("Label", [rt((0, 30), (500, 90)), text("Loading...", 56, "#c5d3e0", bold=False)]),
        ui("Track", [rt((0, -80), (540, 44)), image("#ffffff30", 22, raycast=False)]),
        ui("Fill", [rt((0, -80), (540, 44)), image("#fcc419", 22, raycast=False, imageType="Filled", fillMethod="Horizontal")]),
        ui("Tip", [rt((0, -200), (560, 110)), text("Tip: land on all four wheels\nto keep your speed.", 32, "#8fa3b8", bold=False)])])],
        active=False)


def speed_lines():
    # Streaks round the edges of the view while the nitro burns (SpeedFov shows them and makes them flicker).
    return ui("SpeedLines", [rt(stretch=True), image("#ffffff", raycast=False, sprite="textures/ui/speed_lines.png")], active=False)


def landing_feedback():
    """Dust, a camera shake and a word on the HUD when the car lands after a jump."""
    dust = {"name": "LandingDust", "components": [
        {"type": "ParticleSystem", "playOnAwake": False, "looping": False, "rateOverTime": 0, "simulationSpace": "World",
         "shape": "Sphere", "shapeRadius": 1.6, "startSpeed": [1.5, 4], "startLifetime": [0.5, 0.9], "startSize": [0.6, 1.3],
         "gravityModifier": -0.05, "startColors": ["#d9c7a3", "#bfae8e", "#e8dcc4"], "endColor": [1, 1, 1, 0], "maxParticles": 80}]}
    return {"name": "Landing", "components": [
        {"type": "LandingFeedback", "text": "Canvas/Hud/Landing", "dust": "Landing/LandingDust", "shakeTarget": "VehicleCamera/Camera"}],
        "children": [dust]}


def canvas():
    hud_obj, coin_bar = hud()
    skip = ui("Skip", [rt((-40, -40), (240, 100), (1, 1), (1, 1)), image("#000000a0", 50), safe(padding=10),
                       {"type": "Button", "onClick": [gc_call("onskipClick")]}], [label("SKIP \u25b6\u25b6", 44)], active=False)
    dialogs = ui("Dialogs", [rt(stretch=True)], [
        complete_dialog("MegaRampComplete", "Level Complete!", "#2b8a3e"),
        complete_dialog("GtStuntsComplete", "Stunt Complete!", "#2b8a3e"),
        complete_dialog("ChallengeComplete", "Challenge Won!", "#2b8a3e"),
        complete_dialog("HardComplete", "Hard Level Cleared!", "#2b8a3e"),
        complete_dialog("ParkingComplete", "Parked!", "#2b8a3e"),
        complete_dialog("FinalComplete", "All Levels Complete!", "#e67700", final=True),
        failed_dialog(), pause_dialog(), help_dialog(), exit_dialog()])
    return {"name": "Canvas", "layer": "UI", "components": [{"type": "Canvas"}, rt(stretch=True)],
            "children": [speed_lines(), controls(), hud_obj, coin_bar, ui("CoinPop", [rt((0, 0), (10, 10))])] + countdown_ui() +
                        [skip, dialogs, loading_screen()]}


# ---- 3D helpers ------------------------------------------------------------------------------------------
def look_euler(frm, to):
    d = [to[i] - frm[i] for i in range(3)]
    h = math.hypot(d[0], d[2])
    return [round(-math.degrees(math.atan2(d[1], h)), 2), round(math.degrees(math.atan2(d[0], d[2])), 2), 0]


def mesh(name, shape, material=None, position=(0, 0, 0), rotation=None, colour=None, active=True, **dims):
    pm = {"type": "ProceduralMesh", "shape": shape}
    pm.update(dims)
    mr = {"type": "MeshRenderer", "material": material or "Default"}
    if colour:
        mr["color"] = colour
    o = {"name": name, "position": list(position), "components": [pm, mr]}
    if rotation:
        o["rotation"] = list(rotation)
    if not active:
        o["active"] = False
    return o


def lit(colour, emission):
    return {"color": colour, "emissionColor": emission, "keywords": ["_EMISSION"]}


def lamp(name, x, colour, glow):
    return {"name": name, "position": [x, 5.1, 10], "components": [], "children": [
        {"name": "Lit", "active": False, "components": [
            {"type": "ProceduralMesh", "shape": "Sphere", "radius": 0.42, "segments": 16, "rings": 8},
            {"type": "MeshRenderer", "material": lit(colour, glow)}]},
        mesh("Off", "Sphere", {"color": "#2b2b2b"}, radius=0.4, segments=16, rings=8)]}


def countdown_rig():
    """The countdown's cameras, gantry, flag person and background cars, placed at the car when it starts."""
    def cam(name, pos, look=(0, 0.3, 0)):
        return {"name": name, "active": False, "position": list(pos), "rotation": look_euler(pos, look),
                "components": [{"type": "Camera", "fieldOfView": 50, "depth": 3, "farClipPlane": 900}]}
    gantry = {"name": "CountLights", "active": False, "children": [
        mesh("PostL", "Box", {"color": "#dee2e6"}, (-6.5, 2.5, 10), size=[0.5, 6.5, 0.5]),
        mesh("PostR", "Box", {"color": "#dee2e6"}, (6.5, 2.5, 10), size=[0.5, 6.5, 0.5]),
        mesh("Beam", "Box", {"color": "#212529"}, (0, 5.1, 10.1), size=[13.5, 1.3, 0.4]),
        lamp("Red", -2.0, "#ff2b2b", "#ff0000"), lamp("Yellow", 0.0, "#ffd21f", "#ffb000"), lamp("Green", 2.0, "#3bff6b", "#00d040")]}
    girl = {"name": "FlagGirl", "position": [-5.5, -0.75, 7], "rotation": [0, 150, 0], "children": [
        mesh("Body", "Capsule", {"color": "#f06595"}, (0, 0.9, 0), radius=0.3, height=1.3),
        mesh("Head", "Sphere", {"color": "#ffd8a8"}, (0, 1.75, 0), radius=0.23),
        mesh("Hair", "Sphere", {"color": "#5c3b1e"}, (0, 1.85, -0.05), radius=0.22),
        mesh("Pole", "Cylinder", {"color": "#adb5bd"}, (0.45, 1.9, 0), radius=0.03, height=1.6),
        mesh("Flag", "Box", {"color": "#ffffff"}, (0.8, 2.4, 0), size=[0.7, 0.5, 0.02])]}
    cars = {"name": "BackgroundCars", "children": []}
    for i, (x, z, colour, yaw) in enumerate([(-7.5, -4, "#fab005", 20), (7.8, -6, "#15aabf", -25), (-8.5, -11, "#7950f2", 10),
                                             (8.5, -13, "#e64980", -10)]):
        cars["children"].append({"name": "Car%d" % (i + 1), "position": [x, -0.75, z], "rotation": [0, yaw, 0],
                                 "components": [{"type": "VehicleModelBuilder", "vehicleIndex": i + 1}]})
    crowd = {"name": "Crowd", "children": [
        mesh("Fan%d" % i, "Capsule", {"color": c}, (x, 0.1, z), radius=0.28, height=1.5)
        for i, (x, z, c) in enumerate([(-9.5, 2, "#4dabf7"), (-10.2, 4, "#ff922b"), (9.6, 1, "#69db7c"), (10.3, 3.5, "#f783ac")])]}
    return {"name": "CountDownRig", "children": [
        cam("Cam1", (-3.5, 1.2, 7.5)), cam("Cam2", (6.5, 2.2, -1.5)), cam("Cam3", (0.0, 4.5, -9.5), (0, 0.5, 6)),
        gantry, {"name": "Girl", "children": [girl]}, {"name": "Cars", "children": [cars, crowd]}]}


def cutscenes():
    plane = {"name": "Plane", "children": [
        mesh("Fuselage", "Capsule", {"color": "#e9ecef"}, rotation=(90, 0, 0), radius=1.3, height=11),
        mesh("Wing", "Box", {"color": "#ced4da"}, (0, 0.2, 0.5), size=[16, 0.3, 2.4]),
        mesh("Tail", "Box", {"color": "#e03131"}, (0, 1.6, -4.8), size=[0.3, 2.6, 1.6]),
        mesh("TailWing", "Box", {"color": "#ced4da"}, (0, 0.5, -4.8), size=[5.5, 0.2, 1.2]),
        mesh("Stripe", "Box", {"color": "#1c7ed6"}, (0, 0.0, 1.0), size=[2.7, 0.5, 5])]}
    drop = {"name": "PlaneDrop", "active": False, "components": [
        {"type": "CutsceneHandler", "duration": 4.5, "prop": "Cutscenes/PlaneDrop/Plane", "cameraObject": "Cutscenes/PlaneDrop/Camera",
         "anchorKeys": [[0, 16.5, -46], [0, 16.5, -26], [0, 9, -10], [0, 0.4, -1], [0, 0, 0]],
         "propKeys": [[0, 19, -46], [0, 19, -26], [0, 20, -6], [0, 22, 14], [0, 24, 34]],
         "cameraKeys": [[12, 8, -20], [11, 6, -12], [10, 4, -6], [9, 3, -2], [8, 2.5, 2]]}],
        "children": [{"name": "Anchor"}, plane,
                     {"name": "Camera", "position": [12, 8, -20], "components": [{"type": "Camera", "fieldOfView": 55, "depth": 2, "farClipPlane": 900}]}]}
    garage = {"name": "Garage", "position": [0, -0.75, -9], "children": [
        mesh("Floor", "Box", {"color": "#868e96"}, (0, 0.05, 0), size=[7, 0.1, 9]),
        mesh("WallL", "Box", {"color": "#f1f3f5"}, (-3.4, 2, 0), size=[0.3, 4, 9]),
        mesh("WallR", "Box", {"color": "#f1f3f5"}, (3.4, 2, 0), size=[0.3, 4, 9]),
        mesh("Back", "Box", {"color": "#f1f3f5"}, (0, 2, -4.4), size=[7, 4, 0.3]),
        mesh("Roof", "Box", {"color": "#c92a2a"}, (0, 4.1, 0), size=[7.6, 0.3, 9.6]),
        mesh("Sign", "Box", {"color": "#ffd43b"}, (0, 4.8, 4.5), size=[4, 1, 0.2])]}
    door = mesh("Door", "Box", {"color": "#495057"}, (0, 1.25, -4.4), size=[6.4, 2.5, 0.15])
    exit_scene = {"name": "GarageExit", "active": False, "components": [
        {"type": "CutsceneHandler", "duration": 4.0, "prop": "Cutscenes/GarageExit/Door", "cameraObject": "Cutscenes/GarageExit/Camera",
         "anchorKeys": [[0, 0, -10], [0, 0, -10], [0, 0, -7], [0, 0, -3], [0, 0, 0]],
         "propKeys": [[0, 1.25, -4.4], [0, 3.2, -4.4], [0, 3.9, -4.4], [0, 3.9, -4.4], [0, 3.9, -4.4]],
         "cameraKeys": [[5, 2, 8], [4, 2.2, 7], [3, 2.4, 6], [2, 2.6, 6], [1, 2.8, 6]]}],
        "children": [{"name": "Anchor"}, garage, door,
                     {"name": "Camera", "position": [5, 2, 8], "components": [{"type": "Camera", "fieldOfView": 55, "depth": 2, "farClipPlane": 900}]}]}
    return {"name": "Cutscenes", "children": [drop, exit_scene]}


def car_template(i, vehicle):
    # On the "Player" layer (number 8), the one moving platforms catch.
    return {"name": "Player %d" % i, "tag": "Player", "layer": "Player", "active": False, "components": [
        {"type": "Rigidbody", "mass": 1200, "angularDrag": 0.1, "constraints": 126,
         "centerOfMass": [0, -0.3, 0]},
        {"type": "BoxCollider", "size": [1.8, 0.7, 4.0], "friction": 0.4},
        {"type": "VehicleController", "canControl": False, "wheelRadius": 0.4, "suspensionRest": 0.35, "suspensionTravel": 0.3,
         "wheelPositions": [[-0.85, 0, 1.35], [0.85, 0, 1.35], [-0.85, 0, -1.3], [0.85, 0, -1.3]],
         "suspensionStiffness": 200, "suspensionCompression": 8.5, "suspensionDamping": 14.1, "maxSuspensionForce": 300000,
         "wheelFriction": 2.0, "rollInfluence": 0.1, "airAutoLevel": True, "trackGravity": True, "brakeForce": 150,
         "engineSound": "Players/Player %d/Engine" % i, "skidSound": "Players/Player %d/Skid" % i},
        {"type": "VehicleModelBuilder", "vehicleIndex": i},
        {"type": "VehicleNitro", "forceValue": 10, "maxVelocity": 50,
         "AfterBurnerEffects": ["Players/Player %d/FlameL" % i, "Players/Player %d/FlameR" % i], "nitroAudioSource": "Players/Player %d/Boost" % i},
        {"type": "BarrelRoller"},
        # Turns the car for the landing when a jump's trigger asks; the roads are on the default layer.
        {"type": "EnforcedAntiRoll", "groundLayer": 1, "fixAutomatically": False, "airTimeRequiredForActivation": 0.6}],
        "children": [
            {"name": "Engine", "components": [{"type": "AudioSource", "clip": "engine_loop.wav", "loop": True, "volume": 0.5,
                                               "playOnAwake": False, "output": "Engines"}]},
            {"name": "Skid", "components": [{"type": "AudioSource", "clip": "skid.wav", "loop": True, "volume": 0.6, "playOnAwake": False}]},
            {"name": "Boost", "components": [{"type": "AudioSource", "clip": "whoosh.wav", "loop": True, "volume": 0.7, "playOnAwake": False}]},
            flame("FlameL", -0.45), flame("FlameR", 0.45)]}


def flame(name, x):
    return {"name": name, "active": False, "position": [x, -0.1, -2.15], "rotation": [0, 180, 0], "components": [
        {"type": "ParticleSystem", "rateOverTime": 70, "startSpeed": [5, 8], "startLifetime": [0.15, 0.3], "startSize": [0.25, 0.45],
         "coneAngle": 8, "startColors": ["#9ad8ff", "#ffd43b", "#ff922b"], "endColor": [1, 0.3, 0.1, 0], "maxParticles": 60}]}


def levels():
    out = []
    for i in range(MEGARAMP_LEVELS):
        out.append({"name": "Level %d" % (i + 1), "active": False,
                    "components": [{"type": "TrackLevel", "file": "levels/megaramp/level_%02d.json" % (i + 1)}],
                    "children": [{"name": "SpawnPoint"}, {"name": "Finish"}]})
    return out


def controller(vehicles):
    d = "Canvas/Dialogs/"
    return {"name": GC, "tag": "GameController", "components": [
        {"type": "Vela_GameController", "PreviousScene": "MainMenu", "NextScene": "LevelSelection",
         "allPlayers": ["Players/Player %d" % i for i in range(len(vehicles))],
         "MegaRampLevelParent": "Levels/MegaRamp", "GtLevelsParent": "Levels/GtStunts", "ChallegeLevelsParent": "Levels/Challenge",
         "HardLevelsParent": "Levels/Hard", "ParkingLevelsParent": "Levels/Parking",
         "megaRampLevels": [{"LevelObject": "Levels/MegaRamp/Level %d" % (i + 1),
                             "playerSpawnPoint": "Levels/MegaRamp/Level %d/SpawnPoint" % (i + 1),
                             "Objectives": [{"FinishPoint": "Levels/MegaRamp/Level %d/Finish" % (i + 1), "Instruction": "Reach the finish!"}]}
                            for i in range(MEGARAMP_LEVELS)],
         "ReasonBased": True, "GameWinDelay": 2.5, "GameLooseDelay": 2.0,
         "States": [{"Icon": "", "Reason": "The level could not be finished."},
                    {"Icon": "textures/ui/star.png", "Reason": "You fell off the track!"},
                    {"Icon": "", "Reason": "You hit the obstacles too often."},
                    {"Icon": "", "Reason": "An opponent finished first!"}],
         "allCutscenes": ["Cutscenes/PlaneDrop", "Cutscenes/GarageExit"],
         "vehicleCam": "VehicleCamera", "vehicleCanvas": "Canvas/Controls", "CountLights": "CountDownRig/CountLights",
         "Hud": "Canvas/Hud", "skipButton": "Canvas/Skip", "PickUpCoinBar": "Canvas/CoinBar",
         "countDownRefScript": "CountDown",
         "Game_Elements": {
             "megaRampMode_LevelComplete": d + "MegaRampComplete", "gtStuntsMode_LevelComplete": d + "GtStuntsComplete",
             "challengeMode_LevelComplete": d + "ChallengeComplete", "HardModeLevelComplete": d + "HardComplete",
             "ParkingModeLevelComplete": d + "ParkingComplete", "FinalComplete": d + "FinalComplete",
             "LevelFailed": d + "LevelFailed", "ReasonObject": d + "LevelFailed/Card/Reason",
             "GameOverLogo": d + "LevelFailed/Card/Reason/Logo", "GameOverText": d + "LevelFailed/Card/Reason/Text",
             "GameExit": d + "GameExit", "PauseMenu": d + "PauseMenu", "HelpScreen": d + "HelpScreen",
             "Timer": "Canvas/Hud/Timer", "Timer_txt": "Canvas/Hud/Timer/Text", "InstructionText": "Canvas/Hud/Instruction/Text",
             "pickedCoins": "Canvas/Hud/PickedCoins", "coinsTextMountainClimbMode": "Canvas/Hud/PickedCoins/Count",
             "LoadingScreen": "Canvas/LoadingScreen", "FillBar": "Canvas/LoadingScreen/Content/Fill",
             "tipTextOnLoading": "Canvas/LoadingScreen/Content/Tip",
             "tips": ["Land on all four wheels to keep your speed.", "Nitro refills by itself: use it on the straights!"]},
         "SFX_Elements": {
             "sfxMixerGroup": "SFX", "voiceOverMixerGroup": "VoiceOver", "mixer": "AudioMixer",
             "LevelStartVoiceOverSFX": ["vo_go.wav"], "BGMusicLoops": ["Music"], "LevelCompleteSFX": "win_jingle.wav",
             "LevelCompleteVoiceOvers": ["vo_level_complete.wav"], "LevelFailedVoiceOvers": ["vo_level_failed.wav"],
             "LevelFailedSFX": "fail_jingle.wav", "CountDown": "CountDown", "bgSource": "Music"}},
        {"type": "AudioSource", "playOnAwake": False},
        # Escape (the back key) pauses the level; the pause menu's own handler resumes it.
        {"type": "BackKey", "onBack": [gc_call("PauseGame"), call("Canvas/Dialogs/PauseMenu", "Show")]}]}


def build():
    with open(os.path.join(ROOT, "content/config/vehicles.json")) as f:
        vehicles = json.load(f)["vehicles"]
    cam_pos = (0, 30, -20)
    return {
        "_comment": "Generated by tools/gameplay_scene.py; edit the generator, not this file.",
        "settings": {"ambientLight": "#7d8797",
                     "fog": {"enabled": True, "color": "#bcd6ee", "start": 90, "end": 420},
                     "sky": {"top": "#2a6fd6", "horizon": "#cfe3f5", "ground": "#3d6f8f", "sunSize": 0.03},
                     "frameRateKeeper": True},
        "objects": [
            {"name": "Physics", "components": [{"type": "PhysicsSettings3D", "substeps": 2}]},
            {"name": "Sun", "rotation": [48, -30, 0], "components": [{"type": "Light", "lightType": "Directional", "color": "#fff4e0", "intensity": 1.05}]},
            {"name": "VehicleCamera", "position": list(cam_pos), "components": [
                {"type": "ChaseCamera", "distance": 7.5, "height": 2.8, "positionDamping": 7, "rotationDamping": 5}],
             "children": [{"name": "Camera", "tag": "MainCamera", "components": [
                 {"type": "Camera", "fieldOfView": 62, "farClipPlane": 900, "depth": 0}, {"type": "AudioListener"},
                 {"type": "SpeedFov", "baseFov": 62, "speedLines": "Canvas/SpeedLines"}]}]},
            landing_feedback(),
            {"name": "AudioMixer", "components": [{"type": "AudioMixer", "groups": [{"name": g} for g in ("SFX", "VoiceOver", "Engines", "Music")],
                                                   "parameters": [{"name": "Engines", "group": "Engines", "value": 0}]}]},
            {"name": "SFXController"},
            {"name": "Music", "components": [{"type": "AudioSource", "clip": "music_drive.wav", "loop": True, "volume": 0.4, "output": "Music"}]},
            {"name": "Levels", "children": [{"name": "MegaRamp", "children": levels()}, {"name": "GtStunts"}, {"name": "Challenge"},
                                            {"name": "Hard"}, {"name": "Parking"}]},
            {"name": "Players", "children": [car_template(i, v) for i, v in enumerate(vehicles)]},
            cutscenes(),
            countdown_rig(),
            {"name": "CountDown", "components": [
                {"type": "AudioSource", "playOnAwake": False},
                {"type": "RaceStartCountDown", "coinCounterObj": "Canvas/CoinBar",
                 "redLight": "CountDownRig/CountLights/Red", "yellowLight": "CountDownRig/CountLights/Yellow",
                 "greenLight": "CountDownRig/CountLights/Green", "countDownText": "Canvas/CountDownText",
                 "threeImage": "Canvas/Three", "twoImage": "Canvas/Two", "oneImage": "Canvas/One", "goImage": "Canvas/Go",
                 "threeSfx": "vo_three.wav", "twoSfx": "vo_two.wav", "oneSfx": "vo_one.wav", "goSfx": "countdown_go.wav",
                 "countdownCamsContainer": "CountDownRig", "cam1": "CountDownRig/Cam1", "cam2": "CountDownRig/Cam2",
                 "cam3": "CountDownRig/Cam3", "girl": "CountDownRig/Girl", "cars": "CountDownRig/Cars", "gameController": GC}]},
            {"name": "Nitro", "components": [{"type": "NitroManager", "nitroFillBar": "Canvas/Hud/NitroBar/Fill",
                                              "nitroFillBarFlare": "Canvas/Hud/NitroBar/Flare", "nitroTriggerBtn": "Canvas/Controls/Nitro"}]},
            {"name": "Coins", "components": [{"type": "RoyalCollectingController", "itemPrefab": "FlyingCoin", "popPosition": "Canvas/CoinPop",
                                              "itemDisplayer": "Canvas/CoinBar", "_playSoundMode": "End_The_Collect",
                                              "_expansionMode": "Explosive"},
                                             {"type": "AudioSource", "clip": "coin.wav", "playOnAwake": False}]},
            {"name": "Autopilot", "components": [{"type": "Autopilot"}]},
            # A pad's rumble on crashes and hard landings, while the save's vibration setting is on.
            {"name": "Rumble", "components": [{"type": "CarRumble"}]},
            canvas(),
            {"name": "FaderCanvas", "layer": "UI", "components": [{"type": "Canvas", "sortingOrder": 1000}, {"type": "RectTransform"}],
             "children": [{"name": "Fader", "layer": "UI", "components": [
                 {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                 {"type": "Image", "color": "#000000", "raycastTarget": False}, {"type": "ScreenFader"}]}]},
            controller(vehicles),
        ]}


def main():
    scene = build()
    path = os.path.join(ROOT, "content/scenes/GamePlay.json")
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")
    print("wrote", path)


if __name__ == "__main__":
    main()
