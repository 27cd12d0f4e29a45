#!/usr/bin/env python3
"""Writes content/templates/activities/ferris_wheel.json: the ferris wheel.

Two A-frames hold the hub 12 up; the wheel (radius 10, turned by its own
animator about x) carries eight gondolas on pivots at its rim. The first
gondola holds the ride's camera, looking east over the town. Run again after
changing it instead of editing the file.
"""
import json
import math
import pathlib

HUB, RADIUS, SEATS, SEGMENTS = 12.0, 10.0, 8, 24
OUT = pathlib.Path(__file__).resolve().parent.parent / "content/templates/activities/ferris_wheel.json"


def mesh(kind, scale, color):
    return {"type": "MeshRenderer", "mesh": kind, "meshScale": scale, "color": color}


def node(name, position, components=(), children=(), rotation=None):
    n = {"name": name, "transform": {"position": [round(v, 3) for v in position]}}
    if rotation:
        n["transform"]["rotation"] = [round(v, 3) for v in rotation]
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def legs():
    out = []
    for side, x in (("East", 1.6), ("West", -1.6)):
        for k, lean in enumerate((-24, 24)):
            z = -math.tan(math.radians(lean)) * HUB / 2
            length = HUB / math.cos(math.radians(lean)) + 0.4
            out.append(node(f"Leg{side}{k}", [x, HUB / 2, z], [mesh("box", [0.35, length, 0.35], "#eceff1")],
                            rotation=[lean, 0, 0]))
    return out


def wheel():
    parts = [node("Hub", [0, 0, 0], [mesh("cylinder", [1.2, 2.2, 1.2], "#b0bec5")], rotation=[0, 0, 90])]
    chord = 2 * RADIUS * math.sin(math.pi / SEGMENTS) + 0.1
    for k in range(SEGMENTS):
        a = 2 * math.pi * (k + 0.5) / SEGMENTS
        for side, x in (("E", 1.0), ("W", -1.0)):
            parts.append(node(f"Rim{side}{k:02d}", [x, RADIUS * math.cos(a), RADIUS * math.sin(a)],
                              [mesh("box", [0.2, 0.25, chord], "#e53935")], rotation=[math.degrees(a), 0, 0]))
    for k in range(SEATS):
        a = 2 * math.pi * k / SEATS
        for side, x in (("E", 1.0), ("W", -1.0)):
            parts.append(node(f"Spoke{side}{k}", [x, RADIUS / 2 * math.cos(a), RADIUS / 2 * math.sin(a)],
                              [mesh("box", [0.12, RADIUS, 0.12], "#fafafa")], rotation=[math.degrees(a), 0, 0]))
    seats = []
    colors = ["#fdd835", "#43a047", "#1e88e5", "#fb8c00", "#8e24aa", "#00acc1", "#e53935", "#6d4c41"]
    for k in range(SEATS):
        a = 2 * math.pi * k / SEATS
        children = [
            node("Hanger", [0, -0.6, 0], [mesh("box", [0.1, 1.2, 0.1], "#9e9e9e")]),
            node("Cabin", [0, -1.7, 0], [mesh("box", [1.5, 1.3, 1.4], colors[k])]),
            node("Roof", [0, -0.95, 0], [mesh("box", [1.7, 0.15, 1.6], "#fafafa")]),
        ]
        if k == 0:
            cam = node("RideCam", [0.4, -1.6, 0], [{"type": "Camera", "fieldOfView": 65, "nearClipPlane": 0.1,
                                                     "farClipPlane": 800}], rotation=[8, 90, 0])
            cam["tag"], cam["active"] = "MainCamera", False
            children.append(cam)
        seats.append(node(f"Seat{k}", [0, RADIUS * math.cos(a), RADIUS * math.sin(a)], children=children))
    return node("Wheel", [0, HUB, 0],
                [{"type": "AnimatedTransform"},
                 {"type": "Animator", "controller": "anim/activities/ferris_wheel.controller.json"}],
                children=parts + seats)


def main():
    root = {
        "name": "FerrisWheel",
        "components": [{"type": "FerrisWheel",
                        "seats": [f"./Wheel/Seat{k}" for k in range(SEATS)],
                        "boarding": "./Boarding", "boardingReach": 8}],
        "children": legs() + [wheel(),
                              node("Platform", [3, 0.1, 0], [mesh("box", [3, 0.2, 4], "#8d6e63"),
                                                            {"type": "BoxCollider", "size": [3, 0.2, 4]}]),
                              node("Boarding", [3.5, 0, 0])],
    }
    for leg in root["children"][:4]:
        leg["components"].append({"type": "BoxCollider", "size": leg["components"][0]["meshScale"]})
    header = ("// Written by tools/make_ferris_wheel.py; run it again instead of editing this file.\n"
              "// The ferris wheel: its gondolas hang level as the wheel turns (FerrisWheel),\n"
              "// and the first one carries the ride's camera (GameManager.ferrisWheelCam).\n")
    OUT.write_text(header + json.dumps(root, ensure_ascii=False, indent=1) + "\n")


if __name__ == "__main__":
    main()
