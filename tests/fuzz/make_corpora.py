#!/usr/bin/env python3
"""Makes the fuzz corpora in tests/fuzz/corpus/ from the shipped files.

Seeds are small, so that the fuzzer's mutations stay cheap: the shipped scene is cut into
scenes of a few objects or templates each, every one with the assets it draws on. Run it again
after the formats change: python3 tests/fuzz/make_corpora.py
"""
import json
import pathlib
import shutil

ROOT = pathlib.Path(__file__).resolve().parents[2]
CORPUS = ROOT / "tests" / "fuzz" / "corpus"


def write(folder, name, text):
    path = CORPUS / folder / name
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")


def compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def scenes():
    shipped = json.loads((ROOT / "content" / "scenes" / "dressup.json").read_text(encoding="utf-8"))
    assets = {key: shipped[key] for key in ("sprites", "textures", "materials", "clips") if key in shipped}
    write("scene_loader", "assets.json", compact(assets))
    for i, obj in enumerate(shipped.get("objects", [])):
        # Objects that refer to others fail late, after their own fields loaded: still worth it.
        if len(compact(obj)) <= 20000:
            write("scene_loader", f"object-{i}.json", compact({**assets, "objects": [obj]}))
    templates = shipped.get("templates", [])
    for i in range(0, min(len(templates), 40), 8):
        write("scene_loader", f"templates-{i}.json", compact({"templates": templates[i:i + 8]}))
    write("scene_loader", "parents.json", compact({"objects": [
        {"id": "root", "name": "Root", "active": False},
        {"name": "Child", "parent": "root", "position": [1, 2, 3], "rotation": 45},
        {"name": "Nested", "children": [{"name": "Inner", "scale": [2, 2, 1]}]}]}))


def settings():
    def store(values, hex_keys=None):
        root = {"format": "dressup-settings", "version": 1, "values": values}
        if hex_keys:
            root["hexKeys"] = hex_keys
        return json.dumps(root, indent=2) + "\n"
    write("settings_file", "fresh.json", store({}))
    write("settings_file", "switches.json", store({"music": 0, "sound": 1}))
    write("settings_file", "game.json", store({"music": 1, "sound": 0, "userPermission": 1, "look0": 12345, "": -2147483648}))
    write("settings_file", "hex-keys.json", store({"music": 0}, {"ff00": 3, "c3": 2147483647}))


def stand_in_files():
    # The desktop stand-ins read files that the desktop writes, not the game: seeds in their
    # usual shape.
    write("user_dirs", "user-dirs.dirs", '# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR="$HOME/Desktop"\n'
          'XDG_PICTURES_DIR="$HOME/Pictures"\nXDG_MUSIC_DIR="/srv/music"\n')
    write("user_dirs", "quoted.dirs", 'XDG_PICTURES_DIR="$HOME/My Pictures/Dress up"\n')
    write("permission_answers", "answers.txt", "android.permission.WRITE_EXTERNAL_STORAGE granted\n"
          "android.permission.CAMERA denied\n")


def share_codes():
    # Codes of the look features' fuzz catalogue are mostly found by the target itself (it also
    # reads its bytes as a look); seeds in the shapes players paste, and a looks file.
    write("share_code", "code.txt", "2K7QM-4ZX2-98")
    write("share_code", "typed.txt", "2k7qm 4zx2 o8 il")
    write("share_code", "pairs.bin", "\x00\x00\x02\x03\x05\x01\x07\x04")
    write("share_code", "looks.json", compact({"format": "dressup-looks", "version": 1,
                                               "current": [{"id": "skin_a", "colour": 0}, {"id": "dress", "colour": 3}],
                                               "saved": [None, [{"id": "hair", "colour": 5}]]}))


def pause_texts():
    # The interstitial pause as a remote setting would give it.
    for name, text in [("whole.txt", "30"), ("decimals.txt", "45.5"), ("too_large.txt", " 1e99 "), ("unit.txt", "12s")]:
        write("pause_text", name, text)


def text_layouts():
    # Four bytes of sizes and box (font 28, smallest 16, 240 x 60), then a text with markup.
    for name, text in [("pill.txt", "Sichern"), ("two_lines.txt", "Soutenez-nous sur Patreon"),
                       ("markup.txt", "<color=red>true</color> rq, <color=#00FF00>loaded</color>\nnext"),
                       ("unclosed.txt", "<color=blue>Sale <color=\"#FFAA00CC\">now</color")]:
        path = CORPUS / "text_layout" / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(bytes([27, 15, 120, 60]) + text.encode("utf-8"))


def copies(folder, files):
    for source in files:
        (CORPUS / folder).mkdir(parents=True, exist_ok=True)
        shutil.copyfile(source, CORPUS / folder / source.name)


def raster_entries():
    # A picture cache entry of 3 x 2 pixels, checked as the reader checks it, and two drawings.
    import struct
    mask = (1 << 64) - 1

    def pixel_hash(pixels, w, h):
        value = (0x9e3779b97f4a7c15 ^ ((w << 32) | h)) & mask
        row = w * 4
        for y in range(h):
            line = pixels[y * row:(y + 1) * row]
            i = 0
            while i + 8 <= row:
                value = ((value ^ int.from_bytes(line[i:i + 8], "little")) * 0x100000001b3) & mask
                value ^= value >> 29
                i += 8
            for b in line[i:]:
                value = ((value ^ b) * 0x100000001b3) & mask
        return value

    w, h = 3, 2
    pixels = bytes([0x10, 0x20, 0x30, 0xff] * (w * h))
    header = b"DRSP" + struct.pack("<IQiiiiIIQ", 1, 0x1234, w, h, w, h, 1, 0, pixel_hash(pixels, w, h))
    path = CORPUS / "raster_entry" / "entry.px"
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(header + pixels)
    copies("raster_entry", [ROOT / "content" / "sprites" / "sky_gradient.svg", ROOT / "content" / "sprites" / "ui_panel.svg"])


def main():
    if CORPUS.exists():
        shutil.rmtree(CORPUS)
    scenes()
    settings()
    stand_in_files()
    share_codes()
    pause_texts()
    text_layouts()
    copies("replay", sorted((ROOT / "tests" / "replays").glob("*.txt")))
    copies("deployment_config", [ROOT / "content" / "deployment.json"])
    copies("term_file", sorted((ROOT / "content" / "localization").glob("*.txt")))
    copies("image_size", sorted((ROOT / "content" / "sprites").glob("*.svg"))[:12])
    raster_entries()
    copies("ads_profile", sorted((ROOT / "content" / "ads").glob("*.json")) + [ROOT / "tests" / "ads" / "quick.json"])


if __name__ == "__main__":
    main()
