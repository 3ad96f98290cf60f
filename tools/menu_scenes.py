#!/usr/bin/env python3
"""Writes the menu scenes (content/scenes/MainMenu.json, PlayerSelection.json, LevelSelection.json).

The screens are laid out for a canvas matched to the screen's height (1080 units high, 1440 to 2520 wide
from 4:3 to 21:9): the centre column fits 1400 units, the top bar hugs the screen edges. Edit this file,
not the scenes. Run from the repository root:

    python3 tools/menu_scenes.py
"""
import json
import os

from scene_ui import main_action

ART = "textures/menus/"
# The hub's pieces that exist so far; a button whose window is not built yet is left out.
SAFE = {"type": "SafeArea"}
FEATURES = {"modes", "offers", "daily", "settings", "profile", "noads", "promo"}
INK = "#1b2a41"


# ---------------------------------------------------------------------------------------------- helpers
def rt(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=False, anchor_max=None):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def ui(name, components, children=None, active=True):
    o = {"name": name, "layer": "UI", "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def image(color="#ffffff", radius=0, raycast=False, sprite=None, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if radius:
        c["cornerRadius"] = radius
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


def text(value, size, color="#ffffff", bold=True, align="MiddleCenter", **extra):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align, "raycastTarget": False}
    if bold:
        c["fontStyle"] = "Bold"
    c.update(extra)
    return c


def call(target, op, arg=None, component=None):
    c = {"target": target, "op": op}
    if arg is not None:
        c["arg"] = arg
    if component:
        c["component"] = component
    return c


# Attention animations (a pulsing button, a wobbling gift) play this many cycles when their screen or panel
# opens, and then rest: an idle menu draws nothing.
ATTENTION_CYCLES = 3


def darker(h, k=0.7):
    h = h.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    return "#%02x%02x%02x" % (int(r * k), int(g * k), int(b * k))


def button(name, caption, colour, pos, size, clicks, caption_size=48, icon=None, anchor=(0.5, 0.5), pivot=(0.5, 0.5),
           caption_colour="#ffffff", radius=None, extra=None, children=None, active=True, pulse=False):
    """A raised button: a darker base, the face, an optional icon at the left and the caption."""
    r = radius if radius is not None else min(size[1] / 2, 40)
    comps = [rt(pos, size, anchor, anchor, pivot) if False else rt(pos, size, anchor, pivot), image(darker(colour), r, raycast=True),
             {"type": "Button", "onClick": clicks}]
    if pulse:
        comps.append({"type": "Animator", "defaultState": "Pulse",
                      "states": [{"name": "Pulse", "clip": "Pulse", "duration": 1.2, "amplitude": 0.05, "loop": True, "cycles": ATTENTION_CYCLES}]})
    comps += extra or []
    kids = [ui("Face", [rt((0, 5), (size[0], size[1] - 10)), image(colour, r)])]
    if icon:
        isz = min(size[1] - 36, 110)
        kids.append(ui("Icon", [rt((-size[0] / 2 + isz / 2 + 22, 5), (isz, isz)), image(sprite=ART + "icon_" + icon + ".png", preserveAspect=True)]))
        kids.append(ui("Label", [rt((isz / 2 + 10, 5), (size[0] - isz - 50, size[1] - 16)), text(caption, caption_size, caption_colour, bestFit=True, maxSize=caption_size, minSize=18)]))
    elif caption:
        kids.append(ui("Label", [rt((0, 5), (size[0] - 30, size[1] - 16)), text(caption, caption_size, caption_colour, bestFit=True, maxSize=caption_size, minSize=18)]))
    return ui(name, comps, kids + (children or []), active)


def round_button(name, icon, colour, pos, size, clicks, anchor=(0.5, 0.5), pivot=(0.5, 0.5), caption=None, extra=None, children=None):
    comps = [rt(pos, (size, size), anchor, pivot), image(darker(colour), size / 2, raycast=True), {"type": "Button", "onClick": clicks}] + (extra or [])
    kids = [ui("Face", [rt((0, 4), (size, size - 8)), image(colour, size / 2)]),
            ui("Icon", [rt((0, 4), (size * 0.6, size * 0.6)), image(sprite=ART + "icon_" + icon + ".png", preserveAspect=True)])]
    if caption:
        kids.append(ui("Caption", [rt((0, -size / 2 - 26), (size + 90, 44)), text(caption, 28, "#ffffff", outline=True) if False else text(caption, 28)]))
    return ui(name, comps, kids + (children or []))


def dim(alpha="b8"):
    return ui("Dim", [rt(stretch=True), image("#07111f" + alpha, raycast=True)])


def card(size, children, colour="#fdf8ef", pos=(0, 0), header=None, header_colour="#ff922b", name="Card"):
    kids = [ui("Face", [rt((0, 0), size), image(colour, 48)])]
    if header:
        kids.append(ui("Header", [rt((0, size[1] / 2 - 10), (size[0] * 0.62, 110)), image(header_colour, 55)],
                       [ui("Label", [rt((0, 0), (size[0] * 0.6, 100)), text(header, 56)])]))
    # Cards lay out in what the banners leave free, scaled down when they do not fit.
    return ui(name, [rt(pos, size), {"type": "SafeArea", "shrinkToFit": True, "padding": 40}], kids + children)


def close_button(target, size=(1000, 700), op="Close", then=()):
    return round_button("Close", "close", "#fa5252", (size[0] / 2 - 20, size[1] / 2 - 20), 96, [call(target, op)] + list(then))


def panel(name, size, children, header=None, header_colour="#ff922b", active=False, closable=True, extra=None, pos=(0, -20),
          back_closes=None, on_close=()):
    """on_close: calls made after the close button or the back key closed the panel."""
    path = "Canvas/" + name
    inner = children + ([close_button(path, size, then=on_close)] if closable else [])
    # While open the panel takes the back key (Escape): it closes, or, when it has no close button (a reward
    # to claim), waits for its own button.
    back = {"type": "BackKey", "onBack": [call(path, "Close")] + list(on_close) if (closable if back_closes is None else back_closes) else []}
    return ui(name, [rt(stretch=True), {"type": "MenuPanel", "card": path + "/Card"}, back] + (extra or []),
              [dim(), card(size, inner, header=header, header_colour=header_colour, pos=pos)], active)


def backdrop(sun=True):
    """Sky, hills and the road behind the menus: one picture 2560 units wide, so it covers 4:3 to 21:9. The
    level grid goes without the sun, which its card would half cover."""
    # The sky is the camera's clear colour (free to draw); only the ground is a picture.
    # The sun sits in the sky right of the profile pill and moves down with the top bar when a banner is up,
    # so neither the pill nor the title covers it.
    return ui("Backdrop", [{"type": "Canvas", "sortingOrder": -10, "matchWidthOrHeight": 1}, rt(stretch=True)], [
        ui("Sun", [rt((700, -100), (150, 150), anchor=(0, 1)), image("#ffe08a", 75), SAFE], active=sun),
        ui("Scenery", [rt((0, 0), (2560, 626), anchor=(0.5, 0), pivot=(0.5, 0)), image(sprite=ART + "backdrop.png")])])


def coin_pill(name, text_name="Value", pos=(-40, -40), anchor=(1, 1), pivot=(1, 1), counter=False):
    value = [rt((40, 0), (240, 90)), text("0", 52, "#ffe066", align="MiddleLeft")]
    if counter:
        value += [{"type": "Animator", "defaultState": "Idle",
                   "states": [{"name": "Idle"}, {"name": "BLINK", "clip": "Pulse", "duration": 0.12, "amplitude": 0.08, "loop": False, "next": "Idle"}]},
                  {"type": "DelayedCounter", "animator": name + "/" + text_name}]
    return [rt(pos, (360, 110), anchor, pivot), image("#0b1a2ecc", 55)], [
        ui("Coin", [rt((-128, 0), (92, 92)), image(sprite="textures/ui/coin.png", preserveAspect=True)] +
           ([{"type": "RoyalItemDisplayer"}] if counter else [])),
        ui(text_name, value)]


def camera():
    return {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -10],
            "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": "#2e6fb3"}]}


