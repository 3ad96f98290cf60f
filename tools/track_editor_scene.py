#!/usr/bin/env python3
"""Writes the track builder's scene, content/scenes/TrackEditor.json: the list of the player's tracks, the editor
(palette, inspector, tools, a free camera over the track) and the test drive (the player vehicles of
content/config/vehicles.json, the chase camera, the on-screen controls), with the cards for a verify, a share
code, a pasted code and messages. The behaviour is driving/editor/track_editor.cpp; the palette's buttons are
filled from the track builder's list of piece types at run time, so this file only makes room for them.

The canvas is matched to the screen's height (1080 units, 1440 to 2520 wide from 4:3 to 21:9); every group
keeps to the banner-safe part of the screen. Run from the repository root:

    python3 tools/track_editor_scene.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gameplay_scene  # noqa: E402  (the car templates and the chase camera of the driving scene)
from menu_scenes import button, call, image, round_button, rt, text, ui  # noqa: E402
from scene_ui import main_action, not_focusable  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ED = "Editor"
PALETTE_SLOTS = 20
FIELD_SLOTS = 6
ROWS = 5
INK = "#1b2a41"
PANEL = "#0b1a2ed9"


def ed(op, arg=None):
    return call(ED, op, arg, component="TrackEditor")


def safe(shrink=True, padding=0):
    return {"type": "SafeArea", "shrinkToFit": shrink, "padding": padding}


def small_button(name, caption, colour, pos, size, op, arg=None, anchor=(0.5, 0.5), pivot=(0.5, 0.5), caption_size=30):
    return button(name, caption, colour, pos, size, [ed(op, arg)], caption_size=caption_size, anchor=anchor, pivot=pivot,
                  radius=min(size[1] / 2, 22))


def modal(name, size, children, header, colour="#339af0"):
    """A card over the screen, closed by its own buttons or the back key (the editor's Back)."""
    kids = [ui("Face", [rt((0, 0), size), image("#fdf8ef", 40, raycast=True)]),
            ui("Header", [rt((0, size[1] / 2 - 10), (size[0] * 0.7, 96)), image(colour, 48)],
               [ui("Label", [rt((0, 0), (size[0] * 0.68, 90)), text(header, 46, bestFit=True, maxSize=46, minSize=20)])])]
    card = ui("Card", [rt((0, 0), size), safe(True, 30)], kids + children)
    return ui(name, [rt(stretch=True)], [ui("Dim", [rt(stretch=True), image("#07111fb8", raycast=True)]), card], active=False)


# ------------------------------------------------------------------------------------------------ the list
def track_list():
    size = (1320, 880)
    rows = []
    for k in range(ROWS):
        y = 240 - k * 120
        rows.append(ui("Row%d" % k, [rt((0, y), (1220, 108)), image("#e9ecef", 26)], [
            ui("Name", [rt((-330, 16), (520, 52)), text("", 38, INK, align="MiddleLeft", bestFit=True, maxSize=38, minSize=18)]),
            ui("Status", [rt((-330, -26), (520, 36)), text("", 26, "#495057", bold=False, align="MiddleLeft")]),
            small_button("Edit", "EDIT", "#339af0", (120, 0), (150, 80), "EditTrack", k),
            small_button("Play", "PLAY", "#40c057", (280, 0), (150, 80), "PlayTrack", k),
            small_button("Share", "SHARE", "#7950f2", (440, 0), (150, 80), "ShareTrack", k),
            small_button("Delete", "\u2716", "#fa5252", (565, 0), (80, 80), "DeleteTrack", k, caption_size=34)]))
    card = ui("Card", [rt((0, -30), size), safe(True, 30)], [
        ui("Face", [rt((0, 0), size), image("#fdf8ef", 48)]),
        ui("Header", [rt((0, size[1] / 2 - 10), (760, 110)), image("#ff922b", 55)], [ui("Label", [rt((0, 0), (740, 100)), text("TRACK BUILDER", 56)])]),
        ui("Rows", [rt((0, 20), (1220, 620))], rows),
        ui("Empty", [rt((0, 120), (1100, 200)), text("No tracks yet.\nPress NEW TRACK to build one, or PASTE CODE for a friend's.", 38, "#495057", bold=False)]),
        main_action(small_button("New", "NEW TRACK", "#40c057", (-330, -355), (380, 100), "NewTrack", caption_size=40)),
        small_button("Paste", "PASTE CODE", "#339af0", (80, -355), (380, 100), "OpenPaste", caption_size=40),
        small_button("Prev", "\u25c0", "#868e96", (370, -355), (90, 90), "PagePrevious", caption_size=40),
        ui("Page", [rt((470, -355), (110, 60)), text("1 / 1", 32, INK)]),
        small_button("Next", "\u25b6", "#868e96", (570, -355), (90, 90), "PageNext", caption_size=40)])
    back = ui("TopBar", [rt(stretch=True), safe(False)], [
        round_button("Back", "back", "#495057", (40, -40), 110, [ed("Back")], anchor=(0, 1), pivot=(0, 1))])
    return ui("List", [rt(stretch=True)], [back, card])


# ------------------------------------------------------------------------------------------------ the editor
def slider_row(k):
    path = "Canvas/Edit/Inspector/Field%d" % k
    return ui("Field%d" % k, [rt((0, 116 - k * 72), (480, 70))], [
        ui("Label", [rt((-130, 20), (210, 36)), text("", 28, "#dee2e6", align="MiddleLeft")]),
        ui("Value", [rt((130, 20), (210, 36)), text("", 28, "#ffe066", align="MiddleRight")]),
        ui("Slider", [rt((0, -20), (440, 44)), image("#00000000", raycast=True),
                      {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0, "fillRect": path + "/Slider/Track/Fill",
                       "handleRect": path + "/Slider/Handle"}], [
            ui("Track", [rt((0, 0), (440, 18)), image("#495057", 9)], [
                ui("Fill", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, image("#4dabf7", 9)])]),
            ui("Handle", [{"type": "RectTransform", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [44, 44]}, image("#ffffff", 22)])])])


