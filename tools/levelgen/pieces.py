"""How each piece of a level is drawn and what it stands in the way of.

Every solid thing collides as a plain box, whatever draws it. While the models are missing a piece
is drawn as a tinted built-in shape; once content/models holds the piece's model (and
content/textures its texture) the same piece is drawn with them: regenerating re-skins a level.
"""

import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")


def have_model(name):
    return os.path.exists(os.path.join(CONTENT, "models", name + ".glb"))


def have_texture(name):
    return any(os.path.exists(os.path.join(CONTENT, "textures", name + ext)) for ext in (".png", ".jpg"))


def rich_components():
    """The lights, environments and cameras the renderer reads: written once the loader knows them."""
    return os.environ.get("LEVELGEN_RICH", "") == "1" or os.path.exists("/work/wt/signals/render-components")


# kind: (width along x, depth along z, height, tint, solid)
PROPS = {
    "bed": (0.95, 2.05, 0.6, (0.55, 0.55, 0.5), True),
    "cabinet": (0.6, 0.45, 1.8, (0.35, 0.37, 0.36), True),
    "wheelchair": (0.65, 1.0, 0.95, (0.3, 0.3, 0.32), True),
    "bedside_table": (0.45, 0.45, 0.6, (0.3, 0.2, 0.12), True),
    "pew": (3.0, 0.7, 0.9, (0.22, 0.14, 0.08), True),
    "altar": (2.4, 1.3, 1.0, (0.5, 0.46, 0.4), True),
    "cross": (0.6, 0.08, 1.0, (0.35, 0.25, 0.12), False),
    "candle": (0.08, 0.08, 0.3, (0.9, 0.85, 0.7), False),
    "lamp_floor": (0.3, 0.3, 1.6, (0.3, 0.28, 0.2), True),
    "crate": (0.8, 0.8, 0.8, (0.35, 0.27, 0.16), True),
    "barrel": (0.6, 0.6, 0.9, (0.3, 0.2, 0.12), True),
    "table": (1.6, 0.9, 0.78, (0.3, 0.22, 0.14), True),
    "chair": (0.45, 0.45, 0.9, (0.3, 0.22, 0.14), True),
    "shelf": (1.0, 0.4, 1.9, (0.28, 0.2, 0.12), True),
    "trolley": (0.6, 1.0, 0.9, (0.5, 0.52, 0.52), True),
    "morgue_drawers": (2.5, 1.0, 2.0, (0.55, 0.57, 0.58), True),
    "boiler": (2.3, 1.6, 3.0, (0.35, 0.2, 0.12), True),
    "bell": (1.0, 1.0, 1.0, (0.55, 0.45, 0.2), False),
    "pillar": (0.64, 0.64, 3.0, (0.4, 0.38, 0.36), True),
    "car": (1.8, 4.2, 1.5, (0.15, 0.15, 0.2), True),
}

# The texture each prop model's box stand-in wears until the model exists.
PROP_TEXTURE = {
    "bed": "fabric_white", "cabinet": "steel", "wheelchair": "steel", "bedside_table": "wood_dark",
    "pew": "wood_dark", "altar": "stone", "crate": "wood_dark", "barrel": "wood_dark", "table": "wood_dark",
    "chair": "wood_dark", "shelf": "wood_dark", "trolley": "steel", "morgue_drawers": "steel",
    "boiler": "iron_rust", "pillar": "stone", "lamp_floor": "brass", "bell": "brass",
}

# Tints of the walls and floors by texture, for the untextured look.
SURFACE_TINT = {
    "plaster": (0.32, 0.31, 0.29), "tiles_white": (0.42, 0.43, 0.42), "tiles_green": (0.22, 0.3, 0.26),
    "concrete": (0.25, 0.25, 0.25), "stone": (0.3, 0.29, 0.27), "cobbles": (0.24, 0.23, 0.22),
    "wood_dark": (0.2, 0.14, 0.09), "wood_floor": (0.3, 0.21, 0.13), "linoleum": (0.26, 0.28, 0.24),
    "brick": (0.33, 0.2, 0.15), "soot": (0.1, 0.1, 0.1), "iron_rust": (0.3, 0.17, 0.1),
}


def surface(texture, tiling_u, tiling_v):
    fields = {"mesh": "Cube", "color": list(SURFACE_TINT.get(texture, (0.3, 0.3, 0.3)))}
    if have_texture(texture):
        # The texture carries the detail; the tint keeps each surface's own value in the dark range.
        fields["color"] = [round(min(0.9, c * 2.2), 3) for c in SURFACE_TINT.get(texture, (0.3, 0.3, 0.3))]
        fields["mainTexture"] = texture
        if have_texture(texture + "_n"):
            fields["normalMap"] = texture + "_n"
        fields["tiling"] = [round(tiling_u, 3), round(tiling_v, 3), 0]
    return {"type": "MeshRenderer", "fields": fields}


def prop_look(kind):
    """The child objects that draw a prop, in the prop's own frame (origin on the floor)."""
    w, d, h, tint, _ = PROPS[kind]
    if have_model(kind):
        return [{"name": "Model", "components": [{"type": "MeshRenderer", "fields": {"mesh": kind}}]}]
    fields = {"mesh": "Cylinder" if kind in ("barrel", "candle", "bell", "pillar") else "Cube", "color": list(tint)}
    texture = PROP_TEXTURE.get(kind)
    if texture and have_texture(texture):
        fields["mainTexture"] = texture
    return [{"name": "Model", "position": [0, round(h / 2, 3), 0], "scale": [w, h, d],
             "components": [{"type": "MeshRenderer", "fields": fields}]}]


# How a figure's model moves, from its Animator's parameters (the first rule that matches plays).
FIGURE_CLIPS = [{"clip": "lie", "when": "Laying", "fade": 0.3}, {"clip": "sit", "when": "Sit", "fade": 0.3},
                {"clip": "walk", "param": "Forward", "above": 0.1, "fade": 0.25}, {"clip": "idle", "fade": 0.3}]


def figure(model, clips=None):
    """The components that draw a rigged figure on its own object: model, animator rules."""
    return [{"type": "MeshRenderer", "fields": {"mesh": model}},
            {"type": "AnimationClips", "fields": {"rules": clips or FIGURE_CLIPS}}]
