#!/usr/bin/env python3
"""Writes content/scenes/dressup.json from the compact catalogue and layout below.

The scene file is what the game loads; this script keeps it consistent (ids, sprite sizes,
colliders, button bindings). Run it after changing the catalogue: scripts/make_scene.py
"""
import colorsys
import json
import os
import re

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
PPU = 100  # texture pixels per world unit

# Every item is drawn in the doll's frame: a 300 x 900 canvas whose centre is the doll's
# origin. An item's SVG is cropped to its drawing, and its viewBox says where the crop sits
# on that canvas, so the item's world position follows from its art.
DOLL_W, DOLL_H = 300, 900

# Sorting order of each slot's art; higher is nearer the viewer. An item takes the order of
# its first slot. A necklace lies over a hijab, a scarf and the hair, where it can be seen.
ORDER = {
    "BackgroundPicture": -50, "BgExtraCenter": -45, "BgExtraTopLeft": -40, "BgExtraTop": -40, "BgExtraTopRight": -40,
    "BgExtraLeft": -40, "BgExtraRight": -40, "BgExtraBottomLeft": -38, "BgExtraBottomRight": -38, "BgExtraBottom": -39,
    "Skin": 0, "Underwear": 1, "Cheeks": 1, "Eyeshades": 1, "Eyes": 2, "Stockings": 2, "Irises": 3, "Socks": 3,
    "Lashes": 4, "Eyebrows": 4, "Lips": 4, "FaceExtra1": 5, "FaceExtra2": 5, "FaceExtra3": 5, "Pants": 5, "Shoes": 6,
    "TShirt": 7, "Skirt": 8, "Shirt": 9, "Belt": 10, "Jacket": 11, "Coat": 12, "Scarf": 14, "Gloves": 15,
    "BraceletLeft": 16, "BraceletRight": 16, "Hair": 17, "EarRings": 18, "Hijab": 19, "Necklace": 20, "Glasses": 21,
    "Hat": 22, "HandLeft": 23, "HandRight": 23,
}
# More pieces of an item's art, found by file name: "<id><suffix>.svg", as child objects.
# None keeps the item's own order. An "<id>_icon.svg" is the item's button picture.
PIECES = [("_r", None), ("_back", -5)]

# Where a tap finds an item whose art lies over much of the doll: the top of its crop down
# to this height on the doll's canvas. Long hair would otherwise answer taps on the clothes.
TAP_DOWN_TO = {"Hair": 110}

# ---- camera framings ----------------------------------------------------------------------
# What a group's framing shows: the band of the doll's canvas from `top` to `bottom` (canvas
# pixels, 0 at the top of the 900-pixel doll). The game fits that band into the free space
# between the panels (the "FramingArea" below), which moves in with the safe area.
def framing(top, bottom):
    return ((0, round((DOLL_H / 2 - (top + bottom) / 2) / PPU, 4), -10), round((bottom - top) / 2 / PPU, 4))


FULL = framing(-100, 910)  # bunny ears to the soles
FACE = framing(15, 255)  # the width of the face decides: both cheeks in view
EYES = framing(20, 235)  # both eyes and brows across a narrow screen, the lashes clear of the side columns
HEAD = framing(-105, 305)  # the tallest hat to the hijab's hem
HAIR = framing(-20, 450)
TORSO = framing(-10, 540)  # the whole face above the top
UPPER = framing(-10, 730)
BELOW = framing(330, 890)
# Under the panels at the top the doll goes on: a framing that starts below the hips keeps
# the face out of the strip between the tabs, and shoes stay shoes, with the legs above them.
LEGS = framing(440, 905)
FEET = framing(520, 905)
JEWELS = framing(95, 525)
ARMS = framing(60, 565)

LOCK = "locked"  # offered locked until the player unlocks it