def loading_view(name="LoadingScreen", tip=False, active=False):
    kids = [ui("Bg", [rt(stretch=True), image("#0f2745", raycast=True)]),
            ui("Title", [rt((0, 120), (1200, 160)), text("STUNTYARD", 120, "#ffd43b")]),
            ui("Label", [rt((0, -10), (800, 70)), text("LOADING...", 48, "#dee2e6")]),
            ui("BarBack", [rt((0, -110), (900, 48)), image("#ffffff30", 24)]),
            ui("FillBar", [rt((0, -110), (900, 48)), image("#ffd43b", 24, imageType="Filled", fillMethod="Horizontal", fillAmount=0)])]
    if tip:
        kids.append(ui("Tip", [rt((0, -220), (1300, 120)), text("", 38, "#a5d8ff", bold=False), {"type": "AudioSource", "clip": "tick.wav", "loop": True, "playOnAwake": False, "volume": 0.3}]))
    # While it is up the back key does nothing: the scene is on its way.
    return ui(name, [rt(stretch=True), {"type": "BackKey"}], kids, active=active)


def toast(name="Toast", y=-300):
    return ui(name, [rt((0, y), (1300, 110)), text("", 52, "#ffe066", outline=True) if False else text("", 52, "#ffe066")], active=False)


def write(name, doc):
    path = os.path.join("content", "scenes", name + ".json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote", path)


# ------------------------------------------------------------------------------------------- main menu
MODES = [  # grid order: (button number, label, icon, colour, rules, start locked)
    (0, "CAREER", "career", "#ff922b", [], False),
    (4, "GT STUNTS", "gtstunts", "#f06595", [("LevelPassed", 3), ("RewardedVideo", 2)], True),
    (5, "CHALLENGE", "challenge", "#845ef7", [("LevelPassed", 5), ("RewardedVideo", 3)], True),
    # Races open as the other locked modes do: by career progress a new player reaches in about twenty
    # minutes, or by reward videos.
    (6, "MULTIPLAYER", "hard", "#fa5252", [("LevelPassed", 4), ("RewardedVideo", 3)], True),
    (7, "PARKING", "parking", "#5c7cfa", [("RewardedVideo", 2)], True),
    (1, "CLEAR LOT", "clearlot", "#20c997", [], False),
    (2, "DRAW LINE", "drawline", "#fab005", [], False),
    (3, "PARKING JAM", "parkingjam", "#339af0", [], False),
]
MODE_ENUM = {0: "MegaRamp", 1: "ClearLot", 2: "DrawLine", 3: "ParkingJam", 4: "GT_STUNTS", 5: "Challege", 6: "Hard", 7: "Parking"}


def mode_panel():
    size = (1400, 880)
    bw, bh, gap = 316, 340, 20
    buttons, entries = [], []
    base = "Canvas/ModePanel/Card/Modes/"
    for k, (number, label, icon, colour, rules, locked) in enumerate(MODES):
        row, col = divmod(k, 4)
        x = (col - 1.5) * (bw + gap)
        y = 185 - row * (bh + gap)
        name = "Mode%d" % number
        has_video = any(r[0] == "RewardedVideo" for r in rules)
        # A locked tile keeps its icon and name in sight: the lock dims the icon, names the rule at the top and
        # says how to open the mode when tapped; the watch-videos button sits over the icon's foot.
        kids = [ui("Icon", [rt((0, 30), (170, 170)), image(sprite=ART + "mode_" + icon + ".png", preserveAspect=True)]),
                ui("Lock", [rt((0, 5), (bw, bh - 10)), image("#0b1a2e99", 36, raycast=True),
                            {"type": "Button", "onClick": [call("Canvas/ModePanel", "ShowHowToUnlock", k)]}],
                   [ui("Badge", [rt((95, 45), (64, 64)), image(sprite=ART + "icon_lock.png", preserveAspect=True, raycast=False)]),
                    ui("Description", [rt((0, 122), (bw - 24, 80)), text("", 22, "#ffffff", lineSpacing=1.0)])], active=locked),
                ui("Name", [rt((0, -112), (bw - 20, 56)), text(label, 40, bestFit=True, maxSize=40, minSize=20)])]
        if has_video:
            offer = {"type": "CoinsRewardOfferwall", "watchAdButton": base + name + "/Watch", "reward": "Other", "showOneTime": False, "messageText": "Canvas/Toast",
                     "onCompleteEvent": [call("Canvas/ModePanel", "ConsumeRewardedVideoForMode", k)]}
            kids.append(button("Watch", "", "#ff6b00", (0, -36), (bw - 40, 70), [call(base + name + "/Watch", "ShowRewardedVideo")],
                               extra=[offer], active=locked,
                               children=[ui("Icon", [rt((-bw / 2 + 56, 4), (44, 44)), image(sprite=ART + "icon_video.png", preserveAspect=True)]),
                                         ui("Label", [rt((22, 4), (bw - 100, 64)), text("WATCH VIDEOS\nTO UNLOCK", 21)])]))
        tile = button(name, "", colour, (x, y), (bw, bh), [call("Menu", "selectMode", number)], radius=36, children=kids)
        # The career, open from the start, is where keys and pads land when the panel opens.
        buttons.append(main_action(tile) if number == 0 else tile)
        entries.append({"mode": MODE_ENUM[number], "modeBtn": base + name, "isLocked": locked,
                        "unlockMechanisms": [{"unlockType": t, "levelPassedType": "CareerModeLevels", "value": v} for t, v in rules],
                        **({"rewardedVideoButton": base + name + "/Watch"} if has_video else {})})
    modes = ui("Modes", [rt((0, -40), (size[0], size[1] - 120))], buttons)
    # What a tap on a locked tile says, on a plate over the gap between the two rows.
    hint = ui("Hint", [rt((0, -75), (1180, 110)), image("#0b1a2ef0", 40)],
              [ui("Text", [rt(stretch=True), text("", 36, "#ffe066")])], active=False)
    return panel("ModePanel", size, [modes, hint], header="SELECT MODE",
                 extra=[{"type": "ModeSelection", "_gameModes": entries, "messageText": "Canvas/ModePanel/Card/Hint/Text"}])


def welcome_panel():
    return panel("WelcomePanel", (900, 640), [
        ui("Gift", [rt((0, 130), (200, 200)), image(sprite=ART + "icon_gift.png", preserveAspect=True),
                    {"type": "Animator", "defaultState": "Wobble", "states": [{"name": "Wobble", "clip": "Wobble", "duration": 1.4, "amplitude": 8, "axis": [0, 0, 1], "cycles": ATTENTION_CYCLES}]}]),
        ui("Body", [rt((0, -20), (780, 120)), text("Here are coins to start your career!", 40, INK)]),
        ui("Amount", [rt((0, -110), (400, 90)), text("+1000", 72, "#f08c00")]),
        main_action(button("Claim", "CLAIM", "#40c057", (0, -240), (420, 120), [call("Menu", "WelComeReward"), call("Canvas/WelcomePanel", "Close"), call("Canvas/Play", "Play", "Pulse", component="Animator")], pulse=True))],
        header="WELCOME!", header_colour="#40c057", closable=False)


def profile_ask_panel():
    return panel("ProfileAskPanel", (900, 560), [
        ui("Body", [rt((0, 60), (780, 160)), text("Pick an avatar and a driver name so your rivals know who beat them.", 38, INK)]),
        button("Later", "LATER", "#adb5bd", (-200, -160), (320, 110), [call("Canvas/ProfileAskPanel", "Close")]),
        button("SetUp", "SET UP", "#339af0", (200, -160), (320, 110), [call("Canvas/ProfileAskPanel", "Close")] +
               ([call("Canvas/ProfileWindow", "Open")] if "profile" in FEATURES else []))],
        header="YOUR PROFILE", header_colour="#339af0", closable=False, back_closes=True)  # back is LATER


def help_panel():
    lines = ("<b>Career</b> and the stunt modes: pick a car and a level, then race to the finish.\n"
             "<b>Coins</b> from levels, daily rewards and videos buy new cars.\n"
             "Locked modes open with career progress or a few reward videos.\n"
             "<b>Clear Lot</b>, <b>Draw Line</b> and <b>Parking Jam</b> are puzzles with their own levels.")
    return panel("HelpScreen", (1200, 700), [ui("Body", [rt((0, -30), (1080, 480)), text(lines, 36, INK, bold=False, align="MiddleLeft")])],
                 header="HOW TO PLAY", header_colour="#339af0")


def exit_panel():
    return panel("ExitDialogue", (860, 520), [
        ui("Body", [rt((0, 50), (760, 140)), text("Do you really want to leave the yard?", 42, INK)]),
        button("No", "STAY", "#40c057", (-200, -140), (320, 120), [call("Canvas/ExitDialogue", "Close")]),
        button("Yes", "EXIT", "#fa5252", (200, -140), (320, 120), [call("Menu", "Exit")])],
        header="EXIT", header_colour="#fa5252", closable=False, back_closes=True)  # back is STAY


