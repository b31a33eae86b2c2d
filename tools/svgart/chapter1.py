"""Chapter 1, the cottage bedroom: rooms, props, close-ups, items and hint pictures (warm wood)."""
from svgart import PALETTES, Pic, darker, lighter, mix, place

P = PALETTES["1"]


# ---- motifs: each draws into a 100 x 100 box (or the box named) -----------------------------------
def broom(p):  # handle up-right, bristles down-left
    p.line(78, 6, 40, 62, darker(P["wood"]), sw=p.sw * 4.2)
    p.line(78, 6, 40, 62, P["wood"], sw=p.sw * 2.4)
    p.poly([(30, 52), (52, 66), (34, 96), (6, 80)], P["gold"])
    for i in range(5):
        a = 10 + i * 6
        p.line(30 + i * 3.6, 60 + i * 2, a, 84 + i * 2.4, darker(P["gold"], 0.3), sw=p.sw * 0.7)
    p.poly([(29, 50), (53, 65), (49, 71), (25, 56)], P["red"])


def broom_tall(p):  # 40 x 100, standing, bristles down
    p.rect(17, 0, 6, 64, P["wood"], rx=3)
    p.circle(20, 4, 4, P["woodd"])
    p.path("M12 62 L28 62 L38 98 Q20 102 2 98 Z", P["gold"])
    for x in (9, 15, 20, 25, 31):
        p.line(20 + (x - 20) * 0.4, 68, x, 96, darker(P["gold"], 0.3), sw=p.sw * 0.7)
    p.rect(11, 60, 18, 7, P["red"], rx=2)


def knife(p):
    p.path("M8 70 L62 34 Q74 28 80 36 L24 78 Z", P["metal"], grad=True)
    p.line(16, 70, 64, 38, lighter(P["metal"], 0.5), sw=p.sw * 0.8)
    p.poly([(62, 34), (80, 36), (96, 22), (88, 14), (70, 24)], P["woodd"])
    p.circle(80, 27, 2.4, P["gold"], outline=False)


def turnip(p):
    for dx, rot in ((-10, -25), (0, 0), (10, 25)):
        p.path("M50 36 C%g 18 %g 4 %g 2 C%g 10 %g 22 50 36 Z" % (50 + dx - 14, 50 + dx * 2 - 6, 50 + dx * 2,
                                                             50 + dx * 2 + 8, 50 + dx + 10), P["green"])
    p.path("M50 32 C78 34 90 58 76 78 C68 88 58 92 50 98 C42 92 32 88 24 78 C10 58 22 34 50 32 Z", "#f2ece4")
    p.path("M27 50 C34 36 66 36 73 50 C64 44 36 44 27 50 Z", "#9b4f9e", outline=False)
    p.path("M24 54 C26 38 74 38 76 54 C70 46 30 46 24 54 Z", "#a65aa8")
    p.line(50, 98, 50, 100, darker("#f2ece4"))


def slice_(p, x=50, y=50, r=40):
    p.circle(x, y, r, "#a65aa8")
    p.circle(x, y, r * 0.82, "#f6f1ea", outline=False)
    p.circle(x, y, r * 0.25, "#ece2f0", outline=False)
    for a in range(0, 360, 45):
        import math
        p.line(x + math.cos(math.radians(a)) * r * 0.3, y + math.sin(math.radians(a)) * r * 0.3,
               x + math.cos(math.radians(a)) * r * 0.7, y + math.sin(math.radians(a)) * r * 0.7, "#ddd0e2", sw=p.sw * 0.6)


def bread_piece(p):
    p.path("M10 60 C10 30 30 18 52 20 C80 22 92 40 90 62 L86 80 L14 80 Z", "#c98a3e", grad=True)
    p.path("M18 62 C20 40 34 30 52 30 C74 32 84 44 82 64 L80 74 L20 74 Z", "#f3ddb0", outline=False)
    for x, y in ((36, 50), (56, 44), (66, 60), (44, 64)):
        p.circle(x, y, 2.2, "#dcbf8a", outline=False)


def trap(p, baited=False):
    p.rect(4, 44, 92, 40, P["woodl"], rx=4, grad=True)
    p.line(10, 76, 90, 76, darker(P["woodl"], 0.2), sw=p.sw * 0.6)
    p.rect(20, 50, 4, 28, P["metald"], rx=1)
    p.path("M22 52 L22 30 Q22 24 28 24 L76 24 Q82 24 82 30 L82 52", "none", outline=P["metal"], sw=p.sw * 2.2)
    p.path("M22 52 L22 30 Q22 24 28 24 L76 24 Q82 24 82 30 L82 52", "none", outline=P["metald"], sw=p.sw * 0.7)
    p.circle(22, 56, 6, P["metal"])
    p.rect(56, 54, 22, 12, P["gold"], rx=2)
    if baited:
        with place(p, 52, 26, 34, 34) as q:
            bread_piece(q)


def key(p):
    p.circle(26, 50, 20, P["gold"], grad=True)
    p.circle(26, 50, 8, "#fff8e8", outline=darker(P["gold"]))
    p.rect(44, 45, 50, 10, P["gold"], rx=3)
    p.rect(70, 55, 8, 14, P["gold"], rx=1)
    p.rect(84, 55, 8, 20, P["gold"], rx=1)


def small_box(p):
    p.rect(8, 30, 84, 58, P["wood"], rx=6, grad=True)
    p.rect(4, 22, 92, 18, P["woodl"], rx=5)
    for x in (26, 50, 74):
        p.circle(x, 62, 10, P["dark"], outline=P["woodd"])
    p.rect(44, 34, 12, 10, P["gold"], rx=2)


def handle(p):
    p.circle(28, 50, 22, P["gold"], grad=True)
    p.circle(28, 50, 9, darker(P["gold"], 0.2))
    p.path("M28 42 L86 40 Q96 40 96 50 Q96 60 86 60 L28 58 Z", P["gold"], grad=True)
    p.line(36, 46, 86, 45, lighter(P["gold"], 0.6), sw=p.sw * 0.8)


