"""Chapter 3, the fairground beyond the mill: rooms, props, close-ups, items and hints (red and gold)."""
import math

from svgart import claw_hammer, PALETTES, Pic, darker, lighter, mix, place
from chapter1 import picture_cover, picture_tip, item, scene, arrow, h_, compose, close_button

P = dict(PALETTES["3"])
P.update({"red": "#c8322c", "redl": "#e25a4a", "gold": "#eab530", "goldl": "#f6d56a", "cream": "#fbf0d6",
          "white": "#fff8ec", "ink": "#3a1a14", "leaf": "#5f9a3a", "leafl": "#86bf58", "bark": "#8a6038",
          "woodl": "#d2a266", "woodd": "#7a4e2a", "stone": "#a9a49c", "stoned": "#77726a", "metal": "#b0b0aa",
          "metald": "#6b6b66", "blue": "#3f6fb0", "sky": "#f9e2b4", "purple": "#8a4fa8", "pumpkin": "#e87f24",
          "water": "#6fb3d9", "green": "#4f9a4a", "night": "#3a2a4a"})


# ---- items and small motifs (100 x 100) ---------------------------------------------------------------
def stone(p):
    p.path("M14 70 C8 44 30 24 54 26 C80 28 94 48 88 70 C82 88 26 90 14 70 Z", P["stone"], grad=True)
    p.path("M30 44 C40 36 54 36 62 40", "none", outline=lighter(P["stone"], 0.5), sw=p.sw)


def saw(p):
    p.path("M8 40 L70 40 L70 64 L8 64 Z", P["metal"], grad=True)
    p.poly([(8 + i * 8 + d, 64 + (6 if d else 0)) for i in range(8) for d in (0, 4)][:16] + [(70, 64)], P["metal"])
    p.path("M68 32 L94 32 Q98 32 98 38 L98 70 Q98 76 92 76 L68 76 Z", P["red"])
    p.rect(76, 44, 14, 20, P["cream"], rx=5)


def handle(p):  # a crank handle: an L-shaped iron bar with a wooden grip
    p.path("M14 80 L14 26 L70 26", "none", outline=P["metald"], sw=p.sw * 5)
    p.path("M14 80 L14 26 L70 26", "none", outline=P["metal"], sw=p.sw * 3)
    p.rect(64, 14, 30, 24, P["red"], rx=8, grad=True)
    p.rect(4, 74, 20, 20, P["metald"], rx=3)


def pineapple(p):
    for dx in (-12, 0, 12):
        p.path("M50 36 L%g 4 L%g 36 Z" % (50 + dx, 56 + dx * 0.3), P["leaf"])
    p.ellipse(50, 64, 26, 32, P["gold"], grad=True)
    for i in range(-3, 4):
        p.line(30, 46 + i * 10, 70, 66 + i * 10, darker(P["gold"], 0.3), sw=p.sw * 0.6)
        p.line(70, 46 + i * 10, 30, 66 + i * 10, darker(P["gold"], 0.3), sw=p.sw * 0.6)


def paper(p, n):  # a folded note with a big numeral and a hint of its content
    p.path("M16 10 L76 10 L88 24 L88 92 L16 92 Z", P["cream"])
    p.path("M76 10 L76 24 L88 24", "none")
    if n == 1:
        for i in range(4):
            p.star(30 + i * 15, 34, 6, P["gold"] if i < 3 else P["white"], sw=1)
    else:
        p.ellipse(38, 34, 12, 10, P["pumpkin"], sw=1)
        p.ellipse(64, 34, 12, 10, P["pumpkin"], sw=1)
    p.text(52, 82, str(n), 40, P["ink"])


def note(p):  # 100 x 80: a folded note lying in the bucket (both notes show this one)
    p.path("M8 14 L80 6 L92 20 L94 70 L10 76 Z", P["cream"])
    for y in (30, 44, 58):
        p.line(22, y, 80, y - 4, darker(P["cream"], 0.35), sw=p.sw * 0.8)


def coin(p):
    p.circle(50, 50, 40, P["gold"], grad=True)
    p.circle(50, 50, 30, "none", outline=darker(P["gold"], 0.3), sw=p.sw)
    p.star(50, 50, 18, lighter(P["gold"], 0.4))


def hammer(p):
    claw_hammer(p, P["woodl"], P["metal"])


def screw(p):
    p.rect(42, 30, 16, 64, P["metal"], grad=True)
    for y in range(36, 92, 9):
        p.line(40, y, 60, y + 5, P["metald"], sw=p.sw)
    p.ellipse(50, 26, 32, 14, P["metal"], grad=True)
    p.line(36, 24, 64, 28, P["metald"], sw=p.sw * 1.6)


def plank(p):
    p.poly([(6, 58), (88, 24), (96, 38), (14, 72)], P["woodl"], grad=True)
    p.line(20, 60, 84, 34, darker(P["woodl"], 0.2), sw=p.sw * 0.6)
    for x, y in ((18, 62), (84, 34)):
        p.circle(x, y, 3, P["woodd"], outline=False)


def apple(p):
    p.path("M50 30 C30 18 8 30 12 56 C16 82 36 96 50 88 C64 96 84 82 88 56 C92 30 70 18 50 30 Z", P["red"], grad=True)
    p.path("M50 30 L54 10", "none", outline=P["bark"], sw=p.sw * 2)
    p.path("M54 18 C64 6 80 10 78 16 C70 24 60 22 54 18 Z", P["leaf"])
    p.ellipse(32, 46, 6, 10, lighter(P["red"], 0.4), outline=False)


def basket_key(p):  # a key whose bow is a little balloon
    p.rect(48, 58, 46, 10, P["gold"], rx=3)
    p.rect(72, 68, 8, 14, P["gold"], rx=1)
    p.rect(84, 68, 8, 20, P["gold"], rx=1)
    p.path("M30 70 L22 56 L38 56 Z", P["gold"])
    p.ellipse(30, 34, 24, 28, P["gold"], grad=True)
    p.ellipse(30, 34, 10, 28, "none", outline=darker(P["gold"], 0.3), sw=p.sw)
    p.line(30, 64, 48, 63, P["gold"], sw=p.sw * 3)


