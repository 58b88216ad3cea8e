#!/usr/bin/env python3
"""Writes content/scenes/dressup.json from the compact catalogue and layout below.

The scene file is what the game loads; this script keeps it consistent (ids, sprite sizes,
colliders, button bindings). Run it after changing the catalogue: scripts/make_scene.py
"""
import json
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
PPU = 100  # texture pixels per world unit

# id, name, sprite, position (world units, where it sits on the doll), sorting order, slots
ITEMS = [
    ("skin_light", "Skin Light", "skin_light", (0, 0), 0, ["Skin"]),
    ("skin_tan", "Skin Tan", "skin_tan", (0, 0), 0, ["Skin"]),
    ("hair_bob", "Hair Bob", "hair_bob", (0, 3.4), 10, ["Hair"]),
    ("hair_long", "Hair Long", "hair_long", (0, 2.4), 10, ["Hair"]),
    ("hat_sun", "Sun Hat", "hat_sun", (0, 4.55), 20, ["Hat"]),
    ("lips_pink", "Pink Lips", "lips_pink", (0, 2.85), 12, ["Lips"]),
    ("tshirt_red", "Red T-Shirt", "tshirt_red", (0, 1.4), 5, ["TShirt"]),
    ("tshirt_yellow", "Yellow T-Shirt", "tshirt_yellow", (0, 1.4), 5, ["TShirt"]),
    ("tshirt_white", "White T-Shirt", "tshirt_white", (0, 1.4), 5, ["TShirt"]),
    ("tshirt_purple", "Purple T-Shirt", "tshirt_purple", (0, 1.4), 5, ["TShirt"]),
    ("shirt_blue", "Blue Shirt", "shirt_blue", (0, 1.3), 6, ["Shirt"]),
    ("dress_green", "Green Dress", "dress_green", (0, -0.1), 7, ["Shirt", "Skirt"]),
    ("skirt_pink", "Pink Skirt", "skirt_pink", (0, -1.3), 4, ["Skirt"]),
    ("pants_jeans", "Jeans", "pants_jeans", (0, -2.2), 3, ["Pants"]),
    ("shoes_red", "Red Shoes", "shoes_red", (0, -4.3), 8, ["Shoes"]),
    ("shoes_white", "White Shoes", "shoes_white", (0, -4.3), 8, ["Shoes"]),
]

# id, name, icon, items, framing (camera position, orthographic size) or None
GROUPS = [
    ("group_skin", "Skin", "icon_skin", ["skin_light", "skin_tan"], None),
    ("group_hair", "Hair", "icon_hair", ["hair_bob", "hair_long"], ((0, 3.2, -10), 2.8)),
    ("group_hats", "Hats", "icon_hats", ["hat_sun"], ((0, 3.8, -10), 2.8)),
    ("group_makeup", "Make-up", "icon_skin", ["lips_pink"], ((0, 3.1, -10), 1.6)),
    ("group_tops", "Tops", "icon_tops",
     ["tshirt_red", "tshirt_yellow", "tshirt_white", "tshirt_purple", "shirt_blue", "dress_green"], ((0, 0.9, -10), 4.0)),
    ("group_bottoms", "Bottoms", "icon_bottoms", ["skirt_pink", "pants_jeans"], ((0, -1.8, -10), 4.0)),
    ("group_shoes", "Shoes", "icon_shoes", ["shoes_red", "shoes_white"], ((0, -3.8, -10), 2.4)),
]
LISTS = [("list_clothes", "Clothes", "icon_list", [g[0] for g in GROUPS])]
DEFAULTS = ["skin_light", "hair_bob", "tshirt_red", "pants_jeans", "shoes_white"]
CANT_BE_EMPTY = ["Skin"]


def svg_size(name):
    text = open(os.path.join(ROOT, "sprites", name + ".svg")).read()
    m = re.search(r'width="([\d.]+)" height="([\d.]+)"', text)
    return float(m.group(1)), float(m.group(2))


sprites = {}


def sprite(name):
    if name not in sprites:
        w, h = svg_size(name)
        sprites[name] = {"name": name, "texture": f"sprites/{name}.svg", "rect": [0, 0, w, h], "pixelsPerUnit": PPU}
    return name


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), size=(100, 100), pos=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(pos)}


