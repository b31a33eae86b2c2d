"""Chapter 4, the beach: sand and sea blue."""
from svgart import PALETTES, Pic, darker, lighter, mix, place
from chapter1 import arrow, compose, h_, hint, picture_cover, picture_tip, item, close_button as _close

P = dict(PALETTES["4"])
P.update({"sea": "#3f8fc0", "sea2": "#2f76a8", "foam": "#eef8fb", "palm": "#5f9a48", "trunk": "#a0744a",
          "shell": "#f3d9c4", "coral": "#e98a6a", "red": "#c8503c", "white": "#fbf6ea", "metal": "#a9a49c",
          "gold": "#e7b23c", "rope": "#c9a46a", "pink": "#e9a0a8"})


def scene(w, h, draw, sh=None):
    def make():
        p = Pic(w, h)
        if sh:
            p.shadow(*sh)
        draw(p)
        return p
    return make


# -- shells: 0 scallop, 1 clam, 2 spiral, 3 starfish ------------------------------------------------
def scallop(p):
    p.path("M50 90 L12 40 Q50 -4 88 40 Z", P["shell"], grad=True)
    for x in (24, 37, 50, 63, 76):
        p.line(50, 88, x, 22 if x == 50 else 28, darker(P["shell"], 0.3))
    p.rect(40, 84, 20, 10, P["shell"], rx=3)


def clam(p):
    p.ellipse(50, 54, 40, 32, P["pink"], grad=True)
    p.path("M14 56 Q50 70 86 56", "none", outline=darker(P["pink"]))
    p.ellipse(50, 30, 12, 6, lighter(P["pink"]))


def spiral(p):
    p.path("M20 80 Q10 40 46 22 Q84 12 86 48 Q86 76 56 80 Z", P["coral"], grad=True)
    p.path("M56 72 Q40 70 40 54 Q42 38 58 40 Q70 44 66 56 Q62 62 56 58", "none", outline=darker(P["coral"]), sw=3)
    p.poly([(20, 80), (6, 92), (30, 84)], P["coral"])


def starfish(p):
    p.star(50, 52, 44, P["gold"], inner=0.42, grad=True)
    for x, y in ((50, 30), (36, 50), (64, 50), (42, 68), (58, 68)):
        p.circle(x, y, 3, lighter(P["gold"], 0.5), outline=False)


SHELLS = [scallop, clam, spiral, starfish]


def shell_dial(k):
    def make():
        p = Pic(96, 96, stroke=2.4)
        p.circle(48, 48, 44, P["sea2"], grad=True)
        p.circle(48, 48, 36, P["foam"], outline=darker(P["sea2"]))
        with place(p, 18, 16, 60, 62) as q:
            SHELLS[k](q)
        return p
    return make


# -- the main room ------------------------------------------------------------------------------------
def beach_room(p):
    p.rect(0, 0, 1136, 260, P["sky"], outline=False, grad=True)
    p.circle(930, 80, 44, "#fff1b8", outline=False)
    p.rect(0, 230, 1136, 120, P["sea"], outline=False, grad=True)
    for x in range(0, 1136, 90):
        p.path("M%d 262 q22 -10 44 0" % x, "none", outline=P["foam"], sw=3)
    p.path("M0 330 Q300 300 600 320 T1136 310 L1136 640 L0 640 Z", P["floor"], grad=True)
    p.path("M0 338 Q300 310 600 330 T1136 318", "none", outline=P["foam"], sw=6)
    # the road leaves right, between dunes
    p.path("M880 640 Q960 470 1136 420 L1136 470 Q1010 520 980 640 Z", P["floor2"], outline=darker(P["floor2"]))
    for x, y in ((120, 560), (420, 600), (700, 540), (260, 470)):
        p.ellipse(x, y, 18, 5, P["floor2"], outline=False)


def palm(p):  # 240 x 520
    p.path("M150 520 Q120 360 140 200 Q150 120 130 70 L150 70 Q172 130 162 210 Q150 360 176 520 Z", P["trunk"], grad=True)
    for y in range(120, 520, 40):
        p.line(136 + (y - 120) / 40, y, 166 + (y - 120) / 60, y + 4, darker(P["trunk"]))
    for d in ("M140 74 Q60 30 4 96 Q70 60 140 84 Z", "M142 72 Q200 10 238 80 Q190 52 144 86 Z",
              "M140 70 Q120 4 60 6 Q120 30 136 80 Z", "M142 70 Q190 40 236 150 Q180 80 142 82 Z",
              "M138 76 Q80 90 40 170 Q100 100 140 88 Z"):
        p.path(d, P["palm"], grad=True)
    p.circle(128, 92, 12, "#7a5a30")
    p.circle(150, 96, 12, "#7a5a30")