def axe(p):
    p.rect(14, 44, 70, 12, P["woodl"], rx=5, grad=True)
    p.path("M66 22 L92 14 Q100 50 92 86 L66 78 Z", P["metal"], grad=True)
    p.line(92, 16, 92, 84, lighter(P["metal"], 0.6), sw=p.sw)


def lighter_(p):  # a brass lighter with its flame
    p.rect(24, 42, 52, 52, P["gold"], rx=6, grad=True)
    p.rect(24, 30, 52, 16, P["metal"], rx=3)
    p.circle(64, 38, 5, P["metald"])
    flame(p, 38, 2, 24, 30)


def flame(p, x, y, w, h):
    p.path("M%g %g C%g %g %g %g %g %g C%g %g %g %g %g %g Z" % (
        x + w / 2, y, x + w, y + h * 0.5, x + w, y + h, x + w / 2, y + h, x, y + h, x, y + h * 0.5, x + w / 2, y),
        "#f39a2a", outline="#c25a14")
    p.ellipse(x + w / 2, y + h * 0.7, w * 0.22, h * 0.22, "#ffe27a", outline=False)


def star_(p, x, y, r, lit):
    if lit:
        p.star(x, y, r, P["gold"], grad=True)
        p.star(x, y, r * 0.45, P["goldl"], outline=False)
    else:
        p.star(x, y, r, "#5a4a5a", outline="#2e2330")


# ---- props -------------------------------------------------------------------------------------------
def big_tree(p, w=200, h=360):
    p.path("M84 360 L92 170 L108 170 L118 360 Z", P["bark"], grad=True)
    p.path("M100 220 L56 180 M100 200 L150 160", "none", outline=P["bark"], sw=p.sw * 5)
    for cx, cy, r in ((100, 100, 84), (46, 150, 48), (156, 140, 46), (100, 50, 56)):
        p.circle(cx, cy, r, P["leaf"])
    for cx, cy, r in ((80, 72, 22), (130, 120, 18)):
        p.circle(cx, cy, r, P["leafl"], outline=False)


def apple_tree(p):  # 200 x 340
    big_tree(p)
    for x, y in ((70, 100), (130, 70), (150, 150), (50, 160)):
        p.circle(x, y, 9, P["red"])


def lever(p):  # 220 x 30
    p.rect(0, 6, 220, 18, P["woodl"], rx=5, grad=True)
    p.line(10, 15, 210, 15, darker(P["woodl"], 0.2), sw=2)
    p.rect(0, 4, 36, 22, P["red"], rx=4)


def pivot(p):  # 50 x 50
    p.poly([(25, 4), (46, 46), (4, 46)], P["woodd"], grad=True)
    p.circle(25, 12, 4, P["metal"])


def stone_slot(p):  # 70 x 60: a shallow dish at the lever's end, waiting for a stone
    p.ellipse(35, 40, 32, 14, P["metald"])
    p.ellipse(35, 36, 24, 8, "#3b3430", outline=False)
    p.path("M30 24 L35 8 L40 24", "none", outline=P["gold"], sw=3)


def rope_v(p, w, h):
    p.rect(w / 2 - 2.5, 0, 5, h, "#d2b47a", sw=1)


def well(p):  # 150 x 110
    p.rect(20, 18, 6, 46, P["woodd"])
    p.rect(124, 18, 6, 46, P["woodd"])
    p.poly([(8, 24), (75, 2), (142, 24)], P["red"])
    p.rect(24, 30, 102, 6, P["woodd"])
    p.rect(16, 60, 118, 48, P["stone"], rx=6, grad=True)
    for y in (74, 90):
        p.line(18, y, 132, y, P["stoned"], sw=p.sw * 0.6)
    p.ellipse(75, 60, 59, 8, "#3a3a4e")


def bucket(p):
    p.path("M30 30 Q50 4 70 30", "none", outline=P["metald"], sw=p.sw * 1.6)
    p.path("M16 30 L84 30 L74 94 L26 94 Z", P["woodl"], grad=True)
    p.rect(14, 44, 72, 6, P["metald"], rx=2)
    p.rect(18, 78, 64, 6, P["metald"], rx=2)
    p.ellipse(50, 30, 34, 6, P["woodd"])


def crank(p):  # 100 x 100 winch with no handle: a square hole
    p.circle(50, 50, 40, P["woodl"], grad=True)
    p.circle(50, 50, 30, "none", outline=P["woodd"])
    for a, b in ((20, 50), (50, 20)):
        p.line(a, b, 100 - a, 100 - b, P["woodd"], sw=p.sw * 2)
    p.circle(50, 50, 10, P["metald"])
    p.rect(45, 45, 10, 10, "#2a2220", outline=False)


def handle_mask(p):  # 60 x 60: the square hole on the winch where a handle fits
    p.circle(30, 30, 20, P["metald"])
    p.rect(22, 22, 16, 16, "#2a2220", rx=2)


def tent(p):  # 140 x 110: a striped tent, a star on the flag
    p.path("M4 106 L20 40 L70 8 L120 40 L136 106 Z", P["white"], grad=True)
    for x1, x2 in ((20, 34), (48, 62), (76, 90), (104, 118)):
        p.poly([(70, 8), (x1, 106), (x2, 106)], P["red"], outline=False)
    p.path("M4 106 L20 40 L70 8 L120 40 L136 106 Z", "none", outline=darker(P["red"]))
    p.path("M54 106 L54 70 Q70 56 86 70 L86 106 Z", P["ink"])
    p.line(70, 8, 70, -2, P["woodd"], sw=2)
    p.star(70, 4, 7, P["gold"], sw=1)