def top_bar():
    profile = button("Profile", "", "#0b1a2e", (40, -30), (520, 140), [call("Canvas/ProfileWindow", "Open")] if "profile" in FEATURES else [], anchor=(0, 1), pivot=(0, 1),
                     radius=70, children=[
                         ui("AvatarRing", [rt((-190, 5), (124, 124)), image("#ffd43b", 62)]),
                         ui("Avatar", [rt((-190, 5), (112, 112)), image(sprite=ART + "avatar_0.png", preserveAspect=True)]),
                         ui("Name", [rt((70, 26), (360, 60)), text("", 40, "#ffffff", align="MiddleLeft", bestFit=True, maxSize=40, minSize=18)]),
                         ui("Edit", [rt((70, -26), (360, 44)), text("EDIT PROFILE", 26, "#a5d8ff", align="MiddleLeft")])])
    profile["components"][1]["color"] = "#0b1a2ecc"
    profile["children"][0]["components"][1]["color"] = "#0b1a2e00"
    pill_comps, pill_kids = coin_pill("Canvas/TopBar/Coins", pos=(-190, -45), counter=True)
    coins = ui("Coins", pill_comps, pill_kids)
    if "settings" not in FEATURES:
        return ui("TopBar", [rt(stretch=True), SAFE], [profile, coins])
    settings = round_button("Settings", "gear", "#495057", (-40, -40), 120, [call("Canvas/SettingsWindow", "Open")], anchor=(1, 1), pivot=(1, 1))
    return ui("TopBar", [rt(stretch=True), SAFE], [profile, coins, settings])


def side_buttons():
    # The lower pair's captions stay above the white edge line of the road in the backdrop, with the banner
    # up (everything moves down by half its strip) or not.
    left = [] if "daily" not in FEATURES else [round_button("Daily", "calendar", "#ff6b6b", (130, 180), 150, [call("DailyRewards", "ShowDailyRewardsPanel", True)],
                         anchor=(0, 0.5), caption="DAILY")]
    left += [round_button("FreeCoins", "video", "#f76707", (130, -60), 150, [call("Canvas/FreeCoins", "ShowRewardedVideo")],
                         anchor=(0, 0.5), caption="+250 COINS",
                         extra=[{"type": "CoinsRewardOfferwall", "watchAdButton": "Canvas/FreeCoins", "reward": "Coins", "coinsToGive": 250, "messageText": "Canvas/Toast",
                                 "RewardedDialog": "Canvas/OfferDialog", "infoText": "Canvas/OfferDialog/Card/Body",
                                 "onCompleteEvent": [call("Menu", "CollectReward")]},
                                {"type": "Animator", "defaultState": "Pulse", "states": [{"name": "Pulse", "clip": "Pulse", "duration": 1.0, "amplitude": 0.06, "cycles": ATTENTION_CYCLES}]}]),
            ]
    right = [] if "noads" not in FEATURES else [round_button("NoAds", "noads", "#7950f2", (-130, 180), 150, [call("Canvas/NoAdsPanel", "Open")],
                                                             anchor=(1, 0.5), caption="NO ADS")]
    right += [round_button("Help", "help", "#339af0", (-130, -60), 150, [call("Canvas/HelpScreen", "Open")], anchor=(1, 0.5), caption="HELP")]
    return left + right


def bottom_row():
    y = 40
    return [round_button("Rate", "rate", "#fab005", (-260, y), 110, [call("Menu", "ShowRateUs")], anchor=(0.5, 0), pivot=(0.5, 0)),
            round_button("MoreFun", "play", "#20c997", (-130, y), 110, [call("Menu", "MoreFunBtn")], anchor=(0.5, 0), pivot=(0.5, 0)),
            round_button("Privacy", "shield", "#15aabf", (130, y), 110, [call("Menu", "openPrivacyPolicy", "https://stuntyard.example.com/privacy")],
                         anchor=(0.5, 0), pivot=(0.5, 0)),
            round_button("Quit", "exit", "#868e96", (260, y), 110, [call("Canvas/ExitDialogue", "Open")], anchor=(0.5, 0), pivot=(0.5, 0))]


def centre():
    # The boxes are as wide as their words, so the side buttons beside them keep clear on a 4:3 screen.
    title = ui("Title", [rt((0, 195), (960, 170)), {"type": "SafeArea", "shrinkToFit": True, "padding": 20}], [
        ui("Shadow", [rt((6, -8), (960, 170)), text("STUNTYARD", 136, "#0b1a2e80")]),
        ui("Label", [rt((0, 0), (960, 170)), text("STUNTYARD", 136, "#ffd43b")])])
    sub = ui("Subtitle", [rt((0, 72), (860, 56)), text("RAMPS  \u2022  RACES  \u2022  PARKING  \u2022  PUZZLES", 34, "#e7f5ff")])
    play = main_action(button("Play", "PLAY", "#40c057", (0, -85), (560, 170), [call("Menu", "PlayBtn")], caption_size=84, icon="play", pulse=True))
    return [title, sub, play]


def no_ads_panel():
    watch = "Canvas/NoAdsPanel/Card/Watch"
    offer = {"type": "CoinsRewardOfferwall", "watchAdButton": watch, "reward": "Other", "showOneTime": True, "messageText": "Canvas/Toast",
             "objectToSendMessage": "NoAdsOffer", "messageMethodName": "RewardedVideoCompleted"}
    return panel("NoAdsPanel", (900, 540), [
        ui("Icon", [rt((0, 110), (150, 150)), image(sprite=ART + "icon_noads.png", preserveAspect=True)]),
        ui("Body", [rt((0, -20), (800, 110)), text("Watch one short video and play without banner ads until you close the game.", 36, INK)]),
        button("Watch", "WATCH VIDEO", "#7950f2", (0, -160), (520, 120), [call(watch, "ShowRewardedVideo")], icon="video", extra=[offer])],
        header="NO ADS", header_colour="#7950f2")


PROMO_GAMES = [("Tiny Tractors", "com.talvora.tinytractors"), ("Bubble Harbour", "com.talvora.bubbleharbour"),
               ("Sky Courier", "com.talvora.skycourier")]


def promotion():
    """The studio's games: a cycling banner bottom-left and a random pick bottom-right."""
    icon_dir = "CrossPromotion/Icons/Talvora/"
    banner = ui("Promo", [rt((40, 40), (350, 124), anchor=(0, 0), pivot=(0, 0)), SAFE], [
        ui("Banner", [rt((0, 0), (350, 124)), image("#0b1a2ecc", 30, raycast=True), {"type": "Button", "onClick": [call("Promotion", "OpenPromoGame")]}], [
            ui("Icon", [rt((-113, 0), (98, 98)), image(sprite=icon_dir + "com.talvora.tinytractors.png", preserveAspect=True)]),
            ui("Tag", [rt((56, 26), (220, 34)), text("MORE GAMES", 22, "#ffd43b", align="MiddleLeft")]),
            ui("Name", [rt((56, -16), (220, 54)), text("", 30, "#ffffff", align="MiddleLeft", bestFit=True, maxSize=30, minSize=16)])]),
        ui("Frame", [rt((0, 0), (130, 130)), image("#0b1a2ecc", 30)], [ui("Icon", [rt((0, 0), (110, 110)), image(preserveAspect=True)])], active=False)])
    picked = ui("Featured", [rt((-40, 40), (300, 130), anchor=(1, 0), pivot=(1, 0)), image("#0b1a2ecc", 30, raycast=True), {"type": "Button", "onClick": []}, SAFE], [
        ui("Icon", [rt((-90, 0), (104, 104)), image(sprite=icon_dir + "com.talvora.skycourier.png", preserveAspect=True)]),
        ui("Title", [rt((55, 0), (170, 110)), text("", 28, "#ffffff", bestFit=True, maxSize=28, minSize=16)])])
    handler = {"type": "CrossPromotionAdHandler", "iconHolder": "Canvas/Featured/Icon", "titleText": "Canvas/Featured/Title",
               "urlOpenerBtn": "Canvas/Featured", "hideOnRemoveAds": True,
               "ads": [{"title": n, "icon": icon_dir + b + ".png", "url": "https://play.google.com/store/apps/details?id=" + b} for n, b in PROMO_GAMES]}
    picked["components"].append(handler)
    cycler = {"name": "Promotion", "components": [{"type": "Vela_CrossPromotion", "EnabePromotion": True, "Developr": "Talvora", "PromoType": "Banner",
              "RepeatRate": 5.0, "PromotionPanel": "Canvas/Promo", "BannerPanel": "Canvas/Promo/Banner", "FramePanel": "Canvas/Promo/Frame",
              "Icon_banner": "Canvas/Promo/Banner/Icon", "Icon_frame": "Canvas/Promo/Frame/Icon", "Name_banner": "Canvas/Promo/Banner/Name"}]}
    return [banner, picked], cycler


