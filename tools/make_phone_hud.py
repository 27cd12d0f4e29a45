#!/usr/bin/env python3
"""Writes the phone's HUD screen, content/templates/hud/phone.json.

The phone is one object tree with its component (IVorn) and picture taker
(ShareImage) on the root, "Mobile": the handset itself ("Phone", which the
HUD's animator slides in and out), its home screen, the car, cheat and coin
apps with their keys, and the full-screen share screen ("ViewPic"). Keys that
reach the HUD itself (closing the phone, opening the camera) are bound where
the HUD uses this template, in hud.json. Run it again after a change here:
python3 tools/make_phone_hud.py
"""
import pathlib

from content_json import dump

OUT = pathlib.Path(__file__).resolve().parent.parent / "content/templates/hud/phone.json"
PHONE = "/Mobile"


def rect(amin, amax, pos, size):
    return {"type": "RectTransform", "anchorMin": amin, "anchorMax": amax, "anchoredPosition": pos, "sizeDelta": size}


def fill():
    return rect([0, 0], [1, 1], [0, 0], [0, 0])


def label(text, size=24, color="#ffffff", align="MiddleCenter"):
    return {"name": "Label", "components": [fill(), {"type": "Text", "text": text, "fontSize": size,
                                                     "alignment": align, "color": color, "raycastTarget": False}]}