def torn_poster(p):  # 80 x 80: a poster on a board, two torn gaps
    p.rect(4, 4, 72, 72, P["woodd"], rx=4)
    p.rect(10, 10, 60, 60, P["cream"], outline=darker(P["cream"], 0.3))
    p.path("M24 10 L56 10 L52 24 L44 18 L36 28 L28 20 Z", P["woodd"], outline=False)
    p.path("M26 70 L30 52 L38 60 L46 50 L54 58 L56 70 Z", P["woodd"], outline=False)
    p.star(40, 38, 10, P["gold"], sw=1)


def booth(p):  # 140 x 110: the coin game box, a cabinet with a screen and a slot
    p.rect(10, 16, 120, 92, P["red"], rx=8, grad=True)
    p.rect(4, 4, 132, 18, P["gold"], rx=6)
    for x in range(16, 130, 16):
        p.circle(x, 13, 3, P["white"], outline=False)
    p.rect(26, 32, 88, 30, "#1f2a2a", rx=4)
    for i in range(4):
        p.rect(26 + i * 24, 72, 16, 14, P["cream"], rx=3)
    p.rect(62, 92, 16, 6, "#1f1f1f", rx=2)


def coin_cup(p):  # 70 x 50: the top token is an image of its own, gone once the coin is taken
    p.path("M6 10 L64 10 L56 46 L14 46 Z", P["metal"], grad=True)
    for x, y in ((24, 12), (48, 12)):
        p.ellipse(x, y, 9, 4, P["gold"], sw=1)


def coin_token(p):  # 22 x 12
    p.ellipse(11, 6, 9, 4, P["gold"], sw=1)


def pumpkin(p, w=90, h=80):
    p.ellipse(w / 2, h * 0.58, w * 0.46, h * 0.4, P["pumpkin"], grad=True)
    for dx in (-0.22, 0, 0.22):
        p.ellipse(w / 2 + dx * w, h * 0.58, w * 0.12, h * 0.4, "none", outline=darker(P["pumpkin"], 0.3), sw=p.sw * 0.7)
    p.rect(w / 2 - 4, h * 0.06, 8, h * 0.16, P["leaf"], rx=2)


def hammer_on(p):  # 80 x 50
    with place(p, 0, 0, 80, 50, 100, 100, rotate=90) as q:
        hammer(q)


def tile_board(p):  # 170 x 120: a board of little coloured tiles behind a web
    p.rect(4, 4, 162, 112, P["woodd"], rx=6)
    p.rect(12, 12, 146, 96, P["cream"], rx=3)
    cols = [P["red"], P["gold"], P["blue"], P["green"], P["purple"]]
    for r in range(4):
        for c in range(6):
            p.rect(18 + c * 23, 16 + r * 23, 18, 18, cols[(r * 2 + c) % 5], rx=3, sw=1)
    p.circle(14, 14, 5, P["metal"])
    p.circle(156, 14, 5, P["metal"])
    p.circle(156, 106, 5, P["metal"])


def tile_board_cleared(p):  # 170 x 120: the board once every pair is matched: empty, the screw out
    p.rect(4, 4, 162, 112, P["woodd"], rx=6)
    p.rect(12, 12, 146, 96, P["cream"], rx=3)
    for r in range(4):
        for c in range(6):
            p.rect(18 + c * 23, 16 + r * 23, 18, 18, darker(P["cream"], 0.08), rx=3, outline=False)
    p.circle(14, 14, 5, P["metal"])
    p.circle(156, 14, 5, P["metal"])
    p.circle(156, 106, 5, P["metal"])
    p.circle(14, 106, 5, P["dark"] if "dark" in P else darker(P["woodd"]))


def cobweb(p):  # 170 x 120
    c = "#f4f0ec"
    for a in range(0, 360, 40):
        p.line(85, 60, 85 + math.cos(math.radians(a)) * 90, 60 + math.sin(math.radians(a)) * 70, c, sw=1.6)
    for r in (14, 28, 44, 60):
        pts = [(85 + math.cos(math.radians(a)) * r * 1.3, 60 + math.sin(math.radians(a)) * r) for a in range(0, 361, 40)]
        p.polyline(pts, c, sw=1.4)


def car(p):  # 180 x 100: a bumper car
    p.path("M10 70 Q10 40 40 36 L70 20 L130 20 Q150 24 160 40 Q176 44 172 70 Z", P["blue"], grad=True)
    p.rect(4, 66, 172, 16, P["ink"], rx=8)
    p.circle(44, 86, 12, "#333333")
    p.circle(140, 86, 12, "#333333")
    p.line(100, 36, 86, 10, P["metald"], sw=3)
    p.star(90, 54, 10, P["gold"], sw=1)


def brake(p):  # 60 x 50: a brake lever, stuck
    p.rect(20, 34, 36, 14, P["metald"], rx=3)
    p.line(30, 38, 16, 6, P["metal"], sw=8)
    p.circle(16, 6, 6, P["red"], sw=1.5)


def gate(p):  # 110 x 160: a gate in a fence, out to the field
    p.rect(4, 10, 12, 150, P["woodd"])
    p.rect(94, 10, 12, 150, P["woodd"])
    p.path("M16 40 Q55 10 94 40 L94 150 L16 150 Z", P["leafl"], outline=False)
    for x in range(24, 94, 14):
        p.rect(x, 40, 8, 110, P["woodl"], rx=2)
    p.rect(16, 60, 78, 8, P["woodd"])
    p.rect(16, 120, 78, 8, P["woodd"])


def ring_stand(p):  # 90 x 90
    p.rect(10, 74, 70, 12, P["woodd"], rx=3)
    for x, col in ((25, P["red"]), (45, P["gold"]), (65, P["blue"])):
        p.rect(x - 3, 20, 6, 56, P["woodl"])
    for i, (w, col) in enumerate(((36, P["red"]), (28, P["gold"]), (20, P["blue"]))):
        p.ellipse(25, 68 - i * 10, w / 2, 5, col, sw=1.4)


