"""Small builders of UI objects for the scene generators: a RectTransform, a UI object, an Image and a Text
component, written the way the scene loader reads them."""


def rt(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def ui(name, components, children=None, active=True):
    o = {"name": name, "layer": "UI", "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def image(color, radius=0, raycast=True, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if radius:
        c["cornerRadius"] = radius
    c.update(extra)
    return c


def text(value, size, color="#ffffff", bold=True, **extra):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "raycastTarget": False}
    if bold:
        c["fontStyle"] = "Bold"
    c.update(extra)
    return c


def main_action(obj):
    """Marks the button (or toggle) of a UI object as its screen's or panel's main action: the keys' and pads'
    focus lands on it when the screen or panel opens."""
    for c in obj["components"]:
        if c["type"] in ("Button", "Toggle", "Slider"):
            c["mainAction"] = True
    return obj


def not_focusable(obj):
    """Leaves a control to the pointer alone (an on-screen pedal): the keys' and pads' focus passes it by."""
    for c in obj["components"]:
        if c["type"] in ("Button", "Toggle", "Slider"):
            c["focusable"] = False
    return obj