def offer_dialog():
    return panel("OfferDialog", (860, 500), [
        ui("Icon", [rt((0, 80), (150, 150)), image(sprite=ART + "icon_coins.png", preserveAspect=True)]),
        ui("Body", [rt((0, -40), (760, 100)), text("", 40, INK)]),
        button("Ok", "OK", "#40c057", (0, -160), (300, 110), [call("Canvas/OfferDialog", "Close")])],
        header="REWARD", header_colour="#40c057", closable=False, back_closes=True)


DAILY = [  # (label, reward name, picture, type, amount, vehicle index)
    ("Day 1", "Coins", "icon_coins", "COINS", 1000, 0),
    ("Day 2", "DUNE HOPPER", "icon_car", "PLAYER", 0, 1),
    ("Day 3", "Coins", "icon_coins", "COINS", 500, 0),
    ("Day 4", "No Ads", "icon_noads", "REMOVE_ADS", 0, 0),
    ("Day 5", "Coins", "icon_coins", "COINS", 750, 0),
    ("Day 6", "Coins", "icon_coins", "COINS", 1000, 0),
    ("Day 7", "All Cars", "icon_crown", "UNLOCK_ALL_PLAYERS", 0, 0),
]


def daily_panel():
    cw, ch, gap = 180, 270, 12
    cards, items = [], []
    base = "Canvas/DailyPanel/Card/Cards/"
    for k, (label, name, pic, kind, amount, vehicle) in enumerate(DAILY):
        x = (k - 3) * (cw + gap)
        path = base + "Day%d" % (k + 1)
        cards.append(ui("Day%d" % (k + 1), [rt((x, 0), (cw, ch)), image("#4dabf7", 26, raycast=True),
                                            {"type": "Button", "interactable": False, "onClick": [call("DailyRewards", "ClaimReward")]},
                                            {"type": "Animator", "enabled": False, "defaultState": "Pulse",
                                             "states": [{"name": "Pulse", "clip": "Pulse", "duration": 0.9, "amplitude": 0.05, "cycles": ATTENTION_CYCLES}]}],
                        [ui("Text Day", [rt((0, ch / 2 - 32), (cw - 10, 50)), text("", 32, INK)]),
                         ui("Image Reward", [rt((0, 10), (110, 110)), image(sprite=ART + pic + ".png", preserveAspect=True)]),
                         ui("Text Reward", [rt((0, -ch / 2 + 44), (cw - 14, 70)), text("", 26, INK, bestFit=True, maxSize=26, minSize=14)])]))
        items.append({"day": label, "rewardName": name, "rewardImage": ART + pic + ".png", "rewardType": kind,
                      "rewardAmount": amount, "playerIndexToUnlock": vehicle, "rewardUiObject": path})
    body = [ui("Cards", [rt((0, 40), (1400, ch))], cards),
            ui("Status", [rt((0, -160), (1000, 70)), text("", 44, "#e8590c")]),
            main_action(button("Claim", "CLAIM", "#40c057", (0, -270), (420, 120), [call("DailyRewards", "ClaimReward")], pulse=True,
                               extra=[])),
            ]
    # The hub opens the calendar in its turn among its windows, so it does not open itself at the start.
    calendar = {"name": "DailyRewards", "components": [{"type": "Vela_DailyRewards", "rewards": items, "initOnEnable": False,
                "claimedColor": "#adb5bd", "unclaimedAvailableColor": "#ffd43b",
                "dailyRewardsPanel": "Canvas/DailyPanel", "rewardCollectPanel": "Canvas/CollectPanel",
                "timeDueText": "Canvas/DailyPanel/Card/Status", "claimBtn": "Canvas/DailyPanel/Card/Claim",
                "totalcash": "Canvas/TopBar/Coins/Value", "rewardScript": "Canvas/ExtraDayOffer",
                "extraDayCards": ["Canvas/ExtraDayOffer/Card/Reward", "Canvas/ExtraDayDialog/Card/Reward"],
                "OnRewardClaim": [call("Menu", "UpdateCoins")]}]}
    return panel("DailyPanel", (1440, 800), body, header="DAILY REWARDS", header_colour="#ff6b6b",
                 on_close=[call("Canvas/Play", "Play", "Pulse", component="Animator")]), calendar


def collect_panel():
    return panel("CollectPanel", (860, 560), [
        ui("Glow", [rt((0, 80), (260, 260)), image("#ffe066", 130)]),
        ui("Image Reward", [rt((0, 80), (180, 180)), image(sprite=ART + "icon_coins.png", preserveAspect=True)]),
        ui("Text Info", [rt((0, -80), (780, 90)), text("", 40, INK)]),
        button("Ok", "COLLECT", "#40c057", (0, -190), (360, 110), [call("Canvas/CollectPanel", "Close")])],
        header="REWARD!", header_colour="#40c057", closable=False, back_closes=True)  # the reward is paid already


def reward_card(pos, size=(460, 150)):
    """The day an extra day stands for: its picture and "DAY N" with its reward, filled by the calendar."""
    return ui("Reward", [rt(pos, size), image("#ffe8cc", 30)], [
        ui("Image Reward", [rt((-size[0] / 2 + 80, 0), (120, 120)), image(sprite=ART + "icon_gift.png", preserveAspect=True)]),
        ui("Text Reward", [rt((70, 0), (size[0] - 180, size[1] - 20)), text("", 34, INK, bestFit=True, maxSize=34, minSize=18)])])


def extra_day_offer():
    watch_path = "Canvas/ExtraDayOffer/Card/Watch"
    offer = {"type": "CoinsRewardOfferwall", "watchAdButton": watch_path, "reward": "ExtraDay", "showOneTime": True, "messageText": "Canvas/Toast",
             "RewardedDialog": "Canvas/ExtraDayDialog", "infoText": "Canvas/ExtraDayDialog/Card/Body",
             "onCompleteEvent": [call("DailyRewards", "AdvanceOneDay")]}
    return panel("ExtraDayOffer", (900, 620), [
        ui("Body", [rt((0, 160), (800, 110)), text("Can't wait until tomorrow? Watch a short video and take this reward now.", 36, INK)]),
        reward_card((0, 10)),
        button("Watch", "GET IT NOW", "#f76707", (0, -170), (600, 120), [call(watch_path, "ShowRewardedVideo")], icon="video",
               caption_size=40, extra=[offer])],
        header="EXTRA DAY", header_colour="#f76707")


def extra_day_dialog():
    """After the video: the day the player has just been given."""
    return panel("ExtraDayDialog", (860, 560), [
        reward_card((0, 90)),
        ui("Body", [rt((0, -60), (760, 100)), text("", 40, INK)]),
        button("Ok", "OK", "#40c057", (0, -190), (300, 110), [call("Canvas/ExtraDayDialog", "Close")])],
        header="EXTRA DAY", header_colour="#f76707", closable=False, back_closes=True)


def coin_fx():
    return [{"name": "CoinFx", "components": [{"type": "RoyalCollectingController", "itemPrefab": "FlyingCoin", "popPosition": "Canvas/CoinPop",
                                               "itemDisplayer": "Canvas/TopBar/Coins/Coin", "_playSoundMode": "None", "_expansionMode": "Explosive"}]}]


def slider(name, path, pos, width, op, icon):
    return ui(name, [rt(pos, (width, 60)), image("#00000000", raycast=True),
                     {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 1, "fillRect": path + "/Track/Fill", "handleRect": path + "/Handle",
                      "onValueChanged": [call("Canvas/SettingsWindow", op)]}], [
        ui("Icon", [rt((-width / 2 - 60, 0), (70, 70)), image(sprite=ART + "icon_" + icon + ".png", preserveAspect=True, color="#495057")]),
        ui("Track", [rt((0, 0), (width, 26)), image("#ced4da", 13)], [
            ui("Fill", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, image("#339af0", 13)])]),
        ui("Handle", [{"type": "RectTransform", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [64, 64]}, image("#ffffff", 32)], [
            ui("Dot", [rt((0, 0), (34, 34)), image("#1c7ed6", 17)])])])


def toggle(name, label, pos, size, group, on=False):
    return ui(name, [rt(pos, size), image("#dee2e6", size[1] / 2, raycast=True),
                     {"type": "Toggle", "isOn": on, "group": group, "graphic": group + "/" + name + "/On"}], [
        ui("On", [rt((0, 0), size), image("#40c057", size[1] / 2)]),
        ui("Label", [rt((0, 0), (size[0] - 20, size[1] - 10)), text(label, 34, INK)])])


