#!/usr/bin/env python3
"""Writes the phone's order vehicles, content/templates/vehicles/orders/*.json.

Delivered vehicles are never culled: they arrive in mid-air, out of view, and
must fall at once. Four-wheelers are built here from a few numbers (size, wheels, engine, paint,
extra body parts); the two-wheelers and the hover vehicles are copies of the
town's bike and hover car with their own paint, tuning and garage id. Run it
again after changing a vehicle here: python3 tools/make_order_vehicles.py
"""
import pathlib

from content_json import dump

OUT = pathlib.Path(__file__).resolve().parent.parent / "content/templates/vehicles/orders"
CRASH = ["audio/clips.json#crash", "audio/clips.json#crash2", "audio/clips.json#crash3"]


def mesh(name, pos, scale, color, shape="box", rot=None):
    t = {"position": pos}
    if rot:
        t["rotation"] = rot
    return {"name": name, "transform": t,
            "components": [{"type": "MeshRenderer", "mesh": shape, "meshScale": scale, "color": color}]}


def wheel(name, x, y, z, r, steer, drive, ebrake, width, mass):
    # Springs and dampers follow the weight they carry, as the town's 1000 kg cars'
    # 35000 and 4000 do, so a light vehicle does not bounce off the street when it lands.
    return {"name": name, "tag": "Wheel", "transform": {"position": [x, y, z]}, "components": [
        {"type": "Wheel", "radius": r, "steerFactor": steer, "driveFactor": drive, "ebrakeFactor": ebrake,
         "deflateSound": "audio/clips.json#woosh", "suspensionSpring": round(35 * mass),
         "suspensionDamper": round(4 * mass)},
        {"type": "SphereCollider", "radius": r, "isTrigger": True}],
        "children": [mesh("Tyre", [0, 0, 0], [2 * r, width, 2 * r], "#1f1f1f", "cylinder", [0, 0, 90])]}


def driver(pos, shirt):
    return {"name": "Driver", "active": False, "transform": {"position": pos}, "children": [
        mesh("Torso", [0, 0.05, 0], [0.42, 0.55, 0.28], shirt),
        mesh("Head", [0, 0.5, 0.02], [0.26, 0.28, 0.26], "#e0b48a", "sphere"),
        mesh("ArmL", [-0.2, 0.05, 0.25], [0.1, 0.1, 0.45], shirt),
        mesh("ArmR", [0.2, 0.05, 0.25], [0.1, 0.1, 0.45], shirt)]}