# The catalogue: lists of groups (id, name, icon, framing, items). An item row is
# (id, name, slots, flags...); the id is also the name of its art.
CLOTHES = [
    ("dresses", "Dresses", "icon_g_dresses", FULL, [
        ("dress_sun", "Sunny Dress", "Shirt Skirt"),
        ("dress_mint", "Mint Sundress", "Shirt Skirt"),
        ("dress_polka", "Polka Dot Dress", "Shirt Skirt"),
        ("dress_party", "Party Dress", "Shirt Skirt", LOCK),
        ("dress_gown", "Starry Gown", "Shirt Skirt Pants", LOCK),
        # A one-piece is the skirt's place too: a skirt under it would not show.
        ("jumpsuit_red", "Red Jumpsuit", "Shirt Pants Skirt"),
        ("overalls_denim", "Denim Overalls", "Shirt Pants Skirt"),
    ]),
    ("tops", "Tops", "icon_g_tops", TORSO, [
        ("tee_red", "Heart Tee", "TShirt"),
        ("tee_yellow", "Cherry Tee", "TShirt"),
        ("tee_white", "Rainbow Tee", "TShirt"),
        ("tee_stripes", "Striped Tee", "TShirt"),
        ("tee_purple", "Star Tee", "TShirt", LOCK),
        ("shirt_blouse", "White Blouse", "Shirt"),
        ("shirt_plaid", "Plaid Shirt", "Shirt"),
        ("shirt_sweater", "Heart Sweater", "Shirt"),
        ("shirt_hoodie", "Mint Hoodie", "Shirt", LOCK),
    ]),
    ("outer", "Jackets & Coats", "icon_g_outer", UPPER, [
        ("jacket_denim", "Denim Jacket", "Jacket"),
        ("jacket_cardigan", "Cardigan", "Jacket"),
        ("jacket_blazer", "Blazer", "Jacket"),
        ("jacket_leather", "Biker Jacket", "Jacket", LOCK),
        ("coat_trench", "Trench Coat", "Coat"),
        ("coat_wool", "Red Wool Coat", "Coat"),
        ("coat_puffer", "Puffer Coat", "Coat"),
        ("coat_rain", "Raincoat", "Coat"),
        ("coat_parka", "Parka", "Coat", LOCK),
        ("scarf_red", "Red Scarf", "Scarf"),
        ("scarf_blue", "Blue Scarf", "Scarf"),
    ]),
    ("bottoms", "Skirts & Pants", "icon_g_bottoms", BELOW, [
        ("skirt_pleated", "Pleated Skirt", "Skirt"),
        ("skirt_tutu", "Tutu", "Skirt"),
        ("skirt_denim", "Denim Skirt", "Skirt"),
        ("skirt_floral", "Flower Maxi Skirt", "Skirt", LOCK),
        ("pants_denim", "Jeans", "Pants"),
        ("pants_pink", "Pink Jeans", "Pants"),
        ("pants_shorts", "Shorts", "Pants Skirt"),  # hidden under a skirt otherwise
        ("pants_leggings", "Leggings", "Pants"),
        ("pants_wide", "Wide Trousers", "Pants", LOCK),
    ]),
    ("legs", "Tights & Socks", "icon_g_legs", LEGS, [
        ("tights_black", "Black Tights", "Stockings"),
        ("tights_pink", "Pink Tights", "Stockings"),
        ("tights_stripes", "Candy Tights", "Stockings", LOCK),
        ("socks_white", "Ankle Socks", "Socks"),
        ("socks_stripes", "Knee Socks", "Socks"),
        ("socks_frilly", "Frilly Socks", "Socks"),
    ]),
    ("shoes", "Shoes", "icon_g_shoes", FEET, [
        ("shoes_sneakers", "Sneakers", "Shoes"),
        ("shoes_flats", "Red Flats", "Shoes"),
        ("shoes_maryjane", "Mary Janes", "Shoes"),
        ("shoes_sandals", "Sandals", "Shoes"),
        ("boots_brown", "Tall Boots", "Shoes Socks"),
        ("boots_rain", "Rain Boots", "Shoes Socks", LOCK),
    ]),
    ("hats", "Hats & Hijabs", "icon_g_hats", HEAD, [
        ("hat_straw", "Straw Hat", "Hat"),
        ("hat_beanie_red", "Red Beanie", "Hat"),
        ("hat_beanie_mint", "Mint Beanie", "Hat"),
        ("hat_cap", "Star Cap", "Hat"),
        ("hat_beret", "Beret", "Hat"),
        ("hat_flowers", "Flower Crown", "Hat"),
        ("hat_bunny", "Bunny Ears", "Hat"),
        ("hat_cat", "Cat Ears", "Hat"),
        ("hat_crown", "Golden Crown", "Hat", LOCK),
        # A hood is a hat of its own: a hat and a hood are one choice, and neither takes a coat off.
        ("hood_rain", "Rain Hood", "Hat"),
        ("hood_parka", "Parka Hood", "Hat", LOCK),
        # A hijab replaces the hair (which can never be empty), so taking it off means choosing
        # a hairstyle; earrings sit under it by drawing order and keep their own slot.
        ("hijab_rose", "Rose Hijab", "Hijab Hair"),
        ("hijab_sky", "Sky Hijab", "Hijab Hair"),
        ("hijab_sand", "Sand Hijab", "Hijab Hair"),
        ("hijab_plum", "Plum Hijab", "Hijab Hair", LOCK),
    ]),
    ("jewels", "Jewellery", "icon_g_jewels", JEWELS, [
        ("earrings_hoops", "Gold Hoops", "EarRings"),
        ("earrings_pearls", "Pearl Studs", "EarRings"),
        ("earrings_hearts", "Heart Earrings", "EarRings"),
        ("earrings_stars", "Star Earrings", "EarRings", LOCK),
        ("necklace_pearls", "Pearl Necklace", "Necklace"),
        ("necklace_heart", "Heart Pendant", "Necklace"),
        ("necklace_choker", "Choker", "Necklace"),
        ("necklace_beads", "Bead Necklace", "Necklace", LOCK),
        ("bracelet_bangle_l", "Bangle (left)", "BraceletLeft"),
        ("bracelet_beads_l", "Bead Bracelet (left)", "BraceletLeft"),
        ("bracelet_bangle_r", "Bangle (right)", "BraceletRight"),
        ("bracelet_beads_r", "Bead Bracelet (right)", "BraceletRight"),
    ]),
    ("extras", "Accessories", "icon_g_extras", ARMS, [
        ("glasses_round", "Round Glasses", "Glasses"),
        ("glasses_cat", "Cat-Eye Glasses", "Glasses"),
        ("glasses_heart", "Heart Shades", "Glasses"),
        ("glasses_star", "Star Shades", "Glasses", LOCK),
        ("gloves_mittens", "Mittens", "Gloves"),
        ("gloves_lace", "Lace Gloves", "Gloves"),
        ("belt_brown", "Brown Belt", "Belt"),
        ("belt_heart", "Heart Belt", "Belt"),
        ("hand_icecream", "Ice Cream", "HandRight"),
        ("hand_balloon", "Balloon", "HandRight"),
        ("hand_bouquet", "Bouquet", "HandLeft"),
        ("hand_bag", "Handbag", "HandLeft", LOCK),
    ]),
    ("swim", "Swim & Undies", "icon_g_swim", TORSO, [
        ("undies_basic", "Tank & Shorts", "Underwear"),
        # Swimwear comes on instead of what would hide it.
        ("swim_dots", "Dotty Swimsuit", "Underwear TShirt Shirt Skirt"),
        ("swim_bikini", "Striped Bikini", "Underwear TShirt Shirt Skirt", LOCK),
    ]),
]
LOOKS = [
    ("skin", "Skin", "icon_g_skin", FULL, [
        ("skin_porcelain", "Skin Porcelain", "Skin"),
        ("skin_peach", "Skin Peach", "Skin"),
        ("skin_honey", "Skin Honey", "Skin"),
        ("skin_caramel", "Skin Caramel", "Skin"),
        ("skin_cocoa", "Skin Cocoa", "Skin"),
    ]),
    ("hair", "Hair", "icon_g_hair", HAIR, [
        ("hair_long_chestnut", "Long Chestnut", "Hair"),
        ("hair_long_blonde", "Long Blonde", "Hair"),
        ("hair_long_lilac", "Long Lilac", "Hair", LOCK),
        ("hair_bob_brown", "Brown Bob", "Hair"),
        ("hair_bob_black", "Black Bob", "Hair"),
        ("hair_wavy_brown", "Brown Waves", "Hair"),
        ("hair_wavy_pink", "Pink Waves", "Hair", LOCK),
        ("hair_ponytail_ginger", "Ginger Ponytail", "Hair"),
        ("hair_ponytail_black", "Black Ponytail", "Hair"),
        ("hair_buns_brown", "Brown Buns", "Hair"),
        ("hair_buns_pink", "Pink Buns", "Hair"),
        ("hair_curly_black", "Black Curls", "Hair"),
        ("hair_curly_ginger", "Ginger Curls", "Hair"),
        ("hair_braids_blonde", "Blonde Braids", "Hair"),
        ("hair_braids_black", "Black Braids", "Hair"),
        ("hair_pixie_chestnut", "Chestnut Pixie", "Hair"),
        ("hair_pixie_teal", "Teal Pixie", "Hair", LOCK),
    ]),
    ("eyes", "Eyes", "icon_g_eyes", EYES, [
        ("eyes_round", "Round Eyes", "Eyes"),
        ("eyes_almond", "Almond Eyes", "Eyes"),
        ("eyes_big", "Big Eyes", "Eyes"),
        ("iris_brown", "Brown Irises", "Irises"),
        ("iris_blue", "Blue Irises", "Irises"),
        ("iris_green", "Green Irises", "Irises"),
        ("iris_hazel", "Hazel Irises", "Irises"),
        ("iris_grey", "Grey Irises", "Irises"),
        ("iris_violet", "Violet Irises", "Irises", LOCK),
        ("lashes_natural", "Natural Lashes", "Lashes"),
        ("lashes_long", "Long Lashes", "Lashes"),
        ("lashes_doll", "Doll Lashes", "Lashes", LOCK),
        ("brows_soft", "Soft Brows", "Eyebrows"),
        ("brows_straight", "Straight Brows", "Eyebrows"),
        ("brows_arched", "Arched Brows", "Eyebrows"),
        ("brows_bold", "Bold Blonde Brows", "Eyebrows"),
    ]),
    ("makeup", "Make-up", "icon_g_makeup", FACE, [
        ("lips_natural", "Natural Lips", "Lips"),
        ("lips_candy", "Pink Lipstick", "Lips"),
        ("lips_red", "Red Lipstick", "Lips"),
        ("lips_coral", "Coral Gloss", "Lips"),
        ("lips_berry", "Berry Lipstick", "Lips"),
        ("lips_gloss", "Pink Gloss", "Lips", LOCK),
        ("cheeks_pink", "Pink Blush", "Cheeks"),
        ("cheeks_peach", "Peach Blush", "Cheeks"),
        ("cheeks_freckles", "Freckles", "Cheeks"),
        ("cheeks_hearts", "Heart Cheeks", "Cheeks", LOCK),
        ("shade_pink", "Pink Eyeshadow", "Eyeshades"),
        ("shade_sky", "Sky Eyeshadow", "Eyeshades"),
        ("shade_mint", "Mint Eyeshadow", "Eyeshades"),
        ("shade_gold", "Gold Glitter Shadow", "Eyeshades"),
        ("shade_plum", "Plum Glitter Shadow", "Eyeshades", LOCK),
        ("sticker_star", "Star Sticker", "FaceExtra1"),
        ("sticker_moon", "Moon Sticker", "FaceExtra1"),
        ("sticker_heart", "Heart Sticker", "FaceExtra2"),
        ("mark_beauty", "Beauty Mark", "FaceExtra3"),
    ]),
    ("backgrounds", "Backgrounds", "icon_g_backgrounds", FULL, [
        ("bg_bedroom", "Bedroom", "BackgroundPicture"),
        ("bg_park", "Park", "BackgroundPicture"),
        ("bg_beach", "Beach", "BackgroundPicture"),
        ("bg_snow", "Snowy Hills", "BackgroundPicture"),
        ("bg_city", "City Night", "BackgroundPicture", LOCK),
        ("bg_stage", "Stage", "BackgroundPicture", LOCK),
    ]),
    ("decor", "Decorations", "icon_g_decor", FULL, [
        ("deco_sun", "Smiling Sun", "BgExtraTopLeft"),
        ("deco_moon", "Moon & Stars", "BgExtraTopLeft"),
        ("deco_bunting", "Bunting", "BgExtraTop"),
        ("deco_lights", "Fairy Lights", "BgExtraTop"),
        ("deco_cloud", "Happy Cloud", "BgExtraTopRight"),
        ("deco_rainbow", "Rainbow", "BgExtraTopRight", LOCK),
        ("deco_balloons", "Balloons", "BgExtraLeft"),
        ("deco_picture", "Picture Frame", "BgExtraLeft"),
        ("deco_heart", "Big Heart", "BgExtraCenter"),
        ("deco_sunburst", "Sunburst", "BgExtraCenter", LOCK),
        ("deco_mirror", "Mirror", "BgExtraRight"),
        ("deco_shelf", "Toy Shelf", "BgExtraRight"),
        ("deco_plant", "Potted Plant", "BgExtraBottomLeft"),
        ("deco_teddy", "Teddy Bear", "BgExtraBottomLeft"),
        ("deco_rug", "Round Rug", "BgExtraBottom"),
        ("deco_podium", "Podium", "BgExtraBottom", LOCK),
        ("deco_puppy", "Puppy", "BgExtraBottomRight"),
        ("deco_gifts", "Gift Boxes", "BgExtraBottomRight"),
    ]),
]
# The decorations that belong with each background: putting a background on takes off the
# worn ones that do not (a rug on the beach), and a player may still add any afterwards.
ANYWHERE = ["deco_balloons", "deco_heart", "deco_sunburst"]
SKY = ["deco_sun", "deco_cloud", "deco_rainbow"]
BACKGROUND_PROPS = {
    "bg_bedroom": ANYWHERE + ["deco_bunting", "deco_lights", "deco_rainbow", "deco_picture", "deco_mirror", "deco_shelf",
                              "deco_plant", "deco_teddy", "deco_rug", "deco_puppy", "deco_gifts"],
    "bg_park": ANYWHERE + SKY + ["deco_puppy", "deco_teddy"],
    "bg_beach": ANYWHERE + SKY + ["deco_puppy"],
    "bg_snow": ANYWHERE + SKY + ["deco_moon", "deco_lights", "deco_puppy", "deco_gifts"],
    "bg_city": ANYWHERE + ["deco_moon", "deco_lights", "deco_puppy"],
    "bg_stage": ANYWHERE + ["deco_bunting", "deco_lights", "deco_podium", "deco_gifts", "deco_mirror"],
}


def add_background_props(templates):
    ids = {t["id"] for t in templates}
    for t in templates:
        if t["id"] in BACKGROUND_PROPS:
            assert all(p in ids for p in BACKGROUND_PROPS[t["id"]]), t["id"]
            t["components"].append({"type": "BackgroundProps", "props": BACKGROUND_PROPS[t["id"]]})