def dead_branch(p):  # 120 x 60
    p.path("M0 24 L90 26 L120 8 L112 22 L120 40 L92 36 L0 34 Z", "#7a6a58", grad=True)
    p.line(40, 26, 52, 6, "#6a5a48", sw=3)


def edge_axe(p):  # 90 x 70: an axe stuck in a stump
    p.ellipse(45, 52, 40, 14, P["woodd"])
    p.rect(5, 40, 80, 12, P["woodl"], outline=False)
    p.ellipse(45, 40, 40, 12, P["woodl"])
    with place(p, 20, -4, 56, 56, rotate=-60) as q:
        axe(q)


def balloon(p):  # 220 x 260
    p.path("M110 4 C170 4 214 50 210 110 C206 160 150 200 130 214 L90 214 C70 200 14 160 10 110 C6 50 50 4 110 4 Z", P["red"], grad=True)
    for k in (-1, 1):
        p.path("M110 4 C%g 50 %g 160 %g 214" % (110 + k * 60, 110 + k * 56, 110 + k * 20), "none", outline=P["gold"], sw=p.sw * 4)
    p.path("M110 4 L110 214", "none", outline=P["goldl"], sw=p.sw * 4)
    for x in (90, 130):
        p.line(x, 214, x - (110 - x) * 0.3, 258, P["woodd"], sw=2)


def basket(p):  # 160 x 90
    p.rect(10, 10, 140, 76, P["woodl"], rx=6, grad=True)
    for y in (30, 50, 70):
        p.line(12, y, 148, y, darker(P["woodl"], 0.25), sw=2)
    for x in range(26, 150, 20):
        p.line(x, 12, x, 84, darker(P["woodl"], 0.15), sw=1.4)
    p.rect(4, 4, 152, 12, P["woodd"], rx=5)


def padlock(p):
    p.path("M30 46 L30 30 Q30 10 50 10 Q70 10 70 30 L70 46", "none", outline=P["metald"], sw=p.sw * 3.6)
    p.rect(18, 42, 64, 50, P["gold"], rx=8, grad=True)
    p.circle(50, 62, 7, P["ink"], outline=False)
    p.rect(47, 62, 6, 16, P["ink"], outline=False)


def burner(p):  # 70 x 50
    p.rect(10, 20, 50, 26, P["metald"], rx=4, grad=True)
    p.rect(20, 6, 30, 16, P["metal"], rx=3)
    for x in (24, 35, 46):
        p.circle(x, 6, 3, "#333333", outline=False)


def cursor(p):  # 60 x 50
    p.path("M4 16 L34 16 L34 4 L58 25 L34 46 L34 34 L4 34 Z", P["gold"], grad=True)


def shrine(p):  # 100 x 80
    p.rect(20, 30, 60, 46, P["woodl"], grad=True)
    p.poly([(8, 34), (50, 4), (92, 34)], P["red"])
    p.path("M36 76 L36 52 Q50 40 64 52 L64 76 Z", P["ink"])
    p.ellipse(50, 70, 12, 5, P["gold"])


def fairy(p):  # 70 x 90
    for k in (-1, 1):
        p.ellipse(35 + k * 18, 36, 16, 24, "#d8f0ff", extra=' opacity="0.9"')
    p.path("M24 84 L35 44 L46 84 Z", "#f08cc0")
    p.circle(35, 34, 11, "#f6d6b8")
    p.path("M24 30 Q35 14 46 30 Q40 22 35 24 Q30 22 24 30 Z", P["gold"])
    p.line(48, 50, 62, 30, P["gold"], sw=2)
    p.star(62, 28, 6, P["goldl"], sw=1)


def rainbow(p):  # 260 x 50
    for i, c in enumerate((P["red"], "#f39a2a", P["gold"], P["green"], P["blue"], P["purple"])):
        r = 126 - i * 7
        p.path("M%g 50 A%g %g 0 0 1 %g 50" % (130 - r, r, 46 - i * 6, 130 + r), "none", outline=c, sw=7)


def crate(p):  # 110 x 90
    p.rect(6, 6, 98, 80, P["woodl"], grad=True)
    p.rect(6, 6, 98, 80, "none", outline=P["woodd"], sw=6)
    p.line(10, 10, 100, 82, P["woodd"], sw=6)


def ring_bg(p):  # 640 x 420
    p.rect(0, 0, 640, 420, P["cream"], rx=16, outline=P["red"], sw=6, grad=True)
    for x in range(0, 640, 80):
        p.poly([(x, 0), (x + 40, 0), (x + 20, 30)], P["red"], outline=False)
        p.poly([(x + 40, 0), (x + 80, 0), (x + 60, 30)], P["gold"], outline=False)
    p.rect(6, 350, 628, 64, P["woodl"], rx=10, outline=False)


def pole(p, goal=False):  # 130 x 220
    p.ellipse(65, 206, 60, 12, P["woodd"])
    p.rect(59, 10, 12, 196, P["gold"] if goal else P["woodl"], rx=5, grad=True)
    p.circle(65, 10, 9, P["red"] if goal else P["woodd"])
    if goal:
        p.poly([(71, 4), (108, 14), (71, 26)], P["red"])
        p.star(84, 15, 6, P["gold"], sw=1)


def goal_sign(p):  # 160 x 50: three rings stacked, an arrow down
    p.rect(4, 4, 152, 42, P["cream"], rx=8, outline=P["red"])
    for i, (w, c) in enumerate(((36, P["red"]), (28, P["gold"]), (20, P["blue"]))):
        p.ellipse(50, 38 - i * 9, w / 2, 4.5, c, sw=1.2)
    p.line(50, 8, 50, 36, P["woodd"], sw=2)
    arrow(p, 100, 12, 120, 30)
    p.star(134, 25, 8, P["gold"], sw=1)


RING_COL = {0: P["red"], 1: P["gold"], 2: P["blue"]}