def image(name=None, colour=None, raycast=True):
    c = {"type": "Image"}
    if name:
        c["sprite"] = sprite(name)
    if colour:
        c["color"] = colour
    if not raycast:
        c["raycastTarget"] = False
    return c


def call(method, argument=None):
    c = {"target": "camera", "component": "GameDressUp", "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def button(*calls):
    return {"type": "Button", "onClick": list(calls)}


def ui(name, components, children=(), oid=None, active=True):
    o = {"name": name, "components": components}
    if oid:
        o["id"] = oid
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    return o


def panel(prefix, anchor_y, height, stub, content_id, scroll_id, left, right):
    """A strip across the screen: arrows at both ends, a horizontal scroll view between."""
    top = anchor_y == 1
    return ui(prefix + "Panel", [
        rect((0, anchor_y), (1, anchor_y), (0.5, anchor_y), (0, height), (0, -10 if top else 10)),
        image("ui_panel")], [
        ui("BtnScrollLeft", [rect((0, 0.5), None, (0, 0.5), (60, 100), (10, 0)), image("ui_arrow_left"), button(call(left))]),
        ui("BtnScrollRight", [rect((1, 0.5), None, (1, 0.5), (60, 100), (-10, 0)), image("ui_arrow_right"), button(call(right))]),
        ui(prefix + "Scroll", [
            rect((0, 0), (1, 1), (0.5, 0.5), (-160, -20)),
            image(colour=[1, 1, 1, 0]),
            {"type": "ScrollRect", "content": content_id, "horizontal": True, "vertical": False}], [
            ui(prefix + "Content", [
                rect((0, 0.5), None, (0, 0.5), (0, height - 20)),
                {"type": "HorizontalLayoutGroup", "spacing": 10, "padding": [5, 5, 5, 5]}], [stub], oid=content_id),
        ], oid=scroll_id),
    ])


group_stub = ui("BtnItemGroup", [rect(size=(110, 110)), image("ui_btn_group"),
                                 button(call("OnItemGroupBtnPressed", "btn_stub_group"))], [
    ui("Icon", [rect(size=(90, 90)), image(raycast=False)]),
], oid="btn_stub_group", active=False)

item_stub = ui("BtnItem", [rect(size=(150, 150)), image("ui_btn_item"), button(call("OnItemBtnPressed", "btn_stub_item"))], [
    ui("Icon", [rect(size=(130, 130)), image(raycast=False)]),
    ui("LockIcon", [rect((1, 1), None, (1, 1), (64, 64), (-4, -4)), image("ui_lock"), {"type": "Button"},
                    {"type": "Animator", "clips": [{"flag": "StarExit", "property": "scale", "from": [1, 1, 1],
                                                    "to": [0, 0, 1], "duration": 0.5}]}], active=False),
], oid="btn_stub_item", active=False)

popup = ui("PopupUnequip", [rect((0, 0), (1, 1), size=(0, 0)), image("ui_dim")], [
    ui("Window", [rect(size=(520, 420)), image("ui_popup")], [
        ui("ItemImage", [rect(size=(200, 200), pos=(0, 70)), image(raycast=False)], oid="img_unequip"),
        ui("Question", [rect(size=(460, 60), pos=(0, -60)),
                        {"type": "Text", "text": "Take it off?", "fontSize": 40, "color": "#5A3A6E", "alignment": "MiddleCenter"}]),
        ui("BtnYes", [rect(size=(200, 90), pos=(-115, -145)), image("ui_yes"), button(call("OnUnequipItemA", True))]),
        ui("BtnNo", [rect(size=(200, 90), pos=(115, -145)), image("ui_no"), button(call("OnUnequipItemA", False))]),
    ]),
], oid="popup_unequip", active=False)

# The panels sit in the "SafeArea" child, which is fitted to the screen's safe area.
canvas = ui("Canvas", [
    rect((0, 0), (1, 1), size=(0, 0)),
    {"type": "Canvas", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0.5},
    {"type": "GraphicRaycaster"},
    {"type": "SafeArea"}], [
    ui("SafeArea", [rect((0, 0), (1, 1), size=(0, 0))], [
        panel("Group", 1, 140, group_stub, "group_content", "group_scroll", "ScrollLeftItemGroupsList", "ScrollRightItemGroupsList"),
        panel("Item", 0, 190, item_stub, "item_content", "item_scroll", "ScrollLeftItemsList", "ScrollRightItemsList"),
        ui("BtnReset", [rect((1, 1), None, (1, 1), (100, 100), (-20, -170)), image("ui_reset"), button(call("OnBtnResetPressed"))]),
        popup,
    ]),
], oid="canvas")

templates = []
for iid, name, spr, (x, y), order, slots in ITEMS:
    w, h = svg_size(spr)
    templates.append({"id": iid, "name": name, "position": [x, y, 0], "components": [
        {"type": "EquippableItem", "neededSlots": slots},
        {"type": "SpriteRenderer", "sprite": sprite(spr), "sortingOrder": order},
        {"type": "BoxCollider2D", "size": [w / PPU, h / PPU]}]})

groups = []
for gid, name, icon, items, framing in GROUPS:
    g = {"id": gid, "name": name, "components": [{"type": "EquippableItemGroup", "icon": sprite(icon), "items": items}]}
    if framing:
        (pos, size) = framing
        g["children"] = [{"name": "Framing", "position": list(pos),
                          "components": [{"type": "Camera", "enabled": False, "orthographicSize": size}]}]
    groups.append(g)
lists = [{"id": lid, "name": name, "components": [{"type": "EquippableItemGroupList", "icon": sprite(icon), "groups": gs}]}
         for lid, name, icon, gs in LISTS]

for name in ["ui_btn_item", "ui_btn_item_equipped", "ui_btn_group", "ui_btn_group_selected"]:
    sprite(name)

scene = {
    "name": "Dress-up",
    "sprites": None,  # filled below, once every sprite is known
    "textures": [{"name": "sky_gradient", "path": "sprites/sky_gradient.svg"}],
    "materials": [{"name": "skybox"}],
    "objects": [
        {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [0, -0.3, -10], "components": [
            {"type": "Camera", "orthographicSize": 6.6, "skyboxMaterial": "skybox"},
            {"type": "SkyboxSelector", "skyboxMaterial": "skybox", "skyboxTexture": "sky_gradient"},
            {"type": "TouchScreen", "rootUICanvas": "canvas", "tapTolerancePixels": 10},
            {"type": "GameDressUp",
             "itemGroupsLists": [l[0] for l in LISTS],
             "itemsEquippedByDefault": DEFAULTS,
             "slotsThatCantBeEmpty": CANT_BE_EMPTY,
             "doll": "doll",
             "cameraTransitionDurationSec": 0.4,
             "panelItemGroups": "group_content", "btnStubItemGroup": "btn_stub_group",
             "panelItems": "item_content", "btnStubItem": "btn_stub_item",
             "scrollRectItemGroups": "group_scroll", "scrollRectItems": "item_scroll",
             "btn_item": "ui_btn_item", "btn_item_equipped": "ui_btn_item_equipped",
             "btn_item_group": "ui_btn_group", "btn_item_group_selected": "ui_btn_group_selected",
             "popupUnequipQ": "popup_unequip", "imgItemToUnequip": "img_unequip"}]},
        {"name": "Background", "components": [
            {"type": "SpriteRenderer", "sprite": sprite("bg_room"), "sortingOrder": -100},
            {"type": "BackGroundScaler"}]},
        {"id": "doll", "name": "Doll"},
        {"name": "Catalogue", "children": lists + groups},
        {"name": "EventSystem", "components": [{"type": "EventSystem"},
                                               {"type": "EventSystemDragFix", "rootCanvas": "canvas", "dragThreshold": 10}]},
        canvas,
    ],
    "templates": templates,
}
scene["sprites"] = list(sprites.values())

with open(os.path.join(ROOT, "scenes", "dressup.json"), "w") as out:
    json.dump(scene, out, indent=1)
    out.write("\n")
