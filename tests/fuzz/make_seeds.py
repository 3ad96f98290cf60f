#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (tests/fuzz/corpus/NAME/) from the shipped content and
from the cases the ordinary tests use. Run it again after adding a scene, a level or a reader; the
corpora are committed. Files the fuzzers find interesting stay in their own working folder (see
scripts/fuzz.sh), not here."""
import copy
import hashlib
import json
import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CONTENT = os.path.join(ROOT, "content")
OUT = os.path.join(HERE, "corpus")

# Saves written before the hash covered every field left these out of it, at these values; the game still
# loads such saves (and writes them back hashed over every field).
NOT_HASHED_IN_OLD_FORM = {"ChallengeModeLevel": 1, "usevibration": True, "currentVehiclePack": 0, "currentTrailPack": 0,
                          "BarrierPowerUps": 0, "CharacterPowerUps": 0, "HammerPowerUps": 0, "CrusherPowerUps": 0,
                          "BarrierPowerUpTutorial": False, "CharacterPowerUpTutorial": False,
                          "HammerPowerUpTutorial": False, "CrusherPowerUpTutorial": False,
                          "ParkingJamModeCompleted": False, "hashOfSaveData": None}


def new_record():
    r = {"playerName": "(No Name)", "playerAvatarIndex": 0, "RemoveAds": False}
    for k in ["megarampModeLevel", "GtStuntsModeLevel", "ChallengeModeLevel", "HardModeLevel", "parkingModeLevel",
              "DrawLineLevel", "ClearLotLevel"]:
        r[k] = 1
    r["Coins"] = 0
    r["ParkingJamLevel"] = 1
    r["usevibration"] = True
    for k in ["currentVehiclePack", "currentTrailPack", "BarrierPowerUps", "CharacterPowerUps", "HammerPowerUps",
              "CrusherPowerUps"]:
        r[k] = 0
    for k in ["BarrierPowerUpTutorial", "CharacterPowerUpTutorial", "HammerPowerUpTutorial", "CrusherPowerUpTutorial",
              "ParkingJamModeCompleted"]:
        r[k] = False
    r.update({"players": [], "gameModes": None, "environments": None, "dailyRewardsData": None, "hashOfSaveData": None})
    return r


def dump(r):
    return json.dumps(r, indent=4, ensure_ascii=False)


def sealed(r, old_form=False):
    """The record with the hash the game stores: over every field but the hash (or, in the old form, over
    the fields that form covered)."""
    copy_ = dict(r)
    copy_.update(NOT_HASHED_IN_OLD_FORM if old_form else {"hashOfSaveData": None})
    r = dict(r)
    r["hashOfSaveData"] = hashlib.sha256(dump(copy_).encode("utf-8")).hexdigest()
    return dump(r)


def busy_record():
    r = new_record()
    r.update({"playerName": "Jürgen \"Jay\" \\ 車 🚗\n\t\u0001", "playerAvatarIndex": 3, "Coins": 1234567,
              "megarampModeLevel": 16, "DrawLineLevel": 31, "ParkingJamModeCompleted": True})
    r["players"] = [{"Name": "Car %d" % i, "Locked": i != 0} for i in range(4)]
    r["gameModes"] = [{"modeName": "Career", "isLocked": False, "rewardedVideosToWatch": 0},
                      {"modeName": "Hard", "isLocked": True, "rewardedVideosToWatch": 3}]
    r["environments"] = [{"name": "Desert", "locked": True}]
    r["dailyRewardsData"] = {"rewards": [{"name": "Day %d" % d, "isClaimed": d < 3} for d in range(1, 8)],
                             "lastRewardClaimTime": "1/1/0001 12:00:00 AM", "lastTimeExtraReward": "1/1/0001 12:00:00 AM"}
    return r


def write(target, name, text):
    d = os.path.join(OUT, target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(text.encode("utf-8") if isinstance(text, str) else text)


def replay_bytes(steps, version=1, finish=None, mode=1, level=3):
    """A replay as the game writes it (driving/replay/replay_file.hpp), written here from the layout, not by the game."""
    import struct
    n = len(steps)
    out = b"SYREPLAY" + struct.pack("<HBHHBf", version, mode, level, 0, 1, 0.02)
    out += struct.pack("<13f", 0, 20.7, 5.9, 0, 0, 0, 1, 0, 0.1, 0, 0, 0, 0)
    out += struct.pack("<B", 1) + struct.pack("<13f", 3.5, 20.7, -4.0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0)  # one computer car
    out += struct.pack("<Ii", n, n - 1 if finish is None else finish)
    controls, last, run = b"", (0, 0, 0, 0), 0
    for st in steps:
        if st == last:
            run += 1
            continue
        while run:
            k = min(run, 128)
            controls += bytes([0x80 | (k - 1)])
            run -= k
        head = sum(1 << i for i in range(4) if st[i] != last[i])
        controls += bytes([head]) + bytes((st[i] & 0xFF) for i in range(4) if head & (1 << i))
        last = st
    while run:
        k = min(run, 128)
        controls += bytes([0x80 | (k - 1)])
        run -= k
    out += struct.pack("<I", len(controls)) + controls + struct.pack("<I", 0)
    poses = (n - 1) // 5 + 1 if n else 0
    out += struct.pack("<I", poses)
    if poses:
        out += struct.pack("<3f", 0, 20.7, 5.9)
        for i in range(poses):
            out += struct.pack("<3h4h", 0, 0, 100 if i else 0, 0, 0, 0, 32767)
    return out + hashlib.sha256(out).digest()[:8]


def replay_seeds():
    steps = [(0, 0, 0, 0)] * 3 + [(255, 0, (-40) & 0xFF, 0)] * 20 + [(255, 0, 0, 4)] * 200 + [(0, 255, 127, 1)] * 30
    good = replay_bytes(steps)
    write("replay", "good.replay", good)
    write("replay", "cut_short.replay", good[: len(good) // 2])
    write("replay", "newer.replay", replay_bytes(steps, version=2))
    write("replay", "unfinished.replay", replay_bytes(steps, finish=-1))
    write("replay", "parking.replay", replay_bytes(steps[:40], mode=6, level=1))
    write("replay", "foreign.replay", b"PK\x03\x04" + good[4:])
    write("replay", "empty.replay", b"")


def save_seeds():
    good = sealed(new_record())
    busy = sealed(busy_record())
    write("save_file", "new_game.json", good)
    write("save_file", "busy.json", busy)
    old_busy = busy_record()
    old_busy.update({"ChallengeModeLevel": 3, "usevibration": False, "HammerPowerUps": 2})
    write("save_file", "old_hash_form.json", sealed(old_busy, old_form=True))
    edited = json.loads(busy)
    edited["Coins"] = 99999999
    write("save_file", "edited_coins.json", dump(edited))
    wrong = json.loads(busy)
    wrong.update({"Coins": "lots", "players": {"Name": 1}, "gameModes": [1, 2], "dailyRewardsData": []})
    write("save_file", "wrong_types.json", dump(wrong))
    write("save_file", "cut_short.json", busy[: len(busy) // 2])
    write("save_file", "not_an_object.json", "[1, 2, 3]")
    write("save_file", "huge_numbers.json", good.replace('"Coins": 0', '"Coins": 18446744073709551615'))
    write("save_file", "empty.json", "")


def prefs_seeds():
    write("preferences", "typical.json", json.dumps({"IsFirsttime": {"i": 1}, "MASTER_VOLUME": {"f": 0.5},
                                                     "BG_VOLUME": {"f": 1.0}, "GRAPHICS_QUALITY": {"i": 2},
                                                     "LEFT_HANDED": {"i": 0}, "name": {"s": "Jürgen"}}, indent=2))
    write("preferences", "odd.json", json.dumps({"a": {"i": 1.5}, "b": {"f": 1e300}, "c": {"s": 3}, "d": [1],
                                                 "e": {"i": 4294967297}, "f": {"i": 1, "f": 2}}))
    write("preferences", "broken.json", '{"IsFirsttime": {"i": 1')


def scene_seeds():
    for folder in ["scenes", "prefabs"]:
        for name in sorted(os.listdir(os.path.join(CONTENT, folder))):
            path = os.path.join(CONTENT, folder, name)
            if not name.endswith(".json") or os.path.getsize(path) > 256 * 1024:
                continue  # the big generated scenes have their own level targets
            with open(path, encoding="utf-8") as f:
                write("scene_file", folder + "_" + name, f.read())
    write("scene_file", "readme_example.json", json.dumps({"objects": [
        {"name": "Dialog", "tag": "Untagged", "layer": "UI", "active": True, "position": [0, 0, 0],
         "rotation": [0, 0, 0], "scale": [1, 1, 1], "components": [{"type": "ConsentScript",
                                                                    "PrivacyPolicyLink": "https://example.com"}],
         "children": []}]}))


def level_object_seeds():
    """Every level object under "Levels" of the generated puzzle scenes (Draw Line, Clear Lot, ...)."""
    for scene_name in ["DrawLine", "ClearLot"]:
        path = os.path.join(CONTENT, "scenes", scene_name + ".json")
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8") as f:
            scene = json.load(f)
        for o in scene["objects"]:
            if o["name"] == "Levels":
                for level in o["children"]:
                    write("level_object", scene_name + "_" + level["name"].replace(" ", "_") + ".json", json.dumps(level))


def remote_config_seeds():
    with open(os.path.join(CONTENT, "config", "remote_config.json"), encoding="utf-8") as f:
        shipped = f.read()
    write("remote_config", "shipped.json", shipped)
    write("remote_config", "odd.json", json.dumps({"BannerShow": 1, "AllLevelCount": 4294967296, "AllPlayerCount": -1,
                                                   "AllGameCount": 2.5, "AppOpenAd": "yes", "IsAdmobPriority": None,
                                                   "Big": 18446744073709551615}))
    write("remote_config", "not_an_object.json", "true")


def ad_sandbox_seeds():
    with open(os.path.join(CONTENT, "config", "ads.json"), encoding="utf-8") as f:
        write("ad_sandbox", "shipped_ads.json", f.read())
    write("ad_sandbox", "everything.json", json.dumps({
        "latency": 0.2, "fill": 0.5, "init_latency": 0.1, "dependency_status": 2, "check_seconds": 0.05,
        "Admob": {"init_failure": "NETWORK", "fill": 2.0, "rewarded": {"latency": -5, "failure_code": "NO_FILL",
                                                                         "show_failure": 1.0, "duration": 1e9}},
        "VideoNet": {"interstitial": {"fill": 0.0}, "banner": []}}))
    write("ad_sandbox", "not_an_object.json", "[]")


def vehicle_catalog_seeds():
    path = os.path.join(CONTENT, "config", "vehicles.json")
    if not os.path.exists(path):
        return
    with open(path, encoding="utf-8") as f:
        shipped = f.read()
    write("vehicle_catalog", "shipped.json", shipped)
    cat = json.loads(shipped)
    odd = copy.deepcopy(cat)
    odd["vehicles"][1]["topSpeed"] = "fast"
    odd["vehicles"][2]["price"] = -1
    write("vehicle_catalog", "odd.json", json.dumps(odd))
    few = copy.deepcopy(cat)
    few["vehicles"] = few["vehicles"][:2]
    write("vehicle_catalog", "too_few.json", json.dumps(few))


def driving_track_seeds():
    levels = os.path.join(CONTENT, "levels")
    for mode in sorted(os.listdir(levels)) if os.path.isdir(levels) else []:
        if mode in ("parkingjam", "free"):
            continue  # records of their own kinds, not tracks
        for name in sorted(os.listdir(os.path.join(levels, mode))):
            if name.endswith(".json"):
                with open(os.path.join(levels, mode, name), encoding="utf-8") as f:
                    write("driving_track", mode + "_" + name, f.read())
    write("driving_track", "odd.json", json.dumps({"name": "Odd", "coinsReward": -1, "spawn": {"piece": 9, "at": -1},
                                                   "pieces": [{"type": "loop", "radius": 0}, {"type": "curve", "angle": 720},
                                                              {"type": "finish"}]}))


def free_map_seeds():
    folder = os.path.join(CONTENT, "levels", "free")
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if name.endswith(".json"):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                write("free_map", name, f.read())
    write("free_map", "odd.json", json.dumps({"size": 100, "height": 50, "spawn": {"at": [49, -49], "heading": 720},
                                              "elements": [{"type": "loop", "at": [0, 0], "radius": 16, "width": 14, "shift": 40},
                                                           {"type": "quarterpipe", "at": [-40, 40], "heading": -360, "radius": 20,
                                                            "angle": 85, "deck": 20},
                                                           {"type": "coins", "at": [0, 0], "count": 40, "spacing": 1}]}))


def parkingjam_level_seeds():
    folder = os.path.join(CONTENT, "levels", "parkingjam")
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if name.endswith(".json"):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                write("parkingjam_level", name, f.read())


def autopilot_seeds():
    write("autopilot", "on.json", json.dumps({"drive": True, "nextLevel": True}))
    write("autopilot", "odd.json", json.dumps({"drive": 3, "nextLevel": "yes"}))
    write("autopilot", "list.json", "[true]")


def best_times_seeds():
    good = {"format": "BestTimes", "version": 1, "times": {"TIME_TRIAL/1": 41.26, "MegaRamp/3": 50.0, "Hard/15": 99.5}}
    write("best_times", "good.json", json.dumps(good, indent=4))
    text = json.dumps(good)
    write("best_times", "cut_short.json", text[: len(text) // 2])
    write("best_times", "foreign.json", json.dumps({"playerName": "x", "Coins": 5}))
    write("best_times", "newer.json", json.dumps(dict(good, version=2)))
    write("best_times", "odd.json", json.dumps({"format": "BestTimes", "version": 1,
                                                "times": {"Moon/1": 3, "Hard/0": 1, "TIME_TRIAL/1": 1e300}}))
    write("best_times", "empty.json", "")


def bindings_seeds():
    write("input_bindings", "defaults.json", json.dumps({
        "Throttle": {"keys": ["Up", "W"], "pad": ["righttrigger"]}, "Brake": {"keys": ["Down", "S"], "pad": ["lefttrigger"]},
        "SteerLeft": {"keys": ["Left", "A"], "pad": ["-leftx", "dpleft"]}, "SteerRight": {"keys": ["Right", "D"], "pad": ["+leftx", "dpright"]},
        "Nitro": {"keys": ["N", "Space"], "pad": ["a"]}, "Handbrake": {"keys": ["LeftShift"], "pad": ["b"]},
        "Camera": {"keys": ["C"], "pad": ["x"]}, "Pause": {"keys": ["P"], "pad": ["start"]}}))
    write("input_bindings", "rebound.json", json.dumps({"Nitro": {"keys": ["M", "M"], "pad": ["rightshoulder"]}, "Camera": {}}))
    write("input_bindings", "bad.json", json.dumps({"Nitro": {"keys": ["Page Up"], "pad": [3]}, "Fly": []}))


def timeline_seeds():
    write("input_timeline", "readme.json", json.dumps([
        {"t": 0.5, "click": "Canvas/Dialog/Yes"}, {"t": 1.0, "touch": "began", "x": 640, "y": 360},
        {"t": 1.1, "touch": "moved", "x": 700, "y": 360, "finger": 0}, {"t": 1.2, "touch": "ended", "x": 700, "y": 360},
        {"t": 2.0, "key": "N", "down": True}, {"t": 2.5, "mouse": "down", "x": 10, "y": 20, "button": 0},
        {"t": 3.0, "button": "Nitro", "down": True}]))
    write("input_timeline", "pads.json", json.dumps([
        {"t": 0.0, "pad": "connect"}, {"t": 0.0, "pad": "connect", "id": 1, "name": "Second"},
        {"t": 0.01, "pad": "button", "button": "a", "down": True}, {"t": 0.02, "pad": "axis", "axis": "lefttrigger", "value": 0.5},
        {"t": 0.03, "pad": "axis", "axis": "leftx", "value": -1, "id": 1}, {"t": 0.04, "pad": "disconnect"}]))
    write("input_timeline", "bad.json", json.dumps([{"t": -1, "touch": "sideways"}, {"t": "x"}, 3]))


def cross_promotion_seeds():
    folder = os.path.join(CONTENT, "CrossPromotion", "Developers")
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if name.endswith(".xml"):
            with open(os.path.join(folder, name), "rb") as f:
                write("cross_promotion", name, f.read())
    # The cases of tests/ads/cross_promotion_list_test.cpp.
    game = "<game><name>%s</name><bundleid>%s</bundleid><appid>%s</appid></game>"
    cases = {
        "outer_names.xml": "<list><a><name>One</name><bundleid>com.studio.one</bundleid><appid>1</appid></a>"
                           "<b><appid>2</appid><bundleid>com.studio.two</bundleid><name>Two</name></b></list>",
        "comments.xml": "<?xml version=\"1.0\"?><!-- studio --><games>stray text<!-- x --><?pi y?>" + game % ("One", "com.studio.one", "1") + "</games>",
        "padded.xml": "<games><game>\n  <name>\n    Tom &amp; Jerry's &#x1F697;\n  </name>\n  <bundleid> com.studio.tj </bundleid>"
                      "<appid>7</appid></game></games>",
        "missing.xml": "<games><game><name>Lost</name><appid>1</appid></game>" + game % ("Two", "com.studio.two", "2") + "</games>",
        "empty_values.xml": "<games>" + game % ("", "com.a", "1") + game % ("B", "  ", "2") + game % ("C", "com.c", "") + "</games>",
        "bad_ids.xml": "<games>" + game % ("A", "../../../../etc/passwd", "1") + game % ("B", "com.b&amp;referrer=x", "2")
                       + game % ("C", ".hidden", "3") + game % ("D", "com.d_e-f.G9", "4") + "</games>",
        "no_game.xml": "<games><!-- none yet --></games>",
        "cut.xml": "<games><game><name>One</name><bundleid>com.studio",
        "two_roots.xml": "<games>" + game % ("One", "com.one", "1") + "</games><more>" + game % ("Two", "com.two", "2") + "</more>",
        "entity.xml": "<!DOCTYPE games [<!ENTITY e \"x\">]><games>" + game % ("&e;&bogus;", "com.a", "1") + "</games>",
        "cdata.xml": "<games><game><name><![CDATA[<b>Bold</b>]]></name><bundleid>com.cd</bundleid><appid>1</appid></game></games>",
    }
    for name, text in cases.items():
        write("cross_promotion", name, text)
    write("cross_promotion", "utf16.xml", ("\ufeff<games>%s</games>" % (game % ("Wide", "com.wide", "1"))).encode("utf-16-le"))


def track_code_dictionary():
    """The share code's preset dictionary, read from its C++ source so the seeds pack as the game does."""
    import re
    with open(os.path.join(ROOT, "driving", "editor", "track_code.cpp"), encoding="utf-8") as f:
        src = f.read()
    body = src[src.index("kDictionaryV1 ="):]
    body = body[:body.index(";")]
    return "".join(s.replace('\\"', '"') for s in re.findall(r'"((?:[^"\\]|\\.)*)"', body)).encode()