MUSIC_CALM_SECONDS = 192  # track 0, the one the player hears most: a whole piece, not a loop
# Sound files in content/audio and their lengths in seconds (scripts/make_audio.sh makes them).
CLIPS = [("music_calm", MUSIC_CALM_SECONDS), ("music_bright", 12.8), ("music_dream", 12), ("sfx_click", 0.05),
         ("sfx_pop", 0.14), ("sfx_unpop", 0.14), ("sfx_chime", 0.6)]

# id, name, icon (the tab button's), groups
LISTS = [("list_clothes", "Clothes", "icon_tab_clothes", CLOTHES), ("list_looks", "Looks", "icon_tab_looks", LOOKS)]

# What the doll always has, and the look she starts with.
CANT_BE_EMPTY = ["Skin", "Hair", "Eyes", "Irises", "Eyebrows", "Lips", "Underwear", "BackgroundPicture"]
DEFAULTS = ["skin_peach", "eyes_round", "iris_brown", "lashes_natural", "brows_soft", "lips_natural", "undies_basic",
            "bg_bedroom", "deco_bunting", "deco_rug", "hair_long_chestnut", "dress_sun", "shoes_flats"]


def svg_box(name):
    """The crop of an SVG in its drawing's frame: x, y, width, height."""
    text = open(os.path.join(ROOT, "sprites", name + ".svg")).read()
    m = re.search(r'width="([\d.]+)" height="([\d.]+)"', text)
    w, h = float(m.group(1)), float(m.group(2))
    v = re.search(r'viewBox="(-?[\d.]+) (-?[\d.]+) [\d.]+ [\d.]+"', text)
    return (float(v.group(1)), float(v.group(2)), w, h) if v else (0, 0, w, h)


def svg_size(name):
    return svg_box(name)[2:]


def art_exists(name):
    return os.path.exists(os.path.join(ROOT, "sprites", name + ".svg"))


def doll_position(name):
    """World position of a piece of art drawn in the doll's frame (the doll stands at the origin)."""
    x, y, w, h = svg_box(name)
    return (round((x + w / 2 - DOLL_W / 2) / PPU, 4), round((DOLL_H / 2 - (y + h / 2)) / PPU, 4))


sprites = {}


def sprite(name):
    if name not in sprites:
        w, h = svg_size(name)
        sprites[name] = {"name": name, "texture": f"sprites/{name}.svg", "rect": [0, 0, w, h], "pixelsPerUnit": PPU}
    return name


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), size=(100, 100), pos=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "pivot": list(pivot), "sizeDelta": list(size), "anchoredPosition": list(pos)}


def image(name=None, colour=None, raycast=True, keep_shape=False):
    c = {"type": "Image"}
    if name:
        c["sprite"] = sprite(name)
    if colour:
        c["color"] = colour
    if not raycast:
        c["raycastTarget"] = False
    if keep_shape:  # icons: a wide belt stays wide
        c["preserveAspect"] = True
    return c


def icon(size, pos=(0, 0), name=None):
    """A picture on a button: keeps its proportions and lets touches through to the button."""
    return rect(size=size, pos=pos), image(name, raycast=False, keep_shape=True)


# ---- sounds ----------------------------------------------------------------------------------
# One source plays every interface sound, through the sound switch.
def click():
    return {"type": "ButtonSound", "audioSource": "sounds", "clip": "sfx_click"}


