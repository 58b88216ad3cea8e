#!/usr/bin/env python3
"""Writes the shipped scene with every item template copied so that the catalogue is TIMES as
large: each group lists each of its items TIMES over (the copies share the art). With
--groups, every group is copied instead, so that each tab lists TIMES as many groups of the
same items. Benchmark input only; the output is not committed.

    scripts/make_bench_catalogue.py [--groups] TIMES OUT.json [SCENE.json]
"""
import copy
import json
import os
import sys


def collect_ids(value, ids):
    if isinstance(value, dict):
        if isinstance(value.get("id"), str):
            ids.add(value["id"])
        for v in value.values():
            collect_ids(v, ids)
    elif isinstance(value, list):
        for v in value:
            collect_ids(v, ids)


# Every id inside a copied template, and every reference to one of them, gets the suffix.
def renamed(value, ids, suffix):
    if isinstance(value, dict):
        return {k: renamed(v, ids, suffix) for k, v in value.items()}
    if isinstance(value, list):
        return [renamed(v, ids, suffix) for v in value]
    if isinstance(value, str) and value in ids:
        return value + suffix
    return value


def more_items(scene, times):
    copies = {}
    templates = []
    for t in scene["templates"]:
        templates.append(t)
        ids = [t["id"]]
        inner = set()
        collect_ids(t, inner)
        for k in range(1, times):
            c = renamed(copy.deepcopy(t), inner, "~%d" % k)
            c["name"] = "%s %d" % (t["name"], k)
            templates.append(c)
            ids.append(c["id"])
        copies[t["id"]] = ids
    scene["templates"] = templates

    def grow(o):
        for c in o.get("components", []):
            if c.get("type") == "EquippableItemGroup":
                c["items"] = [i for item in c["items"] for i in copies.get(item, [item])]
        for child in o.get("children", []):
            grow(child)

    for o in scene["objects"]:
        grow(o)


def more_groups(scene, times):
    # The groups sit beside their lists; each copy goes right after its original.
    def grow(o):
        children = []
        copies = {}
        for child in o.get("children", []):
            children.append(child)
            if any(c.get("type") == "EquippableItemGroup" for c in child.get("components", [])):
                inner = set()
                collect_ids(child, inner)
                copies[child["id"]] = [child["id"]]
                for k in range(1, times):
                    c = renamed(copy.deepcopy(child), inner, "~%d" % k)
                    c["name"] = "%s %d" % (child["name"], k)
                    children.append(c)
                    copies[child["id"]].append(c["id"])
            else:
                copies.update(grow(child))
        if "children" in o:
            o["children"] = children
        return copies

    copies = {}
    for o in scene["objects"]:
        copies.update(grow(o))

    def relist(o):
        for c in o.get("components", []):
            if c.get("type") == "EquippableItemGroupList":
                c["groups"] = [g for group in c["groups"] for g in copies.get(group, [group])]
        for child in o.get("children", []):
            relist(child)

    for o in scene["objects"]:
        relist(o)


def main():
    args = sys.argv[1:]
    groups = bool(args) and args[0] == "--groups"
    if groups:
        args = args[1:]
    if len(args) not in (2, 3) or not args[0].isdigit() or int(args[0]) < 1:
        sys.exit(__doc__.strip())
    times = int(args[0])
    here = os.path.dirname(os.path.abspath(__file__))
    source = args[2] if len(args) == 3 else os.path.join(here, "..", "content", "scenes", "dressup.json")
    with open(source) as f:
        scene = json.load(f)
    if groups:
        more_groups(scene, times)
    else:
        more_items(scene, times)
    scene["name"] = "%s x%d%s" % (scene.get("name", "scene"), times, " groups" if groups else "")
    with open(args[1] + ".tmp", "w") as f:
        json.dump(scene, f)
    os.replace(args[1] + ".tmp", args[1])


if __name__ == "__main__":
    main()