def track_code(level_text):
    import base64
    import zlib
    z = zlib.compressobj(9, zlib.DEFLATED, -15, 9, zlib.Z_DEFAULT_STRATEGY, zdict=track_code_dictionary())
    raw = z.compress(level_text.encode()) + z.flush() + zlib.crc32(level_text.encode()).to_bytes(4, "big")
    return "SY1." + base64.urlsafe_b64encode(raw).decode().rstrip("=")


PLAYER_LEVEL = {"name": "Loop and gap", "spawn": {"piece": 0, "at": 2},
                "pieces": [{"type": "straight", "length": 40, "coins": 3}, {"type": "loop", "radius": 10},
                           {"type": "straight", "length": 40, "star": True}, {"type": "kicker", "length": 10, "angle": 15},
                           {"type": "gap", "length": 20, "speed": 26}, {"type": "straight", "length": 40}, {"type": "finish"}]}


def track_code_seeds():
    text = json.dumps(PLAYER_LEVEL, separators=(",", ":"))
    code = track_code(text)
    write("track_code", "good.txt", code)
    write("track_code", "wrapped.txt", code[:30] + "\n" + code[30:] + "\n")
    write("track_code", "cut.txt", code[: len(code) // 2])
    write("track_code", "newer.txt", "SY2." + code[4:])
    write("track_code", "foreign.txt", "https://example.com/?t=" + code)
    write("track_code", "level.json", text)
    bad = copy.deepcopy(PLAYER_LEVEL)
    bad["pieces"][1]["radius"] = 40
    write("track_code", "out_of_range.txt", track_code(json.dumps(bad)))
    many = copy.deepcopy(PLAYER_LEVEL)
    many["pieces"] = [{"type": "straight", "length": 10}] * 300 + [{"type": "finish"}]
    write("track_code", "too_many.txt", track_code(json.dumps(many)))


def player_track_seeds():
    def sealed(record):
        body = json.dumps(record, separators=(",", ":"), ensure_ascii=False)
        record = dict(record, hash=hashlib.sha256(body.encode()).hexdigest())
        return json.dumps(record, indent=1, ensure_ascii=False) + "\n"
    record = {"format": "StuntyardTrack", "version": 1, "id": 1, "name": "Loop and gap", "finishable": True, "par": 24.5,
              "level": PLAYER_LEVEL}
    write("player_track", "good.json", sealed(record))
    write("player_track", "hand_made.json", json.dumps(dict(record, hash="0" * 64)))
    write("player_track", "newer.json", sealed(dict(record, version=9)))
    write("player_track", "cut.json", sealed(record)[:200])


if __name__ == "__main__":
    shutil.rmtree(OUT, ignore_errors=True)
    save_seeds()
    prefs_seeds()
    scene_seeds()
    level_object_seeds()
    remote_config_seeds()
    ad_sandbox_seeds()
    bindings_seeds()
    timeline_seeds()
    vehicle_catalog_seeds()
    driving_track_seeds()
    free_map_seeds()
    autopilot_seeds()
    best_times_seeds()
    replay_seeds()
    parkingjam_level_seeds()
    cross_promotion_seeds()
    track_code_seeds()
    player_track_seeds()
    for t in sorted(os.listdir(OUT)):
        print(t, len(os.listdir(os.path.join(OUT, t))))