def settings_window():
    sw = "Canvas/SettingsWindow"
    c = sw + "/Card"
    row = lambda y, label: ui("Row" + label.replace(" ", ""), [rt((-400, y), (300, 60)), text(label, 36, "#868e96", align="MiddleLeft")])
    quality = ui("Quality", [rt((140, 175), (660, 90)), {"type": "ToggleGroup"}],
                 [toggle("Low", "LOW", (-220, 0), (200, 84), c + "/Quality"), toggle("Medium", "MEDIUM", (0, 0), (200, 84), c + "/Quality"),
                  toggle("High", "HIGH", (220, 0), (200, 84), c + "/Quality", on=True)])
    hand = ui("Hand", [rt((140, 55), (660, 90)), {"type": "ToggleGroup"}],
              [toggle("Left", "LEFT", (-120, 0), (220, 84), c + "/Hand"), toggle("Right", "RIGHT", (120, 0), (220, 84), c + "/Hand", on=True)])
    # The steering scheme: the window switches on the toggle of the scheme in force when it opens (both start
    # off, so the group's one-on rule cannot undo that choice as the toggles wake).
    steering = ui("Steering", [rt((140, -140), (660, 90)), {"type": "ToggleGroup"}],
                  [toggle("Buttons", "BUTTONS", (-120, 0), (220, 84), c + "/Steering"), toggle("Wheel", "WHEEL", (120, 0), (220, 84), c + "/Steering")])
    body = [row(410 - 130, "SOUND"), slider("Volume", c + "/Volume", (200, 280), 560, "SetVolume", "speaker"),
            row(165, "MUSIC"), slider("Music", c + "/Music", (200, 165), 560, "setMusicVolume", "music"),
            row(50 + 125, "") if False else row(175 - 125 + 125, "GRAPHICS"), quality,
            row(55, "HAND"), hand,
            row(-65, "STEERING"), steering,
            button("Save", "SAVE", "#40c057", (-380, -320), (330, 110), [call(sw, "Save")]),
            # The keys and pad buttons of the driving, and the pad's vibration, on a page of their own.
            button("Controls", "CONTROLS", "#339af0", (0, -320), (330, 110), [call("Canvas/ControlsWindow", "Open")], caption_size=40),
            # Wiping the progress asks twice before the hub's ResetSaveData runs.
            button("Reset", "RESET PROGRESS", "#fa5252", (380, -320), (360, 110), [call("Canvas/ResetAskPanel", "Open")], caption_size=32),
            ui("Message", [rt((0, -235), (900, 60)), text("", 38, "#f08c00")], active=False)]
    # Rows: labels on the left at x -400 (the slider icons sit between label and track).
    for r in body:
        if r["name"] in ("RowGRAPHICS",):
            r["components"][0]["anchoredPosition"] = [-400, 175]
        if r["name"] in ("RowSOUND",):
            r["components"][0]["anchoredPosition"] = [-400, 280]
        if r["name"] in ("RowMUSIC",):
            r["components"][0]["anchoredPosition"] = [-400, 165 - 0]
    # Rows sit one under another: sound 300, music 190, graphics 75, hand -40, steering -150.
    ys = {"RowSOUND": 310, "Volume": 310, "RowMUSIC": 200, "Music": 200, "RowGRAPHICS": 85, "Quality": 85, "RowHAND": -30, "Hand": -30,
          "RowSTEERING": -140}
    for r in body:
        if r["name"] in ys:
            r["components"][0]["anchoredPosition"][1] = ys[r["name"]]
    ctl = {"type": "SettingsWindow", "volumeSlider": c + "/Volume", "MusicVolumeSlider": c + "/Music", "bgSource": "Menu",
           "low": c + "/Quality/Low", "medium": c + "/Quality/Medium", "high": c + "/Quality/High",
           "leftHand": c + "/Hand/Left", "rightHand": c + "/Hand/Right",
           "buttonsControls": c + "/Steering/Buttons", "wheelControls": c + "/Steering/Wheel", "messageText": c + "/Message"}
    return panel("SettingsWindow", (1200, 860), body, header="SETTINGS", header_colour="#495057", extra=[ctl])


# The driving actions in the order the controls page lists them (the bindings' own order and names).
CONTROL_ACTIONS = [("Throttle", "THROTTLE"), ("Brake", "BRAKE / REVERSE"), ("SteerLeft", "STEER LEFT"), ("SteerRight", "STEER RIGHT"),
                   ("Nitro", "NITRO"), ("Handbrake", "HANDBRAKE"), ("Camera", "CAMERA"), ("Pause", "PAUSE")]


def controls_window():
    """The controls page: each action's keys and pad inputs, rebound by pressing the new one; RESET puts the
    defaults back; the vibration toggle is the save record's. ControlsPage writes the bindings into the labels."""
    cw = "Canvas/ControlsWindow"
    c = cw + "/Card"
    rows = []
    for i, (action, label) in enumerate(CONTROL_ACTIONS):
        y = 250 - i * 66
        key = button("Key", "", "#e9ecef", (40, 0), (330, 58), [call(cw, "RebindKey", i)], caption_colour=INK, radius=29,
                     children=[ui("Label", [rt((0, 3), (310, 48)), text("", 30, INK, bestFit=True, maxSize=30, minSize=16)])])
        pad = button("Pad", "", "#e9ecef", (410, 0), (330, 58), [call(cw, "RebindPad", i)], caption_colour=INK, radius=29,
                     children=[ui("Label", [rt((0, 3), (310, 48)), text("", 30, INK, bestFit=True, maxSize=30, minSize=16)])])
        if i == 0:
            main_action(key)
        rows.append(ui(action, [rt((0, y), (1100, 62))], [
            ui("Name", [rt((-370, 0), (340, 58)), text(label, 30, "#868e96", align="MiddleLeft")]), key, pad]))
    vibration = ui("Vibration", [rt((0, -300), (1100, 70))], [
        ui("Name", [rt((-370, 0), (340, 58)), text("PAD VIBRATION", 30, "#868e96", align="MiddleLeft")]),
        ui("Toggle", [rt((40, 0), (200, 66)), image("#dee2e6", 33, raycast=True),
                      {"type": "Toggle", "isOn": True, "graphic": c + "/Vibration/Toggle/On", "onValueChanged": [call(cw, "SetVibration")]}], [
            ui("On", [rt((0, 0), (200, 66)), image("#40c057", 33)]),
            ui("Label", [rt((0, 0), (180, 56)), text("ON", 30, INK)])])])
    body = [ui("Heads", [rt((0, 320), (1100, 50))], [
                ui("Keys", [rt((40, 0), (330, 50)), text("KEYBOARD", 30, "#495057")]),
                ui("Pad", [rt((410, 0), (330, 50)), text("GAMEPAD", 30, "#495057")])]),
            ui("Rows", [rt((0, 0), (1100, 600))], rows),
            vibration,
            ui("Message", [rt((0, -375), (1100, 56)), text("", 32, "#495057", bestFit=True, maxSize=32, minSize=16)]),
            button("Defaults", "RESET", "#fa5252", (-200, -455), (330, 100), [call(cw, "ResetToDefaults")], caption_size=40),
            button("Done", "DONE", "#40c057", (200, -455), (330, 100), [call(cw, "Close")], caption_size=40)]
    ctl = {"type": "ControlsPage", "rows": c + "/Rows", "messageText": c + "/Message", "vibrationToggle": c + "/Vibration/Toggle"}
    return panel("ControlsWindow", (1240, 1060), body, header="CONTROLS", header_colour="#339af0", extra=[ctl])


def reset_panels():
    """Reset progress: a first question, then a last one; only the second calls the hub's ResetSaveData, and
    the hub starts again on the new record."""
    ask = panel("ResetAskPanel", (900, 540), [
        ui("Body", [rt((0, 60), (800, 170)), text("Start again from nothing? Your coins, cars, unlocked modes and levels will be wiped.", 38, INK)]),
        button("Cancel", "CANCEL", "#adb5bd", (-200, -160), (320, 110), [call("Canvas/ResetAskPanel", "Close")]),
        button("Reset", "RESET", "#fa5252", (200, -160), (320, 110), [call("Canvas/ResetAskPanel", "Close"), call("Canvas/ResetConfirmPanel", "Open")])],
        header="RESET PROGRESS", header_colour="#fa5252", closable=False, back_closes=True)
    confirm = panel("ResetConfirmPanel", (900, 540), [
        ui("Body", [rt((0, 60), (800, 170)), text("Are you sure? This cannot be undone.", 42, INK)]),
        button("Keep", "KEEP IT", "#40c057", (-200, -160), (320, 110), [call("Canvas/ResetConfirmPanel", "Close")]),
        button("Yes", "YES, WIPE", "#fa5252", (200, -160), (320, 110),
               [call("Canvas/ResetConfirmPanel", "Close"), call("Canvas/SettingsWindow", "Close"), call("Menu", "ResetSaveData"), call("Menu", "load", "MainMenu")])],
        header="LAST CHANCE", header_colour="#fa5252", closable=False, back_closes=True)
    return [ask, confirm]


