"""Chapter 2, the windmill garden: rooms, props, close-ups, items and hint pictures (green garden)."""
from svgart import PALETTES, Pic, darker, lighter, mix, place
from chapter1 import picture_cover, picture_tip, item, scene, arrow, h_, compose, close_button

P = dict(PALETTES["2"])
P.update({"leaf": "#5f9a3a", "leafl": "#86bf58", "leafd": "#3f6f27", "bark": "#8a6038", "barkd": "#664526",
          "woodl": "#c89a64", "woodd": "#7a5430", "stone": "#b8b4a8", "stoned": "#8a857a", "red": "#d2483e",
          "gold": "#e9b93c", "blue": "#4f86c0", "water": "#6fb3d9", "cream": "#f7efd6", "white": "#fbf8ee",
          "metal": "#a9aca6", "metald": "#6b6e6a", "ink": "#2f3a22", "pink": "#e98bb0", "purple": "#9b6bb8",
          "biscuit": "#d9a55a", "rope": "#d2b47a", "mill": "#efe6cf"})


# ---- motifs ----------------------------------------------------------------------------------------
def knife(p):  # 100 x 100, blade up-left
    p.path("M8 70 L62 34 Q74 28 80 36 L24 78 Z", P["metal"], grad=True)
    p.line(16, 70, 64, 38, lighter(P["metal"], 0.5), sw=p.sw * 0.8)
    p.poly([(62, 34), (80, 36), (96, 22), (88, 14), (70, 24)], P["woodd"])


def lollipop(p):
    p.rect(46, 52, 8, 46, P["white"], rx=3)
    p.circle(50, 36, 30, P["pink"], grad=True)
    p.path("M50 36 m-20 0 a20 20 0 1 1 20 20 a12 12 0 1 1 -12 -12 a5 5 0 1 1 5 5", "none", outline=P["white"], sw=p.sw * 1.8)


def food_bag(p):  # a sack of seeds tied at the top
    p.path("M22 30 L78 30 L90 88 Q50 98 10 88 Z", "#d8c08a", grad=True)
    p.path("M30 30 Q50 14 70 30", "#cdb279")
    p.rect(36, 24, 28, 8, P["red"], rx=3)
    with place(p, 30, 48, 40, 30) as q:  # a seed head printed on the sack
        for x, y in ((30, 50), (50, 40), (70, 50), (40, 66), (60, 66)):
            q.ellipse(x, y, 9, 13, P["gold"])


def button(p):  # a big red push button on a round base
    p.ellipse(50, 70, 42, 16, P["metald"])
    p.rect(8, 58, 84, 12, P["metald"], outline=False)
    p.ellipse(50, 58, 42, 16, P["metal"])
    p.path("M22 56 L22 40 Q50 22 78 40 L78 56 Q50 70 22 56 Z", P["red"], grad=True)
    p.ellipse(50, 40, 28, 12, lighter(P["red"], 0.2))


def mill_key(p):  # a key whose bow is a little four-sail windmill
    p.rect(46, 44, 50, 10, P["gold"], rx=3)
    p.rect(70, 54, 8, 14, P["gold"], rx=1)
    p.rect(84, 54, 8, 20, P["gold"], rx=1)
    for a in (45, 135, 225, 315):
        p.raw('<g transform="rotate(%d 28 49)">' % a)
        p.rect(24, 49, 9, 28, P["gold"], rx=2, outline=darker(P["gold"]))
        p.line(28.5, 55, 28.5, 74, darker(P["gold"], 0.3), sw=p.sw * 0.6)
        p.raw("</g>")
    p.circle(28, 49, 9, P["gold"], grad=True)
    p.circle(28, 49, 3.5, P["woodd"])


WEIGHTS = {"M2Plate0": 1, "M2Plate1": 3, "M2Plate2": 5, "M2Plate3": 7}
WCOLS = {1: P["blue"], 3: P["leaf"], 5: P["gold"], 7: P["red"]}


def weight(p, n):  # a round iron weight with a handle; its number is what the seesaw needs
    r = 26 + n * 2.4
    c = WCOLS[n]
    p.path("M38 %g Q38 12 50 12 Q62 12 62 %g" % (58 - r, 58 - r), "none", outline=P["metald"], sw=p.sw * 3)
    p.ellipse(50, 58, r + 4, r, c, grad=True)
    p.ellipse(50, 58, r * 0.7, r * 0.66, lighter(c, 0.25))
    p.text(50, 58 + r * 0.3, str(n), r * 0.9, P["white"], outline=darker(c, 0.5), sw=3)


