#!/usr/bin/env python3
"""Writes the shipped scene with every item template copied so that the catalogue is TIMES as
large: each group lists each of its items TIMES over (the copies share the art). Benchmark
input only; the output is not committed.

    scripts/make_bench_catalogue.py TIMES OUT.json [SCENE.json]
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


def main():
    if len(sys.argv) not in (3, 4) or not sys.argv[1].isdigit() or int(sys.argv[1]) < 1:
        sys.exit(__doc__.strip())
    times = int(sys.argv[1])
    here = os.path.dirname(os.path.abspath(__file__))
    source = sys.argv[3] if len(sys.argv) == 4 else os.path.join(here, "..", "content", "scenes", "dressup.json")
    with open(source) as f:
        scene = json.load(f)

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
    scene["name"] = "%s x%d" % (scene.get("name", "scene"), times)
    with open(sys.argv[2] + ".tmp", "w") as f:
        json.dump(scene, f)
    os.replace(sys.argv[2] + ".tmp", sys.argv[2])


if __name__ == "__main__":
    main()