def nest(p):  # 150 x 96
    p.path("M8 40 Q75 100 142 40 Q130 80 75 90 Q20 80 8 40 Z", "#8a6338", grad=True)
    for x in range(16, 140, 14):
        p.line(x, 46 + abs(75 - x) / 8, x + 16, 70, "#6a4a26")
    p.ellipse(75, 40, 66, 12, "#5a3f22")


def box(p):  # 80 x 64
    p.rect(6, 14, 68, 46, P["wood"], rx=4, grad=True)
    p.rect(2, 8, 76, 14, lighter(P["wood"]), rx=3)
    p.rect(34, 20, 12, 14, P["gold"], rx=2)


def box_open(p):  # 80 x 64: the box with its lid thrown back, empty once the map is out
    p.rect(6, 22, 68, 38, P["wood"], rx=4, grad=True)
    p.rect(12, 24, 56, 10, darker(P["wood"], 0.5), outline=False)
    p.path("M4 22 L10 2 L80 6 L76 24 Z", lighter(P["wood"]), grad=True)
    p.rect(34, 8, 12, 10, P["gold"], rx=2)


def towel(p):  # 300 x 130: the towel's pattern is the chest's answer
    p.path("M10 20 L290 8 L296 118 L4 124 Z", "#f0f4f8", grad=True)
    for y in (22, 108):
        p.path("M12 %d L290 %d" % (y, y - 10), "none", outline=P["red"], sw=8)
    for i, k in enumerate((2, 0, 3)):
        with place(p, 30 + i * 86, 30, 74, 72) as q:
            SHELLS[k](q)


def chest(p):  # 150 x 120
    p.rect(10, 44, 130, 70, "#8e6238", rx=6, grad=True)
    p.path("M10 48 L10 32 Q10 6 75 6 Q140 6 140 32 L140 48 Z", "#a8764a", grad=True)
    for x in (32, 118):
        p.rect(x - 6, 8, 12, 106, P["metal"], rx=2)
    for i in range(3):
        p.circle(55 + i * 20, 74, 7, P["shell"])


def chest_open(p):  # 150 x 120: the chest opened: the lid stands up, the inside shows
    p.path("M14 40 L24 2 L126 2 L136 40 Z", "#a8764a", grad=True)
    p.rect(22, 10, 106, 24, darker("#a8764a", 0.55), outline=False)
    p.rect(10, 44, 130, 70, "#8e6238", rx=6, grad=True)
    p.rect(18, 44, 114, 16, darker("#8e6238", 0.6), outline=False)
    for x in (32, 118):
        p.rect(x - 6, 44, 12, 70, P["metal"], rx=2)
    for i in range(3):
        p.circle(55 + i * 20, 80, 7, P["shell"])


def house(p):  # 260 x 220: the shore house, a light in its window
    p.rect(30, 90, 200, 126, "#f1e6d2", grad=True)
    p.poly([(14, 96), (130, 10), (246, 96)], "#3f6f98", grad=True)
    p.rect(110, 140, 46, 76, "#7a5232", rx=4)
    p.rect(50, 118, 44, 40, "#ffe58a")
    p.line(72, 118, 72, 158, darker("#ffe58a"))
    p.rect(170, 118, 44, 40, "#9cc6dd")
    p.rect(24, 210, 212, 10, P["wood"])


def road(p):  # 170 x 230: the road's end under a signpost
    p.path("M30 230 Q60 120 150 60 L170 70 Q100 140 90 230 Z", P["floor2"])
    p.rect(96, 30, 10, 180, P["trunk"], grad=True)
    p.poly([(40, 36), (150, 28), (168, 48), (150, 66), (40, 70)], "#c9965a", grad=True)
    p.path("M60 48 L130 44", "none", outline=darker("#c9965a"), sw=5)


def pebble(p):  # 40 x 32
    p.ellipse(20, 18, 16, 11, "#9a958c", grad=True)


# -- the cove -----------------------------------------------------------------------------------------
def cove(p):
    p.rect(0, 0, 1136, 300, "#f2c7a0", outline=False, grad=True)
    p.circle(300, 230, 70, "#fbe08c", outline=False)
    p.rect(0, 260, 1136, 200, P["sea2"], outline=False, grad=True)
    p.path("M0 200 Q120 140 260 230 L0 300 Z", "#8a8078")
    p.path("M1136 180 Q1000 150 900 260 L1136 300 Z", "#8a8078")
    p.path("M0 420 Q400 380 700 430 Q900 460 1136 420 L1136 640 L0 640 Z", P["floor"], grad=True)
    for x in range(40, 1136, 110):
        p.path("M%d 300 q24 -10 48 0" % x, "none", outline=P["foam"], sw=3)