def tree(p):  # 200 x 420
    p.path("M84 420 L92 200 L108 200 L118 420 Z", P["bark"], grad=True)
    p.path("M100 250 L60 210 M100 230 L150 190", "none", outline=P["bark"], sw=p.sw * 5)
    # Every leaf stays inside the picture, so no crown is cut off straight at its edge.
    for cx, cy, r in ((100, 112, 86), (52, 170, 46), (150, 160, 46), (100, 62, 58), (60, 92, 44), (142, 98, 46)):
        p.circle(cx, cy, r, P["leaf"])
    for cx, cy, r in ((80, 80, 24), (130, 130, 20), (60, 160, 16)):
        p.circle(cx, cy, r, P["leafl"], outline=False)


def tree_house(p):  # 170 x 120
    p.rect(10, 96, 150, 14, P["woodd"])
    p.rect(24, 46, 122, 52, P["woodl"], grad=True)
    for y in (60, 74, 88):
        p.line(26, y, 144, y, darker(P["woodl"], 0.2), sw=p.sw * 0.6)
    p.poly([(14, 50), (85, 4), (156, 50)], P["red"])
    p.rect(70, 62, 30, 36, "#4a3020", rx=4)
    p.rect(34, 58, 24, 20, P["sky"], outline=P["woodd"])


def rope_ladder(p, w=36, h=230):
    for x in (6, w - 6):
        p.line(x, 0, x, h, darker(P["rope"]), sw=p.sw * 2.6)
        p.line(x, 0, x, h, P["rope"], sw=p.sw * 1.4)
    for y in range(16, h, 26):
        p.rect(3, y, w - 6, 7, P["woodl"], rx=2)


def squirrel(p):  # 80 x 80 sitting, bushy tail up behind
    c = "#c0723a"
    p.path("M50 70 C84 66 86 26 70 12 C62 4 52 12 60 22 C70 34 66 54 50 60 Z", c)
    p.ellipse(36, 56, 16, 18, c, grad=True)
    p.circle(30, 32, 13, c)
    p.poly([(22, 24), (24, 12), (30, 22)], c)
    p.ellipse(32, 60, 8, 12, "#f0d6b0", outline=False)
    p.circle(26, 30, 2.6, P["ink"], outline=False)
    p.circle(18, 35, 2, P["ink"], outline=False)


def knife_grass(p):  # 90 x 40: a knife lying in tufts of grass
    with place(p, 6, -10, 70, 60) as q:
        knife(q)
    for x in range(0, 90, 10):
        p.path("M%g 40 L%g 22 L%g 40 Z" % (x, x + 5, x + 10), P["leafl"], outline=P["leafd"], sw=1)


def well(p, w=150, h=120):
    p.rect(20, 20, 6, 50, P["woodd"])
    p.rect(124, 20, 6, 50, P["woodd"])
    p.poly([(8, 26), (75, 2), (142, 26)], P["red"])
    p.rect(24, 34, 102, 6, P["woodd"])
    p.rect(16, 66, 118, 50, P["stone"], rx=6, grad=True)
    for y in (80, 96):
        p.line(18, y, 132, y, P["stoned"], sw=p.sw * 0.6)
    for x, y in ((40, 66), (72, 80), (104, 66), (56, 96), (92, 96)):
        p.line(x, y, x, y + 14, P["stoned"], sw=p.sw * 0.6)
    p.ellipse(75, 66, 59, 8, "#3a4f5e")


def bucket(p, full=False):  # 100 x 100
    p.path("M30 30 Q50 2 70 30", "none", outline=P["metald"], sw=p.sw * 1.6)
    p.path("M16 30 L84 30 L74 94 L26 94 Z", P["woodl"], grad=True)
    p.rect(14, 44, 72, 6, P["metald"], rx=2)
    p.rect(18, 78, 64, 6, P["metald"], rx=2)
    p.ellipse(50, 30, 34, 6, P["water"] if full else P["woodd"])