def toggle_button(name, caption, colour, pos, op):
    b = small_button(name, caption, "#495057", pos, (130, 70), op, caption_size=28)
    b["children"].insert(1, ui("On", [rt((0, 5), (130, 60)), image(colour, 22)], active=False))
    return b


def editor():
    # The view's zoom sits with the title: the free middle of the screen is the track's, and an ad's.
    top = ui("Top", [rt((40, -30), (800, 140), (0, 1), (0, 1)), safe(True)], [
        round_button("Back", "back", "#495057", (0, 0), 110, [ed("CloseEditor")], anchor=(0, 1), pivot=(0, 1)),
        ui("Title", [rt((140, -10), (470, 60), (0, 1), (0, 1)), text("", 42, "#ffffff", align="MiddleLeft", bestFit=True, maxSize=42, minSize=20)]),
        ui("Proof", [rt((140, -72), (470, 40), (0, 1), (0, 1)), text("", 28, "#ffe066", bold=False, align="MiddleLeft")]),
        ui("Zoom", [rt((620, -12), (180, 86), (0, 1), (0, 1))], [
            small_button("In", "+", "#495057", (-46, 0), (86, 86), "ZoomIn", caption_size=44),
            small_button("Out", "\u2212", "#495057", (46, 0), (86, 86), "ZoomOut", caption_size=44)])])
    slots = []
    for i in range(PALETTE_SLOTS):
        r, c = divmod(i, 2)
        slots.append(ui("Slot%d" % i, [rt((-98 + c * 196, 275 - r * 64), (186, 56)), image("#1b2a41", 16, raycast=True),
                                       {"type": "Button", "onClick": [ed("SelectType", i)]}], [
            ui("Selected", [rt((0, 0), (186, 56)), image("#ffd43b", 16)], active=False),
            ui("Label", [rt((0, 0), (170, 48)), text("", 26, "#ffffff", bestFit=True, maxSize=26, minSize=14)])]))
    palette = ui("Palette", [rt((40, 190), (420, 700), (0, 0), (0, 0)), image(PANEL, 30), safe(True)], [
        ui("Header", [rt((0, 318), (380, 44)), text("PIECES", 30, "#ffd43b")])] + slots)
    actions = [small_button("DriveHere", "DRIVE HERE", "#40c057", (-120, 340), (230, 76), "DriveHere", caption_size=28),
               small_button("DriveStart", "FROM START", "#2f9e44", (120, 340), (230, 76), "DriveFromStart", caption_size=28),
               small_button("Verify", "VERIFY", "#f59f00", (-120, 254), (230, 76), "Verify", caption_size=30),
               small_button("Share", "SHARE", "#7950f2", (120, 254), (230, 76), "Share", caption_size=30)]
    items = ui("Items", [rt((0, -330), (480, 90))], [
        ui("Coins", [rt((-130, 0), (200, 80))], [
            small_button("Less", "\u2212", "#495057", (-70, 0), (60, 60), "FewerCoins", caption_size=36),
            ui("Icon", [rt((-10, 0), (40, 40)), image("#ffffff", sprite="textures/ui/coin.png", preserveAspect=True, raycast=False)]),
            ui("Count", [rt((30, 0), (50, 50)), text("0", 30, "#ffe066")]),
            small_button("More", "+", "#495057", (90, 0), (60, 60), "MoreCoins", caption_size=36)]),
        toggle_button("Star", "STAR", "#f59f00", (55, 0), "ToggleStar"),
        toggle_button("Nitro", "NITRO", "#1c7ed6", (190, 0), "ToggleNitro")])
    inspector = ui("Inspector", [rt((-40, 190), (520, 850), (1, 0), (1, 0)), image(PANEL, 30), safe(True)], actions + [
        ui("Title", [rt((0, 186), (480, 48)), text("", 32, "#ffffff", bestFit=True, maxSize=32, minSize=16)])] +
        [slider_row(k) for k in range(FIELD_SLOTS)] + [items])
    tool_buttons = [("Prev", "\u25c0 PIECE", "CursorPrevious", "#339af0"), ("Next", "PIECE \u25b6", "CursorNext", "#339af0"),
                  ("Append", "APPEND", "Append", "#40c057"), ("Insert", "INSERT", "Insert", "#37b24d"),
                  ("Replace", "REPLACE", "Replace", "#f08c00"), ("Delete", "DELETE", "Delete", "#fa5252"),
                  ("Undo", "UNDO", "Undo", "#868e96"), ("Redo", "REDO", "Redo", "#868e96")]
    tools = ui("Tools", [rt((0, 20), (1330, 96), (0.5, 0), (0.5, 0)), safe(True)],
               [small_button(n, c, col, (-581 + i * 166, 0), (156, 90), op, caption_size=26) for i, (n, c, op, col) in enumerate(tool_buttons)])
    main_action(tools["children"][2])  # APPEND: where the keys' and pads' focus lands when the editor opens
    status = ui("Status", [rt((0, 124), (1330, 56), (0.5, 0), (0.5, 0)), image("#0b1a2eb0", 20), safe(True)], [
        ui("Text", [rt((0, 0), (1300, 50)), text("", 28, "#ffffff", bold=False, bestFit=True, maxSize=28, minSize=14)])])
    return ui("Edit", [rt(stretch=True)], [top, palette, inspector, status, tools], active=False)