def four_wheeler(v):
    w, h, l = v["size"]
    r = v["wheel"]
    tx, wz, wy = v.get("track", w / 2 - 0.18), v.get("base", l / 2 - 0.65), v.get("wheelY", -h / 2 + 0.1)
    rear_drive = 1 if v.get("rwd", True) else 0
    seat = v.get("seat", [-0.3 if w > 1.2 else 0, 0.05, -0.05])
    engine = {"type": "VehicleEngine", "engineSound": "./EngineSound",
              "torqueCurve": [[rpm, round(nm * v["torque"])] for rpm, nm in
                              [[1000, 120], [3000, 165], [4500, 175], [6000, 150], [6800, 120]]],
              "gearRatios": [3.5, 2.1, 1.45, 1.1, 0.9], "finalDrive": v.get("finalDrive", 4.1),
              "topSpeed": v["topSpeed"], "canBoost": v.get("boost", False),
              "brakeTorque": v.get("brake", 3000), "ebrakeTorque": v.get("brake", 3000)}
    door = [max(1.6, w + 0.1), 1.6, max(1.6, l * 0.8)]
    return {"name": v["name"], "components": [
        {"type": "RigidBody", "mass": v["mass"], "angularDrag": 0.1, "collisionDetectionMode": "Continuous"},
        {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "outputGroup": "Sfx"},
        engine,
        {"type": "VehicleController", "cameraDistance": v.get("camDist", 0), "cameraHeight": v.get("camHeight", 0),
         "crashClips": CRASH, "maxSteerAngle": v.get("steer", 38), "centerOfMass": [0, -h / 2, 0]},
        {"type": "DrivingAssist", "enabled": False},
        {"type": "FlipControl", "enabled": False},
        {"type": "StuntDetector", "enabled": False},
        {"type": "TyreMarks"},
        {"type": "MobileInputGet", "enabled": False, "useAccelerometer": False, "man": "./Driver",
         "firstPresonViewTarget": "./FPV"},
        {"type": "BasicInput1", "enabled": False, "upshiftButton": "Upshift", "downshiftButton": "Downshift"},
        {"type": "VehicleHooks", "Cull": False, "id": v["id"]}], "children": [
        {"name": "Body", "tag": "Car", "components": [{"type": "BoxCollider", "size": [w, h, l], "center": [0, 0, 0]}],
         "children": [mesh("Lower", [0, -h / 4, 0], [w, h / 2, l], v["paint"])] + v.get("parts", [])},
        wheel("FrontL", -tx, wy, wz, r, 1, 0 if rear_drive else 1, 0, r * 0.4, v["mass"]),
        wheel("FrontR", tx, wy, wz, r, 1, 0 if rear_drive else 1, 0, r * 0.4, v["mass"]),
        wheel("RearL", -tx, wy, -wz, r, 0, rear_drive, 1, r * 0.5, v["mass"]),
        wheel("RearR", tx, wy, -wz, r, 0, rear_drive, 1, r * 0.5, v["mass"]),
        {"name": "DoorL", "tag": "CDoor", "transform": {"position": [-(w / 2 + 0.7), 0.1, 0]},
         "components": [{"type": "BoxCollider", "size": door, "isTrigger": True}]},
        {"name": "DoorR", "tag": "CDoor", "transform": {"position": [w / 2 + 0.7, 0.1, 0]},
         "components": [{"type": "BoxCollider", "size": door, "isTrigger": True}]},
        driver(seat, v.get("shirt", "#3b5998")),
        {"name": "FPV", "transform": {"position": [seat[0], seat[1] + 0.6, seat[2] + 0.2]}},
        {"name": "EngineSound", "components": [
            {"type": "AudioSource", "clip": "audio/clips.json#engine_loop", "loop": True, "playOnAwake": False,
             "spatialBlend": 1, "minDistance": 8, "volume": 0.35, "outputGroup": "Sfx"}]}]}


def copy_of(base, v):
    """A copy of a town vehicle with its own name, garage id, paint and tuning."""
    o = {"template": base, "name": v["name"],
         "components": [{"type": "VehicleHooks", "Cull": False, "id": v["id"]}] + v.get("components", []),
         "overrides": {path: {"components": [{"type": "MeshRenderer", "color": c}]} for path, c in v["paint"].items()}}
    if v.get("parts"):
        o["overrides"]["Body"] = o["overrides"].get("Body", {})
        o["overrides"]["Body"]["children"] = v["parts"]
    return o