def well_frame(p):  # 150 x 250: two posts over the well and a beam with a pulley, the bucket's rope hangs from it
    for x in (12, 126):
        p.rect(x, 14, 12, 236, P["woodd"], grad=True)
    p.rect(4, 6, 142, 14, P["woodl"], rx=3, grad=True)
    p.circle(75, 22, 9, P["metald"])
    p.circle(75, 22, 3, P["metal"], outline=False)


def rope(p):  # 6 x 100: a rope, stretched to its length
    p.rect(1, 0, 4, 100, P["rope"], outline=False)
    p.line(3, 0, 3, 100, darker(P["rope"]), sw=1)


def belt_stand(p):  # 900 x 200: the legs that carry the conveyor to the floor, and the machine's posts on it
    for x in (40, 450, 860):
        p.rect(x - 8, 118, 16, 82, P["metald"], grad=True)
        p.rect(x - 22, 192, 44, 8, P["metald"], rx=2)
    for x in (210, 690):
        p.rect(x - 7, 64, 14, 22, P["metald"])


def crank(p):  # 100 x 100: a winch wheel with a handle
    p.circle(50, 50, 40, P["woodl"], grad=True)
    p.circle(50, 50, 30, "none", outline=P["woodd"])
    for a, b in ((20, 50), (50, 20)):
        p.line(a, b, 100 - a, 100 - b, P["woodd"], sw=p.sw * 2)
    p.circle(50, 50, 8, P["metald"])
    p.rect(76, 46, 20, 8, P["metal"], rx=3)
    p.rect(88, 28, 8, 26, P["red"], rx=4)


def mill_body(p):  # 150 x 250
    p.path("M30 250 L48 30 L102 30 L120 250 Z", P["mill"], grad=True)
    p.path("M40 34 L75 0 L110 34 Z", P["red"])
    for y in (80, 140, 200):
        p.line(40 - (y - 30) * 0.0, y, 110, y, darker(P["mill"], 0.15), sw=p.sw * 0.6)
    p.rect(62, 96, 26, 28, P["sky"], rx=12, outline=P["woodd"])


def sails(p):  # 250 x 250, four lattice sails around a hub
    import math
    for k in range(4):
        a = math.radians(45 + 90 * k)
        ca, sa = math.cos(a), math.sin(a)
        def pt(u, v):
            return (125 + ca * u - sa * v, 125 + sa * u + ca * v)
        p.poly([pt(16, 0), pt(118, 0), pt(118, 26), pt(30, 26)], P["cream"])
        for u in (44, 68, 92):
            p.line(*pt(u, 0), *pt(u, 26), P["woodd"], sw=p.sw * 0.7)
        p.line(*pt(0, 0), *pt(120, 0), P["woodd"], sw=p.sw * 2)
    p.circle(125, 125, 14, P["woodd"])


def mill_door(p, locked):  # 70 x 100
    p.path("M4 100 L4 30 Q35 0 66 30 L66 100 Z", P["woodd"])
    if locked:
        p.path("M10 100 L10 32 Q35 8 60 32 L60 100 Z", P["woodl"], grad=True)
        for x in (24, 36, 48):
            p.line(x, 20, x, 100, darker(P["woodl"], 0.2), sw=p.sw * 0.6)
        p.rect(24, 54, 22, 24, P["gold"], rx=3)
        p.circle(35, 62, 4, P["ink"], outline=False)
        p.rect(33, 62, 4, 10, P["ink"], outline=False)
    else:
        p.path("M10 100 L10 32 Q35 8 60 32 L60 100 Z", "#3a2a1c", outline=False)
        p.path("M10 100 L10 32 Q18 24 24 22 L24 100 Z", P["woodl"])


def cursor(p):  # 60 x 50: an arrow pointing on, the way to walk
    p.path("M4 16 L34 16 L34 4 L58 25 L34 46 L34 34 L4 34 Z", P["gold"], grad=True)


def feeder(p):  # 70 x 90: a bird feeder on a post, a tray under a little roof
    p.rect(31, 50, 8, 40, P["woodd"])
    p.rect(10, 44, 50, 10, P["woodl"])
    p.poly([(4, 22), (35, 2), (66, 22)], P["red"])
    p.rect(14, 22, 4, 24, P["woodd"])
    p.rect(52, 22, 4, 24, P["woodd"])