def call(method, arg=None, target=PHONE, component="IVorn"):
    c = {"target": target, "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def button(name, text, pos, size, color, calls, anchor=(0.5, 1), font=24, active=True):
    o = {"name": name, "components": [rect(list(anchor), list(anchor), pos, size), {"type": "Image", "color": color},
                                      {"type": "Button", "onClick": calls}], "children": [label(text, font)]}
    if not active:
        o["active"] = False
    return o


def panel(name, title, children, color):
    """An app: fills the phone's screen, hidden until its icon is pressed."""
    return {"name": name, "active": False, "components": [fill(), {"type": "Image", "color": color}],
            "children": [{"name": "Title", "components": [rect([0.5, 1], [0.5, 1], [0, -40], [360, 50]),
                                                          {"type": "Text", "text": title, "fontSize": 32,
                                                           "alignment": "MiddleCenter", "color": "#ffffff",
                                                           "raycastTarget": False}]}] + children}


# The car app: the thirteen vehicles a video pays for, then the two sold for money.
ORDERS = [("Drifty", "漂移车"), ("Lambo", "楔形跑车"), ("Rampy", "斜坡卡车"), ("Buggati", "超跑"),
          ("Kart", "卡丁车"), ("Quad", "四轮摩托"), ("SkateBoard", "滑板"), ("MusclCar", "肌肉车"),
          ("Delorean", "悬浮跑车"), ("Sanchez", "越野摩托"), ("Cycle", "自行车"), ("Thanos", "怪兽卡车"),
          ("Santa", "雪橇")]


def car_app():
    keys = []
    for i, (op, text) in enumerate(ORDERS):
        col, row = i % 3, i // 3
        keys.append(button("Order" + op, text, [-125 + 125 * col, -110 - 72 * row], [118, 62], "#1565c0",
                           [call("Click_Order" + op)], font=20))
    keys.append(button("BuyChair", "转椅 399$", [-85, -110 - 72 * 5], [160, 62], "#ef6c00",
                       [call("GetChair_Coins")], font=20))
    keys.append(button("BuyFormula", "赛车 1000$", [85, -110 - 72 * 5], [160, 62], "#ef6c00",
                       [call("GetFormulaCar_Coins")], font=20))
    keys.append({"name": "Hint", "components": [rect([0.5, 1], [0.5, 1], [0, -110 - 72 * 6 + 10], [380, 40]),
                                                {"type": "Text", "text": "看广告免费订车", "fontSize": 20,
                                                 "alignment": "MiddleCenter", "color": "#bbdefb",
                                                 "raycastTarget": False}]})
    keys.append(back("Click_OpenCarApp"))
    return panel("CarApp", "订车", keys, "#0d1b2a")


def back(method):
    return button("Back", "返回", [0, 40], [140, 50], "#546e7a", [call(method, False)], anchor=(0.5, 0))


KEYBOARD = ["qwertyu", "iopasdf", "ghjklzx", "cvbnm"]


def cheat_app():
    field = {"name": "CheatInput", "components": [rect([0.5, 1], [0.5, 1], [0, -110], [360, 64]),
                                                  {"type": "Image", "color": "#ffffff"},
                                                  {"type": "InputField", "textComponent": "./Text",
                                                   "placeholder": "./Placeholder", "characterLimit": 24}],
             "children": [{"name": "Text", "components": [rect([0, 0], [1, 1], [0, 0], [-20, 0]),
                                                          {"type": "Text", "text": "", "fontSize": 30,
                                                           "alignment": "MiddleLeft", "color": "#202020",
                                                           "raycastTarget": False}]},
                          {"name": "Placeholder", "components": [rect([0, 0], [1, 1], [0, 0], [-20, 0]),
                                                                 {"type": "Text", "text": "输入秘籍", "fontSize": 26,
                                                                  "alignment": "MiddleLeft", "color": "#9e9e9e",
                                                                  "raycastTarget": False}]}]}
    keys = [field]
    for row, letters in enumerate(KEYBOARD):
        for col, ch in enumerate(letters):
            keys.append(button("Key" + ch.upper(), ch, [-162 + 54 * col, -190 - 58 * row], [50, 52], "#37474f",
                               [call("TypeCheatKey", ch)], font=24))
    keys.append(button("Erase", "删除", [-162 + 54 * 5.5, -190 - 58 * 3], [104, 52], "#78909c", [call("EraseCheatKey")], font=20))
    keys.append(button("Enter", "确定", [0, -190 - 58 * 4 - 10], [240, 60], "#2e7d32", [call("ProcessEnteredCheat")],
                       font=26))
    keys.append(back("Click_OpenCheatsApp"))
    return panel("CheatApp", "秘籍", keys, "#1b1b1b")


def coin_app():
    children = [
        {"name": "Offer", "components": [rect([0.5, 0.5], [0.5, 0.5], [0, 80], [360, 120]),
                                         {"type": "Text", "text": "看一段广告\n领取 8000$", "fontSize": 32,
                                          "alignment": "MiddleCenter", "color": "#ffd54f", "raycastTarget": False}]},
        button("GetCoins", "领取", [0, -40], [220, 70], "#f9a825", [call("Click_GetFreeCoins")],
               anchor=(0.5, 0.5), font=28),
        back("Click_OpenCoinApp")]
    return panel("CoinApp", "金币", children, "#3e2723")


def home():
    apps = [("CarIcon", "订车", "#1565c0", [call("Click_OpenCarApp", True)]),
            ("CheatIcon", "秘籍", "#2e7d32", [call("Click_OpenCheatsApp", True)]),
            ("CoinIcon", "金币", "#f9a825", [call("Click_OpenCoinApp", True)]),
            # hud.json adds the HUD's own call (the phone goes away while the camera is up).
            ("CameraIcon", "自拍", "#6a1b9a", [call("OpenSelfieCamera", True)])]
    icons = [button(name, text, [-80 + 160 * (i % 2), -150 - 160 * (i // 2)], [130, 130], color, calls, font=28)
             for i, (name, text, color, calls) in enumerate(apps)]
    # Bound in hud.json: closing the phone is the HUD's.
    icons.append(button("Close", "关闭", [0, 40], [140, 50], "#c62828", [], anchor=(0.5, 0)))
    return {"name": "Home", "components": [fill(), {"type": "Image", "color": "#263238"}], "children": icons}


def share_screen():
    return {"name": "ViewPic", "active": False, "components": [fill(), {"type": "Image", "color": "#000000e0"}],
            "children": [
                {"name": "Picture", "components": [rect([0.5, 0.5], [0.5, 0.5], [0, 40], [853, 480]),
                                                   {"type": "RawImage", "raycastTarget": False}]},
                {"name": "FailNotice", "active": False,
                 "components": [rect([0.5, 0.5], [0.5, 0.5], [0, 40], [800, 120]),
                                {"type": "Text", "text": "拍照失败, 请再试一次", "fontSize": 40,
                                 "alignment": "MiddleCenter", "color": "#ff8a80", "raycastTarget": False}]},
                button("Share", "分享", [-120, 70], [200, 70], "#1e88e5", [call("SharePhoto")], anchor=(0.5, 0),
                       font=28),
                button("Close", "关闭", [120, 70], [200, 70], "#546e7a", [call("ShowShareScreen", False)],
                       anchor=(0.5, 0), font=28)]}


def phone():
    # Right of the middle, clear of the action strip's message (a cheat's "Cheat Activated!").
    screen = {"name": "Phone", "components": [rect([1, 0], [1, 0], [-216, -380], [420, 680]),
                                              {"type": "Image", "color": "#111111"},
                                              {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False}],
              "children": [{"name": "Screen", "components": [rect([0, 0], [1, 1], [0, 0], [-24, -60])],
                            "children": [home(), car_app(), cheat_app(), coin_app()]}]}
    return {"name": "Mobile", "components": [
        fill(),
        {"type": "ShareImage", "image": "./ViewPic/Picture", "failNotice": "./ViewPic/FailNotice"},
        {"type": "IVorn", "carApp": "./Phone/Screen/CarApp", "coinApp": "./Phone/Screen/CoinApp",
         "cheatApp": "./Phone/Screen/CheatApp", "viewPic": "./ViewPic", "shareImg": "."}],
        "children": [screen, share_screen()]}


def main():
    header = ("// The phone: home screen, car, cheat and coin apps, and the share screen.\n"
              "// Written by tools/make_phone_hud.py; change the script and run it again.\n")
    OUT.write_text(header + dump(phone()) + "\n")


if __name__ == "__main__":
    main()