def ring(p, n, w):  # 124 / 100 / 76 x 44
    c = RING_COL[n]
    p.ellipse(w / 2, 22, w / 2 - 3, 18, c, grad=True)
    p.ellipse(w / 2, 20, w / 2 - 18, 6, "#2a1a14", extra=' opacity="0.45"', outline=False)
    for i in range(n + 1):  # dots tell the sizes apart beside their colours
        p.circle(w / 2 - n * 6 + i * 12, 32, 3, P["white"], outline=False)


def poster_bg(p):  # 600 x 420: the tent wall where the poster hangs
    p.rect(0, 0, 600, 420, P["white"], rx=16, outline=darker(P["red"]), sw=4)
    for x in range(0, 600, 60):
        p.rect(x, 4, 30, 412, P["red"], outline=False)


def poster_frame(p):  # 300 x 300: the poster; its middle column is two torn squares
    p.rect(2, 2, 296, 296, P["gold"], rx=6, grad=True)
    p.rect(14, 14, 272, 272, P["night"], outline=darker(P["gold"]))
    for x, y in ((40, 60), (260, 80), (40, 240), (250, 250), (60, 150), (240, 160)):
        p.star(x, y, 10, P["goldl"], sw=1)
    p.rect(75, 0, 150, 300, "#5a4030", outline=False)


def piece_slot(p):  # 150 x 150
    p.rect(2, 2, 146, 146, "#5a4030", outline="#3a2a1c")
    p.rect(12, 12, 126, 126, "none", outline="#8a7060", sw=2, extra=' stroke-dasharray="8 6"')


def piece1(p):  # the top piece: a big star over the tent's peak
    p.rect(2, 2, 146, 146, P["night"], outline=P["gold"])
    p.star(75, 62, 46, P["gold"], grad=True)
    p.poly([(40, 150), (75, 118), (110, 150)], P["red"])


def piece2(p):  # the bottom piece: the striped tent
    p.rect(2, 2, 146, 146, P["night"], outline=P["gold"])
    p.poly([(75, 0), (6, 146), (144, 146)], P["white"])
    for x1, x2 in ((20, 44), (64, 86), (106, 130)):
        p.poly([(75, 0), (x1, 146), (x2, 146)], P["red"], outline=False)


def gamebox_bg(p):  # 700 x 440
    p.rect(0, 0, 700, 440, P["red"], rx=20, outline=darker(P["red"]), sw=5, grad=True)
    p.rect(16, 16, 668, 408, "none", outline=P["gold"], sw=4)
    for x in range(40, 680, 40):
        p.circle(x, 28, 5, P["goldl"], outline=False)
        p.circle(x, 412, 5, P["goldl"], outline=False)


def screen(p):  # 600 x 90
    p.rect(2, 2, 596, 86, "#1a2422", rx=10, outline=P["metald"], sw=4)
    p.rect(12, 12, 576, 66, "#22332f", rx=6, outline=False)


def symbol_key(p):  # 64 x 64, the label comes from the template
    p.rect(4, 4, 56, 56, P["cream"], rx=10, grad=True)
    p.rect(8, 8, 48, 44, lighter(P["cream"], 0.3), rx=8, outline=False)


def coin_slot(p):  # 90 x 60
    p.rect(4, 4, 82, 52, P["metald"], rx=8, grad=True)
    p.rect(38, 14, 14, 32, "#111111", rx=3)
    p.circle(20, 30, 8, P["gold"], sw=1.5)


def prize(p):  # 70 x 70: a gold star medal
    p.poly([(22, 4), (34, 30), (46, 4)], P["blue"])
    p.star(35, 42, 26, P["gold"], grad=True)


TILE_SHAPES = ("circle", "triangle", "diamond", "star", "hexagon", "moon", "square")
TILE_COL_A = (P["red"], P["gold"], P["blue"], P["green"], P["purple"], "#e87f24", "#2f9aa0")
TILE_COL_B = ("#7a2a8a", P["red"], P["green"], P["blue"], P["gold"], "#2f9aa0", "#e87f24")


def tile_shape(p, shape, c, cx=32, cy=32, r=18):
    if shape == "circle":
        p.circle(cx, cy, r, c)
    elif shape == "triangle":
        p.poly([(cx, cy - r), (cx + r, cy + r * 0.8), (cx - r, cy + r * 0.8)], c)
    elif shape == "diamond":
        p.poly([(cx, cy - r), (cx + r, cy), (cx, cy + r), (cx - r, cy)], c)
    elif shape == "star":
        p.star(cx, cy, r * 1.1, c)
    elif shape == "hexagon":
        p.poly([(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))) for a in range(0, 360, 60)], c)
    elif shape == "moon":  # a crescent: the disc with a bite of the tile's face taken out
        p.circle(cx, cy, r, c)
        p.circle(cx + r * 0.55, cy - r * 0.3, r * 0.8, P["cream"], outline=False)
    else:
        p.rect(cx - r * 0.85, cy - r * 0.85, r * 1.7, r * 1.7, c, rx=3)


def tile(p, k):  # 64 x 64: tiles 0-6 plain shapes, 7-13 the same shapes in other colours, striped
    shape = TILE_SHAPES[k % 7]
    p.rect(3, 3, 58, 58, P["cream"], rx=9, grad=True)
    if k < 7:
        tile_shape(p, shape, TILE_COL_A[k])
    else:
        tile_shape(p, shape, TILE_COL_B[k - 7])
        p.line(14, 54, 50, 54, P["ink"], sw=3)  # the second set's mark: a bar under the shape
        p.circle(52, 12, 4, P["ink"], outline=False)


FACES = ("A", "B", "C", "D")


def face(p, k):  # 90 x 90: a carved pumpkin face, each with its own eyes and its letter
    p.circle(45, 45, 40, P["pumpkin"], grad=True)
    dark = "#3a1a08"
    if k == 0:
        for x in (30, 60):
            p.circle(x, 28, 7, dark, outline=False)
    elif k == 1:
        for x in (30, 60):
            p.poly([(x, 20), (x + 8, 34), (x - 8, 34)], dark, outline=False)
    elif k == 2:
        for x in (30, 60):
            p.rect(x - 7, 21, 14, 14, dark, outline=False)
    else:
        for x in (30, 60):
            p.star(x, 28, 9, dark, outline=False)
    p.path("M24 44 Q45 60 66 44 Q45 52 24 44 Z", dark, outline=False)
    p.circle(45, 72, 12, P["cream"], outline=dark, sw=2)
    p.text(45, 79, FACES[k], 19, dark)