def worm_sand(p):  # 150 x 90: a mound with a worm's trail
    p.path("M6 84 Q40 20 75 18 Q110 20 144 84 Z", P["floor2"], grad=True)
    p.path("M50 56 q10 -12 20 0 q10 12 20 0", "none", outline="#c06a72", sw=5)


def pier(p):  # 300 x 200: the pier's end, a rod leaning over the water
    p.rect(0, 120, 240, 26, P["wood"], grad=True)
    for x in (20, 110, 200):
        p.rect(x, 146, 16, 54, darker(P["wood"], 0.2))
    p.line(60, 118, 290, 10, "#5a3f22", sw=5)
    p.line(290, 10, 290, 130, "#e8e8e8", sw=1.5)
    p.circle(290, 132, 6, P["red"])


def fish(p):  # 100 x 64
    p.ellipse(44, 32, 36, 20, "#e8913c", grad=True)
    p.poly([(76, 32), (98, 12), (98, 52)], "#e8913c")
    p.circle(26, 28, 4, "#222", outline=False)


def back_sign(p):  # 140 x 70
    p.rect(4, 8, 132, 56, "#c9965a", rx=14, grad=True)
    p.path("M30 36 L58 16 L58 28 L108 28 L108 44 L58 44 L58 56 Z", P["white"])


# -- the porch -----------------------------------------------------------------------------------------
def porch(p):
    p.rect(0, 0, 1136, 640, "#eadcc4", outline=False, grad=True)
    for x in range(0, 1136, 60):
        p.line(x, 0, x, 520, darker("#eadcc4", 0.15), sw=2)
    p.rect(0, 520, 1136, 120, P["wood"], outline=False, grad=True)
    p.rect(120, 150, 180, 150, "#ffe58a")
    p.rect(836, 150, 180, 150, "#9cc6dd")
    p.ellipse(860, 560, 100, 20, "#3f6f98", outline=False)


def house_door(p):  # 220 x 330
    p.rect(6, 6, 208, 320, "#6a4428", rx=8)
    p.rect(20, 20, 180, 300, "#8e5c36", rx=6, grad=True)
    for y in (40, 180):
        p.rect(40, y, 140, 120, darker("#8e5c36", 0.1), rx=4)
    p.circle(60, 170, 9, P["gold"])


def padlock(p):  # 72 x 80
    p.path("M18 38 L18 24 Q18 4 36 4 Q54 4 54 24 L54 38", "none", outline=P["metal"], sw=7)
    p.rect(8, 34, 56, 42, P["gold"], rx=6, grad=True)
    p.circle(36, 52, 5, "#333", outline=False)
    p.rect(34, 54, 4, 12, "#333", outline=False)


def chest_bg(p):  # 560 x 380: the chest seen close, its face with three shell dials
    p.rect(4, 4, 552, 372, "#7a5230", rx=16, outline="#3c2614", sw=4)
    p.rect(24, 90, 512, 270, "#9a6a40", rx=8, grad=True)
    p.rect(150, 60, 260, 180, "#6a4428", rx=8)


def chest_lid(p):  # 300 x 70
    p.rect(4, 6, 292, 58, "#a8764a", rx=10, grad=True)
    p.rect(130, 18, 40, 36, P["gold"], rx=5)


def slingshot(p):
    p.path("M46 96 L46 56 L22 18 L30 14 L50 48 L70 14 L78 18 L54 56 L54 96 Z", P["trunk"], grad=True)
    p.path("M26 20 Q50 46 74 20", "none", outline="#8a3a2a", sw=4)


def map_(p):
    p.poly([(6, 20), (34, 10), (64, 20), (94, 10), (94, 82), (64, 92), (34, 82), (6, 92)], "#f1e2b8", grad=True)
    p.path("M14 70 Q40 40 60 56 T88 26", "none", outline=P["red"], sw=3)
    p.star(84, 26, 7, P["red"], outline=False)
    p.ellipse(30, 36, 12, 8, P["sea"], outline=False)


def worm(p):
    p.path("M10 70 Q26 40 44 60 Q62 80 78 50 Q86 36 92 40", "none", outline="#c06a72", sw=12)
    p.circle(92, 40, 6, "#c06a72")


def fish_key(p):
    p.circle(28, 50, 20, P["gold"], grad=True)
    p.circle(28, 50, 8, "#f8f0d8")
    p.rect(46, 45, 46, 10, P["gold"])
    p.rect(76, 55, 8, 14, P["gold"])
    p.rect(86, 55, 6, 10, P["gold"])