def profile_window():
    pw = "Canvas/ProfileWindow"
    c = pw + "/Card"
    avatars = []
    for k in range(8):
        r, col = divmod(k, 4)
        avatars.append(ui("Avatar%d" % k, [rt((150 + col * 160, 205 - r * 160), (140, 140)), image("#ffffff", 70, raycast=True,
                                                                                                   sprite=ART + "avatar_%d.png" % k),
                                           {"type": "Button", "onClick": []}]))
    name_field = ui("NameField", [rt((150, -150), (620, 100)), image("#ffffff", 24, raycast=True),
                                  {"type": "InputField", "characterLimit": 18, "textComponent": c + "/NameField/Text", "placeholder": c + "/NameField/Hint"}], [
        ui("Border", [rt((0, 0), (620, 100)), image("#339af0", 24)], [ui("Inner", [rt((0, 0), (608, 88)), image("#ffffff", 20)])]),
        ui("Text", [rt((0, 0), (580, 90)), text("", 44, INK, align="MiddleLeft", bold=False)]),
        ui("Hint", [rt((0, 0), (580, 90)), text("Type your name", 40, "#adb5bd", align="MiddleLeft", bold=False)])])
    body = [ui("PreviewRing", [rt((-390, 70), (300, 300)), image("#ffd43b", 150)]),
            ui("Preview", [rt((-390, 70), (280, 280)), image(sprite=ART + "avatar_0.png", preserveAspect=True)]),
            ui("PickLabel", [rt((380, 310), (640, 50)), text("PICK AN AVATAR", 32, "#868e96")]),
            ui("Avatars", [rt((0, 0), (10, 10))], []),
            ui("NameLabel", [rt((150, -75), (620, 50)), text("DRIVER NAME", 32, "#868e96", align="MiddleLeft")]),
            name_field,
            ui("Message", [rt((0, -240), (1000, 50)), text("At least 3 characters, any language.", 32, "#868e96", bold=False)]),
            ui("Info", [rt((0, -240), (1000, 60)), text("", 36, "#f08c00")], active=False),
            button("Save", "SAVE", "#40c057", (0, -325), (380, 110), [call(pw, "Save")])]
    body[3]["children"] = avatars
    for a in avatars:
        a["components"][0]["anchoredPosition"][0] -= 10
    ctl = {"type": "PlayerProfileWindow", "_mainMenu": "Menu", "avatarSelectBtns": [c + "/Avatars/Avatar%d" % k for k in range(8)],
           "previewAvatarFrame": c + "/Preview", "playerNameIF": c + "/NameField", "messageText": c + "/Message", "info": c + "/Info"}
    return panel("ProfileWindow", (1360, 820), body, header="PROFILE", header_colour="#339af0", extra=[ctl])


def main_menu():
    avatars = [ART + "avatar_%d.png" % i for i in range(8)]
    menu = {"name": "Menu", "components": [
        # The back key on the hub asks whether to leave the game.
        {"type": "BackKey", "onBack": [call("Canvas/ExitDialogue", "Open")]},
        {"type": "AudioSource", "clip": "music_menu.wav", "loop": True, "playOnAwake": True, "volume": 0.6},
        {"type": "Vela_MainMenu", "NextScene": "PlayerSelection", "bgMusic": "Menu", "avaterImages": avatars,
         "selectedAvatarFrame": "Canvas/TopBar/Profile/Avatar", "playerName": "Canvas/TopBar/Profile/Name",
         "availableCoins": "Canvas/TopBar/Coins/Value", "welcomeRewardPanel": "Canvas/WelcomePanel",
         "profileSetAskPanel": "Canvas/ProfileAskPanel", "HelpScreen": "Canvas/HelpScreen", "ExitDialogue": "Canvas/ExitDialogue",
         "loadingScreen": "Canvas/LoadingScreen", "loadingFillBar": "Canvas/LoadingScreen/FillBar",
         "modeSelectionpanel": "Canvas/ModePanel", "messageText": "Canvas/Toast",
         **({"dailyRewards": "DailyRewards"} if "daily" in FEATURES else {})}]}
    no_ads = {"name": "NoAdsOffer", "components": [{"type": "Vela_OfferWall", "OfferWall": "Canvas/NoAdsPanel"}]} if "noads" in FEATURES else None
    extra_objects = []
    daily = []
    if "daily" in FEATURES:
        dp, calendar = daily_panel()
        daily = [dp, collect_panel(), extra_day_offer(), extra_day_dialog()]
        extra_objects += [calendar] + coin_fx()
    hub = centre() + side_buttons() + bottom_row()
    for element in hub:  # laid out in the part of the screen the banner leaves free
        if not any(c["type"] == "SafeArea" for c in element["components"]):
            element["components"].append(SAFE)
    windows = ([settings_window(), controls_window()] + reset_panels() if "settings" in FEATURES else []) + ([profile_window()] if "profile" in FEATURES else [])
    if "noads" in FEATURES:
        windows.append(no_ads_panel())
    promo = []
    if "promo" in FEATURES:
        promo, cycler = promotion()
        extra_objects.append(cycler)
    canvas_kids = [top_bar()] + hub + promo + [mode_panel()] + daily + windows + [
        profile_ask_panel(), welcome_panel(), help_panel(), exit_panel(), offer_dialog(),
        ui("CoinPop", [rt((0, 40), (10, 10))]), loading_view(), toast()]
    canvas = ui("Canvas", [{"type": "Canvas", "matchWidthOrHeight": 1}, rt(stretch=True)], canvas_kids)
    objects = [camera(), backdrop(), menu, canvas] + extra_objects
    if no_ads:
        objects.append(no_ads)
    return {"objects": objects}


# ------------------------------------------------------------------------------------- vehicle selection
def stat_row(name, label, y, colour, bar_path):
    return ui(name, [rt((0, y), (540, 56))], [
        ui("Label", [rt((-185, 0), (170, 50)), text(label, 26, "#ced4da", align="MiddleLeft")]),
        ui("Back", [rt((95, 0), (330, 30)), image("#ffffff22", 15)]),
        ui("Fill", [rt((95, 0), (330, 30)), image(colour, 15, imageType="Filled", fillMethod="Horizontal", fillAmount=0)])])


def garage_stage():
    """The 3D part: a turning display stand under lights, seen from the front."""
    return [
        # Looking down a little more than level puts the car in the upper middle of the view, clear of the stats
        # panel at the bottom-left, also on a 4:3 screen.
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 2.6, -12.5], "rotation": [8, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 34, "farClipPlane": 200, "clearFlags": "Skybox"}]},
        {"name": "Sun", "rotation": [48, -30, 0], "components": [{"type": "Light", "lightType": "Directional", "color": "#fff3dc", "intensity": 1.1}]},
        {"name": "Floor", "position": [0, 0, 10], "components": [{"type": "ProceduralMesh", "shape": "Plane", "size": [120, 1, 120], "subdivisions": 2},
                                                              {"type": "MeshRenderer", "material": {"color": "#27303d"}, "isStatic": True}]},
        {"name": "Stand", "position": [0, 0.15, 0], "components": [
            {"type": "ProceduralMesh", "shape": "Cylinder", "radius": 3.3, "height": 0.3, "segments": 48},
            {"type": "MeshRenderer", "material": {"color": "#3d4a5c"}}],
         "children": [{"name": "Ring", "position": [0, 0.02, 0], "components": [
             {"type": "ProceduralMesh", "shape": "Cylinder", "radius": 3.45, "height": 0.2, "segments": 48},
             {"type": "MeshRenderer", "material": {"color": "#ffd43b"}}]}]},
        {"name": "Billboard", "position": [10, 2.4, 22], "rotation": [0, 20, 0], "components": [
            {"type": "ProceduralMesh", "shape": "Box", "size": [5, 5, 0.2]},
            {"type": "MeshRenderer", "material": {"shader": "Unlit", "color": "#ffffff", "texture": "textures/menus/billboard.png", "textureScale": [0.2, 0.05], "fog": False}},
            {"type": "BannerControl", "stayTime": 6, "waitPeriod": 2}],
         "children": [{"name": "Frame", "position": [0, 0, 0.15], "components": [
             {"type": "ProceduralMesh", "shape": "Box", "size": [5.4, 5.4, 0.1]}, {"type": "MeshRenderer", "material": {"color": "#ffd43b"}}]},
             {"name": "Post", "position": [0, -3.1, 0.3], "components": [
                 {"type": "ProceduralMesh", "shape": "Cylinder", "radius": 0.18, "height": 1.4}, {"type": "MeshRenderer", "material": {"color": "#868e96"}}]}]},
        # The turntable turns the car for five seconds when the garage opens (and the arrows turn the next car), then stops.
        {"name": "Turntable", "position": [0, 1.05, 0], "rotation": [0, 150, 0],
         "components": [{"type": "Animator", "defaultState": "Turn", "states": [{"name": "Turn", "clip": "Rotate", "duration": 5, "amplitude": 22, "axis": [0, 1, 0], "cycles": 1}]}]},
    ]


