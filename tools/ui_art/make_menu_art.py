#!/usr/bin/env python3
"""Draws the menu pictures: avatars, mode icons, badges, level tiles, reward pictures and the icons of
the cross-promoted games. Run from the repository root (takes a minute or two):

    python3 tools/ui_art/make_menu_art.py content/textures/menus
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sdf_art import (circle, cut, hex_rgba, intersect, paint, polygon, polyline, rbox, ring, segment, star,  # noqa: E402
                     union, vgrad, write_png)

WHITE = "#ffffff"
INK = "#1b2a41"


def shade(f, dx=0.0, dy=0.02):
    return lambda x, y: f(x - dx, y - dy)


def car_side(cx, cy, s, body, window="#bfe3ff", wheel="#222831"):
    """A small side-view car centred on (cx, cy), s = its length."""
    h = s * 0.22
    lower = rbox(cx, cy, s / 2, h / 2, h * 0.45)
    cabin = polygon([(cx - s * 0.28, cy - h / 2), (cx - s * 0.16, cy - h * 1.45), (cx + s * 0.14, cy - h * 1.45),
                     (cx + s * 0.3, cy - h / 2)])
    win = polygon([(cx - s * 0.22, cy - h * 0.55), (cx - s * 0.13, cy - h * 1.28), (cx + s * 0.12, cy - h * 1.28),
                   (cx + s * 0.23, cy - h * 0.55)])
    w1, w2 = circle(cx - s * 0.28, cy + h * 0.5, s * 0.11), circle(cx + s * 0.28, cy + h * 0.5, s * 0.11)
    hub1, hub2 = circle(cx - s * 0.28, cy + h * 0.5, s * 0.045), circle(cx + s * 0.28, cy + h * 0.5, s * 0.045)
    return [(union(lower, cabin), body), (win, window), (union(w1, w2), wheel), (union(hub1, hub2), "#cfd8dc")]


def padlock(cx, cy, s, body="#ffc61a", shackle="#e8eef5", open_=False):
    arc = ring(cx + (s * 0.28 if open_ else 0), cy - s * 0.18, s * 0.26, s * 0.12)
    arc = intersect(arc, rbox(cx + (s * 0.28 if open_ else 0), cy - s * 0.34, s * 0.5, s * 0.32))
    legs = union(segment(cx - s * 0.26 + (s * 0.56 if open_ else 0), cy - s * 0.2, cx - s * 0.26 + (s * 0.56 if open_ else 0), cy + 0.0, s * 0.12),
                 segment(cx + s * 0.26, cy - s * 0.18, cx + s * 0.26, cy + 0.0, s * 0.12))
    if open_:
        legs = segment(cx + s * 0.54, cy - s * 0.18, cx + s * 0.54, cy - s * 0.05, s * 0.12)
    box = rbox(cx, cy + s * 0.18, s * 0.42, s * 0.32, s * 0.1)
    hole = union(circle(cx, cy + s * 0.12, s * 0.08), rbox(cx, cy + s * 0.24, s * 0.035, s * 0.1))
    return [(union(arc, legs), shackle), (shade(box, 0, 0.015), "#00000040"), (box, body), (hole, "#7a4b00")]


def coin(cx, cy, r):
    return [(circle(cx, cy + r * 0.12, r), "#c98a00"), (circle(cx, cy, r), "#ffcf33"), (ring(cx, cy, r * 0.72, r * 0.1), "#f0a800"),
            (star(cx, cy, r * 0.42, r * 0.18), "#fff1a8")]


def avatar(i):
    bgs = ["#4dabf7", "#ff8787", "#69db7c", "#ffd43b", "#9775fa", "#ffa94d", "#38d9a9", "#f783ac"]
    skins = ["#f1c27d", "#8d5524", "#ffdbac", "#c68642", "#e0ac69", "#ffe0bd", "#a0662d", "#f5cba7"]
    hair = ["#2b2b2b", "#5c3a1e", "#e8b04a", "#111111", "#b5651d", "#3b2f2f", "#d9d9d9", "#7b3f00"]
    bg, skin, hc = bgs[i], skins[i], hair[i]
    face = circle(0.5, 0.44, 0.2)
    body = intersect(rbox(0.5, 0.95, 0.34, 0.2, 0.16), circle(0.5, 0.5, 0.47))
    layers = [(circle(0.5, 0.5, 0.48), bg), (ring(0.5, 0.5, 0.46, 0.03), "#ffffff66"),
              (body, ["#1c7ed6", "#e03131", "#2f9e44", "#f08c00", "#6741d9", "#c2255c", "#0c8599", "#495057"][i]),
              (rbox(0.5, 0.7, 0.07, 0.06, 0.02), skin), (face, skin)]
    eyes = union(circle(0.43, 0.45, 0.022), circle(0.57, 0.45, 0.022))
    smile = intersect(ring(0.5, 0.5, 0.08, 0.022), rbox(0.5, 0.58, 0.1, 0.04))
    top = intersect(circle(0.5, 0.44, 0.215), rbox(0.5, 0.3, 0.3, 0.09))
    if i in (0, 4):  # racing helmet with visor
        helmet = cut(circle(0.5, 0.42, 0.25), rbox(0.5, 0.62, 0.3, 0.08))
        layers += [(helmet, "#e03131" if i == 0 else "#fcc419"), (rbox(0.5, 0.45, 0.17, 0.06, 0.05), "#1b2a41"),
                   (rbox(0.45, 0.43, 0.05, 0.015, 0.01), "#74c0fc"), (segment(0.5, 0.18, 0.5, 0.36, 0.05), WHITE)]
        layers += [(smile, "#5a2d0c")]
        return layers
    if i == 1:  # cap
        layers += [(top, hc), (eyes, INK), (smile, "#5a2d0c"),
                   (intersect(circle(0.5, 0.36, 0.22), rbox(0.5, 0.27, 0.3, 0.1)), "#1971c2"), (rbox(0.62, 0.34, 0.14, 0.025, 0.02), "#1864ab")]
        return layers
    if i == 2:  # long hair
        layers = layers[:2] + [(rbox(0.5, 0.55, 0.24, 0.2, 0.1), hc)] + layers[2:]
        layers += [(top, hc), (eyes, INK), (smile, "#5a2d0c")]
        return layers
    if i == 3:  # spiky
        spikes = polygon([(0.28, 0.38), (0.3, 0.2), (0.38, 0.3), (0.44, 0.14), (0.5, 0.28), (0.58, 0.13), (0.62, 0.29), (0.71, 0.2), (0.72, 0.38)])
        layers += [(spikes, hc), (eyes, INK), (smile, "#5a2d0c")]
        return layers
    if i == 5:  # bun
        layers += [(circle(0.5, 0.2, 0.09), hc), (top, hc), (eyes, INK), (smile, "#5a2d0c")]
        return layers
    if i == 6:  # sunglasses
        layers += [(top, hc), (union(rbox(0.42, 0.45, 0.065, 0.035, 0.02), rbox(0.58, 0.45, 0.065, 0.035, 0.02),
                                    segment(0.42, 0.44, 0.58, 0.44, 0.015)), INK), (smile, "#5a2d0c")]
        return layers
    # beard
    beard = intersect(circle(0.5, 0.47, 0.2), rbox(0.5, 0.6, 0.25, 0.08))
    layers += [(beard, hc), (eyes, INK), (intersect(ring(0.5, 0.5, 0.07, 0.02), rbox(0.5, 0.57, 0.1, 0.03)), "#f8f9fa")]
    return layers


def mode_icon(name):
    if name == "career":  # a ramp and a car in the air
        return [(polygon([(0.08, 0.86), (0.6, 0.86), (0.6, 0.56)]), "#ffd43b"), (rbox(0.34, 0.88, 0.3, 0.03), WHITE)] + \
            [(lambda f: f)(f) if False else (f, c) for f, c in car_side(0.64, 0.34, 0.5, "#ff6b6b")] + \
            [(star(0.2, 0.28, 0.1, 0.045), "#fff3bf")]
    if name == "clearlot":  # gate barrier and a car from above
        return [(rbox(0.16, 0.62, 0.05, 0.24, 0.02), "#dee2e6"), (rbox(0.5, 0.42, 0.36, 0.04, 0.03), "#ff6b6b"),
                (rbox(0.38, 0.42, 0.07, 0.04), WHITE), (rbox(0.66, 0.42, 0.07, 0.04), WHITE)] + car_side(0.58, 0.74, 0.5, "#4dabf7")
    if name == "drawline":  # a drawn curve and a pencil
        curve = polyline([(0.1 + 0.04 * k, 0.72 - 0.22 * math.sin(k * 0.35)) for k in range(0, 15)], 0.06)
        pencil = polygon([(0.62, 0.18), (0.86, 0.42), (0.58, 0.7), (0.5, 0.72), (0.52, 0.62), (0.78, 0.34)])
        return [(curve, WHITE), (polygon([(0.6, 0.2), (0.84, 0.44), (0.58, 0.7), (0.34, 0.46)]), "#ffd43b"),
                (polygon([(0.34, 0.46), (0.58, 0.7), (0.3, 0.78)]), "#ffe8cc"), (polygon([(0.3, 0.78), (0.36, 0.62), (0.44, 0.72)]), INK),
                (polygon([(0.6, 0.2), (0.68, 0.12), (0.92, 0.36), (0.84, 0.44)]), "#ff8787")] if pencil else []
    if name == "parkingjam":  # a crowded lot
        cols = ["#ff6b6b", "#4dabf7", "#ffd43b", "#69db7c", "#b197fc", "#ffa94d"]
        layers = [(rbox(0.5, 0.5, 0.42, 0.42, 0.06), "#ffffff33")]
        spots = [(0.27, 0.28, 0.09, 0.16), (0.5, 0.24, 0.16, 0.09), (0.73, 0.32, 0.09, 0.16), (0.3, 0.7, 0.16, 0.09),
                 (0.56, 0.56, 0.09, 0.16), (0.76, 0.74, 0.09, 0.14)]
        for k, (x, y, w, h) in enumerate(spots):
            layers += [(rbox(x, y + 0.015, w, h, 0.04), "#00000040"), (rbox(x, y, w, h, 0.04), cols[k]),
                       (rbox(x, y - (h * 0.35 if h > w else 0), w * 0.7 if h > w else w * 0.35, h * 0.2 if h > w else h * 0.7, 0.02), "#ffffffaa")]
        return layers
    if name == "gtstunts":  # a loop
        return [(ring(0.5, 0.46, 0.3, 0.1), WHITE), (rbox(0.5, 0.8, 0.42, 0.04, 0.02), WHITE), (ring(0.5, 0.46, 0.3, 0.03), "#ff922b"),
                (star(0.5, 0.46, 0.12, 0.05), "#ffd43b")]
    if name == "challenge":  # a mountain with a flag
        return [(polygon([(0.06, 0.86), (0.42, 0.28), (0.6, 0.52), (0.7, 0.4), (0.94, 0.86)]), WHITE),
                (polygon([(0.42, 0.28), (0.52, 0.44), (0.46, 0.42), (0.4, 0.48), (0.34, 0.41)]), "#a5d8ff"),
                (segment(0.42, 0.29, 0.42, 0.08, 0.035), INK), (polygon([(0.43, 0.08), (0.62, 0.13), (0.43, 0.19)]), "#ff6b6b")]
    if name == "hard":  # a chequered flag
        layers = [(segment(0.22, 0.12, 0.22, 0.9, 0.05), WHITE)]
        for r in range(4):
            for c in range(5):
                x, y = 0.27 + c * 0.12, 0.16 + r * 0.1 + 0.03 * math.sin(c * 1.2)
                layers.append((rbox(x + 0.06, y + 0.05, 0.061, 0.051), WHITE if (r + c) % 2 == 0 else INK))
        return layers
    if name == "parking":  # a P sign
        p = union(segment(0.4, 0.25, 0.4, 0.76, 0.12), cut(union(rbox(0.5, 0.4, 0.14, 0.15, 0.15), rbox(0.44, 0.4, 0.06, 0.15)), rbox(0.5, 0.4, 0.04, 0.06, 0.04)))
        return [(rbox(0.5, 0.5, 0.36, 0.4, 0.08), WHITE), (rbox(0.5, 0.5, 0.3, 0.34, 0.06), "#1c7ed6"), (p, WHITE)]
    raise ValueError(name)


def icon(name):
    if name == "lock":
        return [(circle(0.5, 0.5, 0.46), "#343a40e6")] + padlock(0.5, 0.5, 0.62)
    if name == "unlock":
        return padlock(0.44, 0.52, 0.7, body="#69db7c", open_=True)
    if name == "video":
        cam = rbox(0.42, 0.5, 0.28, 0.2, 0.06)
        return [(cam, WHITE), (polygon([(0.7, 0.5), (0.92, 0.32), (0.92, 0.68)]), WHITE), (polygon([(0.34, 0.38), (0.34, 0.62), (0.54, 0.5)]), "#e8590c")]
    if name == "gear":
        teeth = union(*[rbox(0.5 + 0.36 * math.cos(k * math.pi / 4), 0.5 + 0.36 * math.sin(k * math.pi / 4), 0.08, 0.08, 0.02) for k in range(8)])
        return [(cut(union(circle(0.5, 0.5, 0.32), teeth), circle(0.5, 0.5, 0.13)), WHITE)]
    if name == "calendar":
        return [(rbox(0.5, 0.56, 0.38, 0.34, 0.07), WHITE), (rbox(0.5, 0.32, 0.38, 0.1, 0.07), "#ff6b6b"), (rbox(0.5, 0.38, 0.38, 0.04), "#ff6b6b"),
                (union(rbox(0.32, 0.2, 0.035, 0.08, 0.03), rbox(0.68, 0.2, 0.035, 0.08, 0.03)), INK),
                (star(0.5, 0.64, 0.16, 0.07), "#ffc61a")]
    if name == "gift":
        return [(rbox(0.5, 0.64, 0.34, 0.26, 0.04), "#ff6b6b"), (rbox(0.5, 0.38, 0.4, 0.1, 0.04), "#fa5252"),
                (rbox(0.5, 0.6, 0.06, 0.32), "#ffd43b"), (union(ring(0.38, 0.22, 0.09, 0.05), ring(0.62, 0.22, 0.09, 0.05)), "#ffd43b")]
    if name == "noads":
        return [(circle(0.5, 0.5, 0.42), WHITE), (ring(0.5, 0.5, 0.36, 0.1), "#fa5252"),
                (polygon([(0.3, 0.42), (0.44, 0.42), (0.62, 0.28), (0.62, 0.72), (0.44, 0.58), (0.3, 0.58)]), INK),
                (segment(0.26, 0.26, 0.74, 0.74, 0.09), "#fa5252")]
    if name == "crown":
        return [(polygon([(0.14, 0.74), (0.1, 0.3), (0.32, 0.5), (0.5, 0.2), (0.68, 0.5), (0.9, 0.3), (0.86, 0.74)]), "#ffc61a"),
                (rbox(0.5, 0.78, 0.36, 0.06, 0.03), "#f59f00"), (union(circle(0.5, 0.56, 0.06), circle(0.3, 0.62, 0.045), circle(0.7, 0.62, 0.045)), "#e03131")]
    if name == "coins":
        return coin(0.36, 0.62, 0.2) + coin(0.64, 0.62, 0.2) + coin(0.5, 0.38, 0.22)
    if name == "car":
        return car_side(0.5, 0.58, 0.86, "#ff6b6b")
    if name == "back":
        return [(polyline([(0.6, 0.22), (0.32, 0.5), (0.6, 0.78)], 0.14), WHITE)]
    if name == "close":
        return [(union(segment(0.28, 0.28, 0.72, 0.72, 0.13), segment(0.72, 0.28, 0.28, 0.72, 0.13)), WHITE)]
    if name == "home":
        return [(polygon([(0.5, 0.16), (0.88, 0.5), (0.78, 0.5), (0.78, 0.84), (0.22, 0.84), (0.22, 0.5), (0.12, 0.5)]), WHITE),
                (rbox(0.5, 0.7, 0.09, 0.14, 0.03), "#1c7ed6")]
    if name == "star":
        return [(star(0.5, 0.53, 0.44, 0.2), "#ffc61a"), (star(0.5, 0.53, 0.3, 0.13), "#ffe066")]
    if name == "check":
        return [(polyline([(0.24, 0.52), (0.42, 0.7), (0.78, 0.3)], 0.14), WHITE)]
    if name == "play":
        return [(polygon([(0.3, 0.18), (0.84, 0.5), (0.3, 0.82)]), WHITE)]
    if name == "speaker":
        return [(polygon([(0.14, 0.38), (0.32, 0.38), (0.54, 0.18), (0.54, 0.82), (0.32, 0.62), (0.14, 0.62)]), WHITE),
                (intersect(union(ring(0.54, 0.5, 0.18, 0.06), ring(0.54, 0.5, 0.32, 0.06)), rbox(0.84, 0.5, 0.24, 0.4)), WHITE)]
    if name == "music":
        return [(union(circle(0.3, 0.74, 0.11), circle(0.7, 0.66, 0.11), segment(0.38, 0.72, 0.38, 0.22, 0.06),
                       segment(0.78, 0.64, 0.78, 0.14, 0.06), polygon([(0.35, 0.2), (0.81, 0.1), (0.81, 0.24), (0.35, 0.34)])), WHITE)]
    if name == "steering":
        return [(ring(0.5, 0.5, 0.34, 0.1), WHITE), (circle(0.5, 0.5, 0.09), WHITE),
                (union(segment(0.18, 0.5, 0.82, 0.5, 0.08), segment(0.5, 0.5, 0.5, 0.84, 0.08)), WHITE)]
    if name == "hand":
        return [(rbox(0.5, 0.64, 0.22, 0.22, 0.1), WHITE)] + [(rbox(0.32 + k * 0.12, 0.36, 0.045, 0.16, 0.045), WHITE) for k in range(4)] + \
            [(rbox(0.76, 0.58, 0.05, 0.13, 0.05), WHITE)]
    if name == "exit":
        return [(rbox(0.36, 0.5, 0.2, 0.34, 0.04), WHITE), (rbox(0.36, 0.5, 0.14, 0.28), "#00000000"),
                (union(segment(0.44, 0.5, 0.86, 0.5, 0.09), polyline([(0.72, 0.34), (0.88, 0.5), (0.72, 0.66)], 0.09)), "#ffd43b")]
    if name == "rate":
        return [(star(0.5, 0.53, 0.42, 0.18), WHITE)]
    if name == "shield":
        return [(polygon([(0.5, 0.12), (0.84, 0.24), (0.8, 0.6), (0.5, 0.9), (0.2, 0.6), (0.16, 0.24)]), WHITE),
                (polyline([(0.34, 0.5), (0.46, 0.62), (0.68, 0.38)], 0.08), "#2f9e44")]
    if name == "help":
        q = union(intersect(ring(0.5, 0.36, 0.15, 0.09), rbox(0.5, 0.3, 0.3, 0.16)), segment(0.64, 0.4, 0.5, 0.52, 0.09),
                  segment(0.5, 0.52, 0.5, 0.6, 0.09), circle(0.5, 0.76, 0.06))
        return [(q, WHITE)]
    raise ValueError(name)


def tile(kind):
    base = {"open": ("#4dabf7", "#1c7ed6"), "played": ("#69db7c", "#2f9e44"), "next": ("#ffc078", "#f76707"), "locked": ("#adb5bd", "#868e96")}[kind]
    layers = [(rbox(0.5, 0.53, 0.44, 0.43, 0.12), "#00000044"), (rbox(0.5, 0.5, 0.44, 0.43, 0.12), vgrad(base[0], base[1], 0.07, 0.93)),
              (rbox(0.5, 0.22, 0.36, 0.09, 0.08), "#ffffff30")]
    if kind == "played":
        layers += [(union(*[star(0.28 + k * 0.22, 0.8, 0.075, 0.033) for k in range(3)]), "#ffe066")]
    if kind == "next":
        layers += [(ring(0.5, 0.5, 0.41, 0.03), "#fff3bf")]
    return layers


def promo(kind):
    if kind == "tractors":
        return [(rbox(0.5, 0.5, 0.48, 0.48, 0.12), vgrad("#8ce99a", "#2b8a3e")), (rbox(0.46, 0.5, 0.22, 0.12, 0.04), "#fa5252"),
                (rbox(0.54, 0.34, 0.1, 0.1, 0.03), "#e9ecef"), (circle(0.3, 0.66, 0.14), INK), (circle(0.68, 0.7, 0.1), INK),
                (circle(0.3, 0.66, 0.06), "#ffd43b"), (circle(0.68, 0.7, 0.04), "#ffd43b")]
    if kind == "harbour":
        return [(rbox(0.5, 0.5, 0.48, 0.48, 0.12), vgrad("#74c0fc", "#1864ab")), (polygon([(0.16, 0.62), (0.84, 0.62), (0.72, 0.78), (0.28, 0.78)]), "#ffd43b"),
                (rbox(0.46, 0.52, 0.14, 0.1, 0.03), WHITE), (circle(0.3, 0.3, 0.1), "#ffffffaa"), (circle(0.6, 0.22, 0.07), "#ffffffaa"),
                (polyline([(0.08, 0.86), (0.3, 0.82), (0.5, 0.86), (0.7, 0.82), (0.92, 0.86)], 0.05), "#a5d8ff")]
    if kind == "courier":
        return [(rbox(0.5, 0.5, 0.48, 0.48, 0.12), vgrad("#ffa8a8", "#c92a2a")), (rbox(0.5, 0.5, 0.34, 0.08, 0.08), WHITE),
                (polygon([(0.44, 0.5), (0.6, 0.5), (0.4, 0.18), (0.32, 0.18)]), "#e9ecef"), (polygon([(0.44, 0.5), (0.6, 0.5), (0.4, 0.82), (0.32, 0.82)]), "#dee2e6"),
                (polygon([(0.8, 0.5), (0.86, 0.36), (0.9, 0.36), (0.88, 0.5)]), WHITE), (circle(0.26, 0.5, 0.04), "#4dabf7")]
    if kind == "puzzle":
        return [(rbox(0.5, 0.5, 0.48, 0.48, 0.12), vgrad("#d0bfff", "#5f3dc4")), (rbox(0.36, 0.36, 0.14, 0.14, 0.03), "#ffd43b"),
                (rbox(0.64, 0.36, 0.14, 0.14, 0.03), "#ff8787"), (rbox(0.36, 0.64, 0.14, 0.14, 0.03), "#69db7c"), (rbox(0.64, 0.64, 0.14, 0.14, 0.03), "#4dabf7")]
    raise ValueError(kind)


def backdrop():
    """The hub's scenery, 2560x1080 units wide (21:9) so that every screen from 4:3 to 21:9 is covered:
    sky, sun, hills and the road. x runs 0..2.37, y 0..1 down."""
    a = 2560 / 1080
    cx = a / 2
    stripes = union(*[rbox(cx + k * 0.2778, 0.861, 0.074, 0.0093, 0.005) for k in range(-5, 6)])
    return [(rbox(cx, 0.5, a, 0.6), vgrad("#1d4e89", "#3f86c9", 0.0, 0.55)),
            (circle(cx - 0.48, 0.22, 0.12), "#ffe08a"),
            (circle(cx - 0.55, 1.05, 0.62), "#2f7a5f"), (circle(cx + 0.75, 1.12, 0.66), "#2b6f57"),
            (rbox(cx, 0.86, a, 0.22, 0.0), "#3c9a6b"),
            (rbox(cx, 0.853, a, 0.0926), "#30343c"), (rbox(cx, 0.757, a, 0.0065), "#f1f3f5"),
            (stripes, "#ffd43b"), (rbox(cx, 0.972, a, 0.0278), "#2b8a3e")]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "content/textures/menus"
    os.makedirs(out, exist_ok=True)
    jobs = [("avatar_%d" % i, 192, avatar(i)) for i in range(8)]
    jobs += [("mode_" + n, 192, mode_icon(n)) for n in ["career", "clearlot", "drawline", "parkingjam", "gtstunts", "challenge", "hard", "parking"]]
    jobs += [("icon_" + n, 128, icon(n)) for n in ["lock", "unlock", "video", "gear", "calendar", "gift", "noads", "crown", "coins", "car",
                                                    "back", "close", "home", "star", "check", "play", "speaker", "music", "steering",
                                                    "hand", "exit", "rate", "shield", "help"]]
    jobs += [("tile_" + k, 160, tile(k)) for k in ["open", "played", "next", "locked"]]
    only = set(sys.argv[2:])
    for name, size, layers in jobs:
        if only and name not in only:
            continue
        paint(os.path.join(out, name + ".png"), size, layers)
        print("wrote", name)
    promo_dir = os.path.join(os.path.dirname(os.path.dirname(out.rstrip("/"))), "CrossPromotion", "Icons", "Talvora")
    os.makedirs(promo_dir, exist_ok=True)
    for bundle, kind in [("com.talvora.tinytractors", "tractors"), ("com.talvora.bubbleharbour", "harbour"),
                         ("com.talvora.skycourier", "courier"), ("com.talvora.blockbay", "puzzle")]:
        if only and bundle not in only:
            continue
        paint(os.path.join(promo_dir, bundle + ".png"), 160, promo(kind))
        print("wrote", bundle)
    if not only or "backdrop" in only:
        # Only the lower part (hills and road) is a picture; the sky above is the camera's clear colour,
        # which costs nothing to draw.
        top, k = 0.42, 0.58
        lower = [((lambda f: lambda x, y: f(x * k, top + y * k) / k)(f), c if not callable(c) else (lambda c: lambda x, y: c(x * k, top + y * k))(c))
                 for f, c in backdrop()[1:]]
        paint(os.path.join(out, "backdrop.png"), 235, lower, width=960)
        print("wrote backdrop")
    if not only or "billboard" in only:
        # The garage billboard: the four games stacked, top to bottom, for the scrolling banner.
        rows = []
        # Each picture upside down: the billboard's face reads its texture from the bottom up.
        for kind in ["tractors", "harbour", "courier", "puzzle"]:
            rows += list(reversed(paint(None, 256, promo(kind))))
        write_png(os.path.join(out, "billboard.png"), 256, 1024, rows)
        print("wrote billboard")


if __name__ == "__main__":
    main()