# -- the cut-scene --------------------------------------------------------------------------------------
def anim3_card(p):
    beach_room(p)
    with place(p, 100, 60, 240, 520, 240, 520):
        palm(p)
    with place(p, 700, 200, 260, 220, 260, 220):
        house(p)
    p.path("M430 470 Q460 400 520 420 Q560 360 620 400 L600 470 Z", "#e05a4a", grad=True)
    p.rect(500, 470, 70, 50, "#9a6a40", rx=6)


def gull(p):  # 120 x 70
    p.path("M6 30 Q30 6 60 34 Q90 6 114 30 Q90 22 60 46 Q30 22 6 30 Z", "#fbfbfb", outline="#7a8a96")
    p.poly([(58, 40), (66, 40), (62, 48)], P["gold"])


def wave(p):  # 1136 x 140
    p.path("M0 60 " + " ".join("Q%d 30 %d 60" % (x + 40, x + 80) for x in range(0, 1136, 80)) + " L1136 140 L0 140 Z",
           P["sea"], grad=True)


def pictures():
    out = {
        "BeachRoom": scene(1136, 640, beach_room), "BeachPalm": scene(240, 520, palm),
        "BeachNest": scene(150, 96, nest), "BeachBox": scene(80, 64, box, (40, 58, 32, 5)),
        "BeachTowel": scene(300, 130, towel), "BeachChest": scene(150, 120, chest, (75, 112, 66, 7)),
        "BeachChestOpen": scene(150, 120, chest_open, (75, 112, 66, 7)), "BeachBoxOpen": scene(80, 64, box_open, (40, 58, 32, 5)),
        "BeachHouse": scene(260, 220, house), "BeachRoad": scene(150, 210, lambda p: _fit(p, road, 170, 230)),
        "BeachPebble": scene(40, 32, pebble), "BeachCoveBg": scene(1136, 640, cove),
        "BeachWormSand": scene(150, 90, worm_sand), "BeachPier": scene(300, 200, pier),
        "BeachFish": scene(100, 64, fish), "BeachBack": scene(140, 70, back_sign),
        "BeachPorchBg": scene(1136, 640, porch), "BeachHouseDoor": scene(220, 330, house_door),
        "BeachPadlock": scene(72, 80, padlock), "BeachChestBg": scene(560, 380, chest_bg),
        "BeachChestLid": scene(300, 70, chest_lid), "BeachClose": scene(72, 72, _close),
        "Anim3Card": scene(1136, 640, anim3_card), "Anim3Gull": scene(120, 70, gull),
        "Anim3Wave": scene(1136, 140, wave),
        "M3Slingshot": item(slingshot), "M3Map": item(map_), "M3FishWorm": item(worm), "M3FishKey": item(fish_key),
    }
    for k in range(4):
        out["BeachShell%d" % k] = shell_dial(k)
    # Picture clues: the towel's shells are the chest's order; the map shows where to dig.
    out["Level3Tip0"] = picture_tip(h_(towel, 40, 60, 400, 173, 300, 130))
    out["Level3Tip1"] = picture_tip(h_(map_, 120, 30, 240, 240))
    out["Level3Cover0"] = out["Level3Cover1"] = scene(220, 260, picture_cover)
    # Hint cards: what to use, an arrow, and the spot it goes to.
    hints = {
        1: compose(h_(towel, 20, 90, 220, 95, 300, 130), lambda p: arrow(p, 250, 150, 290, 150),
                   h_(chest, 300, 80, 160, 128, 150, 120)),
        2: compose(h_(slingshot, 50, 80, 140, 140), lambda p: arrow(p, 200, 150, 250, 150),
                   h_(nest, 260, 90, 190, 122, 150, 96)),
        3: compose(h_(box_open, 40, 100, 160, 128, 80, 64), lambda p: arrow(p, 210, 150, 260, 150),
                   h_(map_, 280, 70, 160, 160)),
        4: compose(h_(map_, 50, 80, 140, 140), lambda p: arrow(p, 200, 150, 250, 150),
                   h_(worm_sand, 260, 90, 190, 114, 150, 90)),
        5: compose(h_(worm, 30, 90, 120, 120), lambda p: arrow(p, 160, 150, 200, 150),
                   h_(pier, 210, 70, 240, 160, 300, 200)),
        6: compose(h_(fish_key, 40, 80, 140, 140), lambda p: arrow(p, 190, 150, 240, 150),
                   h_(house_door, 290, 30, 160, 240, 220, 330), h_(padlock, 345, 140, 50, 56, 72, 80)),
    }
    for n, d in hints.items():
        out["TipPic4_%d" % n] = hint(d)
    return out


def _fit(p, draw, mw, mh):
    with place(p, 0, 0, p.w, p.h, mw, mh) as q:
        draw(q)