def shovel(p):
    p.rect(8, 44, 44, 12, P["woodd"], rx=6)
    p.rect(48, 46, 10, 8, P["metald"], rx=2)
    p.path("M56 36 L84 32 Q98 50 84 68 L56 64 Z", P["metal"], grad=True)
    p.line(62, 42, 84, 40, lighter(P["metal"], 0.5), sw=p.sw * 0.8)


def shovel_tall(p):  # 40 x 100
    p.rect(16, 0, 8, 56, P["woodd"], rx=4)
    p.rect(10, 0, 20, 8, P["woodd"], rx=4)
    p.path("M8 58 L32 58 Q36 86 20 98 Q4 86 8 58 Z", P["metal"], grad=True)
    p.rect(14, 52, 12, 8, P["metald"], rx=2)


STONE_COLOURS = {"Blue": P["blue"], "Green": P["green"], "Red": P["red"]}


def stone(p, kind):
    c = STONE_COLOURS[kind]
    if kind == "Blue":
        p.rect(12, 12, 76, 76, c, rx=12, grad=True)
        p.rect(30, 30, 40, 40, lighter(c, 0.3), rx=4)
    elif kind == "Green":
        p.path("M50 8 L94 86 Q96 92 88 92 L12 92 Q4 92 6 86 Z", c, grad=True)
        p.poly([(50, 38), (72, 78), (28, 78)], lighter(c, 0.3))
    else:
        p.circle(50, 50, 42, c, grad=True)
        p.circle(50, 50, 20, lighter(c, 0.3))
    p.path("M24 26 Q30 18 40 18", "none", outline=lighter(c, 0.7), sw=p.sw * 1.4)


def rag(p):
    p.path("M10 30 Q30 14 54 22 Q78 12 92 28 Q84 52 92 74 Q70 88 48 78 Q26 90 8 74 Q18 52 10 30 Z", "#7fa7c9", grad=True)
    for y in (36, 52, 66):
        p.path("M16 %g Q50 %g 86 %g" % (y, y - 8, y), "none", outline="#f3ecd9", sw=p.sw * 1.5)
    p.path("M30 24 Q38 50 28 80", "none", outline="#f3ecd9", sw=p.sw * 1.2)
    p.path("M64 20 Q58 50 66 82", "none", outline="#f3ecd9", sw=p.sw * 1.2)


def plate(p, symbol=None, grime=False):
    p.circle(50, 50, 46, "#f6efe0")
    p.circle(50, 50, 34, "#fffaf0", outline=mix("#f6efe0", "#8b7b62", 0.35), sw=p.sw * 0.8)
    if symbol:
        SYMBOLS[symbol](p, 50, 50, 24)
    if grime:
        for x, y, rx, ry in ((36, 40, 22, 16), (62, 58, 24, 18), (44, 66, 16, 12), (64, 32, 14, 10)):
            p.ellipse(x, y, rx, ry, "#7a5a34", outline=False, extra=' opacity="0.85"')
        p.ellipse(50, 50, 30, 26, "#8b6a3c", outline=False, extra=' opacity="0.6"')


def sym_sun(p, x, y, r):
    import math
    for i in range(8):
        a = math.radians(i * 45)
        p.line(x + math.cos(a) * r * 0.7, y + math.sin(a) * r * 0.7, x + math.cos(a) * r, y + math.sin(a) * r,
               "#e08a1c", sw=max(p.sw * 1.6, r / 8))
    p.circle(x, y, r * 0.55, "#f4b52a")


def sym_moon(p, x, y, r):
    p.path("M%g %g A%g %g 0 1 0 %g %g A%g %g 0 1 1 %g %g Z" % (
        x + r * 0.2, y - r * 0.95, r, r, x + r * 0.2, y + r * 0.95, r * 0.75, r * 0.75, x + r * 0.2, y - r * 0.95),
        "#7f9fd6")


def sym_star(p, x, y, r):
    p.star(x, y, r, "#f2cf3a")


def sym_leaf(p, x, y, r):
    p.path("M%g %g Q%g %g %g %g Q%g %g %g %g Z" % (x - r * 0.8, y + r * 0.8, x - r * 0.9, y - r * 0.7, x + r * 0.85,
                                                 y - r * 0.85, x + r * 0.7, y + r * 0.9, x - r * 0.8, y + r * 0.8),
           "#5f9a3c")
    p.line(x - r * 0.8, y + r * 0.8, x + r * 0.5, y - r * 0.5, darker("#5f9a3c"), sw=p.sw)


SYMBOLS = {"Sun": sym_sun, "Moon": sym_moon, "Star": sym_star, "Leaf": sym_leaf}


def bug(p, kind, number=None):
    if kind == "Beetle":
        for y in (40, 52, 64):
            p.line(24, y, 76, y + 6, P["dark"], sw=p.sw * 1.3)
        p.circle(50, 26, 12, P["dark"])
        p.ellipse(50, 56, 26, 32, "#3f7d5a", grad=True)
        p.line(50, 28, 50, 88, darker("#3f7d5a"), sw=p.sw)
    elif kind == "Moth":
        p.ellipse(28, 42, 24, 20, "#c9a66b", grad=True)
        p.ellipse(72, 42, 24, 20, "#c9a66b", grad=True)
        p.ellipse(32, 70, 18, 14, "#b08a52")
        p.ellipse(68, 70, 18, 14, "#b08a52")
        p.ellipse(50, 54, 8, 28, P["woodd"])
        p.path("M46 28 Q40 14 32 12 M54 28 Q60 14 68 12", "none", outline=P["dark"], sw=p.sw)
    elif kind == "Ant":
        for y in (50, 58):
            p.line(26, y - 8, 74, y + 10, P["dark"], sw=p.sw * 1.2)
            p.line(74, y - 8, 26, y + 10, P["dark"], sw=p.sw * 1.2)
        p.circle(50, 24, 11, "#8e3b26")
        p.ellipse(50, 48, 9, 12, "#8e3b26")
        p.ellipse(50, 76, 15, 18, "#8e3b26", grad=True)
        p.path("M46 16 Q40 4 34 6 M54 16 Q60 4 66 6", "none", outline=P["dark"], sw=p.sw)
    else:  # snail
        p.path("M8 86 Q10 70 26 70 L70 70 Q86 70 92 86 Z", "#d7b98a")
        p.circle(56, 52, 30, "#c77a3a", grad=True)
        p.path("M56 52 m-20 0 a20 20 0 1 1 20 20 a13 13 0 1 1 -13 -13 a6 6 0 1 1 6 6", "none",
               outline=darker("#c77a3a"), sw=p.sw)
        p.path("M16 72 Q12 50 18 40 M22 72 Q22 52 28 44", "none", outline="#b89466", sw=p.sw * 1.2)
    if number is not None:
        p.circle(50, 56 if kind != "Snail" else 52, 11, P["cream"], sw=p.sw * 0.7)
        p.text(50, (56 if kind != "Snail" else 52) + 6, str(number), 17, P["ink"])