def bird(p):  # 70 x 60 a black and white magpie
    p.path("M4 30 L22 24 L26 36 Z", P["ink"])
    p.ellipse(40, 36, 20, 14, P["ink"])
    p.ellipse(42, 40, 12, 8, P["white"], outline=False)
    p.circle(56, 22, 10, P["ink"])
    p.poly([(64, 20), (70, 24), (64, 26)], P["gold"])
    p.circle(58, 20, 2, P["white"], outline=False)
    p.line(36, 50, 34, 58, P["gold"], sw=p.sw)
    p.line(44, 50, 46, 58, P["gold"], sw=p.sw)


def magpie_flying(p):  # 90 x 60: the magpie on the wing, something shiny in its beak
    p.path("M44 30 Q26 4 4 10 Q20 20 30 34 Z", P["ink"])
    p.path("M48 30 Q66 4 86 12 Q70 22 60 34 Z", P["ink"])
    p.path("M20 10 Q14 12 8 12", "none", outline=P["white"], sw=p.sw * 1.5)
    p.ellipse(46, 36, 16, 10, P["ink"])
    p.ellipse(46, 39, 9, 5, P["white"], outline=False)
    p.path("M30 36 L14 44 L18 34 Z", P["ink"])
    p.circle(62, 30, 7, P["ink"])
    p.poly([(68, 29), (76, 32), (68, 34)], P["gold"])
    p.circle(78, 34, 4, "#cfe3f0", outline=P["gold"])


def shed(p):  # 130 x 160
    p.rect(10, 50, 110, 108, P["wood"], grad=True)
    for x in range(22, 120, 14):
        p.line(x, 52, x, 156, darker(P["wood"], 0.2), sw=p.sw * 0.6)
    p.poly([(0, 56), (65, 8), (130, 56)], P["leafd"])
    p.rect(40, 80, 50, 78, P["woodd"])
    p.line(40, 80, 90, 158, darker(P["woodd"], 0.2), sw=p.sw)


def padlock(p):  # 100 x 100
    p.path("M30 46 L30 30 Q30 10 50 10 Q70 10 70 30 L70 46", "none", outline=P["metald"], sw=p.sw * 3.6)
    p.rect(18, 42, 64, 50, P["gold"], rx=8, grad=True)
    p.circle(50, 62, 7, P["ink"], outline=False)
    p.rect(47, 62, 6, 16, P["ink"], outline=False)


def branch(p):  # 220 x 36
    p.path("M0 12 L220 16 L220 26 L0 24 Z", P["bark"], grad=True)
    for x in (40, 120, 190):
        p.ellipse(x, 8, 12, 6, P["leaf"])


def rope(p, w=14, h=150):
    p.rect(w / 2 - 3, 0, 6, h, P["rope"])
    for y in range(6, h, 10):
        p.line(w / 2 - 3, y, w / 2 + 3, y + 5, darker(P["rope"]), sw=1)


def flowers(p):  # 170 x 60
    for i, (x, c) in enumerate(zip(range(14, 170, 24), (P["red"], P["gold"], P["pink"], P["white"], P["purple"], P["red"], P["gold"]))):
        y = 20 + (i % 2) * 10
        p.line(x, y, x, 60, P["leafd"], sw=p.sw)
        for dx, dy in ((-6, 0), (6, 0), (0, -6), (0, 6)):
            p.circle(x + dx, y + dy, 5, c, sw=1)
        p.circle(x, y, 3, P["gold"], outline=False)


def seesaw_small(p):  # 200 x 80: a plank tipped on a stand, a pan at each end
    p.poly([(80, 78), (100, 40), (120, 78)], P["woodd"])
    p.poly([(6, 30), (194, 46), (194, 54), (6, 38)], P["woodl"])
    p.rect(4, 16, 36, 12, P["metal"], rx=3)
    p.rect(160, 32, 36, 12, P["metal"], rx=3)


def biscuit(p):  # 100 x 100
    p.circle(50, 50, 40, P["biscuit"], grad=True)
    for x, y in ((36, 38), (62, 36), (50, 56), (34, 64), (66, 64)):
        p.circle(x, y, 4, darker(P["biscuit"], 0.3), outline=False)


