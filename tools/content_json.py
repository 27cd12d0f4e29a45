"""Shared by the content scripts in tools/: how they write an object tree."""
import json


def dump(o, depth=0):
    """One object a line, its children indented below it."""
    pad = " " * depth
    head = {k: v for k, v in o.items() if k != "children"}
    text = json.dumps(head, ensure_ascii=False)
    if "children" not in o:
        return pad + text
    kids = ",\n".join(dump(c, depth + 2) for c in o["children"])
    return pad + text[:-1] + ', "children": [\n' + kids + "\n" + pad + "]}"