def bed(p):  # 320 x 150
    p.rect(6, 10, 20, 136, P["woodd"], rx=5, grad=True)
    p.circle(16, 10, 9, P["woodd"])
    p.rect(294, 50, 20, 96, P["woodd"], rx=5, grad=True)
    p.circle(304, 50, 9, P["woodd"])
    p.rect(20, 96, 280, 24, P["wood"], rx=3, grad=True)
    p.rect(24, 70, 272, 30, P["cream"], rx=10)
    p.path("M90 66 Q150 56 292 64 L292 104 Q200 116 90 106 Z", P["cloth"], grad=True)
    for x in (130, 175, 220, 265):
        p.line(x, 62, x - 4, 108, P["cloth2"], sw=p.sw * 1.4)
    p.path("M28 66 Q30 44 56 44 Q82 44 86 64 Q84 80 56 82 Q30 82 28 66 Z", P["white"])
    p.rect(20, 118, 10, 28, P["woodd"])
    p.rect(290, 118, 10, 28, P["woodd"])


def chest(p, open_=False):  # 200 x 130 closed; 250 x 150 open
    if not open_:
        p.rect(10, 50, 180, 76, P["wood"], rx=6, grad=True)
        p.path("M10 54 L10 36 Q10 6 100 6 Q190 6 190 36 L190 54 Z", P["woodl"], grad=True)
        for x in (36, 164):
            p.rect(x - 7, 8, 14, 118, P["metald"], rx=2)
        p.line(10, 54, 190, 54, darker(P["wood"]), sw=p.sw * 1.5)
        p.rect(84, 44, 32, 36, P["gold"], rx=5, grad=True)
        p.circle(100, 56, 5, P["dark"], outline=False)
        p.rect(98, 58, 4, 12, P["dark"], outline=False)
    else:
        p.path("M30 62 L40 8 Q125 -4 210 8 L220 62 Z", P["woodd"], grad=True)
        p.path("M44 56 L52 16 Q125 8 198 16 L206 56 Z", darker(P["woodd"], 0.25), outline=False)
        p.rect(30, 60, 190, 86, P["wood"], rx=6, grad=True)
        p.rect(40, 60, 170, 18, P["dark"], rx=3)
        for x in (58, 192):
            p.rect(x - 7, 60, 14, 86, P["metald"], rx=2)
        p.rect(110, 78, 30, 28, P["gold"], rx=5)


def door(p, closed=True):  # 150 x 280
    p.rect(0, 0, 150, 280, P["beam"], rx=4)
    if closed:
        p.rect(12, 12, 126, 268, P["wood"], rx=3, grad=True)
        for x in (43, 75, 107):
            p.line(x, 14, x, 278, darker(P["wood"], 0.3), sw=p.sw)
        for y in (50, 230):
            p.rect(16, y - 9, 118, 18, P["woodd"], rx=2)
        p.circle(30, 50, 3, P["metald"], outline=False)
        p.circle(30, 230, 3, P["metald"], outline=False)
    else:  # opened, but a grille with three shaped sockets still bars the way
        p.rect(12, 12, 126, 268, P["dark"], outline=False)
        for x in (34, 60, 86, 112):
            p.rect(x - 4, 14, 8, 264, P["metald"])
        for y in (40, 250):
            p.rect(14, y - 5, 122, 10, P["metald"])
        p.rect(46, 110, 88, 70, P["metal"], rx=8)
        p.rect(54, 132, 20, 20, P["dark"], rx=2)
        p.poly([(90, 130), (101, 152), (79, 152)], P["dark"])
        p.circle(118, 142, 10, P["dark"])
        p.poly([(12, 12), (40, 24), (40, 268), (12, 280)], P["woodd"])


def way_out(p):  # 150 x 280: the grille gone, the garden beyond, an arrow to walk through
    p.rect(12, 12, 126, 268, "#9cd08a", outline=False)
    p.rect(12, 12, 126, 150, P["sky"], outline=False)
    p.ellipse(40, 170, 50, 26, "#7dbb68", outline=False)
    p.ellipse(120, 166, 44, 22, "#86c270", outline=False)
    p.path("M75 280 L60 170 L92 170 L110 280 Z", "#d9c08a", outline=False)
    p.rect(12, 12, 126, 268, "none", outline=darker(P["beam"]))
    p.poly([(12, 12), (40, 24), (40, 268), (12, 280)], P["woodd"])
    p.path("M62 40 L88 40 L88 70 L104 70 L75 102 L46 70 L62 70 Z", "#f4c430", grad=True)


# ---- the pictures ------------------------------------------------------------------------------------
def item(draw, size=96):
    def make():
        p = Pic(size, size, stroke=2.4)
        p.shadow(size / 2, size * 0.88, size * 0.36, size * 0.06)
        with place(p, 4, 4, size - 8, size - 8) as q:
            draw(q)
        return p
    return make