def hint(draw):
    def make():
        p = Pic(480, 300, stroke=3)
        p.rect(4, 4, 472, 292, P["cream"], rx=18, outline=P["leafd"])
        draw(p)
        return p
    return make


def bg(draw, w=1136, h=640):
    def make():
        p = Pic(w, h, stroke=3)
        draw(p)
        return p
    return make


def shed_bg(p):  # 1136 x 640: inside the shed, a plank wall and a wooden floor
    p.rect(0, 0, 1136, 470, P["wood"], outline=False, grad=True)
    for x in range(0, 1136, 56):
        p.line(x, 0, x, 470, darker(P["wood"], 0.2), sw=3)
    p.rect(0, 460, 1136, 180, P["woodd"], outline=False, grad=True)
    for y in (500, 550, 600):
        p.line(0, y, 1136, y, darker(P["woodd"], 0.25), sw=3)
    p.rect(80, 60, 170, 120, P["sky"], outline=P["woodd"], sw=8)
    p.line(165, 60, 165, 180, P["woodd"], sw=6)
    p.raw('<polygon points="80,180 250,180 420,640 0,640" fill="#fff3c8" opacity="0.14"/>')


def machine(p):  # 520 x 200: a biscuit oven with a hopper, a dial and a round socket for a button
    p.rect(10, 40, 500, 150, P["metal"], rx=14, grad=True)
    p.poly([(60, 40), (150, 40), (130, 4), (80, 4)], P["metald"])
    p.rect(200, 70, 160, 90, "#3b2a1c", rx=10)
    p.rect(210, 80, 140, 70, "#e06a2a", rx=6, outline=False)
    p.circle(430, 80, 22, P["white"])
    p.line(430, 80, 444, 68, P["red"], sw=4)
    for x in (60, 110):
        p.circle(x, 130, 10, P["gold"])


def belt(p):  # 900 x 30
    p.rect(0, 4, 900, 22, "#4a4a48", rx=11)
    for x in range(20, 900, 40):
        p.line(x, 8, x, 22, "#6f6f6c", sw=3)
    for x in (11, 889):
        p.circle(x, 15, 9, P["metal"])


def socket(p):  # 64 x 64: an empty round socket waiting for a button
    p.circle(32, 32, 28, P["metald"], grad=True)
    p.circle(32, 32, 18, "#2a2a28")
    p.circle(32, 32, 10, "none", outline="#55554f", sw=2)


def back_sign(p):  # 140 x 70
    p.rect(4, 8, 132, 56, P["woodl"], rx=14, grad=True)
    p.path("M30 36 L58 16 L58 28 L108 28 L108 44 L58 44 L58 56 Z", P["cream"])


def tray(p):  # 120 x 50
    p.path("M4 14 L116 14 L106 46 L14 46 Z", P["metal"], grad=True)
    p.line(10, 22, 110, 22, lighter(P["metal"], 0.5), sw=2)


def tree_house_in(p):  # 600 x 380: inside the tree house, planks and a round window on the garden
    p.rect(0, 0, 600, 380, P["woodl"], rx=16, outline=P["woodd"], sw=4, grad=True)
    for x in range(40, 600, 60):
        p.line(x, 6, x, 290, darker(P["woodl"], 0.2), sw=2.4)
    p.rect(6, 290, 588, 84, P["woodd"], rx=10, outline=False)
    p.circle(460, 120, 70, P["sky"], outline=P["woodd"], sw=8)
    p.circle(440, 140, 30, P["leaf"], outline=False)
    p.line(390, 120, 530, 120, P["woodd"], sw=5)


def shed_map(p):  # 220 x 90: a note: knob, then right, up, left
    p.path("M6 6 L214 4 L216 84 L4 86 Z", P["cream"])
    p.circle(36, 45, 20, P["gold"])
    p.circle(36, 45, 9, darker(P["gold"], 0.25))
    for i, (dx, dy) in enumerate(((1, 0), (0, -1), (-1, 0))):
        cx = 96 + i * 46
        arrow(p, cx - dx * 16, 45 - dy * 16, cx + dx * 8, 45 + dy * 8)
    for i in range(3):
        p.text(96 + i * 46, 82, str(i + 1), 13, P["ink"])