def call(method, argument=None):
    c = {"target": "camera", "component": "GameDressUp", "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def button(*calls):
    return {"type": "Button", "onClick": list(calls)}


def ui(name, components, children=(), oid=None, active=True, scale=None):
    o = {"name": name, "components": components}
    if scale is not None:
        o["scale"] = [scale, scale, 1]
    if oid:
        o["id"] = oid
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    return o


def panel(prefix, anchor_y, height, stub, content_id, scroll_id, left, right, keep_right=0):
    """A strip across the screen: arrows at both ends, a horizontal scroll view between. At the
    bottom it sits on the banner strip. `keep_right`: room left free at the right end."""
    top = anchor_y == 1
    return ui(prefix + "Panel", [
        rect((0, anchor_y), (1, anchor_y), (0.5, anchor_y), (0, height), (0, -10 if top else 10 + BANNER_STRIP)),
        image("ui_panel")], [
        ui("BtnScrollLeft", [rect((0, 0.5), None, (0, 0.5), (60, 100), (10, 0)), image("ui_arrow_left"), button(call(left)),
                             click()]),
        ui("BtnScrollRight", [rect((1, 0.5), None, (1, 0.5), (60, 100), (-10 - keep_right, 0)), image("ui_arrow_right"),
                              button(call(right)), click()]),
        ui(prefix + "Scroll", [
            rect((0, 0), (1, 1), (0.5, 0.5), (-160 - keep_right, -20), (-keep_right / 2, 0)),
            image(colour=[1, 1, 1, 0]),
            {"type": "ScrollRect", "content": content_id, "horizontal": True, "vertical": False}], [
            ui(prefix + "Content", [
                rect((0, 0.5), None, (0, 0.5), (0, height - 20)),
                {"type": "HorizontalLayoutGroup", "spacing": 10, "padding": [5, 5, 5, 5]}], [stub], oid=content_id),
        ], oid=scroll_id),
    ])


# ---- locked items and the reward dialog ----------------------------------------------------
def locking_call(method, argument=None):
    c = {"target": "canvas", "component": "Locking", "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def lock_icon():
    """Child 1 of the item button. While the item is locked it lies over the whole button and
    takes every press on it (the item button's own press never comes), opening the reward
    dialog for this icon; what shows of it is a padlock badge in the corner. "StarExit" is the
    unlock: the badge pops and fades, a sparkle bursts over the item and stars fly out."""
    def exit_clip(part, prop, frm, to, duration, delay=0.0):
        c = {"flag": "StarExit", "property": prop, "from": frm, "to": to, "duration": duration, "path": part}
        if delay:
            c["delay"] = delay
        return c
    stars = [("StarA", (-62, 58)), ("StarB", (62, 58)), ("StarC", (-58, -60)), ("StarD", (60, -56))]
    clips = [
        # Within the button: the panel's viewport cuts what reaches past it.
        exit_clip("Sparkle", "scale", [0, 0, 1], [1.05, 1.05, 1], 0.4),
        exit_clip("Sparkle", "alpha", 1, 0, 0.5, 0.7),
        exit_clip("Badge", "scale", 1, [1.8, 1.8, 1], 0.3),
        exit_clip("Badge", "alpha", 1, 0, 0.35, 0.35),
    ]
    for name, (x, y) in stars:
        clips += [exit_clip(name, "position", [0, 0, 0], [x, y, 0], 0.55),
                  exit_clip(name, "scale", [0, 0, 1], 1, 0.3),
                  exit_clip(name, "alpha", 1, 0, 0.4, 0.8)]
    # Hidden at rest: scale 0 as authored and as the animator rests them.
    burst = [ui("Sparkle", [rect(size=(150, 150)), image("fx_sparkle", raycast=False)], scale=0)]
    burst += [ui(name, [rect(size=(40, 40)), image("fx_star", raycast=False)], scale=0) for name, _ in stars]
    return ui("LockIcon", [
        # The invisible cover that takes the press.
        rect((0, 0), (1, 1), size=(0, 0)), image(colour=[1, 1, 1, 0]),
        button(locking_call("BtnLock", "lock_stub")),
        {"type": "LockIcon"},
        {"type": "Animator", "clips": clips}], [
        *burst,
        ui("Badge", [rect((1, 1), None, (0.5, 0.5), (64, 64), (-36, -36)), image("ui_lock", raycast=False)]),
    ], oid="lock_stub", active=False)


def reward_dialog():
    """Modal: the dim backdrop takes every touch, so nothing behind it can start a second wait."""
    return ui("DialogReward", [
        rect((0, 0), (1, 1), size=(0, 0)), image("ui_dim"),
        {"type": "LoadingReward", "fillLoading": "reward_fill", "btnNo": "reward_no", "btnYes": "reward_yes",
         "dialog": "dialog_reward"}], [
        ui("Window", [rect(size=(580, 600)), image("ui_popup")], [
            # What the video unlocks: Locking puts the item's picture here when the dialog opens.
            ui("Prize", [rect(size=(156, 156), pos=(-80, 196)), image("ui_btn_item", raycast=False)], [
                ui("ItemImage", [*icon((132, 132))], oid="reward_item_image"),
            ]),
            ui("Video", [rect(size=(128, 104), pos=(108, 196)), image("ui_reward_video", raycast=False)]),
            ui("Question", [rect(size=(500, 110), pos=(0, 48)), *localized("RewardQuestion", 36)]),
            # Scale 0 while idle; "inDownload" pops it in for the wait.
            ui("Loading", [rect(size=(440, 120), pos=(0, -70)),
                           {"type": "Animator", "clips": [
                               {"flag": "inDownload", "property": "scale", "from": [0, 0, 1], "to": [1, 1, 1], "duration": 0.25}]}], [
                ui("Dots", [rect(size=(120, 40), pos=(0, 38)), image("ui_loading", raycast=False)]),
                ui("Label", [rect(size=(440, 36), pos=(0, -2)), *localized("RewardWaiting", 26, "#7A4DE0")]),
                ui("Bar", [rect(size=(400, 36), pos=(0, -42)), image("ui_progress_bg", raycast=False)], [
                    ui("Fill", [rect(size=(388, 24)),
                                dict(image("ui_progress_fill", raycast=False), imageType="Filled", fillAmount=0)],
                       oid="reward_fill"),
                ]),
            ]),
            ui("BtnYes", [rect(size=(200, 90), pos=(-115, -220)), image("ui_yes"), button(locking_call("BtnReward"))],
               oid="reward_yes"),
            ui("BtnNo", [rect(size=(200, 90), pos=(115, -220)), image("ui_no"), button(locking_call("BtnNoReward"))],
               oid="reward_no"),
        ]),
    ], oid="dialog_reward")


# ---- advertising -------------------------------------------------------------------------------
def ads_object():
    """The two networks' controllers. Ad unit ids, game ids and test mode come from
    content/deployment.json."""
    return {"name": "Ads", "components": [
        {"type": "CarefulAdmobIniter"},
        {"type": "CarefulRewardAdmobAds"},
        {"type": "OstraAdsIniter"},
        {"type": "OstraAdsInterstitial"},
        {"type": "OstraAdsBanner"},
        {"type": "OstraAdsReward"},
        {"type": "AppOpenAds"},
    ]}


def single_ads_objects():
    """The primary interstitial and banner controllers, each on an object of its own: a copy in
    a later scene destroys its own object, and the first is kept across scenes."""
    return [{"name": "InterstitialAds", "components": [{"type": "InterstitialAds"}]},
            {"name": "BannerAds", "components": [{"type": "BannerAds"}]}]


def diagnostics_panel():
    """The hidden advertising diagnostics: a dark box with the status line, hidden at start, and
    the invisible button that opens it after a few presses. The button lies outside the panel
    (a hidden panel takes no presses): the top left corner of the group panel, above its arrow,
    where nothing answers a press."""
    return [
        # Between the side columns, over the doll's head: light, so that the markup's red and
        # green read well, and clear of every button.
        ui("AdmobTestPanel", [rect((0.5, 1), None, (0.5, 1), (420, 180), (0, -250)), image(colour=[1, 0.98, 0.99, 0.94]),
                              {"type": "AdmobTestPanel", "textLine": "diag_line"}], [
            ui("Line", [rect((0, 0), (1, 1), size=(-28, -24)), dict(text("", 26, "#2B1840"), alignment="UpperLeft")], oid="diag_line"),
        ], oid="diag_panel", active=False),
        ui("HiddenPlace", [rect((0, 1), None, (0, 1), (120, 24), (0, 0)), image(colour=[1, 1, 1, 0]),
                           {"type": "Button", "onClick": [{"target": "diag_panel", "component": "AdmobTestPanel",
                                                           "method": "OnClick_HiddenClicker"}]}]),
    ]


def localized(term, size, colour="#5A3A6E", alignment="MiddleCenter"):
    """A text that shows a localisation term (content/localization) in the player's language."""
    return [{"type": "Text", "text": "", "fontSize": size, "color": colour, "alignment": alignment},
            {"type": "LocalizedText", "term": term}]


group_stub = ui("BtnItemGroup", [rect(size=(110, 110)), image("ui_btn_group"),
                                 button(call("OnItemGroupBtnPressed", "btn_stub_group")), click()], [
    ui("Icon", [*icon((80, 80))]),
], oid="btn_stub_group", active=False)

# Children: 0 the icon, 1 the lock icon, 2 the worn tick, drawn in that order so that no icon
# hides the tick. Putting an item on or off plays its own sound (GameDressUp).
item_stub = ui("BtnItem", [rect(size=(150, 150)), image("ui_btn_item"), button(call("OnItemBtnPressed", "btn_stub_item"))], [
    ui("Icon", [*icon((126, 126))]),
    lock_icon(),
    ui("Worn", [rect((0, 1), None, (0, 1), (44, 44), (4, -4)), image("ui_tick", raycast=False)], active=False),
], oid="btn_stub_item", active=False)

popup = ui("PopupUnequip", [rect((0, 0), (1, 1), size=(0, 0)), image("ui_dim")], [
    ui("Window", [rect(size=(520, 420)), image("ui_popup")], [
        ui("ItemImage", [*icon((200, 200), (0, 70))], oid="img_unequip"),
        ui("Question", [rect(size=(460, 60), pos=(0, -60)),
                        *localized("TakeItOff", 40)]),
        ui("BtnYes", [rect(size=(200, 90), pos=(-115, -145)), image("ui_yes"), button(call("OnUnequipItemA", True))]),
        ui("BtnNo", [rect(size=(200, 90), pos=(115, -145)), image("ui_no"), button(call("OnUnequipItemA", False)), click()]),
    ]),
], oid="popup_unequip", active=False)

# ---- tabs --------------------------------------------------------------------------------
# A row under the group panel's left end, one tab per item group list. A tab is one button:
# its background covers the icon and the label, so a touch on the word is a touch on the tab.
# The label is a Text of its own ("Label") on the tab's light background, readable on any
# scene behind. ItemGroupListTabs marks the tab of the list on view.
# The tabs and the three round buttons share one row, sized so that it still fits the canvas of
# a 21:9 phone (about 580 units wide).
TAB_W, TAB_H, TAB_TOP = 152, 72, -158
ROUND_BUTTON, ROUND_PITCH = 72, 80


def tab(index, label, icon_name):
    return ui("Tab" + label, [rect((0, 1), None, (0, 1), (TAB_W, TAB_H), (16 + (TAB_W + 6) * index, TAB_TOP)), image("ui_tab"),
                              button(call("ViewItemGroupList", index)), click()], [
        ui("Icon", [*icon((46, 46), (-TAB_W / 2 + 29, 0), icon_name)]),
        # Between the icon and the tab's thick rim, clear of both.
        ui("Label", [rect(size=(TAB_W - 68, TAB_H - 8), pos=(22, 0)), *localized("Tab" + label, 20, "#4A2A5E")]),
    ], oid="tab_" + label.lower())


# ---- the banner strip ---------------------------------------------------------------------------
# Phones keep the bottom of the safe area for the banner: the item panel and what sits on it go
# above. The adaptive banner is a sixth of the screen's width high (56 dp at 360 dp), 112
# canvas units on a 9:16 phone and fewer on taller ones; the fallback's 50 dp banner is lower.
BANNER_STRIP = 112

# ---- the free space for framings ------------------------------------------------------------
# Between the tab row and the colour swatch row over the item panel: the swatches sit right
# over the doll's feet, so the free space ends above them. It lies in the safe area, so it
# moves in with it.
SWATCH_ROW_Y, SWATCH_ROW_H = 198 + BANNER_STRIP, 60
FREE_TOP, FREE_BOTTOM = 240, SWATCH_ROW_Y + SWATCH_ROW_H + 6
# Sideways the tabs and the round buttons keep to the screen's ends, so the doll may stand
# up to the group panel's lower edge: a taller doll on a low screen.
FREE_TOP_LANDSCAPE = 150
# The item panel's strip keeps room at its right end for the reset button, a gap from the arrow.
RESET_ROOM = 72 + 14 + 18

# ---- windows over the game: the looks panel and the menu -------------------------------------
# Low enough to fit above a landscape phone's banner (a seventh of the screen's height) without
# shrinking much; WindowFit lifts them above it and shrinks them on narrower or lower screens.
OVERLAY_H = 850


# ---- looks: undo and redo, the dice, saved looks, colour swatches, share codes ----------------
# Kept together here; the game's LooksController (looks/) answers every button below.

LOOK_SLOTS = 6
# Groups that dress the scene, not the doll: the dice leaves them alone, thumbnails leave them out.
SCENE_GROUPS = ["backgrounds", "decor"]
# What the dice always dresses: a slot of each row (a dress is a top and a bottom at once).
# The hair is never empty anyway.
OUTFIT_NEEDS = [["TShirt", "Shirt"], ["Skirt", "Pants"], ["Shoes"]]
# Items whose first slot is one of these offer colour swatches, from these palettes (the one
# nearest the art's own colour is left out, so five remain beside the original). Tops,
# dresses, skirts, hair and hats: more would make share codes longer than 24 characters.
SWATCH_SLOTS = {"Shirt": "clothes", "TShirt": "clothes", "Skirt": "clothes", "Hair": "hair", "Hat": "clothes"}
SWATCHES = {
    "clothes": ["#f06292", "#4fc3f7", "#81c784", "#b39ddb", "#ffd54f", "#ff8a65"],
    "hair": ["#3b2a20", "#8d5a3b", "#e8c170", "#c8612e", "#f48fb1", "#4db6ac"],
}


def looks_call(method, argument=None):
    c = {"target": "looks", "component": "LooksController", "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def hex_rgb(text):
    return tuple(int(text[i:i + 2], 16) / 255 for i in (1, 3, 5))


# How many pixels each colour of an item's art covers (scripts/make_outlines.sh draws it).
COLOUR_AREAS = json.load(open(os.path.join(ROOT, "sprites", "colours.json")))


def art_colours(iid):
    """Fill and stroke colours of an item's art and its pieces, with the pixels each covers,
    the largest first; colours that nothing shows come last."""
    areas = {}
    for suffix in [""] + [p for p, _ in PIECES]:
        if not art_exists(iid + suffix):
            continue
        text = open(os.path.join(ROOT, "sprites", iid + suffix + ".svg")).read()
        for colour in re.findall(r'(?:fill|stroke)="(#[0-9a-fA-F]{6})"', text):
            areas.setdefault(colour.lower(), 0)
        for colour, pixels in COLOUR_AREAS.get(iid + suffix, []):
            areas[colour] = areas.get(colour, 0) + pixels
    return sorted(areas, key=lambda c: -areas[c])


def shade_fit(colour, main):
    """How a colour follows the main one, channel by channel: colour = k * main + t (a shade is
    a k below 1, a lighter tint a t above 0), and the largest error of that fit. A grey main
    colour says nothing about t, so then the colour is a plain shade."""
    c, m = hex_rgb(colour), hex_rgb(main)
    mean_m, mean_c = sum(m) / 3, sum(c) / 3
    var = sum((x - mean_m) ** 2 for x in m)
    if var < 1e-4:
        k, t = (mean_c / mean_m if mean_m > 0.01 else 1), 0
    else:
        k = sum((x - mean_m) * (y - mean_c) for x, y in zip(m, c)) / var
        t = mean_c - k * mean_m
    return k, t, max(abs(y - (k * x + t)) for x, y in zip(m, c))


def same_hue(colour, main):
    """Both clearly coloured and of nearly one hue: a tutu's layers of pink."""
    (h1, s1, v1), (h2, s2, v2) = (colorsys.rgb_to_hsv(*hex_rgb(c)) for c in (colour, main))
    return min(s1, s2) >= 0.15 and min(v1, v2) >= 0.2 and min(abs(h1 - h2), 1 - abs(h1 - h2)) <= 15 / 360


def main_colours(iid):
    """The fabric a swatch recolours: the colour that covers most of the art, then every shade
    of it (outlines, seams, stitches, folds, highlights, layers), most used first. Details in
    other colours (a print, buttons, flowers) keep theirs."""
    colours = art_colours(iid)
    if not colours:
        return []
    main = colours[0]
    shades = []
    for c in colours[1:]:
        k, t, error = shade_fit(c, main)
        if (error <= 0.035 and 0.25 <= k <= 1.8 and -0.1 <= t <= 0.9) or same_hue(c, main):
            shades.append(c)
    return [main] + shades


def fabric_share(iid, colours):
    """The part of the art's drawn pixels that these colours cover."""
    areas = {}
    for suffix in [""] + [p for p, _ in PIECES]:
        for colour, pixels in COLOUR_AREAS.get(iid + suffix, []):
            areas[colour] = areas.get(colour, 0) + pixels
    total = sum(areas.values())
    return sum(areas.get(c, 0) for c in colours) / total if total else 0


def colour_variants(iid, first_slot):
    """The swatches of an item, or None when its slot offers none or its art has no main colour."""
    if first_slot not in SWATCH_SLOTS:
        return None
    mains = main_colours(iid)
    # Art of many colours with none the most of it (a crown of flowers) has no fabric to recolour.
    if not mains or fabric_share(iid, mains) < 0.5:
        return None
    palette = SWATCHES[SWATCH_SLOTS[first_slot]]
    base = hex_rgb(mains[0])
    nearest = min(palette, key=lambda c: sum((a - b) ** 2 for a, b in zip(hex_rgb(c), base)))
    return {"type": "ColourVariants", "mainColours": mains, "swatches": [c for c in palette if c != nearest]}


def add_colour_variants(templates):
    for t in templates:
        variants = colour_variants(t["id"], t["components"][0]["neededSlots"][0])
        if variants:
            t["components"].append(variants)


def text(content, size, colour="#5A3A6E", raycast=False):
    t = {"type": "Text", "text": content, "fontSize": size, "color": colour, "alignment": "MiddleCenter"}
    if not raycast:
        t["raycastTarget"] = False
    return t


# The side columns start under the camera and the sparkle wand (at -320, 100 high) and stay
# short: in landscape the free space between the tab row and the item panel is under 500
# canvas units. Undo and redo are a pair in one row; Share and Paste live in the looks panel
# beside the code field.
SIDE_TOP = -435
SIDE_BUTTON = 80
SIDE_PITCH = 130  # a button, its label and a gap


def side_button(name, icon, x_anchor, x, y, method, oid=None, label=None, label_w=124):
    """A round button of the side columns, with a small label (a localisation term) under it, on
    a light pill: close framings put the doll's hair and face behind it."""
    children = [ui("Label", [rect(size=(label_w, 28), pos=(0, -SIDE_BUTTON / 2 - 16)), image("ui_pill", [1, 1, 1, 0.82], raycast=False)], [
        ui("Text", [rect(size=(label_w - 10, 28)), *localized(label, 18)])])] if label else []
    pivot = (x_anchor, 1)
    return ui(name, [rect((x_anchor, 1), None, pivot, (SIDE_BUTTON, SIDE_BUTTON), (x, y)), image(icon), button(looks_call(method))],
              children, oid=oid)


def pill(name, x, y, w, colour, term, method, argument=None, oid=None, h=56):
    return ui(name, [rect(size=(w, h), pos=(x, y)), image("ui_pill", colour), button(looks_call(method, argument))],
              [ui("Label", [rect(size=(w - 16, h)), *localized(term, 22, "#FFFFFF")])], oid=oid)


GREEN, PINK, PURPLE = [0.30, 0.76, 0.54, 1], [0.88, 0.38, 0.49, 1], [0.55, 0.42, 0.86, 1]
SLOT_W, SLOT_H, SLOT_PITCH_X, SLOT_ROW_Y = 180, 210, 205, (225, -50)


def look_slot(i):
    col, row = i % 3, i // 3
    x, y = (-SLOT_PITCH_X + SLOT_PITCH_X * col), SLOT_ROW_Y[row]
    below = -SLOT_H / 2 - 30
    return ui(f"LookSlot{i}", [rect(size=(SLOT_W, SLOT_H), pos=(x, y)), image("ui_slot"), button(looks_call("BtnWearLook", i))], [
        ui("Thumbnail", [rect(size=(SLOT_W - 20, SLOT_H - 20))]),
        ui("Empty", [rect(size=(160, 60)), *localized("LooksEmpty", 26, "#C9A3BD")]),
        # A little wider than the slot: German and French labels need the room.
        pill("BtnSave", -49, below, 94, GREEN, "LooksSave", "BtnSaveLook", i, h=46),
        pill("BtnDelete", 49, below, 94, PINK, "LooksDelete", "BtnDeleteLook", i, h=46),
    ], oid=f"look_slot_{i}")


def share_section():
    """Under the slots: copy the look's code, or type, paste and put on one."""
    return [
        ui("CodeTitle", [rect(size=(600, 40), pos=(0, -240)), *localized("LooksCodeTitle", 26)]),
        # Wide enough for the longest code and the caret.
        ui("CodeField", [rect(size=(440, 70), pos=(-85, -298)), image("ui_lang"),
                         {"type": "Button", "onClick": [{"target": "looks_code_field", "component": "ShareCodeField",
                                                         "method": "BtnFocus"}]},
                         {"type": "ShareCodeField", "text": "looks_code_text", "placeholder": "looks_code_hint"}], [
            ui("Hint", [rect(size=(410, 60)), *localized("LooksCodeHint", 24, "#B79BC9")], oid="looks_code_hint"),
            ui("Text", [rect(size=(410, 60)), dict(text("", 23), alignment="MiddleLeft")], oid="looks_code_text"),
        ], oid="looks_code_field"),
        pill("BtnPaste", 225, -298, 130, PURPLE, "LooksPaste", "BtnPaste"),
        pill("BtnShare", -85, -370, 250, GREEN, "LooksShare", "BtnShare"),
        pill("BtnPutOn", 225, -370, 130, PINK, "LooksPutOn", "BtnPutOnCode"),
    ]


def looks_ui():
    """The buttons, the swatch row, the looks panel, the confirmation and the message box."""
    swatches = [ui(f"Swatch{i}", [rect(size=(50, 50), pos=(-150 + 60 * i, 0)), image("ui_swatch"),
                                  button(looks_call("BtnColour", i))], oid=f"swatch_{i}") for i in range(6)]
    return ui("Looks", [rect((0, 0), (1, 1), size=(0, 0)), {
        "type": "LooksController", "dressUp": "camera", "sceneGroups": ["group_" + g for g in SCENE_GROUPS],
        "outfitNeeds": OUTFIT_NEEDS,
        "panelLooks": "looks_panel", "lookSlots": [f"look_slot_{i}" for i in range(LOOK_SLOTS)],
        "popupConfirm": "looks_confirm", "textConfirm": "looks_confirm_text",
        "messageBox": "looks_message", "textMessage": "looks_message_text",
        # Over the panel, the message goes to the top edge, above the slots' first row.
        "moveMessageOverPanel": True, "messageYOverPanel": -16,
        "imgUndo": "btn_undo", "imgRedo": "btn_redo",
        "swatchRow": "swatch_row", "swatchImages": [f"swatch_{i}" for i in range(6)], "codeField": "looks_code_field"}], [
        # Left, under the wand (22..122): undo and redo side by side, the dice under them.
        side_button("BtnUndo", "ui_undo", 0, 20, SIDE_TOP, "BtnUndo", "btn_undo", "LooksUndo", 88),
        side_button("BtnRedo", "ui_redo", 0, 112, SIDE_TOP, "BtnRedo", "btn_redo", "LooksRedo", 88),
        side_button("BtnRandom", "ui_dice", 0, 32, SIDE_TOP - SIDE_PITCH, "BtnRandom", label="LooksSurprise"),
        # Right, under the camera and the menu button.
        side_button("BtnLooks", "ui_looks", 1, -32, SIDE_TOP - 110, "BtnToggleLooksPanel", label="LooksMyLooks"),
        ui("SwatchRow", [rect((0.5, 0), None, (0.5, 0), (370, SWATCH_ROW_H), (0, SWATCH_ROW_Y)), image("ui_swatch_row", [1, 1, 1, 0.85])],
           swatches, oid="swatch_row"),
    ], oid="looks")


def looks_overlays():
    """The looks panel, the confirmation and the message box: after the camera, the menu button
    and the wand in the canvas, so that they cover them (the dim takes every press)."""
    return [
        ui("LooksPanel", [rect((0, 0), (1, 1), size=(0, 0)), image("ui_dim")], [
            ui("Window", [rect(size=(660, OVERLAY_H)), image("ui_window"), {"type": "WindowFit"}], [
                ui("Title", [rect(size=(500, 60), pos=(0, 385)), *localized("LooksMyLooks", 40)]),
                ui("BtnClose", [rect(size=(70, 70), pos=(285, 385)), image("ui_close_round"), button(looks_call("BtnToggleLooksPanel"))]),
                *[look_slot(i) for i in range(LOOK_SLOTS)],
                *share_section(),
            ]),
        ], oid="looks_panel", active=False),
        ui("PopupConfirm", [rect((0, 0), (1, 1), size=(0, 0)), image("ui_dim")], [
            ui("Window", [rect(size=(520, 340)), image("ui_window_small")], [
                ui("Question", [rect(size=(470, 120), pos=(0, 55)), text("", 34)], oid="looks_confirm_text"),
                ui("BtnYes", [rect(size=(200, 90), pos=(-115, -95)), image("ui_yes"), button(looks_call("BtnConfirm", True))]),
                ui("BtnNo", [rect(size=(200, 90), pos=(115, -95)), image("ui_no"), button(looks_call("BtnConfirm", False))]),
            ]),
        ], oid="looks_confirm", active=False),
        # Narrow enough to leave the looks panel's close button in view.
        ui("Message", [rect((0.5, 1), None, (0.5, 1), (510, 130), (0, -160)), image("ui_bubble", raycast=False)], [
            ui("Text", [rect(size=(480, 122)), text("", 25, "#FFFFFF")], oid="looks_message_text"),
        ], oid="looks_message", active=False),
    ]


# --- Screenshots: the camera button and the result popup ---------------------------------
# The camera mirrors the sparkle wand on the left. The popup's message is set by
# ScreenPopupLocalize from the terms "ScreenSuccessed" and "ScreenFailed"; the screenshot
# package's manager sits on the "Screenshots" object.

def screenshot_ui():
    return [ui("BtnScreenshot", [rect((1, 1), None, (1, 1), (100, 100), (-22, -320)), image("icon_camera"),
                                 {"type": "Button"}, {"type": "ScreenshotButton"}])]


def screenshot_popup():
    return ui("PopupScreenshot", [rect((0, 0), (1, 1), size=(0, 0)), image("ui_dim")], [
        ui("Window", [rect(size=(560, 380)), image("ui_popup")], [
            ui("Message", [rect(size=(500, 200), pos=(0, 50)),
                           {"type": "Text", "text": "", "fontSize": 36, "color": "#5A3A6E", "alignment": "MiddleCenter"}]),
            ui("BtnClose", [rect(size=(200, 90), pos=(0, -125)), image("ui_yes"),
                            button({"target": "screenshots", "component": "ScreenPopupLocalize",
                                    "method": "CloseScreenshotStatusPopup"})]),
        ]),
    ], oid="popup_screenshot", active=False)


screenshots_object = {"id": "screenshots", "name": "Screenshots", "components": [
    # The gallery photo is the look: the camera's view of the doll and her background, no UI.
    {"type": "ScreenshotManager", "captureCamera": "camera"},
    {"type": "ScreenPopupLocalize", "popupScreenshot": "popup_screenshot"},
    {"type": "ScreenshotsMaker", "audioMakeScreenshot": "sfx_click"}]}


# --- The menu: shell links, exit and the language choice ----------------------------------
# A round button opens a panel; the languages are the term files in content/localization.

LANGUAGES = ["en", "es", "fr", "de", "pt"]
MENU_ROWS = [("BtnMoreGames", "ButtonMoreGames", "MenuMoreGames"), ("BtnRateGame", "ButtonRateGame", "MenuRateGame"),
             ("BtnPatreon", "ButtonPatreon", "MenuPatreon"), ("BtnPrivacyPolicy", "ButtonPrivacyPolicy", "MenuPrivacyPolicy"),
             ("BtnExit", "ButtonExit", "MenuExit")]


def menu_ui():
    return [ui("BtnMenu", [rect((1, 1), None, (1, 1), (100, 100), (-22, -430)), image("icon_menu"),
                           {"type": "ButtonMenu", "menuPanel": "menu_panel"},
                           button({"target": "btn_menu", "component": "ButtonMenu", "method": "ToggleMenu"})],
               oid="btn_menu")]


def menu_panel():
    close = {"target": "btn_menu", "component": "ButtonMenu", "method": "CloseMenu"}
    # Stacked by a layout group, so that the rows close up where one is hidden (Quit on ios).
    rows = ui("Rows", [rect(size=(440, 408), pos=(0, 125)), {"type": "VerticalLayoutGroup", "spacing": 12}], [
        ui(name, [rect(size=(440, 72)), image("ui_menu_row"), {"type": "Button"}, {"type": kind}],
           [ui("Label", [rect(size=(392, 60)), *localized(term, 32)])])
        for name, kind, term in MENU_ROWS])
    languages = [ui("BtnLanguage_" + code, [rect(size=(160, 60), pos=(-170 + 170 * (i % 3), -180 - 72 * (i // 3))),
                                            image("ui_lang"), {"type": "Button"}, {"type": "ButtonLanguage", "language": code}],
                    [ui("Label", [rect(size=(140, 56)),
                                  {"type": "Text", "text": "", "fontSize": 26, "color": "#5A3A6E", "alignment": "MiddleCenter"}])])
                 for i, code in enumerate(LANGUAGES)]
    # As at the gate, the dim beside the window closes it, and a press on the window does not.
    return ui("MenuPanel", [rect((0, 0), (1, 1), size=(0, 0))], [
        ui("Outside", [rect((0, 0), (1, 1), size=(0, 0)), image("ui_dim"), button(close)]),
        ui("Window", [rect(size=(540, OVERLAY_H)), image("ui_menu_window"), {"type": "WindowFit"}], [
            ui("Title", [rect(size=(480, 60), pos=(0, 372)), *localized("Menu", 44)]),
            rows,
            ui("LanguageTitle", [rect(size=(480, 50), pos=(0, -115)), *localized("MenuLanguage", 30)]),
            *languages,
            ui("BtnClose", [rect(size=(200, 90), pos=(0, -352)), image("ui_close"), button(close)]),
        ]),
    ], oid="menu_panel", active=False)


# --- The parent's gate: a sum in words before any page outside the game --------------------
# ParentalGate on the canvas writes the question and the four answers; a press beside the window
# and the close button shut it, as a wrong answer does.
GATE_ANSWERS = 4


def gate_call(method, argument=None):
    c = {"target": "canvas", "component": "ParentalGate", "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def parental_gate():
    answers = [ui(f"Answer{i}", [rect(size=(112, 96), pos=(-189 + 126 * i, -105)), image("ui_lang"), button(gate_call("BtnAnswer", i)),
                                 click()],
                  [ui("Label", [rect(size=(96, 88)), text("", 42)], oid=f"gate_answer_{i}")])
               for i in range(GATE_ANSWERS)]
    # The dim beside the window shuts it: a sibling behind the window, not its parent, for a
    # press on the window goes up to the nearest button.
    return ui("ParentalGate", [rect((0, 0), (1, 1), size=(0, 0))], [
        ui("Outside", [rect((0, 0), (1, 1), size=(0, 0)), image("ui_dim"), button(gate_call("BtnClose"))]),
        ui("Window", [rect(size=(560, 420)), image("ui_popup")], [
            # Clear of the close button in the corner.
            ui("Title", [rect(size=(380, 56), pos=(0, 142)), *localized("GateTitle", 30)]),
            ui("Question", [rect(size=(500, 110), pos=(0, 45)), text("", 36)], oid="gate_question"),
            *answers,
            ui("BtnClose", [rect(size=(70, 70), pos=(222, 158)), image("ui_close_round"), button(gate_call("BtnClose")), click()]),
        ]),
    ], oid="parental_gate", active=False)


# The panels sit in the "SafeArea" child, which is fitted to the screen's safe area.
canvas = ui("Canvas", [
    rect((0, 0), (1, 1), size=(0, 0)),
    # Mostly by height: in landscape the panels shrink with the screen's height and leave the
    # doll room; on tall phones they still keep most of their width.
    {"type": "Canvas", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0.8},
    {"type": "GraphicRaycaster"},
    {"type": "SafeArea"},
    {"type": "Locking", "dialogReward": "dialog_reward", "itemImage": "reward_item_image", "audioSource": "sounds",
     "audioUnlocked": "sfx_chime"},
    {"type": "ParentalGate", "gatePopup": "parental_gate", "questionText": "gate_question",
     "answerLabels": [f"gate_answer_{i}" for i in range(GATE_ANSWERS)]}], [
    ui("SafeArea", [rect((0, 0), (1, 1), size=(0, 0))], [
        panel("Group", 1, 140, group_stub, "group_content", "group_scroll", "ScrollLeftItemGroupsList", "ScrollRightItemGroupsList"),
        panel("Item", 0, 190, item_stub, "item_content", "item_scroll", "ScrollLeftItemsList", "ScrollRightItemsList",
              keep_right=RESET_ROOM),
        ui("FramingArea", [rect((0, 0), (1, 1), size=(0, -(FREE_TOP + FREE_BOTTOM)), pos=(0, (FREE_BOTTOM - FREE_TOP) / 2))],
           oid="framing_area"),
        ui("FramingAreaLandscape", [rect((0, 0), (1, 1), size=(0, -(FREE_TOP_LANDSCAPE + FREE_BOTTOM)),
                                         pos=(0, (FREE_BOTTOM - FREE_TOP_LANDSCAPE) / 2))], oid="framing_area_landscape"),
        # Reset wipes the look in one tap: it sits where no window over the game has a button
        # (a tap that closes one, and the next at the same spot, would wipe it), at the right
        # end of the item panel's strip, apart from its arrow and far from the music. Windows
        # stay above the banner's share of the screen, and in landscape between the sides.
        ui("BtnReset", [rect((1, 0), None, (1, 0.5), (ROUND_BUTTON, ROUND_BUTTON), (-14, BANNER_STRIP + 10 + 95)),
                        image("ui_reset"), button(call("OnBtnResetPressed")), click()]),
        # The sound switches share the tab row, at its right end.
        ui("BtnMusic", [rect((1, 1), None, (1, 1), (ROUND_BUTTON, ROUND_BUTTON), (-18 - ROUND_PITCH * 0, TAB_TOP)), image("icon_music_on"),
                        {"type": "ButtonToggleMusic", "musicOn": sprite("icon_music_on"), "musicOff": sprite("icon_music_off")},
                        {"type": "Button", "onClick": [{"target": "btn_music", "component": "ButtonToggleMusic", "method": "ToggleMusic"}]},
                        click()],
           oid="btn_music"),
        ui("BtnSound", [rect((1, 1), None, (1, 1), (ROUND_BUTTON, ROUND_BUTTON), (-18 - ROUND_PITCH * 1, TAB_TOP)), image("icon_sound_on"),
                        {"type": "ButtonToggleSound", "soundOn": sprite("icon_sound_on"), "soundOff": sprite("icon_sound_off")},
                        {"type": "Button", "onClick": [{"target": "btn_sound", "component": "ButtonToggleSound", "method": "ToggleSound"}]},
                        click()],
           oid="btn_sound"),
        ui("Tabs", [rect((0, 0), (1, 1), size=(0, 0)),
                    {"type": "ItemGroupListTabs", "gameDressUp": "camera", "tabs": ["tab_" + l[1].lower() for l in LISTS],
                     "tabNormal": sprite("ui_tab"), "tabSelected": sprite("ui_tab_selected")}],
           [tab(i, name, icon_name) for i, (_, name, icon_name, _) in enumerate(LISTS)]),
        looks_ui(),
        *screenshot_ui(),
        *menu_ui(),
        *looks_overlays(),
        popup,
        screenshot_popup(),
        menu_panel(),
        # Over the menu that opens it.
        parental_gate(),
        *diagnostics_panel(),
        reward_dialog(),
    ]),
], oid="canvas")

# ---- pictures loaded by path ----------------------------------------------------------------
# Item art and item icons are not listed with the scene's sprites: the displayed copy of a worn
# item loads its picture by project path before its first frame and frees it when taken off,
# and the item panel loads the icons of the group it shows. content/sprites is the resources
# folder; a project path "Assets/Resources/<name>" loads content/sprites/<name>.svg.
RESOURCES_PREFIX = "Assets/Resources/"


def resource_path(name):
    assert art_exists(name), name
    return RESOURCES_PREFIX + name


def dynamic_sprite(name):
    return {"type": "DynamicSprite", "texturePath": resource_path(name)}


# The one unloader: frees the pictures nothing shows any more, a little after they go.
unloader = {"name": "DynamicUnloader", "components": [{"type": "DynamicUnloader"}]}


# ---- tap areas -------------------------------------------------------------------------------
# A tap finds an item by its colliders: polygons along the drawn outline of each piece (in
# content/sprites/outlines.json, made by scripts/make_outlines.sh from the art), so that a tap
# beside a balloon's string or on the forehead under cat ears finds what is drawn there.
# Art without an outline gets its rectangle.
OUTLINES = json.load(open(os.path.join(ROOT, "sprites", "outlines.json")))


def clip_below(ring, cut):
    """The part of a ring (texture pixels, y down) above the line y = cut."""
    out = []
    for i, (x1, y1) in enumerate(ring):
        x0, y0 = ring[i - 1]
        if (y0 <= cut) != (y1 <= cut):
            out.append((x0 + (x1 - x0) * (cut - y0) / (y1 - y0), cut))
        if y1 <= cut:
            out.append((x1, y1))
    return out


def colliders(name, top, w, h, tap_down_to):
    cut = h if tap_down_to is None else min(h, tap_down_to - top)
    rings = [clip_below(r, cut) for r in OUTLINES.get(name, [])]
    rings = [r for r in rings if len(r) >= 3]
    if not rings:
        return [{"type": "BoxCollider2D", "size": [w / PPU, cut / PPU], "offset": [0, round((h - cut) / 2 / PPU, 4)]}]
    # Points from the sprite's centre (its pivot), y up.
    return [{"type": "PolygonCollider2D",
             "points": [[round((px - w / 2) / PPU, 3), round((h / 2 - py) / PPU, 3)] for px, py in r]} for r in rings]


def piece(name, order, origin, tap_down_to=None):
    """Sprite, colliders and place of one piece of an item's art."""
    _, top, w, h = svg_box(name)
    x, y = doll_position(name)
    return [x - origin[0], y - origin[1], 0], [
        {"type": "SpriteRenderer", "sortingOrder": order}, *colliders(name, top, w, h, tap_down_to), dynamic_sprite(name)]


# ---- the doll's life: blinks and a hop when something goes on (DollLife) -----------------------
# Each eyes item carries its closed lids, drawn white and hidden; a blink tints them with the
# skin's colour. They sit over the eyes and irises and take no taps.
LID_ORDER = ORDER["Irises"] + 1
HOP_SECONDS, HOP_HEIGHT = 0.36, 0.14


def eyelids(iid, origin):
    lids = []
    for suffix, label in (("_lid", "Lid"), ("_lid_r", "Lid R")):
        x, y = doll_position(iid + suffix)
        lids.append({"name": label, "position": [x - origin[0], y - origin[1], 0], "components": [
            {"type": "SpriteRenderer", "sortingOrder": LID_ORDER, "color": [1, 1, 1, 0]}, dynamic_sprite(iid + suffix)]})
    return lids


def doll_life():
    skins = [r[0] for g in LOOKS if g[0] == "skin" for r in g[4]]
    colours = [COLOUR_AREAS[s][0][0] for s in skins]  # the colour that covers most of the skin
    return [{"type": "Animator", "clips": [
                {"flag": "hop", "property": "position", "from": [0, 0, 0], "to": [0, HOP_HEIGHT, 0],
                 "duration": HOP_SECONDS / 2, "loop": True}]},
            {"type": "DollLife", "dressUp": "camera", "animator": "doll", "hopFlag": "hop", "lidName": "Lid",
             "skins": skins, "skinColours": colours, "hopSec": HOP_SECONDS}]


def template(iid, name, slots, flags):
    slots = slots.split()
    order = ORDER[slots[0]]
    origin = doll_position(iid)
    item = {"type": "EquippableItem", "neededSlots": slots}
    item["iconTexturePath"] = resource_path(iid + "_icon" if art_exists(iid + "_icon") else iid)
    if LOCK in flags:
        item["locking"] = True
    pos, components = piece(iid, order, origin, TAP_DOWN_TO.get(slots[0]))
    t = {"id": iid, "name": name, "position": [origin[0], origin[1], 0], "components": [item] + components}
    children = []
    for suffix, extra_order in PIECES:
        if art_exists(iid + suffix):
            pos, components = piece(iid + suffix, order if extra_order is None else extra_order, origin)
            children.append({"name": name + suffix.replace("_", " ").title(), "position": pos, "components": components})
    if slots[0] == "Eyes":
        children += eyelids(iid, origin)
    if children:
        t["children"] = children
    return t


templates, groups, lists = [], [], []
for lid, lname, licon, list_groups in LISTS:
    for gid, gname, gicon, framing, rows in list_groups:
        for iid, name, slots, *flags in rows:
            templates.append(template(iid, name, slots, flags))
        g = {"id": "group_" + gid, "name": gname,
             "components": [{"type": "EquippableItemGroup", "icon": sprite(gicon), "items": [r[0] for r in rows]}]}
        (pos, size) = framing
        g["children"] = [{"name": "Framing", "position": list(pos),
                          "components": [{"type": "Camera", "enabled": False, "orthographicSize": size}]}]
        groups.append(g)
    lists.append({"id": lid, "name": lname, "components": [
        {"type": "EquippableItemGroupList", "icon": sprite(licon), "groups": ["group_" + g[0] for g in list_groups]}]})

add_colour_variants(templates)
add_background_props(templates)

for name in ["ui_btn_item", "ui_btn_item_equipped", "ui_btn_group", "ui_btn_group_selected"]:
    sprite(name)

# ---- star effects and their picker -------------------------------------------------------
# Five families of star rows around the doll, each in two arrangements, and background
# effects (entry 0 is none). Every effect is tagged "Effects", so that the next choice removes
# it. The picker opens from the sparkle button under the music button.
FX_FAMILIES = ["fx_star", "fx_heart", "fx_sparkle", "fx_bubble", "fx_petal"]
FX_ARRANGEMENTS = [
    ("Crown", [(-0.85, 4.0), (0.3, 4.4), (1.45, 4.0)]),  # an arc over the head, clear of the tabs
    ("Around", [(-2.1, 1.2), (2.15, -0.9), (-2.1, -2.4)]),  # beside the body, clear of the buttons
]
FX_ORDER = 50  # in front of every item
FX_DELAY = 0.35


def twinkle(spin):
    clips = [{"flag": "twinkle", "property": "scale", "from": [0.8, 0.8, 1], "to": [1.15, 1.15, 1], "duration": 0.6,
              "loop": True}]
    if spin:
        clips.append({"flag": "twinkle", "property": "rotation", "from": -12, "to": 12, "duration": 1.1, "loop": True})
    return {"type": "Animator", "flagsOnAwake": ["twinkle"], "clips": clips}


def star_row(family, arrangement):
    art = FX_FAMILIES[family]
    label, places = FX_ARRANGEMENTS[arrangement]
    rid = f"fx_{family}_{arrangement}"
    stars = [{"id": f"{rid}_star{i}", "name": f"Star{i}", "active": False, "position": [x, y, 0],
              "components": [{"type": "SpriteRenderer", "sprite": sprite(art), "sortingOrder": FX_ORDER},
                             twinkle(art in ("fx_star", "fx_sparkle", "fx_petal"))]}
             for i, (x, y) in enumerate(places)]
    return {"id": rid, "name": f"{art[3:].title()} {label}", "tag": "Effects", "components": [
        {"type": "starFxController", "starFX": [s["id"] for s in stars], "ea": 3, "delay": FX_DELAY}], "children": stars}


def background_effects():
    rays = {"id": "fx_bg_rays", "name": "Light Rays", "tag": "Effects", "position": [0, 1.2, 0], "components": [
        {"type": "SpriteRenderer", "sprite": sprite("fx_rays"), "sortingOrder": -30},
        {"type": "Animator", "flagsOnAwake": ["glow"], "clips": [
            {"flag": "glow", "property": "rotation", "from": -15, "to": 15, "duration": 5, "loop": True},
            {"flag": "glow", "property": "alpha", "from": 1, "to": 0.55, "duration": 2, "loop": True}]}]}
    confetti = {"id": "fx_bg_confetti", "name": "Confetti", "tag": "Effects", "components": [], "children": [
        {"name": f"Layer{i}", "position": [x, y, 0], "rotation": r, "components": [
            {"type": "SpriteRenderer", "sprite": sprite("fx_confetti"), "sortingOrder": 45},
            {"type": "Animator", "flagsOnAwake": ["fall"], "clips": [
                {"flag": "fall", "property": "position", "from": [x, y, 0], "to": [x + 0.25, y - 0.5, 0], "duration": d,
                 "loop": True}]}]}
        for i, (x, y, r, d) in enumerate([(-0.4, 0.6, 0, 2.4), (0.5, -0.2, 180, 3.1)])]}
    return [rays, confetti]


def fx_call(method, argument=None):
    c = {"target": "vfx", "component": "vfxController", "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def picker_call(method):
    return {"target": "sparkle_picker", "component": "Animator", "method": method, "argument": "open"}


def fx_choice(name, x, calls, icon=None, label=None):
    children = []
    if icon:
        children.append(ui("Icon", [rect(size=(56, 56)), image(icon, raycast=False)]))
    if label:
        # Numbers read the same in every language; words are terms.
        text = [{"type": "Text", "text": label, "fontSize": 26, "color": "#5A3A6E", "alignment": "MiddleCenter"}] \
            if label.isdigit() else localized("Fx" + label, 26)
        children.append(ui("Label", [rect(size=(120, 40)), *text]))
    width = 76 if icon or len(label) < 3 else 130
    return ui(name, [rect(size=(width, 76), pos=(x, 0)), image("ui_btn_item"), button(*calls)], children)


def fx_row(title, y, choices):
    return ui("Row" + title, [rect(size=(640, 80), pos=(0, y))], [
        ui("Title", [rect(size=(130, 40), pos=(-250, 0)), *localized("Fx" + title, 28, alignment="MiddleLeft")]),
        *choices])


def sparkle_picker():
    step, first = 88, -125
    rows = [
        fx_row("Sparkles", 115, [fx_choice(f"Family{i}", first + step * i, [fx_call("ChangedStarImage", i)], icon=art)
                                 for i, art in enumerate(FX_FAMILIES)]),
        fx_row("Style", 35, [fx_choice(f"Style{i}", first + 27 + 150 * i, [fx_call("ChangedStarFX", i)], label=label)
                             for i, (label, _) in enumerate(FX_ARRANGEMENTS)]),
        fx_row("Stars", -45, [fx_choice(f"Level{n}", first + step * (n - 1), [fx_call("ChangedLevel", n)], label=str(n))
                              for n in (1, 2, 3)]),
        fx_row("Light", -125, [fx_choice(f"Background{i}", first + step * i, [fx_call("ChangedBgFx", i)], icon=art)
                               for i, art in enumerate(["ui_fx_none", "ui_fx_rays", "ui_fx_confetti"])]),
    ]
    window = ui("SparklePicker", [
        rect((0.5, 0), None, (0.5, 0), (680, 380), (0, 210)), image("ui_popup"),
        {"type": "Animator", "clips": [{"flag": "open", "property": "scale", "from": [0, 0, 1], "to": [1, 1, 1],
                                        "duration": 0.15}]}], [
        *rows,
        ui("BtnClose", [rect((1, 1), None, (1, 1), (60, 60), (-8, -8)), image("ui_no"), button(picker_call("SetFalse"))]),
    ], oid="sparkle_picker")
    window["scale"] = [0, 0, 1]  # closed until the first frame's animator says so
    # Under the list tabs: the right-hand column is full.
    opener = ui("BtnSparkles", [rect((0, 1), None, (0, 1), (100, 100), (22, -320)), image("ui_fx"),
                                button(picker_call("SetTrue"))])
    return opener, window


def add_star_effects(scene):
    templates = [star_row(f, a) for f in range(len(FX_FAMILIES)) for a in range(len(FX_ARRANGEMENTS))]
    backgrounds = background_effects()
    scene["templates"] += templates + backgrounds
    controller = {"type": "vfxController", "bgFxPrefabs": [None] + [b["id"] for b in backgrounds]}
    for f, field in enumerate(["starFx01Prefabs", "starFx02Prefabs", "starFx03Prefabs", "starFx04Prefabs", "starFx05Prefabs"]):
        controller[field] = [f"fx_{f}_{a}" for a in range(len(FX_ARRANGEMENTS))]
    scene["objects"].append({"id": "vfx", "name": "StarEffects", "components": [controller]})
    for o in scene["objects"]:
        if o.get("id") == "doll":
            o.setdefault("components", []).append({"type": "Doll"})
    safe_area = canvas["children"][0]
    opener, window = sparkle_picker()
    # Before the looks panel and the unequip popup, which stay in front of it.
    at = next(i for i, c in enumerate(safe_area["children"]) if c["name"] in ("LooksPanel", "PopupUnequip"))
    safe_area["children"][at:at] = [opener, window]



scene = {
    "name": "Dress-up",
    "sprites": None,  # filled below, once every sprite is known
    "textures": [{"name": "sky_gradient", "path": "sprites/sky_gradient.svg"}],
    "materials": [{"name": "skybox"}],
    "clips": [{"name": name, "path": f"audio/{name}.ogg", "length": length} for name, length in CLIPS],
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
             "popupUnequipQ": "popup_unequip", "imgItemToUnequip": "img_unequip",
             "framingArea": "framing_area", "framingAreaLandscape": "framing_area_landscape",
             "sfxSource": "sounds", "sfxItemOn": "sfx_pop", "sfxItemOff": "sfx_unpop", "sfxPopup": "sfx_chime",
             "popupScreenshot": "popup_screenshot", "canvas": "canvas", "audioMakeScreenshot": "sfx_click"}]},
        {"name": "Background", "components": [
            {"type": "SpriteRenderer", "sprite": sprite("bg_room"), "sortingOrder": -100},
            {"type": "BackGroundScaler"}]},
        {"id": "doll", "name": "Doll", "components": doll_life()},
        {"name": "Catalogue", "children": lists + groups},
        {"name": "Music", "components": [
            {"type": "AudioSource", "loop": True},
            {"type": "AudioListener"},
            {"type": "RandomAudiotrackPlayer", "tracks": [name for name, _ in CLIPS if name.startswith("music_")],
             "playOnAwake": True}]},
        {"id": "sounds", "name": "Sounds", "components": [{"type": "AudioSource"}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"},
                                               {"type": "EventSystemDragFix", "rootCanvas": "canvas", "dragThreshold": 10}]},
        ads_object(),
        *single_ads_objects(),
        canvas,
        screenshots_object,
        unloader,
    ],
    "templates": templates,
}


def fit_texts(objects):
    """Every text shrinks to fit its box (best fit), down to three fifths of its size: German
    and French run longer than English, and a text set later (a message, a name) may too."""
    for o in objects:
        for c in o.get("components", []):
            if c["type"] == "Text":
                c.setdefault("bestFit", True)
                c.setdefault("minFontSize", max(12, round(c["fontSize"] * 0.6)))
        fit_texts(o.get("children", []))


add_star_effects(scene)
fit_texts(scene["objects"] + scene["templates"])
scene["sprites"] = list(sprites.values())

with open(os.path.join(ROOT, "scenes", "dressup.json"), "w") as out:
    json.dump(scene, out, indent=1)
    out.write("\n")