def scene(w, h, draw, mw=None, mh=None, shadow=True, sh=None):
    def make():
        p = Pic(w, h)
        if shadow:
            p.shadow(w / 2, h - max(4, h * 0.05), w * 0.42, sh or max(3, h * 0.04))
        with place(p, 0, 0, w, h, mw or w, mh or h) as q:
            draw(q)
        return p
    return make


def room_bg(kind):
    def make():
        p = Pic(1136, 640, stroke=3)
        p.rect(0, 0, 1136, 450, P["wall"], outline=False, grad=True)
        for x in range(0, 1136, 142):  # plaster wall with timber posts
            p.rect(x + 66, 0, 10, 450, P["wall2"], outline=False)
        p.rect(0, 0, 1136, 34, P["beam"], outline=darker(P["beam"]))
        for x in (40, 400, 760, 1100):
            p.rect(x - 14, 0, 28, 450, P["beam"], outline=darker(P["beam"]))
        p.rect(0, 432, 1136, 22, P["woodd"], outline=darker(P["woodd"]))
        p.rect(0, 454, 1136, 186, P["floor"], outline=False, grad=True)
        for i, y in enumerate((480, 512, 550, 594)):
            p.line(0, y, 1136, y, P["floor2"], sw=3)
            for x in range((i * 97) % 230, 1136, 230):
                p.line(x, y, x + (i - 1.5) * 10, y + 30 + i * 6, P["floor2"], sw=2.4)
        # warm light falling from the window
        p.raw('<polygon points="420,120 680,120 840,640 300,640" fill="#fff3c8" opacity="0.16"/>')
        if kind == "Room2":
            p.rect(560, 60, 170, 120, P["sky"], outline=P["beam"], sw=8)
            p.line(645, 60, 645, 180, P["beam"], sw=6)
            p.rect(300, 300, 530, 14, P["woodd"], outline=darker(P["woodd"]))  # a wainscot rail
        elif kind == "Room3":
            p.path("M430 430 L430 120 Q568 30 706 120 L706 430 Z", P["wall2"], outline=darker(P["wall2"], 0.3))
            p.path("M456 430 L456 134 Q568 62 680 134 L680 430 Z", mix(P["wall"], P["wall2"], 0.5), outline=False)
        return p
    return make


def nav_arch(inside):  # 200 x 140: a way into another corner, seen through an archway
    def draw(p):
        p.path("M6 140 L6 50 Q100 -20 194 50 L194 140 Z", P["beam"])
        p.path("M22 140 L22 56 Q100 2 178 56 L178 140 Z", mix(P["wall"], P["wall2"], 0.6), outline=False)
        inside(p)
        p.path("M22 140 L22 56 Q100 2 178 56 L178 140", "none", outline=darker(P["beam"]))
    return draw


def table_corner_inside(p):
    p.rect(22, 112, 156, 28, P["floor"], outline=False)
    p.rect(40, 78, 120, 10, P["wood"])
    p.rect(48, 88, 8, 40, P["woodd"])
    p.rect(144, 88, 8, 40, P["woodd"])
    p.path("M66 78 Q66 60 88 60 Q110 60 110 78 Z", "#c98a3e")
    for i, x in enumerate((70, 96, 122)):
        p.circle(x + 14, 44, 10, "#fffaf0", sw=1.4)


def wall_nook_inside(p):
    p.rect(22, 112, 156, 28, P["floor"], outline=False)
    p.rect(40, 40, 56, 42, P["woodd"], rx=3)
    p.rect(45, 45, 46, 32, "#e8dcc0", outline=False)
    for x, y in ((55, 55), (78, 56), (60, 70), (82, 70)):
        p.circle(x, y, 4, "#3f7d5a", outline=False)
    p.path("M110 132 L116 98 L168 98 L174 132 Z", "#b5552f")
    p.ellipse(142, 98, 28, 6, P["soil"])
    p.path("M122 60 Q124 40 130 54 L134 66 L122 66 Z", "#d0b48a")


def window_barred(p):  # 200 x 150
    p.rect(4, 4, 192, 142, P["beam"], rx=4)
    p.rect(20, 18, 160, 112, P["sky"], outline=darker(P["beam"]))
    p.ellipse(60, 110, 60, 24, "#8cc476", outline=False)
    p.ellipse(150, 116, 50, 20, "#7ab866", outline=False)
    p.circle(148, 44, 12, "#fff2b0", outline=False)
    for x in (50, 80, 110, 140):
        p.line(x, 18, x, 130, P["metald"], sw=5)
    p.line(20, 74, 180, 74, P["metald"], sw=4)
    p.rect(0, 128, 200, 16, P["woodl"], rx=3)
    p.path("M4 4 Q20 70 8 140 L4 140 Z", P["cloth"])
    p.path("M196 4 Q180 70 192 140 L196 140 Z", P["cloth"])


def mouse_hole(p):  # 110 x 80
    p.rect(0, 56, 110, 24, P["woodd"], outline=False)
    p.path("M20 80 L20 44 Q20 10 55 10 Q90 10 90 44 L90 80 Z", "#6e4a2c")
    p.path("M28 80 L28 46 Q28 20 55 20 Q82 20 82 46 L82 80 Z", P["dark"], outline=False)
    p.circle(46, 56, 3, "#f4e27a", outline=False)
    p.circle(60, 56, 3, "#f4e27a", outline=False)


def code_note(p):  # 80 x 50: the box's code as tally marks
    p.poly([(4, 8), (74, 2), (78, 44), (8, 48)], P["white"])
    p.circle(40, 7, 3, P["red"])
    p.text(41, 36, "III I II", 19, P["ink"])


def hand_socket(p):  # 70 x 70
    p.circle(35, 35, 30, P["metal"], grad=True)
    p.rect(27, 27, 16, 16, P["dark"], rx=2)
    for x, y in ((35, 12), (35, 58)):
        p.circle(x, y, 3, P["metald"])


def shelf(p):  # 200 x 40
    p.rect(0, 2, 200, 14, P["wood"], rx=2)
    for x in (24, 176):
        p.poly([(x - 6, 16), (x + 6, 16), (x + 6, 38), (x - 6, 22)], P["woodd"])