def player_selection():
    ps = "Selection"
    # Garage layout, bottom to top on the left: stats (up to 380), the previous arrow (440-570), the test-drive
    # card (640-890, 360 wide), the back button; on the right: play or buy with the price and info above them (up
    # to 410), the next arrow, time trial and free ride, the coins. The lock badge sits between the car and the title.
    stats = ui("Stats", [rt((40, 40), (560, 340), anchor=(0, 0), pivot=(0, 0)), image("#0b1a2ed9", 36), SAFE], [
        ui("Name", [rt((0, 118), (520, 80)), text("", 54, "#ffd43b"), {"type": "AudioSource", "clip": "tick.wav", "loop": True, "playOnAwake": False, "volume": 0.4}]),
        ui("Stars", [rt((0, 55), (400, 50))], [ui("Star%d" % k, [rt((-120 + 60 * k, 0), (50, 50)), image(sprite=ART + "icon_star.png", preserveAspect=True)]) for k in range(5)]),
        stat_row("Speed", "SPEED", -5, "#ff6b6b", None),
        stat_row("Handling", "HANDLING", -70, "#4dabf7", None),
        stat_row("Acceleration", "ACCEL", -135, "#69db7c", None)])
    right = [
        ui("InfoText", [rt((-40, 300), (720, 110), anchor=(1, 0), pivot=(1, 0)), text("", 38, "#ffe066", align="LowerRight"), SAFE]),
        ui("PriceTag", [rt((-40, 205), (460, 90), anchor=(1, 0), pivot=(1, 0)), image("#0b1a2ed9", 45), SAFE], [
            ui("Coin", [rt((-150, 0), (70, 70)), image(sprite="textures/ui/coin.png", preserveAspect=True)]),
            ui("Price", [rt((40, 0), (300, 80)), text("0", 52, "#ffe066", align="MiddleLeft")])]),
        main_action(button("Buy", "BUY", "#f76707", (-40, 40), (460, 150), [call(ps, "BuyCurrentPlayerWithCashPrice")], anchor=(1, 0), pivot=(1, 0),
                           caption_size=64, icon="coins", extra=[SAFE])),
        main_action(button("Play", "PLAY", "#40c057", (-40, 40), (460, 150), [call(ps, "Play")], anchor=(1, 0), pivot=(1, 0),
                           caption_size=70, icon="play", pulse=True, extra=[SAFE])),
        button("FreeRide", "FREE RIDE", "#15aabf", (-40, -170), (380, 100), [call(ps, "SelectFreeMode"), call(ps, "Play")], anchor=(1, 1), pivot=(1, 1),
               caption_size=40, icon="steering", extra=[SAFE]),
        # The career tracks against the clock, from the level grid.
        button("TimeTrial", "TIME TRIAL", "#7950f2", (-40, -280), (380, 100), [call(ps, "SelectTimeTrialMode"), call(ps, "Play")],
               anchor=(1, 1), pivot=(1, 1), caption_size=40, icon="play", extra=[SAFE]),
        # The player's own tracks: build, test-drive, prove and share them (open from the start).
        button("TrackBuilder", "TRACK BUILDER", "#f08c00", (-40, -390), (380, 100), [call(ps, "OpenTrackBuilder")],
               anchor=(1, 1), pivot=(1, 1), caption_size=36, icon="steering", extra=[SAFE])]
    arrows = [round_button("Prev", "back", "#339af0", (60, -35), 130, [call(ps, "Previous"), call("Turntable", "Play", "Turn", component="Animator")], anchor=(0, 0.5), pivot=(0, 0.5), extra=[SAFE]),
              round_button("Next", "back", "#339af0", (-60, -35), 130, [call(ps, "Next"), call("Turntable", "Play", "Turn", component="Animator")], anchor=(1, 0.5), pivot=(1, 0.5), extra=[SAFE])]
    arrows[1]["children"][1]["rotation"] = [0, 0, 180]
    lock = ui("Locked", [rt((0, 280), (120, 120)), image(sprite=ART + "icon_lock.png", preserveAspect=True), SAFE,
                         {"type": "Animator", "defaultState": "Bob", "states": [{"name": "Bob", "clip": "Bob", "duration": 1.6, "amplitude": 10, "axis": [0, 1, 0], "cycles": ATTENTION_CYCLES}]}])
    pill_comps, pill_kids = coin_pill("Canvas/TopBar/Coins", pos=(-40, -40))
    top = ui("TopBar", [rt(stretch=True), SAFE], [
        round_button("Back", "back", "#495057", (40, -40), 120, [call(ps, "BackBtn")], anchor=(0, 1), pivot=(0, 1)),
        ui("Title", [rt((0, -45), (560, 110), anchor=(0.5, 1), pivot=(0.5, 1)), text("GARAGE", 84, "#ffffff")]),
        ui("Coins", pill_comps, pill_kids)])
    td = "Canvas/TestDrive"
    test_drive = ui("TestDrive", [rt((40, -190), (360, 250), anchor=(0, 1), pivot=(0, 1)), image("#0b1a2ed9", 30), SAFE,
                                  {"type": "RewardedCaronvideo", "watchAdButton": td + "/Watch", "infoText": "Canvas/Toast", "shortTestDrivePanel": td,
                                   "driveNowbutton": td + "/DriveNow", "reward": "car", "vehicleNameText": td + "/Car"}], [
        ui("Title", [rt((0, 88), (340, 50)), text("FREE TEST DRIVE", 32, "#ffd43b", bestFit=True, maxSize=32, minSize=20)]),
        ui("Car", [rt((0, 40), (340, 50)), text("", 36, "#ffffff", bestFit=True, maxSize=36, minSize=18)]),
        button("Watch", "WATCH VIDEO", "#f76707", (0, -55), (320, 100), [call(td, "ShowRewardedVideo")], icon="video", caption_size=34, pulse=True),
        button("DriveNow", "DRIVE NOW", "#40c057", (0, -55), (320, 100), [call(td, "onDriveNowClick"), call(ps, "Play")], icon="play",
               caption_size=34, active=False)])
    canvas = ui("Canvas", [{"type": "Canvas", "matchWidthOrHeight": 1}, rt(stretch=True)],
                [top, lock, stats] + right + arrows + [test_drive, toast(y=-120), loading_view(active=True)])
    base = "Canvas/Stats/"
    selection = {"name": ps, "components": [{"type": "BackKey", "onBack": [call(ps, "BackBtn")]},
                                            {"type": "Vela_PlayerSelection", "PreviousScene": "MainMenu", "NextScene": "LevelSelection",
        "bgMusic": "Music", "vehicleDropPosition": "Turntable", "messageText": "Canvas/Toast",
        "Selection_UI": {"LoadingScreen": "Canvas/LoadingScreen", "FillBar": "Canvas/LoadingScreen/FillBar", "lockedIndicator": "Canvas/Locked",
                         "availableCashText": "Canvas/TopBar/Coins/Value", "priceTag": "Canvas/PriceTag", "nameText": base + "Name",
                         "Speed_Bar": base + "Speed/Fill", "Handling_Bar": base + "Handling/Fill", "Acceleration_Bar": base + "Acceleration/Fill",
                         "InfoText": "Canvas/InfoText", "stars": [base + "Stars/Star%d" % k for k in range(5)],
                         "PlayLevelsBtn": "Canvas/Play", "NextBtn": "Canvas/Next", "PrevBtn": "Canvas/Prev", "buyBtn": "Canvas/Buy"}}]}
    music = {"name": "Music", "components": [{"type": "AudioSource", "clip": "music_menu.wav", "loop": True, "playOnAwake": True, "volume": 0.6}]}
    settings = {"ambientLight": "#76809a", "fog": {"enabled": True, "color": "#1d2a3f", "start": 30, "end": 90},
                "sky": {"top": "#0f1b2e", "horizon": "#2c4a73", "ground": "#1d2a3f", "sunSize": 0.0}}
    return {"settings": settings, "objects": garage_stage() + [music, selection, canvas]}