def pumpkin_bg(p):  # 560 x 360: the big pumpkin lock
    p.ellipse(280, 200, 270, 156, P["pumpkin"], grad=True)
    p.raw('<clipPath id="pk"><ellipse cx="280" cy="200" rx="266" ry="152"/></clipPath><g clip-path="url(#pk)">')
    for dx in (-200, -100, 0, 100, 200):  # ribs kept inside the pumpkin
        p.ellipse(280 + dx, 200, 60 + abs(dx) * 0.2, 160, "none", outline=darker(P["pumpkin"], 0.25), sw=3)
    p.raw("</g>")
    p.rect(264, 20, 32, 40, P["leaf"], rx=6)


def lid(p):  # 200 x 60
    p.path("M6 56 Q100 -10 194 56 Z", P["pumpkin"], grad=True)
    p.rect(90, 0, 20, 20, P["leaf"], rx=4)


def big_paper1(p):  # 480 x 300: eleven stars, the first seven lit
    p.path("M10 10 L470 6 L474 290 L6 294 Z", P["cream"], outline=darker(P["cream"], 0.4))
    with place(p, 160, 20, 160, 100, 140, 110) as q:
        tent(q)
    for i in range(11):
        star_(p, 34 + i * 41, 190, 18, i < 7)
    for i in range(11):
        p.text(34 + i * 41, 240, str(i + 1), 16, P["ink"], weight="normal")


def big_paper2(p):  # 480 x 300: the two pumpkins' faces in order
    p.path("M10 10 L470 6 L474 290 L6 294 Z", P["cream"], outline=darker(P["cream"], 0.4))
    for row, (code, y) in enumerate(((( 2, 0, 3), 30), ((1, 3, 0), 160))):
        with place(p, 30, y, 110, 100, 90, 80) as q:
            pumpkin(q)
        arrow(p, 150, y + 50, 180, y + 50)
        p.text(85, y + 62, "←" if row == 0 else "→", 36, P["ink"])
        for i, k in enumerate(code):
            with place(p, 200 + i * 90, y + 6, 86, 86, 90, 90) as q:
                face(q, k)


def field_bg(p):  # 1136 x 640: the field beyond the fair, the balloon's launching ground
    p.rect(0, 0, 1136, 420, P["sky"], outline=False, grad=True)
    p.circle(180, 110, 50, "#fff1a8", outline=False)
    for cx, cy, r in ((200, 520, 320), (700, 560, 420), (1100, 520, 260)):
        p.circle(cx, cy, r, "#a9c86a", outline=False)
    p.rect(0, 440, 1136, 200, "#7ea848", outline=False, grad=True)
    for x in range(0, 1136, 90):
        p.rect(x + 10, 400, 10, 60, P["woodd"], outline=False)
    p.rect(0, 414, 1136, 8, P["woodd"], outline=False)


def tent_bg(p):  # 1136 x 640: inside the star tent
    p.rect(0, 0, 1136, 470, P["night"], outline=False, grad=True)
    for x in range(0, 1136, 142):
        p.poly([(568, -40), (x, 470), (x + 71, 470)], "#4a3660", outline=False)
    p.rect(0, 460, 1136, 180, "#b8433a", outline=False, grad=True)
    p.ellipse(568, 560, 380, 60, "#d9b060", outline="#8a6a2a", sw=4)
    p.raw('<polygon points="520,0 616,0 820,560 316,560" fill="#fff3c8" opacity="0.10"/>')


def tiles_bg(p):  # 800 x 500: the board's frame, the tiles lie on its left, the close cross on the right
    p.rect(0, 0, 800, 500, P["woodd"], rx=18, outline=darker(P["woodd"]), sw=5, grad=True)
    p.rect(12, 14, 664, 472, "#efe2c4", rx=8, outline=darker(P["woodd"], 0.2))
    for x, y in ((740, 120), (740, 440)):
        p.circle(x, y, 8, P["metal"])


def anim_card(p):  # 1136 x 640: the fairground the balloon rises over (the cut-scene moves the one balloon)
    fair_room(p)
    p.circle(140, 120, 60, "#fff1a8", outline=False)
    for x, s in ((60, 1.5), (300, 1.2), (760, 1.4)):
        with place(p, x, 560 - 110 * s, 140 * s, 110 * s, 140, 110) as q:
            tent(q)


def hint(draw):
    def make():
        p = Pic(480, 300, stroke=3)
        p.rect(4, 4, 472, 292, P["cream"], rx=18, outline=P["woodd"])
        draw(p)
        return p
    return make


def bg(draw, w=1136, h=640):
    def make():
        p = Pic(w, h, stroke=3)
        draw(p)
        return p
    return make


def lever_scene(p, stone_on=False):  # 480 x 300 hint scene: stone on one end, saw on the other
    with place(p, 60, 170, 360, 49, 220, 30) as q:
        lever(q)
    with place(p, 215, 210, 50, 50, 50, 50) as q:
        pivot(q)
    if stone_on:
        with place(p, 60, 120, 70, 56, 100, 100) as q:
            stone(q)