def chair(p):  # 160 x 160
    p.rect(104, 4, 14, 150, P["woodd"], rx=4)
    p.rect(110, 14, 10, 70, P["wood"], outline=False)
    for y in (24, 46, 68):
        p.rect(40, y, 70, 9, P["wood"], rx=3)
    p.rect(36, 4, 14, 150, P["woodd"], rx=4)
    p.rect(20, 86, 120, 16, P["woodl"], rx=4, grad=True)
    p.rect(26, 100, 12, 56, P["woodd"], rx=3)
    p.rect(122, 100, 12, 56, P["woodd"], rx=3)


def table(p):  # 360 x 140
    p.rect(4, 10, 352, 22, P["woodl"], rx=5, grad=True)
    p.rect(14, 30, 332, 14, P["wood"])
    for x in (22, 318):
        p.rect(x, 42, 20, 96, P["woodd"], rx=3, grad=True)
    p.rect(40, 92, 280, 10, P["woodd"])


def loaf(p, cut=False):  # 150 x 80
    p.path("M6 70 C4 30 36 10 76 10 C118 10 146 32 144 70 Z", "#c98a3e", grad=True)
    for x in (46, 76, 106):
        p.path("M%g 22 Q%g 34 %g 46" % (x, x - 10, x - 4), "none", outline="#e8b56a", sw=p.sw * 1.5)
    p.rect(6, 66, 138, 8, "#b07630", rx=3)
    if cut:
        p.path("M104 70 L104 16 C124 20 146 38 144 70 Z", "#f6e2b8", outline="#b07630")
        p.ellipse(124, 44, 4, 3, "#e3c48d", outline=False)


def dish_rack(p):  # 480 x 130
    p.rect(0, 96, 480, 20, P["wood"], rx=3, grad=True)
    p.rect(0, 10, 480, 12, P["wood"], rx=3)
    for x in range(12, 480, 40):
        p.rect(x, 22, 6, 76, P["woodd"], outline=False)
    p.rect(0, 112, 480, 10, P["woodd"], rx=2)


def desk(p):  # 220 x 110: a small desk, its drawer front shows four picture dials
    p.rect(4, 4, 212, 16, P["woodl"], rx=3, grad=True)
    p.rect(12, 18, 196, 60, P["wood"], grad=True)
    p.rect(30, 26, 160, 44, P["woodd"], rx=4)
    for i, s in enumerate(("Sun", "Sun", "Sun", "Sun")):
        p.circle(56 + i * 36, 48, 13, P["cream"], sw=1.5)
        p.text(56 + i * 36, 54, "?", 16, P["ink"])
    for x in (16, 190):
        p.rect(x, 76, 14, 34, P["woodd"], rx=2)


def desk_solved(p):  # 220 x 110: the desk once its dials are set: the symbols show, the drawer stands open
    p.rect(4, 4, 212, 16, P["woodl"], rx=3, grad=True)
    p.rect(12, 18, 196, 60, P["wood"], grad=True)
    p.rect(24, 66, 172, 10, P["dark"], outline=False)
    p.rect(30, 30, 160, 44, P["woodd"], rx=4)
    for i, sym in enumerate((sym_star, sym_sun, sym_leaf, sym_moon)):
        p.circle(56 + i * 36, 52, 13, P["cream"], sw=1.5)
        sym(p, 56 + i * 36, 52, 9)
    for x in (16, 190):
        p.rect(x, 76, 14, 34, P["woodd"], rx=2)


def back_sign(p):  # 140 x 70: the way back, an arrow on a wooden sign
    p.rect(4, 8, 132, 56, P["woodl"], rx=14, grad=True)
    p.path("M30 36 L58 16 L58 28 L108 28 L108 44 L58 44 L58 56 Z", P["cream"])


def insect_wall(p, numbered=True):  # 260 x 200: a framed painting of four numbered bugs
    p.rect(2, 2, 256, 196, P["gold"], rx=6, grad=True)
    p.rect(18, 18, 224, 164, "#efe4c6", outline=darker(P["gold"]))
    for i, (kind, x, y) in enumerate((("Beetle", 30, 30), ("Moth", 140, 30), ("Ant", 30, 104), ("Snail", 140, 104))):
        with place(p, x, y, 84, 70) as q:
            bug(q, kind, i + 1 if numbered else None)


def niche(p):  # 170 x 130: a niche with a little door and four bug buttons above
    p.path("M4 130 L4 40 Q85 -20 166 40 L166 130 Z", P["wall2"], outline=darker(P["wall2"], 0.35))
    p.path("M16 130 L16 46 Q85 -4 154 46 L154 130 Z", "#b99468", outline=False)
    for i, kind in enumerate(("Ant", "Beetle", "Moth", "Snail")):
        p.circle(40 + i * 30, 48, 12, P["cream"], sw=1.5)
        with place(p, 30 + i * 30, 38, 20, 20) as q:
            bug(q, kind)
    p.rect(44, 72, 82, 54, P["wood"], rx=4, grad=True)
    p.circle(114, 100, 4, P["gold"])


def earth_pot(p):  # 200 x 110
    p.path("M6 30 L194 30 L174 106 L26 106 Z", "#bf6a3e", grad=True)
    p.rect(0, 20, 200, 18, "#cf7a4a", rx=4)
    p.ellipse(100, 24, 92, 8, P["soil"], outline=False)
    p.path("M40 70 Q100 60 160 70", "none", outline="#a5552f", sw=3)


def earth_mound(p):  # 130 x 50
    p.path("M4 48 Q20 6 65 6 Q110 6 126 48 Z", P["soil"], grad=True)
    for x, y in ((40, 30), (70, 22), (92, 34)):
        p.circle(x, y, 3, darker(P["soil"], 0.3), outline=False)


def close_button(p):  # 72 x 72
    p.circle(36, 36, 30, P["cloth"], grad=True)
    p.line(24, 24, 48, 48, P["white"], sw=7)
    p.line(48, 24, 24, 48, P["white"], sw=7)