def shed_lock_bg(p):  # 500 x 420: the shed door's iron plate, a box of grooves behind the knob
    p.rect(0, 0, 500, 420, P["wood"], rx=16, outline=P["woodd"], sw=4, grad=True)
    for x in range(50, 500, 50):
        p.line(x, 6, x, 414, darker(P["wood"], 0.2), sw=3)
    p.rect(80, 40, 340, 340, P["metald"], rx=18, grad=True)
    for x, y in ((100, 60), (400, 60), (100, 360), (400, 360)):
        p.circle(x, y, 7, P["metal"])


def grid(p):  # 300 x 300: a 3 x 3 groove board
    p.rect(2, 2, 296, 296, "#54574f", rx=10)
    for i in (1, 2):
        p.line(100 * i, 10, 100 * i, 290, "#3b3d37", sw=4)
        p.line(10, 100 * i, 290, 100 * i, "#3b3d37", sw=4)


def cell(p):  # 90 x 90
    p.rect(6, 6, 78, 78, "#6d7068", rx=10)
    p.circle(45, 45, 8, "#3b3d37", outline=False)


def knob(p):  # 70 x 70
    p.circle(35, 35, 30, P["gold"], grad=True)
    p.circle(35, 35, 14, darker(P["gold"], 0.2))
    p.circle(29, 29, 5, lighter(P["gold"], 0.6), outline=False)


def seesaw_bg(p):  # 700 x 420
    p.rect(0, 0, 700, 420, P["sky"], rx=16, outline=P["leafd"], sw=4, grad=True)
    for cx, cy, r in ((90, 320, 120), (330, 340, 140), (600, 320, 130)):
        p.circle(cx, cy, r, P["wall2"], outline=False)
    p.rect(4, 340, 692, 76, P["floor"], rx=12, outline=False)


def beam(p):  # 560 x 24
    p.rect(0, 2, 560, 20, P["woodl"], rx=6, grad=True)
    for x in range(40, 560, 80):
        p.line(x, 12, x + 20, 12, darker(P["woodl"], 0.2), sw=2)
    p.circle(280, 12, 5, P["metald"])


def fulcrum(p):  # 90 x 90
    p.poly([(45, 4), (86, 86), (4, 86)], P["woodd"], grad=True)
    p.circle(45, 16, 6, P["metal"])


def pointer(p):  # 10 x 110
    p.poly([(5, 0), (9, 100), (1, 100)], P["red"], sw=1)
    p.circle(5, 104, 4, P["metald"], sw=1)


def scale(p):  # 160 x 80: the dial the pointer swings over
    p.path("M6 78 A74 74 0 0 1 154 78 Z", P["white"])
    import math
    for k in range(9):
        a = math.radians(180 + k * 22.5)
        p.line(80 + math.cos(a) * 56, 78 + math.sin(a) * 56, 80 + math.cos(a) * 70, 78 + math.sin(a) * 70,
               P["ink"] if k != 4 else P["red"], sw=3 if k == 4 else 2)


def pan(p):  # 200 x 20
    p.path("M0 2 L200 2 L184 18 L16 18 Z", P["metal"], grad=True)


def plates_row(p, nums, x, y, s=70):
    for i, n in enumerate(nums):
        with place(p, x + i * (s + 6), y, s, s) as q:
            weight(q, n)


def anim_card(p):  # 1136 x 640: the cottage door swung open onto the windmill garden
    p.rect(0, 0, 1136, 640, P["sky"], outline=False, grad=True)
    p.circle(950, 110, 50, "#fff1a8", outline=False)
    for cx, cy, r in ((180, 560, 380), (760, 600, 460), (1100, 560, 260)):
        p.circle(cx, cy, r, P["wall2"], outline=False)
    p.rect(0, 470, 1136, 170, P["floor"], outline=False)
    with place(p, 700, 150, 170, 283, 150, 250) as q:
        mill_body(q)
    with place(p, 640, 60, 290, 290, 250, 250) as q:
        sails(q)
    with place(p, 200, 190, 140, 294, 200, 420) as q:
        tree(q)
    with place(p, 420, 490, 260, 90, 170, 60) as q:
        flowers(q)
    # the cottage doorway's frame in front; the door itself slides away over it in the clip
    p.rect(0, 0, 1136, 40, "#8a5a2e", outline="#5a3a1e")
    p.rect(0, 0, 90, 640, "#8a5a2e", outline="#5a3a1e")
    p.rect(1046, 0, 90, 640, "#8a5a2e", outline="#5a3a1e")
    p.rect(0, 618, 1136, 22, "#7e4e25", outline="#5a3a1e")