def fair_room(p):  # 1136 x 640: the fairground: sky, bunting, a far big wheel, stalls' backs, red-gold ground
    p.rect(0, 0, 1136, 640, P["sky"], outline=False, grad=True)
    p.circle(960, 300, 190, "none", outline="#d9b886", sw=10)  # the far big wheel
    for a in range(0, 360, 30):
        p.line(960, 300, 960 + 190 * math.cos(math.radians(a)), 300 + 190 * math.sin(math.radians(a)), "#e2c79c", sw=4)
    for a in range(0, 360, 30):
        p.circle(960 + 190 * math.cos(math.radians(a)), 300 + 190 * math.sin(math.radians(a)), 12, "#e8a07a", outline=False)
    for i in range(6):  # distant stall roofs, striped
        x = i * 200 - 40
        p.rect(x, 300, 170, 110, "#efd2a2", outline=False)
        for k in range(0, 170, 34):
            p.poly([(x + k, 300), (x + k + 17, 300), (x + k + 8, 326)], P["redl"] if i % 2 else "#e0b050", outline=False)
    for y0 in (30, 90):  # bunting strung across the sky
        pts = [(x, y0 + 26 * math.sin(x / 1136 * math.pi)) for x in range(0, 1137, 40)]
        p.polyline(pts, P["woodd"], sw=2)
        for i, (x, y) in enumerate(pts[:-1]):
            p.poly([(x + 4, y + 1), (x + 36, y + 2), (x + 20, y + 26)], (P["red"], P["gold"], P["blue"])[i % 3], sw=1.2)
    # A lane climbs between the stalls to a rise at the back, where the freed car comes to rest.
    p.poly([(470, 402), (700, 402), (626, 270), (546, 270)], "#d9b27a", outline=False)
    p.ellipse(586, 270, 84, 12, "#d9b27a", outline=False)
    p.rect(0, 400, 1136, 240, P["floor"], outline=False, grad=True)
    for x in range(-200, 1300, 120):  # boards of the fair's ground
        p.line(568 + (x - 568) * 0.35, 400, x, 640, P["floor2"], sw=3)
    p.rect(0, 396, 1136, 10, P["gold"], outline=False)