def closeup_bg(kind):  # 600 x 380 close-ups
    def make():
        p = Pic(600, 380, stroke=3)
        p.rect(0, 0, 600, 380, P["woodd"], rx=16, outline=P["dark"], sw=4)
        if kind == "BedUnder":
            p.rect(12, 12, 576, 356, "#4b3019", rx=10, outline=False)
            for x in range(12, 588, 64):
                p.rect(x, 12, 44, 90, P["woodd"], outline=darker(P["woodd"]))
            p.rect(12, 96, 576, 16, P["wood"], outline=darker(P["wood"]))
            p.rect(12, 250, 576, 118, "#6a4424", outline=False)
            for y in (280, 320):
                p.line(12, y, 588, y, "#563519", sw=3)
            for x, y in ((120, 230), (420, 210), (300, 250)):
                p.ellipse(x, y, 40, 10, "#7a6a5a", outline=False, extra=' opacity="0.6"')
        elif kind == "HoleClose":
            p.rect(12, 12, 576, 250, P["wall"], rx=10, outline=False)
            p.rect(12, 230, 576, 40, P["woodd"], outline=darker(P["woodd"]))
            p.rect(12, 268, 576, 100, P["floor"], rx=10, outline=False)
            p.path("M220 270 L220 160 Q220 80 300 80 Q380 80 380 160 L380 270 Z", "#6e4a2c")
            p.path("M236 270 L236 164 Q236 98 300 98 Q364 98 364 164 L364 270 Z", P["dark"], outline=False)
        elif kind == "DeskFront":
            p.rect(12, 12, 576, 356, P["wood"], rx=10, grad=True)
            for y in (60, 150, 240, 330):
                p.path("M12 %g Q300 %g 588 %g" % (y, y - 14, y), "none", outline=darker(P["wood"], 0.15), sw=2)
            p.rect(60, 40, 480, 110, P["woodd"], rx=10)
            p.rect(72, 176, 456, 160, darker(P["woodd"], 0.2), rx=6)
        elif kind == "WallClose":
            p.rect(12, 12, 576, 356, P["wall"], rx=10, grad=True)
            p.rect(30, 24, 540, 332, P["gold"], rx=8)
            p.rect(44, 38, 512, 304, "#efe4c6", outline=darker(P["gold"]))
            for x, y in ((80, 60), (470, 280), (300, 300)):
                p.path("M%g %g q10 -18 24 -6 q-6 14 -24 6 Z" % (x, y), "#7fa55a", outline=False)
        elif kind == "NicheClose":
            p.rect(12, 12, 576, 356, "#b99468", rx=10, outline=False)
            p.path("M40 368 L40 90 Q300 -40 560 90 L560 368", "none", outline=P["wall2"], sw=20)
            p.rect(60, 20, 480, 100, darker("#b99468", 0.15), rx=12)
        elif kind == "BoxBg":
            p.rect(12, 12, 576, 356, "#e6cfa0", rx=10, grad=True)
            for y in range(60, 380, 60):
                p.line(12, y, 588, y, "#d4b884", sw=2)
        elif kind == "TurnipBg":
            p.rect(12, 12, 576, 356, P["wall"], rx=10, outline=False)
            p.ellipse(300, 250, 250, 100, P["woodl"], grad=True)
            p.ellipse(300, 240, 230, 86, lighter(P["woodl"], 0.2), outline=False)
        return p
    return make


def box_lid(p):  # 600 x 380: the box seen from above, closed; the slots and dials are separate
    p.rect(30, 20, 540, 340, P["wood"], rx=24, grad=True)
    p.rect(50, 40, 500, 300, P["woodl"], rx=18)
    for x in (70, 530):
        p.rect(x - 8, 40, 16, 300, P["metald"], rx=3)
    p.rect(268, 300, 64, 46, P["gold"], rx=6)


def box_hole(p):  # 110 x 110: a slot for a round slice
    p.circle(55, 55, 48, P["woodd"])
    p.circle(55, 55, 38, P["dark"], outline=False)


def dial_plate(p):  # 460 x 90: the three number dials sit on it
    p.rect(4, 4, 452, 82, P["metal"], rx=14, grad=True)
    for x in (80, 230, 380):
        p.rect(x - 50, 12, 100, 66, P["white"], rx=10)
        p.poly([(x - 8, 16), (x + 8, 16), (x, 24)], P["metald"], outline=False)


def box_open(p):  # 600 x 380: the open box with three shaped sockets
    p.rect(30, 20, 540, 340, P["wood"], rx=24, grad=True)
    p.rect(52, 42, 496, 296, "#5a3519", rx=16)
    p.rect(52, 42, 496, 40, P["woodd"], rx=10)


def box_tray(p):  # 480 x 150
    p.rect(4, 4, 472, 142, "#7a4a24", rx=14)
    p.rect(14, 14, 452, 122, "#8c5a30", rx=10, outline=False)


def socket(p, shape):  # 100 x 100: an empty shaped hollow
    col = "#4a2c14"
    if shape == "Square":
        p.rect(14, 14, 72, 72, col, rx=10)
    elif shape == "Triangle":
        p.path("M50 10 L90 86 L10 86 Z", col)
    else:
        p.circle(50, 50, 38, col)


def trap_set(p):  # 160 x 80: the trap set down at the hole
    with place(p, 0, 0, 160, 80, 100, 100) as q:
        trap(q)


def drawer_box(p):  # 440 x 120
    p.path("M10 10 L430 10 L410 110 L30 110 Z", P["woodd"])
    p.path("M34 20 L406 20 L392 96 L48 96 Z", "#4b3019", outline=False)
    p.rect(0, 100, 440, 20, P["wood"], rx=4, grad=True)
    p.rect(190, 104, 60, 10, P["gold"], rx=4)


