#!/usr/bin/env python3
"""Writes the town people's animation: content/anim/person.controller.json,
content/anim/police.controller.json and the clips in content/anim/person/.

The clips turn the bones of a person's "Rig" child (Hips, Spine, Head, the
upper and lower arms and legs) through their AnimatedTransform, and move the
Hips up and down. Angles are degrees in the bone's own frame: a hanging limb
swings forward for a negative x angle and out to the right for a positive z
angle; a knee bends for a positive x angle, an elbow for a negative one.

Run it from the repository's root after changing a motion:
    python3 tools/make_person_anim.py
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
CLIPS = "anim/person"

BONES = {
    "Hips": "Rig/Hips",
    "Spine": "Rig/Hips/Spine",
    "Head": "Rig/Hips/Spine/Head",
    "UpperArmL": "Rig/Hips/Spine/UpperArmL",
    "LowerArmL": "Rig/Hips/Spine/UpperArmL/LowerArmL",
    "UpperArmR": "Rig/Hips/Spine/UpperArmR",
    "LowerArmR": "Rig/Hips/Spine/UpperArmR/LowerArmR",
    "UpperLegL": "Rig/Hips/UpperLegL",
    "LowerLegL": "Rig/Hips/UpperLegL/LowerLegL",
    "UpperLegR": "Rig/Hips/UpperLegR",
    "LowerLegR": "Rig/Hips/UpperLegR/LowerLegR",
}
HIPS_HEIGHT = 0.95
TAU = 2 * math.pi


def arm(side, forward=0.0, out=0.0, elbow=0.0, twist=0.0):
    """Upper and lower arm angles: forward swing, spread out to the side, elbow bend."""
    s = 1 if side == "R" else -1
    return {"UpperArm" + side: [-forward, twist * s, s * out], "LowerArm" + side: [-elbow, 0, 0]}


def leg(side, forward=0.0, out=0.0, knee=0.0):
    s = 1 if side == "R" else -1
    return {"UpperLeg" + side: [-forward, 0, s * out], "LowerLeg" + side: [knee, 0, 0]}


def body(lean=0.0, twist=0.0, tilt=0.0, nod=0.0, turn=0.0, hipTwist=0.0, drop=0.0, sway=0.0):
    """Spine lean forward and twist to the right, head nod and turn, hips lowered by `drop`."""
    return {
        "Spine": [lean, twist, tilt],
        "Head": [nod, turn, 0],
        "Hips": [0, hipTwist, 0],
        "HipsPos": [sway, HIPS_HEIGHT - drop, 0],
    }


def merge(*parts):
    out = {}
    for p in parts:
        out.update(p)
    return out


def r(v):
    v = round(v, 2)
    return 0 if v == 0 else v  # no "-0.0"


def clip(name, length, pose, loop=True, samples=12, events=None):
    """Samples pose(phase in 0..1) `samples` times over the clip (and at its end)."""
    keys = {}
    times = [length * i / samples for i in range(samples + 1)]
    for t in times:
        for bone, value in pose(t / length).items():
            keys.setdefault(bone, []).append([r(t), [r(x) for x in value]])
    curves = []
    for bone, k in keys.items():
        if all(key[1] == k[0][1] for key in k):
            k = k[:1]  # held still: one key does
        if bone == "HipsPos":
            curves.append({"path": BONES["Hips"], "component": "AnimatedTransform",
                           "field": "localPosition", "keys": k})
        else:
            curves.append({"path": BONES[bone], "component": "AnimatedTransform",
                           "field": "localEulerAngles", "keys": k})
    data = {"length": length, "loop": loop}
    if events:
        data["events"] = events
    data["curves"] = curves
    return name, data


# ---- motions; p is the phase 0..1 of the clip ----

def stride(p, legSwing, knee, armSwing, elbow, lean, bob, twist=0.0, sway=0.0, out=6):
    w = TAU * p
    parts = [body(lean=lean, twist=twist * math.sin(w), hipTwist=-0.5 * twist * math.sin(w),
                  drop=bob * (0.5 - 0.5 * math.cos(2 * w)), sway=sway * math.sin(w))]
    for side, phase in (("L", w), ("R", w + math.pi)):
        parts.append(leg(side, legSwing * math.sin(phase), 2, 5 + knee * max(0.0, math.cos(phase))))
        parts.append(arm(side, -armSwing * math.sin(phase), out, elbow))
    return merge(*parts)


def idle(p):
    b = math.sin(TAU * p)
    return merge(body(lean=1 + b, nod=2 * b), arm("L", 2 * b, 7, 10), arm("R", -2 * b, 7, 10),
                 leg("L", 0, 3, 2), leg("R", 0, 3, 2))


def walk1(p):
    return stride(p, 25, 35, 22, 15, 3, 0.03)


def walk2(p):  # cheerful: bouncing, arms swinging wide
    s = stride(p, 28, 45, 38, 30, -2, 0.07, twist=6)
    s["Head"] = [-6 + 6 * math.sin(2 * TAU * p), 8 * math.sin(TAU * p), 0]
    return s


def walk3(p):  # swaggering: a twist in the shoulders, hips swaying
    s = stride(p, 22, 30, 14, 10, 1, 0.02, twist=14, sway=0.03, out=12)
    s["Head"] = [-4, -6 * math.sin(TAU * p), 0]
    return s


def run1(p):
    return stride(p, 45, 80, 40, 85, 12, 0.06)


def run2(p):  # fleeing in panic, arms thrown up
    s = stride(p, 48, 85, 0, 0, 16, 0.07)
    w = TAU * p
    s.update(arm("L", 150 + 25 * math.sin(2 * w), 25, 40))
    s.update(arm("R", 150 + 25 * math.sin(2 * w + math.pi), 25, 40))
    s["Head"] = [-15, 10 * math.sin(w), 0]
    return s


def dance(n):
    def pose(p):
        w = TAU * p
        bounce = 0.5 + 0.5 * math.sin(2 * w)
        knee = 8 + 22 * bounce
        legs = merge(leg("L", knee * 0.5, 6, knee), leg("R", knee * 0.5, 6, knee))
        b = body(drop=0.04 * bounce, nod=8 * math.sin(2 * w))
        if n == 1:  # hands up, waving
            a = merge(arm("L", 165 + 10 * math.sin(2 * w), 20 + 10 * math.sin(w), 10),
                      arm("R", 165 + 10 * math.sin(2 * w + math.pi), 20 - 10 * math.sin(w), 10))
            b["Spine"] = [0, 15 * math.sin(w), 6 * math.sin(w)]
        elif n == 2:  # fists pumping
            a = merge(arm("L", 60 + 45 * math.sin(2 * w), 15, 95), arm("R", 60 + 45 * math.sin(2 * w + math.pi), 15, 95))
            legs = merge(leg("L", knee * 0.5, 8 + 8 * math.sin(w), knee), leg("R", knee * 0.5, 8 - 8 * math.sin(w), knee))
        elif n == 3:  # arms out, twisting
            a = merge(arm("L", 10, 80 + 10 * math.sin(2 * w), 15), arm("R", 10, 80 + 10 * math.sin(2 * w), 15))
            b["Spine"] = [0, 35 * math.sin(w), 0]
            b["Hips"] = [0, -20 * math.sin(w), 0]
        elif n == 4:  # pointing up and down, one arm then the other
            up = math.sin(w) > 0
            a = merge(arm("R", 170 if up else 40, 20, 0), arm("L", 40 if up else 170, 20, 0))
            b["Spine"] = [0, 0, 10 * math.sin(w)]
        elif n == 5:  # side steps with clapping hands
            step = 0.06 * math.sin(w)
            a = merge(arm("L", 70, -10 + 20 * abs(math.sin(2 * w)), 70), arm("R", 70, -10 + 20 * abs(math.sin(2 * w)), 70))
            legs = merge(leg("L", 0, 10 + 12 * math.sin(w), 10), leg("R", 0, 10 - 12 * math.sin(w), 10))
            b["HipsPos"] = [step, HIPS_HEIGHT - 0.02, 0]
        elif n == 6:  # the robot: stiff arms turning in steps
            q = math.floor(p * 4) % 4
            angles = [(90, 0), (90, 90), (0, 90), (45, 45)][q]
            a = merge(arm("L", angles[0], 10, 90), arm("R", angles[1], 10, 90))
            b["Head"] = [0, [30, -30, 0, 15][q], 0]
            legs = merge(leg("L", 0, 4, 4), leg("R", 0, 4, 4))
        elif n == 7:  # knees up, high steps, arms swinging
            s = stride(p * 2 % 1, 50, 90, 35, 60, -4, 0.05)
            return s
        else:  # swaying slow, arms around an invisible partner
            a = merge(arm("L", 70, 10, 60, twist=20), arm("R", 70, 10, 60, twist=20))
            b["Spine"] = [4, 10 * math.sin(w), 8 * math.sin(w)]
            b["HipsPos"] = [0.05 * math.sin(w), HIPS_HEIGHT - 0.02, 0]
        return merge(b, legs, a)

    return pose


def phone(p):  # the right hand holds a phone to the ear, the left hand on the hip
    b = math.sin(TAU * p)
    return merge(body(lean=2, tilt=4 * b, nod=8, turn=-10 + 6 * b), arm("R", 35, 25, 140, twist=30),
                 arm("L", 10, 35, 80, twist=-60), leg("L", 0, 4, 2), leg("R", 3 * b, 6, 6))


def sit_aim(p):  # sitting, both hands levelled forward along a gun
    b = math.sin(TAU * p)
    return merge(body(lean=-4, twist=-6 + 3 * b, nod=-5, drop=0.47),
                 leg("L", 90, 10, 90), leg("R", 90, 10, 90),
                 arm("R", 85 + 2 * b, -5, 0), arm("L", 80 + 2 * b, -30, 25))


def angry(p):  # stamping, shaking a fist, the other arm pointing
    w = TAU * p
    return merge(body(lean=12, twist=10 * math.sin(w), nod=-10 + 6 * math.sin(2 * w)),
                 arm("R", 130 + 30 * math.sin(2 * w), 15, 90), arm("L", 70, 10, 5),
                 leg("L", 12 * max(0, math.sin(w)), 6, 20 * max(0, math.sin(w))), leg("R", 0, 6, 4))


def duck(p):  # crouched low, arms over the head, trembling
    tremble = 2 * math.sin(TAU * p * 8)
    return merge(body(lean=35 + tremble, nod=25, drop=0.48),
                 leg("L", 70, 14, 125), leg("R", 70, 14, 125),
                 arm("L", 150, 30, 110), arm("R", 150, 30, 110))


def chase(p):  # running at the player with fists up
    s = stride(p, 42, 75, 0, 0, 14, 0.06)
    g = 10 * math.sin(TAU * p)
    s.update(merge(arm("L", 45 + g, 12, 115), arm("R", 45 - g, 12, 115)))
    return s


def police_chase(p):  # running with the baton raised in the right hand
    s = stride(p, 40, 70, 35, 70, 10, 0.06)
    s.update(arm("R", 60, 15, 80))
    return s


def guard_punch(t):
    """Right punch reaching out at 0.35 of the clip, then back to the guard."""
    reach = max(0.0, 1 - abs(t - 0.35) / 0.15)
    fwd = 45 + (88 - 45) * reach
    elbow = 115 + (5 - 115) * reach
    return reach, fwd, elbow


def strike(p):  # a blow with the right arm (fist or baton); the events fire at full reach
    reach, fwd, elbow = guard_punch(p)
    return merge(body(lean=8 + 8 * reach, twist=-20 * reach), arm("R", fwd, 10, elbow), arm("L", 45, 12, 115),
                 leg("L", 15, 8, 15), leg("R", -15, 8, 10))


def aim_pistol(p):  # the pistol held out in the right hand; the kick at the shot
    kick = max(0.0, 1 - abs(p - 0.55) / 0.08)
    return merge(body(twist=-10, nod=5), arm("R", 88 + 12 * kick, -8, 0), arm("L", 80, -30, 25),
                 leg("L", 8, 6, 8), leg("R", -8, 6, 8))


def wave(p):  # the greeting: the right hand up, waving side to side
    up = min(1.0, p / 0.15, (1 - p) / 0.15)
    w = math.sin(TAU * p * 3)
    return merge(arm("R", 160 * up, 20 + 15 * w * up, 30 * up), {"Head": [-5 * up, 10 * up, 0]})


def tumble(p):  # a stumble: thrown forward, arms flung out, caught again
    f = math.sin(math.pi * min(1.0, p / 0.8))
    return merge({"Spine": [40 * f, 10 * f, -8 * f], "Head": [-20 * f, 0, 0]},
                 arm("L", 70 * f, 60 * f, 20), arm("R", 90 * f, 50 * f, 20))


# ---- the clips and the controllers ----

def clips():
    out = [
        clip("idle", 3.0, idle),
        clip("walk1", 1.1, walk1), clip("walk2", 0.9, walk2), clip("walk3", 1.0, walk3),
        clip("run1", 0.7, run1), clip("run2", 0.6, run2),
        clip("phone", 4.0, phone), clip("sit_aim", 3.0, sit_aim), clip("angry", 1.2, angry),
        clip("duck", 1.0, duck, samples=16),
        clip("chase", 0.7, chase), clip("police_chase", 0.7, police_chase),
        clip("strike", 0.8, strike, samples=16,
             events=[{"time": 0.33, "function": "HitPlayer"}, {"time": 0.35, "function": "ApplyDamage"}]),
        clip("aim_pistol", 1.2, aim_pistol, samples=24, events=[{"time": 0.66, "function": "Shoot"}]),
        clip("wave", 1.5, wave, loop=False, samples=18),
        clip("tumble", 1.0, tumble, loop=False,
             events=[{"time": 0.02, "function": "StopAgentAnim", "int": 1},
                     {"time": 0.9, "function": "StopAgentAnim", "int": 0}]),
    ]
    for n in range(1, 9):
        out.append(clip("dance%d" % n, 1.8, dance(n), samples=24))
    return out


PARAMETERS = [
    {"name": "Walk", "type": "int"},
    {"name": "Dance", "type": "int"},
    {"name": "UseMobile", "type": "trigger"},
    {"name": "SitNAim", "type": "trigger"},
    {"name": "Angry", "type": "trigger"},
    {"name": "Run1", "type": "trigger"},
    {"name": "Run2", "type": "trigger"},
    {"name": "Duck", "type": "trigger"},
    {"name": "Hi", "type": "trigger"},
    {"name": "Tumble", "type": "trigger"},
    {"name": "Fight", "type": "trigger"},
    {"name": "HitPlayer", "type": "bool"},
    {"name": "Stand", "type": "bool"},
]


# Playback speeds that keep the feet from sliding at the agent's speeds
# (2 to 2.5 walking, 6 to 7 running).
SPEEDS = {"walk1": 1.4, "walk2": 1.4, "walk3": 1.4, "run1": 1.7, "run2": 1.6, "chase": 1.7, "police_chase": 1.7}


def state(name, clipName):
    s = {"name": name, "clip": "%s/%s.clip.json" % (CLIPS, clipName)}
    if clipName in SPEEDS:
        s["speed"] = SPEEDS[clipName]
    return s


def go(frm, to, when=None, duration=0.2, exitTime=None):
    t = {"from": frm, "to": to}
    if when:
        t["when"] = when
    if exitTime is not None:
        t["exitTime"] = exitTime
    t["duration"] = duration
    return t


def base_layer(default, chaseState):
    states = [state("Idle", "idle")]
    states += [state("Walk%d" % n, "walk%d" % n) for n in (1, 2, 3)]
    states += [state("Dance%d" % n, "dance%d" % n) for n in range(1, 9)]
    states += [state("Phone", "phone"), state("SitAim", "sit_aim"), state("Angry", "angry"),
               state("Run1", "run1"), state("Run2", "run2"), state("Duck", "duck"),
               state("Chase", "chase"), state("PoliceChase", "police_chase"),
               state("Strike", "strike"), state("AimPistol", "aim_pistol")]
    tr = []
    for n in (1, 2, 3):
        tr.append(go("Idle", "Walk%d" % n, ["Walk == %d" % n]))
        tr.append(go("Walk%d" % n, "Idle", ["Walk != %d" % n]))
    for n in range(1, 9):
        tr.append(go("Idle", "Dance%d" % n, ["Dance == %d" % n], 0.3))
        tr.append(go("Dance%d" % n, "Idle", ["Dance != %d" % n], 0.3))
    tr += [
        go("*", "Phone", ["UseMobile"], 0.3),
        go("*", "SitAim", ["SitNAim"], 0.3),
        go("*", "Angry", ["Angry"], 0.3),
        go("*", "Run1", ["Run1"], 0.15),
        go("*", "Run2", ["Run2"], 0.15),
        go("*", "Duck", ["Duck"], 0.2),
        go("*", chaseState, ["Fight"], 0.15),
        go("*", "Strike", ["HitPlayer"], 0.1),
        go("Strike", chaseState, ["!HitPlayer"], 0.15),
        go("*", "AimPistol", ["Stand"], 0.15),
        go("AimPistol", chaseState, ["!Stand"], 0.15),
    ]
    return {"name": "Base", "default": default, "states": states, "transitions": tr}


def gesture_layer():
    # Over whatever the legs do: the greeting wave and the stumble.
    return {"name": "Gesture", "weight": 1, "default": "None",
            "states": [{"name": "None"}, state("Hi", "wave"), state("Tumble", "tumble")],
            "transitions": [go("*", "Hi", ["Hi"], 0.15), go("*", "Tumble", ["Tumble"], 0.1),
                            go("Hi", "None", exitTime=1, duration=0.2),
                            go("Tumble", "None", exitTime=1, duration=0.2)]}


HEADER = {
    "person": (
        "// The animator of the town's people (generated by tools/make_person_anim.py).\n"
        "// \"Walk\" 1-3 picks a walk style, \"Dance\" 1-8 a dance; the triggers start the\n"
        "// poses, the runs, ducking and turning on the player (\"Fight\"); \"HitPlayer\"\n"
        "// holds the blows (events HitPlayer, ApplyDamage), \"Stand\" the pistol aim\n"
        "// (event Shoot). The Gesture layer waves (\"Hi\") and stumbles (\"Tumble\")\n"
        "// over the legs' motion.\n"),
    "police": (
        "// The police officer's animator (generated by tools/make_person_anim.py): the\n"
        "// people's states and parameters, starting in the run after the player with\n"
        "// the baton raised.\n"),
}


def write(path, data, header=""):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(header)
        json.dump(data, f, separators=(",", ":"))
        f.write("\n")


def main():
    for name, data in clips():
        write("%s/%s.clip.json" % (CLIPS, name), data)
    for kind, default, chaseState in (("person", "Idle", "Chase"), ("police", "PoliceChase", "PoliceChase")):
        controller = {"parameters": PARAMETERS, "layers": [base_layer(default, chaseState), gesture_layer()]}
        write("anim/%s.controller.json" % kind, controller, HEADER[kind])


if __name__ == "__main__":
    main()