def anim_door(p):  # 300 x 460: the cottage door
    p.rect(10, 10, 280, 450, "#b87a42", rx=8, grad=True)
    for x in (80, 150, 220):
        p.line(x, 14, x, 456, "#7e4e25", sw=3)
    p.circle(250, 240, 12, "#e7b23c")


def garden_room(p):  # 1136 x 640: sky, far hills, a hedge along the horizon and the lawn; props stand in it
    p.rect(0, 0, 1136, 640, P["sky"], outline=False, grad=True)
    p.circle(980, 90, 46, "#fff1a8", outline=False)
    for x, y, s in ((160, 90, 1.0), (620, 60, 0.8), (860, 150, 0.7)):
        for dx, dy, r in ((0, 0, 26), (30, -10, 32), (62, 0, 24)):
            p.circle(x + dx * s, y + dy * s, r * s, P["white"], outline=False)
    for cx, cy, r in ((120, 470, 300), (560, 520, 360), (1020, 470, 300)):
        p.circle(cx, cy, r, P["wall2"], outline=False)
    for x in range(-20, 1150, 70):  # a hedge at the bottom of the hills
        p.circle(x, 372, 44, P["leafd"], outline=False)
        p.circle(x + 30, 380, 36, P["leaf"], outline=False)
    p.path("M0 400 Q568 370 1136 400 L1136 640 L0 640 Z", P["floor"], outline=False, grad=True)
    p.path("M380 640 Q500 520 560 400 L600 400 Q640 520 760 640 Z", "#d9c79a", outline=False)  # a path to the mill
    for x, y in ((80, 470), (300, 560), (900, 520), (1060, 600), (200, 620), (760, 470)):
        for dx in (-8, 0, 8):
            p.line(x + dx, y, x + dx * 1.6, y - 14, P["floor2"], sw=3)
    p.raw('<rect x="0" y="0" width="1136" height="640" fill="#fff8d0" opacity="0.06"/>')