def dial_face(symbol):  # 100 x 100: a turnable dial showing a picture; its grip marks it as a control
    def draw(p):
        p.circle(50, 50, 47, P["metald"])
        for i in range(12):
            import math
            a = math.radians(i * 30)
            p.circle(50 + math.cos(a) * 44, 50 + math.sin(a) * 44, 4, P["metal"], outline=False)
        p.circle(50, 50, 38, P["cream"], grad=True)
        SYMBOLS[symbol](p, 50, 50, 26)
        p.path("M84 18 A44 44 0 0 1 92 40", "none", outline=P["gold"], sw=p.sw * 1.8)
        p.poly([(92, 46), (84, 36), (98, 34)], P["gold"])
    return draw


def knob(kind):  # 100 x 100: a push button with a bug on it
    def draw(p):
        p.circle(50, 54, 44, P["woodd"])
        p.circle(50, 48, 40, P["cream"], grad=True)
        with place(p, 20, 18, 60, 60) as q:
            bug(q, kind)
    return draw


def niche_door(p):  # 200 x 110
    p.path("M4 108 L4 40 Q100 -20 196 40 L196 108 Z", P["wood"], grad=True)
    for x in (52, 100, 148):
        p.line(x, 10, x, 106, darker(P["wood"], 0.3))
    p.circle(170, 70, 6, P["gold"])


def room_arch(p):
    pass


def hint(draw):  # 480 x 300 hint pictures: a small scene on a paper card
    def make():
        p = Pic(480, 300, stroke=3)
        p.rect(4, 4, 472, 292, P["cream"], rx=18, outline=P["woodd"])
        draw(p)
        return p
    return make


def arrow(p, x1, y1, x2, y2):
    import math
    p.line(x1, y1, x2, y2, P["red"], sw=8)
    a = math.atan2(y2 - y1, x2 - x1)
    pts = [(x2 + math.cos(a) * 14, y2 + math.sin(a) * 14),
           (x2 + math.cos(a + 2.4) * 22, y2 + math.sin(a + 2.4) * 22),
           (x2 + math.cos(a - 2.4) * 22, y2 + math.sin(a - 2.4) * 22)]
    p.poly(pts, P["red"])


def h_(motif, x, y, w, h, mw=100, mh=100):
    def d(p):
        with place(p, x, y, w, h, mw, mh) as q:
            motif(q)
    return d


def compose(*parts):
    def d(p):
        for part in parts:
            part(p)
    return d


def hint_dials(p):
    for i, s in enumerate(("Star", "Sun", "Leaf", "Moon")):
        with place(p, 30 + i * 110, 40, 100, 100) as q:
            plate(q, s)
        with place(p, 40 + i * 110, 170, 80, 80) as q:
            dial_face(s)(q)
        arrow(p, 80 + i * 110, 140, 80 + i * 110, 160)


def hint_bugs(p):
    for i, kind in enumerate(("Beetle", "Moth", "Ant", "Snail")):
        with place(p, 30 + i * 110, 36, 100, 100) as q:
            bug(q, kind, i + 1)
        with place(p, 40 + i * 110, 170, 80, 80) as q:
            knob(kind)(q)


def hint_code(p):  # the slices fill the box's slots; the chest's note is the dials' code
    slice_(p, 90, 75, 34)
    arrow(p, 140, 75, 180, 75)
    for i in range(3):
        with place(p, 200 + i * 86, 30, 90, 90, 110, 110) as q:
            box_hole(q)
        slice_(p, 245 + i * 86, 75, 28)
    with place(p, 40, 170, 150, 94, 80, 50) as q:
        code_note(q)
    arrow(p, 200, 217, 240, 217)
    for i, n in enumerate("312"):
        p.rect(262 + i * 64, 181, 54, 72, P["white"], rx=8, outline=P["metald"])
        p.text(289 + i * 64, 233, n, 44, P["ink"])


def hint_stones(p):
    for i, (kind, shape) in enumerate((("Blue", "Square"), ("Green", "Triangle"), ("Red", "Circle"))):
        with place(p, 50 + i * 140, 30, 100, 100) as q:
            stone(q, kind)
        arrow(p, 100 + i * 140, 136, 100 + i * 140, 170)
        with place(p, 60 + i * 140, 190, 80, 80) as q:
            socket(q, shape)


def picture_cover(p):
    p.rect(4, 4, 212, 252, P["woodl"], rx=16, grad=True)
    p.rect(20, 20, 180, 220, P["cream"], rx=10)
    p.circle(104, 116, 46, P["sky"], outline=P["woodd"], sw=8)
    p.line(138, 150, 176, 196, P["woodd"], sw=14)
    p.text(104, 136, "?", 60, P["ink"])


def picture_tip(draw):
    def make():
        p = Pic(700, 400, stroke=3)
        p.rect(4, 4, 692, 392, P["cream"], rx=18, outline=P["woodd"])
        with place(p, 110, 50, 480, 300, 480, 300) as q:
            draw(q)
        return p
    return make