# Garage ids 7 to 21; 18 is the one the vehicle cheat drops (GameManager.garageCars).
VEHICLES = [
    ("drifter", "O_driftCar: a light rear-driven coupe that slides at a touch of the e-brake",
     four_wheeler, dict(name="Drifter", id=7, size=[1.75, 1.0, 4.0], wheel=0.33, mass=1050, torque=1.5,
                        topSpeed=50, steer=45, brake=2000, paint="#00acc1",
                        parts=[mesh("Cabin", [0, 0.35, -0.3], [1.6, 0.45, 1.9], "#00838f"),
                               mesh("Wing", [0, 0.55, -1.85], [1.7, 0.06, 0.35], "#212121")])),
    ("wedge", "O_Lambo: a low wedge-shaped supercar with boost",
     four_wheeler, dict(name="Wedge", id=8, size=[1.95, 0.8, 4.4], wheel=0.34, mass=1400, torque=2.6,
                        topSpeed=75, boost=True, paint="#fdd835", shirt="#212121",
                        parts=[mesh("Cabin", [0, 0.3, -0.2], [1.5, 0.35, 1.8], "#263238"),
                               mesh("Nose", [0, 0.05, 1.9], [1.9, 0.15, 0.6], "#f9a825")])),
    ("ramp_truck", "O_Rampy: a flat truck whose ramp flips whatever it drives into",
     four_wheeler, dict(name="RampTruck", id=9, size=[2.0, 1.3, 4.8], wheel=0.42, mass=2200, torque=2.2,
                        topSpeed=45, paint="#6d4c41",
                        parts=[mesh("Cab", [0, 0.6, -1.0], [1.9, 0.8, 1.8], "#8d6e63"),
                               mesh("Ramp", [0, 0.05, 2.6], [2.0, 0.1, 1.6], "#bdbdbd", rot=[-20, 0, 0])])),
    ("hypercar", "O_Buggati: a heavy, very fast two-tone hypercar with boost",
     four_wheeler, dict(name="Hypercar", id=10, size=[2.0, 0.9, 4.5], wheel=0.36, mass=1800, torque=3.4,
                        topSpeed=90, boost=True, rwd=False, paint="#1a237e",
                        parts=[mesh("Cabin", [0, 0.35, -0.3], [1.6, 0.4, 2.0], "#c5cae9"),
                               mesh("Stripe", [0, 0.01, 0], [0.3, 0.46, 4.52], "#e8eaf6")])),
    ("kart", "O_Kart: an open go-kart, low to the ground and quick to turn",
     four_wheeler, dict(name="Kart", id=11, size=[1.2, 0.35, 1.9], wheel=0.2, mass=160, torque=0.45,
                        topSpeed=30, steer=35, brake=900, track=0.62, base=0.7, wheelY=-0.1, seat=[0, 0.0, -0.2],
                        paint="#43a047", camDist=-1.5, camHeight=-0.6,
                        parts=[mesh("Seat", [0, 0.25, -0.35], [0.5, 0.4, 0.1], "#212121"),
                               mesh("SteeringWheel", [0, 0.35, 0.3], [0.3, 0.04, 0.3], "#424242", "cylinder", [60, 0, 0])])),
    ("quad", "O_Quad: a four-wheeled all-terrain bike on fat tyres",
     four_wheeler, dict(name="Quad", id=12, size=[1.2, 0.6, 2.0], wheel=0.32, mass=300, torque=0.7,
                        topSpeed=32, track=0.62, base=0.7, seat=[0, 0.35, -0.2], paint="#ef6c00",
                        camDist=-1.2, camHeight=-0.4,
                        parts=[mesh("Seat", [0, 0.35, -0.3], [0.45, 0.15, 0.9], "#212121"),
                               mesh("Bars", [0, 0.55, 0.55], [0.8, 0.05, 0.05], "#9e9e9e")])),
    ("skateboard", "O_Skate: a motorised skateboard the rider stands on",
     four_wheeler, dict(name="Skateboard", id=13, size=[0.6, 0.12, 1.3], wheel=0.1, mass=60, torque=0.15,
                        topSpeed=18, steer=25, brake=400, track=0.2, base=0.45, wheelY=-0.05, seat=[0, 0.7, 0],
                        paint="#ad1457", camDist=-2, camHeight=-0.5,
                        parts=[mesh("Grip", [0, 0.07, 0], [0.58, 0.02, 1.25], "#212121")])),
    ("muscle", "O_MuscleCar: a long, loud rear-driven coupe with a bonnet scoop",
     four_wheeler, dict(name="MuscleCar", id=14, size=[1.9, 1.05, 4.7], wheel=0.36, mass=1600, torque=2.4,
                        topSpeed=62, paint="#b71c1c",
                        parts=[mesh("Cabin", [0, 0.4, -0.4], [1.7, 0.5, 2.0], "#7f0000"),
                               mesh("Scoop", [0, 0.3, 1.4], [0.5, 0.18, 0.8], "#212121")])),
    ("gullwing", "O_Delorean: a brushed-steel coupe that hovers over the street",
     copy_of, dict(base="templates/vehicles/hover.json", name="Gullwing", id=15,
                   paint={"Body/Hull": "#b0bec5", "Body/Canopy": "#37474f"},
                   parts=[mesh("Vents", [0, 0.3, -1.9], [1.4, 0.2, 0.2], "#ff7043")])),
    ("dirtbike", "O_Sanchez: a tall off-road two-wheeler with a strong engine",
     copy_of, dict(base="templates/vehicles/bike.json", name="DirtBike", id=16,
                   paint={"Body/Frame": "#f57f17", "Body/Tank": "#fbc02d"},
                   components=[{"type": "VehicleEngine", "topSpeed": 48, "canBoost": False}])),
    ("bicycle", "O_Cycle: a light pedal bicycle, slow but nimble",
     copy_of, dict(base="templates/vehicles/bike.json", name="Bicycle", id=17,
                   paint={"Body/Frame": "#1565c0", "Body/Tank": "#1565c0", "Body/Seat": "#5d4037"},
                   components=[{"type": "VehicleEngine", "topSpeed": 14},
                               {"type": "RigidBody", "mass": 90}])),
    ("titan", "O_Thanos: a purple monster truck on huge wheels (the vehicle cheat's)",
     four_wheeler, dict(name="Titan", id=18, size=[2.4, 1.4, 4.6], wheel=0.8, mass=3200, torque=4.0,
                        topSpeed=45, rwd=False, wheelY=-0.9, track=1.25, base=1.6, seat=[-0.4, 0.3, 0],
                        paint="#6a1b9a", camDist=1.5, camHeight=1,
                        parts=[mesh("Cab", [0, 0.6, -0.3], [2.0, 0.8, 2.2], "#4a148c"),
                               mesh("Crest", [0, 1.05, -0.3], [0.3, 0.2, 2.0], "#ffd54f")])),
    ("racer", "O_Formula: an open-wheel race car, sold for money",
     four_wheeler, dict(name="Racer", id=19, size=[1.4, 0.6, 4.6], wheel=0.36, mass=700, torque=2.8,
                        topSpeed=95, boost=True, track=0.9, base=1.7, seat=[0, 0.1, -0.3], paint="#d50000",
                        camDist=-0.5, camHeight=-0.4,
                        parts=[mesh("FrontWing", [0, -0.2, 2.3], [2.0, 0.06, 0.4], "#212121"),
                               mesh("RearWing", [0, 0.6, -2.2], [1.6, 0.06, 0.5], "#212121"),
                               mesh("Airbox", [0, 0.45, -0.8], [0.35, 0.4, 1.0], "#b71c1c")])),
    ("chair", "O_Chair: an office chair on castors with a motor, sold for money",
     four_wheeler, dict(name="Chair", id=20, size=[0.8, 0.5, 0.8], wheel=0.12, mass=80, torque=0.18,
                        topSpeed=14, steer=40, brake=400, track=0.33, base=0.33, wheelY=-0.3,
                        seat=[0, 0.45, 0], paint="#424242", camDist=-2, camHeight=-0.3,
                        parts=[mesh("Cushion", [0, 0.3, 0], [0.7, 0.12, 0.7], "#1e88e5"),
                               mesh("Back", [0, 0.75, -0.35], [0.65, 0.8, 0.1], "#1e88e5"),
                               mesh("Post", [0, 0.0, 0], [0.08, 0.5, 0.08], "#9e9e9e", "cylinder")])),
    ("sleigh", "O_Santa: a red festive sleigh that glides over the street",
     copy_of, dict(base="templates/vehicles/hover.json", name="Sleigh", id=21,
                   paint={"Body/Hull": "#c62828", "Body/Canopy": "#ffd54f"},
                   parts=[mesh("RunnerL", [-0.85, -0.35, 0], [0.1, 0.1, 4.2], "#ffd54f"),
                          mesh("RunnerR", [0.85, -0.35, 0], [0.1, 0.1, 4.2], "#ffd54f"),
                          mesh("Sack", [0, 0.7, -1.4], [0.9, 0.7, 0.7], "#6d4c41", "sphere")])),
]


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for stem, about, make, v in VEHICLES:
        if make is copy_of:
            data = copy_of(v["base"], v)
        else:
            data = make(v)
        text = "// " + about + ". Garage id %d. Written by tools/make_order_vehicles.py.\n" % v["id"]
        text += dump(data) + "\n"
        (OUT / (stem + ".json")).write_text(text)


if __name__ == "__main__":
    main()
