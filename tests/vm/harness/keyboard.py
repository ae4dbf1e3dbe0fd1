"""Key names and characters as QEMU key codes, for a US keyboard."""

NAMES = {"enter": "ret", "space": "spc", "escape": "esc", "del": "delete", "pageup": "pgup",
         "pagedown": "pgdn", "plus": "kp_add"}
PLAIN = {" ": "spc", "-": "minus", "=": "equal", "[": "bracket_left", "]": "bracket_right",
         ";": "semicolon", "'": "apostrophe", "`": "grave_accent", "\\": "backslash",
         ",": "comma", ".": "dot", "/": "slash", "\n": "ret", "\t": "tab"}
SHIFTED = dict(zip('!@#$%^&*()_+{}:"~|<>?', "1234567890-=[];'`\\,./"))


def key_codes(key):
    """The keys to hold, in order, for a character ("A") or a name ("f10", "ctrl+f2")."""
    if len(key) > 1:
        return [NAMES.get(part, part) for part in key.lower().split("+")]
    if key.isupper() or key in SHIFTED:
        return ["shift", *key_codes(SHIFTED.get(key, key.lower()))]
    return [PLAIN.get(key, key)]