def pictures():
    out = {"Mission3Room": bg(fair_room)}
    items = {"M4Stone": stone, "M4Saw": saw, "M4Handle": handle, "M4Pineapple": pineapple,
             "M4Paper1": lambda p: paper(p, 1), "M4Paper2": lambda p: paper(p, 2), "M4Coin": coin,
             "M4Hummer": hammer, "M4Screw": screw, "M4Seesaw": plank, "M4Apple": apple, "M4Key": basket_key,
             "M4EdgeAxe": axe, "M4Lighter": lighter_}
    for n, d in items.items():
        out[n] = item(d)
    s = scene
    out.update({
        "M3BigTree": s(200, 360, big_tree), "M3Saw": s(64, 64, saw, 100, 100, shadow=False),
        "M3Lever": s(220, 30, lever, shadow=False), "M3Pivot": s(50, 50, pivot, shadow=False),
        "M3StoneOn": s(50, 40, stone, 100, 100, shadow=False), "M3StoneSlot": s(70, 60, stone_slot, shadow=False),
        "M3SawRope": s(6, 90, lambda p: rope_v(p, 6, 90), shadow=False),
        "M3StoneGround": s(60, 45, stone, 100, 100), "M3Well": s(150, 110, well),
        "M3BucketRope": s(6, 150, lambda p: rope_v(p, 6, 150), shadow=False),
        "M3Bucket": s(70, 70, bucket, 100, 100, shadow=False), "M3PineappleIn": s(50, 50, pineapple, 100, 100, shadow=False),
        "M3Paper": s(50, 40, note, 100, 80, shadow=False),
        "M3Crank": s(60, 60, crank, 100, 100, shadow=False), "M3HandleMask": s(60, 60, handle_mask, shadow=False),
        "M3Tent": s(140, 110, tent), "M3TornPoster": s(80, 80, torn_poster, shadow=False),
        "M3Booth": s(140, 110, booth), "M3CoinCup": s(70, 50, coin_cup, shadow=False),
        "M3CoinToken": s(22, 12, coin_token, shadow=False),
        "M3Pumpkin": s(90, 80, pumpkin), "M3HammerOn": s(80, 50, hammer_on, shadow=False),
        "M3TileBoard": s(170, 120, tile_board, shadow=False),
        "M3TileBoardCleared": s(170, 120, tile_board_cleared, shadow=False), "M3Cobweb": s(170, 120, cobweb, shadow=False),
        "M3Car": s(180, 100, car), "M3Brake": s(60, 50, brake, shadow=False), "M3Gate": s(110, 160, gate, shadow=False),
        "M3RingStand": s(90, 90, ring_stand), "M3TentBg": bg(tent_bg),
        "M3StarOff": s(56, 56, lambda p: star_(p, 28, 29, 25, False), shadow=False),
        "M3StarOn": s(56, 56, lambda p: star_(p, 28, 29, 25, True), shadow=False),
        "M3DeadBranch": s(120, 60, dead_branch, shadow=False), "M3EdgeAxe": s(90, 70, edge_axe, shadow=False),
        "M3Back": s(140, 70, lambda p: (p.rect(4, 8, 132, 56, P["woodl"], rx=14, grad=True),
                                         p.path("M30 36 L58 16 L58 28 L108 28 L108 44 L58 44 L58 56 Z", P["cream"]))),
        "M3FieldBg": bg(field_bg), "M3Balloon": s(220, 260, balloon, shadow=False), "M3Basket": s(160, 90, basket),
        "M3Padlock": s(60, 60, padlock, 100, 100, shadow=False), "M3Burner": s(70, 50, burner, shadow=False),
        "M3Flame": s(50, 60, lambda p: flame(p, 5, 2, 40, 56), shadow=False), "M3Cursor": s(60, 50, cursor, shadow=False),
        "M3AppleTree": s(200, 340, apple_tree, 200, 360), "M3AppleOn": s(50, 50, apple, 100, 100, shadow=False),
        "M3Shrine": s(100, 80, shrine), "M3Fairy": s(70, 90, fairy, shadow=False), "M3Rainbow": s(260, 50, rainbow, shadow=False),
        "M3KeyOn": s(50, 40, basket_key, 100, 100, shadow=False), "M3Crate": s(110, 90, crate),
        "M3LighterOn": s(50, 50, lighter_, 100, 100, shadow=False), "M3RingBg": s(640, 420, ring_bg, shadow=False),
        "M3Pole": s(130, 220, pole, shadow=False), "M3PoleGoal": s(130, 220, lambda p: pole(p, True), shadow=False),
        "M3GoalSign": s(160, 50, goal_sign, shadow=False),
        "M3Ring0": s(124, 44, lambda p: ring(p, 0, 124), shadow=False),
        "M3Ring1": s(100, 44, lambda p: ring(p, 1, 100), shadow=False),
        "M3Ring2": s(76, 44, lambda p: ring(p, 2, 76), shadow=False),
        "M3PosterBg": s(600, 420, poster_bg, shadow=False), "M3PosterFrame": s(300, 300, poster_frame, shadow=False),
        "M3PieceSlot": s(150, 150, piece_slot, shadow=False), "M3Piece1": s(150, 150, piece1, shadow=False),
        "M3Piece2": s(150, 150, piece2, shadow=False), "M3GameBoxBg": s(700, 440, gamebox_bg, shadow=False),
        "M3Screen": s(600, 90, screen, shadow=False), "M3SymbolKey": s(64, 64, symbol_key, shadow=False),
        "M3CoinSlot": s(90, 60, coin_slot, shadow=False), "M3Close": s(72, 72, close_button),
        "M3Prize": s(70, 70, prize, shadow=False), "M3TilesBg": s(800, 500, tiles_bg, shadow=False),
        "M3Screw": s(60, 60, screw, 100, 100, shadow=False),
        "M3PumpkinBg": s(560, 360, pumpkin_bg), "M3Lid": s(200, 60, lid, shadow=False),
        "M4Paper1Big": bg(big_paper1, 480, 300), "M4Paper2Big": bg(big_paper2, 480, 300),
        "Anim2Card": bg(anim_card),
    })
    for k in range(14):
        out["M3Tile%d" % k] = s(64, 64, lambda p, k=k: tile(p, k), shadow=False)
    for k in range(4):
        out["M3Face%d" % k] = s(90, 90, lambda p, k=k: face(p, k), shadow=False)
    A = lambda x1, x2, y=150: (lambda p: arrow(p, x1, y, x2, y))
    hints = {
        1: compose(h_(stone, 30, 60, 110, 110), A(150, 190, 110), lambda p: lever_scene(p)),
        2: compose(lambda p: lever_scene(p, True), h_(saw, 330, 40, 110, 110), lambda p: arrow(p, 100, 60, 100, 110)),
        3: compose(h_(saw, 50, 80, 140, 140), A(200, 250), h_(dead_branch, 270, 100, 180, 90, 120, 60)),
        4: compose(h_(handle, 50, 80, 140, 140), A(200, 250), h_(crank, 280, 70, 160, 160)),
        5: compose(lambda p: [star_(p, 34 + i * 41, 150, 18, i < 7) for i in range(11)]),
        6: compose(h_(coin, 50, 80, 140, 140), A(200, 250), h_(booth, 270, 70, 180, 141, 140, 110)),
        7: compose(h_(pineapple, 50, 80, 140, 140), A(200, 250), h_(bucket, 280, 70, 160, 160)),
        8: compose(h_(lambda q: paper(q, 2), 40, 70, 160, 160), A(210, 250), h_(pumpkin, 270, 80, 180, 160, 90, 80)),
        9: compose(h_(hammer, 50, 80, 140, 140), A(200, 250), h_(brake, 280, 80, 160, 133, 60, 50)),
        10: compose(lambda p: [tile(q, k) for q, k in []],
                    *[h_(lambda q, k=k: tile(q, k), x, 100, 90, 90, 64, 64) for k, x in ((3, 40), (3, 140), (10, 260), (10, 360))],
                    lambda p: p.text(120, 230, "=", 44, P["green"]), lambda p: p.text(340, 230, "=", 44, P["green"])),
        11: compose(h_(screw, 20, 100, 100, 100), A(120, 150),
                    h_(lever_scene, 150, 60, 200, 125, 480, 300), A(340, 368),
                    h_(plank, 385, 100, 85, 85)),
        12: compose(h_(plank, 50, 80, 140, 140), A(200, 250), h_(apple_tree, 300, 20, 150, 255, 200, 360)),
        13: compose(h_(apple, 50, 80, 140, 140), A(200, 250), h_(fairy, 290, 40, 140, 180, 70, 90)),
        14: compose(h_(axe, 50, 80, 140, 140), A(200, 250), h_(crate, 280, 80, 170, 139, 110, 90)),
        15: compose(h_(basket_key, 20, 60, 110, 110), h_(lighter_, 20, 170, 110, 110), A(150, 210),
                    h_(balloon, 260, 20, 150, 177, 220, 260), h_(basket, 285, 196, 100, 56, 160, 90)),
        16: compose(h_(piece1, 40, 70, 100, 100, 150, 150), h_(piece2, 40, 180, 100, 100, 150, 150), A(160, 220),
                    h_(poster_frame, 250, 40, 220, 220, 300, 300), h_(piece1, 305, 40, 110, 110, 150, 150),
                    h_(piece2, 305, 150, 110, 110, 150, 150)),
        17: compose(*[h_(lambda q, g=g: pole(q, g), x, 40, 130, 220, 130, 220) for x, g in ((30, False), (175, False), (320, True))],
                    *[h_(lambda q, n=n, w=w: ring(q, n, w), 385 - w * 0.42, 220 - n * 26, w * 0.85, 37, w, 44)
                      for n, w in ((0, 124), (1, 100), (2, 76))]),
    }
    for n, d in hints.items():
        out["TipPic3_%d" % n] = hint(d)
    # Picture clues: the stars to light, the paper's code on the pumpkins.
    out["Level2Tip0"], out["Level2Tip1"] = picture_tip(hints[5]), picture_tip(hints[8])
    out["Level2Cover0"] = out["Level2Cover1"] = s(220, 260, picture_cover, shadow=False)
    return out