# ------------------------------------------------------------------------------------------- level grid
LEVEL_SETS = [  # panel field stem, scroller field stem, count field, title, colour, levels, columns, tile size, card height offset
    # The stunt sets leave the bottom of the screen to the environment row.
    ("MegaRmapModeLevelsPanel", "MegaRmapModeLevelsScroller", "MegaRmapModePlayableLevels", "CAREER", "#ff922b", 15, 5, 160, 35),
    ("gtStuntModeLevelsPanel", "gtStuntModeLevelsScroller", "gtStuntsModePlayableLevels", "GT STUNTS", "#f06595", 15, 5, 160, 35),
    ("challegeClimbModeLevelsPanel", "challegeClimbModeLevelsScroller", "challegeModePlayableLevels", "CHALLENGE", "#845ef7", 15, 5, 160, 35),
    ("hardModeLevelsPanel", "hardModeLevelsScroller", "hardModePlayableLevels", "MULTIPLAYER", "#fa5252", 15, 5, 160, 35),
    ("parkingModeLevelsPanel", "parkingModeLevelsScroller", "parkingModePlayableLevels", "PARKING", "#5c7cfa", 20, 5, 150, -10),
]

# The five worlds a stunt level can be played in (the value is the EnvironmentEnum's), each opened by the
# level reached in the mode.
ENVIRONMENTS = [("SUNNY", "Sunny", "#f59f00", 1), ("NIGHT", "Night", "#364fc7", 2), ("MOUNTAINS", "Mountains", "#2f9e44", 4),
                ("CITY", "City", "#5c6b7a", 6), ("DESSERT", "Desert", "#d9480f", 8)]


def environment_row():
    """The environment choice on the way into a level: the chosen world has a white ring."""
    path = "Canvas/Environments"
    buttons, entries = [], []
    for i, (enum, label, colour, level) in enumerate(ENVIRONMENTS):
        buttons.append(ui(label, [rt(((i - 2) * 270, 85), (250, 110), anchor=(0.5, 0)), image(darker(colour), 30, raycast=True),
                                  {"type": "Button", "onClick": [call(path, "SelectEnvironment", i + 1)]}], [
            ui("Selected", [rt((0, 0), (270, 130)), image("#ffffff", 40)], active=False),
            ui("Face", [rt((0, 5), (250, 100)), image(colour, 30)]),
            ui("Label", [rt((0, 18), (200, 50)), text(label.upper(), 32, bestFit=True, maxSize=32, minSize=20)]),
            ui("TextInfo", [rt((0, -24), (230, 34)), text("", 22, "#ffffff", bestFit=True, maxSize=22, minSize=14)]),
            ui("Lock", [rt((118, 50), (48, 48)), image(sprite=ART + "icon_lock.png", preserveAspect=True)], active=False)]))
        entries.append({"environmentType": enum, "environmentSelectBtn": path + "/" + label,
                        **{f: level for f in ("unlockAfterMegaRampLevels", "unlockAfterGtStuntsLevels", "unlockAfterChallengeLevels",
                                              "unlockAfterHardLevels", "unlockAfterTimeTrialLevels")}})
    return ui("Environments", [rt(stretch=True), {"type": "SafeArea", "shrinkToFit": True, "minSize": [1400, 240]},
                               {"type": "EnvironmentSelection", "environments": entries}], buttons, active=False)


def level_tile(n, size, ls):
    return ui(str(n), [rt((0, 0), (size, size)), image("#ffffff", 0, raycast=True, sprite=ART + "tile_open.png"),
                       {"type": "Button", "interactable": False, "onClick": [call(ls, "PlayLevel", n)]}], [
        ui("LevelNo", [rt((0, 8), (size, size * 0.5)), text(str(n), int(size * 0.36), "#ffffff")]),
        ui("BestTime", [rt((0, -size * 0.3), (size, 30)), text("", 22, "#ffffff")]),
        # The best time's medal against the level's par; its colour is set by the grid.
        ui("Medal", [rt((-size * 0.32, size * 0.32), (size * 0.22, size * 0.22)), image("#ffd43b", int(size * 0.11))], active=False),
        ui("Lock", [rt((size * 0.3, -size * 0.3), (size * 0.42, size * 0.42)), image(sprite=ART + "icon_lock.png", preserveAspect=True)])])


def level_panel(stem, scroller, title, colour, count, columns, size, ls, y=-10):
    gap = 26
    rows = (count + columns - 1) // columns
    tiles = []
    for k in range(count):
        r, c = divmod(k, columns)
        t = level_tile(k + 1, size, ls)
        t["components"][0]["anchoredPosition"] = [(c - (columns - 1) / 2) * (size + gap), ((rows - 1) / 2 - r) * (size + gap)]
        tiles.append(t)
    width = columns * size + (columns - 1) * gap + 120
    height = rows * size + (rows - 1) * gap + 170
    card = ui("Card", [rt((0, y), (width, height)), {"type": "SafeArea", "shrinkToFit": True, "padding": 12}], [
        ui("Shadow", [rt((0, -14), (width, height)), image("#00000040", 48)]),
        ui("Face", [rt((0, 0), (width, height)), image("#fdf8ef", 48)]),
        ui("Header", [rt((0, height / 2 - 10), (620, 110)), image(colour, 55)], [ui("Label", [rt((0, 0), (600, 100)), text(title, 56)])]),
        ui("Scroller", [rt((0, -20), (width - 60, height - 150))], tiles)])
    return ui(stem.replace("LevelsPanel", "Levels"), [rt(stretch=True)], [card], active=False)


def level_selection():
    ls = "Levels"
    panels = []
    fields = {}
    for stem, scroller, count_field, title, colour, count, columns, size, y in LEVEL_SETS:
        p = level_panel(stem, scroller, title, colour, count, columns, size, ls, y)
        panels.append(p)
        fields[stem] = "Canvas/" + p["name"]
        fields[scroller] = "Canvas/" + p["name"] + "/Card/Scroller"
        fields[count_field] = count
    pill_comps, pill_kids = coin_pill("Canvas/TopBar/Coins", pos=(-40, -40))
    top = ui("TopBar", [rt(stretch=True), SAFE], [
        round_button("Back", "back", "#495057", (40, -40), 120, [call(ls, "BackBtn")], anchor=(0, 1), pivot=(0, 1)),
        ui("Coins", pill_comps, pill_kids)])
    tips = ["Land on all four wheels to keep your speed.", "Nitro is strongest on the straight before a ramp.",
            "Passed levels can be replayed for more coins.", "Brake before a loop's exit to stay on the track.",
            "New cars are faster, but handling wins the tight tracks."]
    controller = {"name": ls, "components": [{"type": "BackKey", "onBack": [call(ls, "BackBtn")]}, dict({"type": "Vela_LevelSelection", "PreviousScene": "PlayerSelection", "NextScene": "GamePlay",
        "Locked": True, "LoadingScreen": "Canvas/LoadingScreen", "FillBar": "Canvas/LoadingScreen/FillBar",
        "tipTextOnLoading": "Canvas/LoadingScreen/Tip", "tips": tips, "availableCoins": "Canvas/TopBar/Coins/Value",
        "levelPlayed": ART + "tile_played.png", "nextLevel": ART + "tile_next.png", "ButtonClick": ls, "bgMusic": "Music",
        "messageText": "Canvas/Toast", "timeTrialTitleText": "Canvas/MegaRmapModeLevels/Card/Header/Label", "environmentPanel": "Canvas/Environments"}, **fields),
        {"type": "AudioSource", "clip": "click.wav", "playOnAwake": False}]}
    music = {"name": "Music", "components": [{"type": "AudioSource", "clip": "music_menu.wav", "loop": True, "playOnAwake": True, "volume": 0.6}]}
    canvas = ui("Canvas", [{"type": "Canvas", "matchWidthOrHeight": 1}, rt(stretch=True)], [top] + panels + [environment_row(), toast(y=-120), loading_view(tip=True, active=True)])
    return {"objects": [camera(), backdrop(sun=False), music, controller, canvas]}


def main():
    write("MainMenu", main_menu())
    write("LevelSelection", level_selection())
    write("PlayerSelection", player_selection())


if __name__ == "__main__":
    main()