def pictures():
    it = {
        "M1Broom": broom, "M1Rag": rag, "M1Turnip": turnip, "M1Knife": knife,
        "M1TurnipSlice": lambda p: (slice_(p, 34, 40, 28), slice_(p, 66, 40, 28), slice_(p, 50, 68, 28)),
        "M1Bread": bread_piece, "M1Trap": trap, "M1MouseTrap": lambda p: trap(p, True), "M1Key": key,
        "M1Box": small_box, "M1DoorHand": handle, "M1Shovel": shovel,
        "M1StoneBlue": lambda p: stone(p, "Blue"), "M1StoneGreen": lambda p: stone(p, "Green"),
        "M1StoneRed": lambda p: stone(p, "Red"),
    }
    out = {name: item(draw) for name, draw in it.items()}
    out["M1TrapBig"] = item(trap, 360)
    out["M1BreadBig"] = item(bread_piece, 360)
    out["M1TurnipBig"] = item(turnip, 220)
    out["M1TurnipSlice"] = item(it["M1TurnipSlice"], 110)
    for s in ("Sun", "Moon", "Star", "Leaf"):
        out["M1Sym" + s] = scene(100, 100, dial_face(s), shadow=False)
        out["M1Dish" + s] = scene(100, 100, lambda p, s=s: plate(p, s), shadow=False)
    for kind in ("Ant", "Beetle", "Moth", "Snail"):
        out["M1Knob" + kind] = scene(100, 100, knob(kind), shadow=False)
    for i, kind in enumerate(("Beetle", "Moth", "Ant", "Snail")):
        out["M1" + kind] = item(lambda p, k=kind, n=i + 1: bug(p, k, n), 80)
    out["M1Grime"] = scene(100, 100, lambda p: plate(p, None, True), shadow=False)
    out.update({
        "Mission1Room": room_bg("Room1"), "M1Room2Bg": room_bg("Room2"), "M1Room3Bg": room_bg("Room3"),
        "M1Window": scene(200, 150, window_barred, shadow=False),
        "M1TableCorner": scene(200, 140, nav_arch(table_corner_inside), shadow=False),
        "M1WallNook": scene(200, 140, nav_arch(wall_nook_inside), shadow=False),
        "M1Bed": scene(320, 150, bed), "M1BroomTall": scene(70, 220, broom_tall, 40, 100),
        "M1MouseHole": scene(110, 80, mouse_hole, shadow=False),
        "M1Chest": scene(200, 130, chest), "M1ChestOpen": scene(250, 150, lambda p: chest(p, True)),
        "M1CodeNote": scene(80, 50, code_note, shadow=False), "M1DoorWay": scene(150, 280, lambda p: door(p, False), shadow=False),
        "M1Door": scene(150, 280, door, shadow=False), "M1HandSocket": scene(70, 70, hand_socket, shadow=False),
        "M1Cursor": scene(150, 280, way_out, shadow=False), "M1Shelf": scene(200, 40, shelf, shadow=False),
        "M1Chair": scene(160, 160, chair), "M1Table": scene(360, 140, table),
        "M1Loaf": scene(150, 80, loaf), "M1LoafCut": scene(150, 80, lambda p: loaf(p, True)),
        "M1DishRack": scene(480, 130, dish_rack, shadow=False), "M1Desk": scene(220, 110, desk),
        "M1DeskSolved": scene(220, 110, desk_solved),
        "M1Back": scene(140, 70, back_sign), "M1InsectWall": scene(260, 200, insect_wall, shadow=False),
        "M1Niche": scene(170, 130, niche, shadow=False), "M1EarthPot": scene(200, 110, earth_pot),
        "M1EarthMound": scene(130, 50, earth_mound, shadow=False),
        "M1ShovelTall": scene(60, 140, shovel_tall, 40, 100), "M1Close": scene(72, 72, close_button),
        "M1TrapSet": scene(160, 80, trap_set), "M1DrawerBox": scene(440, 120, drawer_box, shadow=False),
        "M1NicheDoor": scene(200, 110, niche_door, shadow=False),
        "M1BoxLid": scene(600, 380, box_lid), "M1BoxHole": scene(110, 110, box_hole, shadow=False),
        "M1DialPlate": scene(460, 90, dial_plate, shadow=False), "M1BoxOpen": scene(600, 380, box_open),
        "M1BoxTray": scene(480, 150, box_tray, shadow=False),
    })
    for kind in ("BedUnder", "HoleClose", "DeskFront", "WallClose", "NicheClose", "BoxBg", "TurnipBg"):
        out["M1" + kind] = closeup_bg(kind)
    for shape in ("Square", "Triangle", "Circle"):
        out["M1Socket" + shape] = scene(100, 100, lambda p, s=shape: socket(p, s), shadow=False)
    hints = {
        1: compose(h_(broom, 40, 80, 140, 140), lambda p: arrow(p, 190, 150, 240, 150), h_(bed, 250, 80, 200, 94, 320, 150),
                   h_(knife, 330, 190, 80, 80)),
        2: compose(h_(knife, 50, 80, 140, 140), lambda p: arrow(p, 200, 150, 250, 150), h_(turnip, 270, 60, 170, 170)),
        3: compose(h_(knife, 50, 80, 140, 140), lambda p: arrow(p, 200, 150, 250, 150), h_(lambda q: loaf(q, True), 260, 90, 190, 101, 150, 80)),
        4: compose(h_(rag, 40, 90, 120, 120), lambda p: arrow(p, 170, 150, 220, 150),
                   *[h_(lambda q, g=g: plate(q, None, g), 230 + i * 60, 120, 56, 56) for i, g in enumerate((True, True, False, False))]),
        5: hint_dials,
        6: compose(h_(trap, 40, 90, 130, 130), lambda p: p.text(200, 170, "+", 60, P["red"]), h_(bread_piece, 230, 100, 90, 90),
                   lambda p: arrow(p, 330, 150, 360, 150), h_(lambda q: trap(q, True), 370, 100, 100, 100)),
        7: compose(h_(lambda q: trap(q, True), 40, 90, 130, 130), lambda p: arrow(p, 180, 150, 230, 150),
                   h_(mouse_hole, 240, 80, 200, 145, 110, 80)),
        8: compose(h_(key, 50, 80, 140, 140), lambda p: arrow(p, 200, 150, 250, 150), h_(chest, 260, 80, 190, 124, 200, 130)),
        9: hint_code,
        10: compose(h_(shovel, 50, 80, 140, 140), lambda p: arrow(p, 200, 150, 250, 150),
                    h_(lambda q: stone(q, "Blue"), 320, 88, 70, 70), h_(earth_pot, 260, 120, 190, 105, 200, 110)),
        11: hint_bugs,
        12: hint_stones,
        13: compose(h_(handle, 50, 90, 120, 120), lambda p: arrow(p, 180, 150, 240, 150), h_(door, 270, 20, 140, 261, 150, 280),
                    h_(hand_socket, 282, 130, 40, 40, 70, 70)),
    }
    for n, draw in hints.items():
        out["TipPic1_%d" % n] = hint(draw)
    out["Level0Cover0"] = scene(220, 260, picture_cover, shadow=False)
    out["Level0Cover1"] = scene(220, 260, picture_cover, shadow=False)
    out["Level0Tip0"] = picture_tip(hint_dials)
    out["Level0Tip1"] = picture_tip(hint_bugs)
    return out