def pictures():
    out = {"Mission2Room": bg(garden_room)}
    items = {"M2Knife": knife, "M2Lollipop": lollipop, "M2BirdFood": food_bag, "M2Button": button, "M2Key": mill_key}
    for n, d in items.items():
        out[n] = item(d)
    for n, w in WEIGHTS.items():
        out[n] = item(lambda p, w=w: weight(p, w))
    out.update({
        "M2Tree": scene(200, 420, tree), "M2TreeHouse": scene(170, 120, tree_house, shadow=False),
        "M2RopeDown": scene(36, 230, rope_ladder, shadow=False),
        "M2Squirrel": scene(80, 80, squirrel), "M2KnifeGrass": scene(90, 40, knife_grass, shadow=False),
        "M2Well": scene(150, 120, well), "M2Bucket": scene(87, 80, bucket, 100, 100, shadow=False),
        "M2WellFrame": scene(150, 250, well_frame, shadow=False), "M2BeltStand": scene(900, 200, belt_stand, shadow=False), "M2Rope": scene(6, 100, rope, shadow=False),
        "M2Crank": scene(60, 60, crank, 100, 100, shadow=False),
        "M2MillBody": scene(150, 250, mill_body), "M2Sails": scene(250, 250, sails, shadow=False),
        "M2MillDoor": scene(70, 100, lambda p: mill_door(p, False), shadow=False),
        "M2MillLock": scene(70, 100, lambda p: mill_door(p, True), shadow=False),
        "M2Cursor": scene(60, 50, cursor, shadow=False), "M2Feeder": scene(70, 90, feeder),
        "M2Bird": scene(70, 60, bird), "M2MagpieFlying": scene(90, 60, magpie_flying, shadow=False), "M2Shed": scene(130, 160, shed),
        "M2ShedPadlock": scene(70, 70, padlock, 100, 100, shadow=False),
        "M2Branch": scene(220, 36, branch, shadow=False), "M2Rope": scene(14, 150, rope, shadow=False),
        "M2KnifeCut": scene(60, 30, knife, 100, 100, shadow=False), "M2Flowers": scene(170, 60, flowers, shadow=False),
        "M2LollipopGround": scene(50, 50, lollipop, 100, 100), "M2SeesawSmall": scene(200, 80, seesaw_small),
        "M2ShedBg": bg(shed_bg), "M2Machine": scene(520, 200, machine), "M2Belt": scene(900, 30, belt, shadow=False),
        "M2Biscuit": scene(44, 44, biscuit, 100, 100, shadow=False), "M2Socket": scene(64, 64, socket, shadow=False),
        "M2ButtonFitted": scene(64, 64, button, 100, 100, shadow=False), "M2Back": scene(140, 70, back_sign),
        "M2Tray": scene(120, 50, tray, shadow=False), "M2TreeHouseIn": scene(600, 380, tree_house_in, shadow=False),
        "M2FoodBag": scene(90, 70, food_bag, 100, 100), "M2Close": scene(72, 72, close_button),
        "M2ShedMap": scene(220, 90, shed_map, shadow=False), "M2ShedLockBg": scene(500, 420, shed_lock_bg, shadow=False),
        "M2Grid": scene(300, 300, grid, shadow=False), "M2Cell": scene(90, 90, cell, shadow=False),
        "M2Knob": scene(70, 70, knob, shadow=False), "M2SeesawBg": scene(700, 420, seesaw_bg, shadow=False),
        "M2Beam": scene(560, 24, beam, shadow=False), "M2Fulcrum": scene(90, 90, fulcrum, shadow=False),
        "M2Pointer": scene(10, 110, pointer, shadow=False), "M2Scale": scene(160, 80, scale, shadow=False),
        "M2Pan": scene(200, 20, pan, shadow=False),
        "Anim1Card": bg(anim_card), "Anim1Door": scene(300, 460, anim_door, shadow=False),
    })
    hints = {
        1: compose(h_(knife, 50, 80, 140, 140), lambda p: arrow(p, 200, 150, 250, 150), h_(lambda q: rope(q, 14, 150), 300, 60, 40, 180, 14, 150),
                   h_(branch, 260, 40, 180, 30, 220, 36)),
        2: compose(h_(lollipop, 50, 80, 140, 140), lambda p: arrow(p, 200, 150, 250, 150), h_(squirrel, 270, 70, 160, 160, 80, 80)),
        3: compose(h_(tree_house, 30, 60, 200, 141, 170, 120), lambda p: arrow(p, 240, 150, 280, 150),
                   h_(food_bag, 290, 60, 90, 90), h_(lambda q: weight(q, 5), 370, 140, 90, 90)),
        4: compose(h_(food_bag, 50, 80, 140, 140), lambda p: arrow(p, 200, 150, 250, 150), h_(feeder, 280, 40, 150, 193, 70, 90)),
        5: compose(h_(crank, 60, 80, 140, 140), lambda p: arrow(p, 210, 150, 250, 150), h_(well, 260, 60, 200, 160, 150, 120)),
        6: compose(h_(button, 40, 90, 120, 120), lambda p: arrow(p, 170, 150, 210, 150), h_(machine, 220, 90, 240, 92, 520, 200)),
        7: compose(lambda p: plates_row(p, (1, 7), 40, 40, 80), lambda p: plates_row(p, (3, 5), 280, 40, 80),
                   lambda p: p.text(240, 100, "=", 60, P["ink"]),
                   h_(seesaw_small, 90, 160, 300, 120, 200, 80)),
        8: compose(h_(mill_key, 50, 80, 140, 140), lambda p: arrow(p, 200, 150, 250, 150),
                   h_(lambda q: mill_door(q, True), 290, 40, 150, 214, 70, 100)),
        9: compose(h_(shed_map, 30, 90, 420, 172, 220, 90)),
    }
    for n, d in hints.items():
        out["TipPic2_%d" % n] = hint(d)
    # The chapter's picture clues in the hint shop: the seesaw's balance, the shed lock's note.
    out["Level1Tip0"], out["Level1Tip1"] = picture_tip(hints[7]), picture_tip(hints[9])
    out["Level1Cover0"] = out["Level1Cover1"] = scene(220, 260, picture_cover, shadow=False)
    return out