# ------------------------------------------------------------------------------------------------ the drive
def hold(name, caption, colour, pos, size, virtual, anchor):
    path = "Canvas/Drive/Controls/" + name
    return not_focusable(ui(name, [rt(pos, size, anchor), image(colour, size[0] // 2, raycast=True),
                     {"type": "Button", "onPointerDown": [call(path, "Press", component="VirtualButtonInput")],
                      "onPointerUp": [call(path, "Release", component="VirtualButtonInput")]},
                     {"type": "VirtualButtonInput", "buttonName": virtual}],
              [ui("Label", [rt((0, 0), size), text(caption, 46 if len(caption) > 2 else 80)])]))


def drive():
    controls = ui("Controls", [rt(stretch=True), safe(False, 10)], [
        hold("Left", "\u25c0", "#00000070", (150, 160), (210, 210), "Left", (0, 0)),
        hold("Right", "\u25b6", "#00000070", (390, 160), (210, 210), "Right", (0, 0)),
        hold("Brake", "BRAKE", "#c92a2aa8", (-400, 140), (190, 190), "Brake", (1, 0)),
        hold("Gas", "GAS", "#2b8a3ea8", (-160, 170), (230, 230), "Gas", (1, 0)),
        hold("Nitro", "NOS", "#1971c2c0", (-160, 420), (170, 170), "NOS", (1, 0))])
    hud = ui("Hud", [rt(stretch=True), safe(False, 10)], [
        small_button("Esc", "\u25c0 ESC", "#495057", (40, -40), (200, 90), "Back", anchor=(0, 1), pivot=(0, 1), caption_size=34),
        ui("Info", [rt((0, -40), (900, 60), (0.5, 1), (0.5, 1)), text("", 36, "#ffffff", bestFit=True, maxSize=36, minSize=16)]),
        ui("Timer", [rt((0, -110), (260, 70), (0.5, 1), (0.5, 1)), image("#00000055", 35, raycast=False)],
           [ui("Text", [rt((0, 0), (250, 64)), text("0.0 s", 40)])]),
        ui("NitroBar", [rt((0, -200), (440, 40), (0.5, 1), (0.5, 1)), image("#00000070", 20, raycast=False)], [
            ui("Fill", [rt((0, 0), (432, 32)), image("#4dabf7", 16, raycast=False, imageType="Filled", fillMethod="Horizontal")]),
            ui("Flare", [rt((0, 0), (36, 56), (0, 0.5), (0.5, 0.5)), image("#e7f5ffd0", 18, raycast=False)], active=False)])])
    return ui("Drive", [rt(stretch=True)], [controls, hud], active=False)


# ------------------------------------------------------------------------------------------------ the cards
def cards():
    verifying = modal("Verifying", (900, 460), [
        ui("Label", [rt((0, 90), (800, 60)), text("The autopilot drives your track...", 36, INK)]),
        ui("Back", [rt((0, -10), (760, 50)), image("#ced4da", 25)]),
        ui("Fill", [rt((0, -10), (760, 50)), image("#40c057", 25, imageType="Filled", fillMethod="Horizontal", fillAmount=0)]),
        ui("Percent", [rt((0, -10), (200, 50)), text("0 %", 30, INK)]),
        main_action(small_button("Cancel", "CANCEL", "#868e96", (0, -140), (300, 96), "CancelVerify", caption_size=36))], "VERIFY", "#f59f00")
    share = modal("ShareCard", (1200, 620), [
        ui("Code", [rt((0, 60), (1100, 250)), image("#e9ecef", 20)],
           [ui("Text", [rt((0, 0), (1070, 230)), text("", 24, INK, bold=False, bestFit=True, maxSize=28, minSize=12)])]),
        ui("Note", [rt((0, -110), (1100, 60)), text("", 28, "#495057", bold=False)]),
        small_button("Copy", "COPY", "#339af0", (-170, -220), (300, 96), "CopyCode", caption_size=36),
        main_action(small_button("Close", "CLOSE", "#868e96", (170, -220), (300, 96), "CloseShare", caption_size=36))], "SHARE CODE", "#7950f2")
    code_path = "Canvas/Paste/Card/Code"
    paste = modal("Paste", (1200, 620), [
        ui("Body", [rt((0, 170), (1100, 50)), text("Paste a friend's track code (it starts with SY1.):", 30, INK, bold=False)]),
        ui("Code", [rt((0, 70), (1100, 110)), image("#ffffff", 20, raycast=True),
                    {"type": "InputField", "characterLimit": 12000, "textComponent": code_path + "/Text", "placeholder": code_path + "/Placeholder"}], [
            ui("Text", [rt((0, 0), (1070, 100)), text("", 24, INK, bold=False, bestFit=True, maxSize=28, minSize=10)]),
            ui("Placeholder", [rt((0, 0), (1070, 100)), text("SY1....", 28, "#adb5bd", bold=False)])]),
        ui("Error", [rt((0, -50), (1100, 100)), text("", 26, "#e03131", bold=False, bestFit=True, maxSize=26, minSize=12)]),
        main_action(small_button("FromClipboard", "PASTE", "#339af0", (-350, -210), (300, 96), "PasteFromClipboard", caption_size=36)),
        small_button("Import", "ADD TRACK", "#40c057", (0, -210), (300, 96), "ImportCode", caption_size=36),
        small_button("Close", "CLOSE", "#868e96", (350, -210), (300, 96), "ClosePaste", caption_size=36)], "PASTE CODE", "#339af0")
    confirm = modal("ConfirmDelete", (860, 460), [
        ui("Body", [rt((0, 40), (780, 140)), text("", 36, INK)]),
        main_action(small_button("No", "KEEP", "#40c057", (-190, -130), (300, 100), "CancelDelete", caption_size=38)),
        small_button("Yes", "DELETE", "#fa5252", (190, -130), (300, 100), "ConfirmDelete", caption_size=38)], "DELETE", "#fa5252")
    msg = modal("Message", (1000, 520), [
        ui("Title", [rt((0, 110), (900, 70)), text("", 44, INK)]),
        ui("Body", [rt((0, 0), (900, 150)), text("", 32, "#343a40", bold=False, bestFit=True, maxSize=32, minSize=14)]),
        main_action(small_button("Ok", "OK", "#40c057", (0, -170), (300, 100), "CloseMessage", caption_size=40))], "TRACK", "#339af0")
    return [verifying, share, paste, confirm, msg]


def build():
    with open(os.path.join(ROOT, "content/config/vehicles.json")) as f:
        vehicles = json.load(f)["vehicles"]
    canvas = ui("Canvas", [{"type": "Canvas", "matchWidthOrHeight": 1}, rt(stretch=True)], [track_list(), editor(), drive()] + cards())
    return {
        "_comment": "Generated by tools/track_editor_scene.py; edit the generator, not this file.",
        "settings": {"ambientLight": "#7d8797", "fog": {"enabled": True, "color": "#bcd6ee", "start": 200, "end": 900},
                     "sky": {"top": "#2a6fd6", "horizon": "#cfe3f5", "ground": "#3d6f8f", "sunSize": 0.03}},
        "objects": [
            {"name": "Physics", "components": [{"type": "PhysicsSettings3D", "substeps": 2}]},
            {"name": "Sun", "rotation": [48, -30, 0], "components": [{"type": "Light", "lightType": "Directional", "color": "#fff4e0", "intensity": 1.05}]},
            {"name": "EditorCamera", "tag": "MainCamera", "position": [0, 40, -40], "components": [
                {"type": "Camera", "fieldOfView": 55, "farClipPlane": 2000, "clearFlags": "Skybox"}, {"type": "AudioListener"}]},
            {"name": "VehicleCamera", "active": False, "position": [0, 30, -20], "components": [
                {"type": "ChaseCamera", "distance": 7.5, "height": 2.8, "positionDamping": 7, "rotationDamping": 5}],
             "children": [{"name": "Camera", "tag": "MainCamera", "components": [
                 {"type": "Camera", "fieldOfView": 62, "farClipPlane": 900}, {"type": "AudioListener"}]}]},
            # Stands over the cursor's piece in the editor's view.
            {"name": "CursorMarker", "components": [{"type": "ProceduralMesh", "shape": "Cylinder", "radius": 0.9, "height": 5, "segments": 12},
                                                    {"type": "MeshRenderer", "material": {"color": "#ffd43b", "emissionColor": "#7a5c00", "keywords": ["_EMISSION"]}}],
             "children": [{"name": "Ring", "position": [0, -2.2, 0], "components": [
                 {"type": "ProceduralMesh", "shape": "Cylinder", "radius": 2.4, "height": 0.4, "segments": 24},
                 {"type": "MeshRenderer", "material": {"color": "#ff922b", "emissionColor": "#6b3000", "keywords": ["_EMISSION"]}}]}]},
            {"name": "Players", "children": [gameplay_scene.car_template(i, v) for i, v in enumerate(vehicles)]},
            {"name": "Nitro", "components": [{"type": "NitroManager", "nitroFillBar": "Canvas/Drive/Hud/NitroBar/Fill",
                                              "nitroFillBarFlare": "Canvas/Drive/Hud/NitroBar/Flare", "nitroTriggerBtn": "Canvas/Drive/Controls/Nitro"}]},
            {"name": "Autopilot", "components": [{"type": "Autopilot"}]},
            {"name": "TrackRun", "tag": "GameController", "components": [
                {"type": "TrackRun", "vehicles": ["Players/Player %d" % i for i in range(len(vehicles))], "chaseCamera": "VehicleCamera"}]},
            {"name": ED, "components": [
                {"type": "TrackEditor", "editorCamera": "EditorCamera", "cursorMarker": "CursorMarker", "run": "TrackRun", "backScene": "PlayerSelection"},
                {"type": "BackKey", "onBack": [ed("Back")]}]},
            canvas,
        ]}


def main():
    path = os.path.join(ROOT, "content/scenes/TrackEditor.json")
    with open(path, "w") as f:
        json.dump(build(), f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote", path)


if __name__ == "__main__":
    main()
