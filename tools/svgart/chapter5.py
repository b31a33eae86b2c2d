"""Chapter 5, inside the shore house at dusk: purples."""
from svgart import claw_hammer, PALETTES, Pic, darker, lighter, mix, place
from chapter1 import arrow, compose, h_, hint, picture_cover, picture_tip, item, close_button as _close
from chapter4 import back_sign as _back, scene

P = dict(PALETTES["5"])
P.update({"gold": "#e9b84a", "cream": "#efe2cf", "metal": "#b3adbd", "ice": "#bfe6f4", "glow": "#ffe9a6",
          "red": "#d0505a", "blue": "#5a7fd0", "green": "#5aa070", "yellow": "#e6c040", "woodl": "#9a7080"})
PUPPETS = [P["red"], P["blue"], P["green"], P["yellow"]]


def room(p):
    p.rect(0, 0, 1136, 470, P["wall"], outline=False, grad=True)
    for x in range(0, 1136, 80):
        p.line(x, 0, x, 470, P["wall2"], sw=3)
    p.rect(0, 460, 1136, 180, P["floor"], outline=False, grad=True)
    for y in (500, 560, 620):
        p.line(0, y, 1136, y, P["floor2"], sw=3)


def window(p):  # 220 x 200
    p.rect(6, 6, 208, 188, P["wood"], rx=6)
    p.rect(20, 20, 180, 160, "#f4b98a", grad=True)
    p.circle(110, 130, 36, P["glow"], outline=False)
    p.line(110, 20, 110, 180, P["wood"], sw=8)
    p.line(20, 100, 200, 100, P["wood"], sw=8)


def light_down(p):  # 140 x 300
    p.poly([(40, 0), (100, 0), (140, 300), (0, 300)], P["glow"], outline=False, extra=' opacity="0.6"')


def light_side(p):  # 260 x 60
    p.poly([(0, 20), (260, 0), (260, 60), (0, 40)], P["glow"], outline=False, extra=' opacity="0.6"')


def curtain(p):  # 240 x 220, sewn shut down the middle
    p.rect(4, 4, 232, 14, P["metal"], rx=6)
    p.path("M8 16 Q30 120 14 216 L120 216 L120 16 Z", "#8a3a5a", grad=True)
    p.path("M232 16 Q210 120 226 216 L120 216 L120 16 Z", "#8a3a5a", grad=True)
    for y in range(30, 210, 22):
        p.line(112, y, 128, y + 10, P["cream"], sw=3)


def stairs(p):  # 110 x 140
    p.rect(4, 4, 102, 132, P["floor2"], rx=4)
    for i in range(5):
        p.rect(10, 110 - i * 24, 90 - i * 10, 22, P["woodl"], grad=True)


def arch(p):  # 110 x 140: the way into the kitchen
    p.path("M6 136 L6 50 Q55 -4 104 50 L104 136 Z", P["wall2"])
    p.path("M18 136 L18 56 Q55 14 92 56 L92 136 Z", "#e8d8b8", grad=True)
    p.rect(40, 90, 30, 30, P["metal"], rx=3)


def shelf(p):  # 130 x 30
    p.rect(2, 4, 126, 16, P["wood"], grad=True)
    p.poly([(16, 20), (30, 20), (22, 30)], P["wood"])
    p.poly([(100, 20), (114, 20), (108, 30)], P["wood"])


def key(sym):
    def draw(p):  # 64 x 64 (or an item box)
        p.circle(22, 32, 16, P["gold"], grad=True)
        if sym == "star":
            p.star(22, 32, 9, P["cream"], outline=False)
        else:
            p.circle(22, 32, 9, P["cream"], outline=False)
            p.circle(26, 30, 8, P["gold"], outline=False)
        p.rect(36, 28, 24, 8, P["gold"])
        p.rect(52, 36, 6, 10, P["gold"])
    return draw


def ladder_spot(p):  # 110 x 260: a worn mark on the floor
    p.ellipse(55, 240, 50, 14, P["floor2"], outline=False, extra=' opacity="0.7"')


def ladder(p):  # 110 x 260
    for x in (18, 92):
        p.rect(x - 6, 4, 12, 252, P["woodl"], rx=4, grad=True)
    for y in range(24, 250, 36):
        p.rect(18, y, 74, 8, P["woodl"], rx=2)


def mirror_stand(p):  # 90 x 110
    p.rect(40, 40, 10, 60, P["wood"])
    p.rect(14, 96, 62, 10, P["wood"], rx=4)
    p.path("M20 40 Q45 10 70 40", "none", outline=P["metal"], sw=5)


def mirror(p):  # 70 x 90
    p.ellipse(35, 45, 28, 38, P["gold"], grad=True)
    p.ellipse(35, 45, 20, 30, "#dff3fb", grad=True)
    p.line(25, 30, 33, 22, "#ffffff", sw=3)


def square_mirror(p):
    p.rect(14, 10, 72, 80, P["gold"], rx=6, grad=True)
    p.rect(22, 18, 56, 64, "#dff3fb", grad=True)
    p.line(30, 32, 42, 22, "#ffffff", sw=3)


def balloon(p):  # 70 x 100
    p.ellipse(35, 36, 28, 32, P["red"], grad=True)
    p.poly([(31, 68), (39, 68), (35, 74)], P["red"])
    p.path("M35 74 Q28 86 36 98", "none", outline=P["cream"], sw=2)


def ice_box(p):  # 160 x 130: a block of ice, a handle frozen inside
    p.rect(6, 6, 148, 118, P["ice"], rx=10, grad=True, extra=' opacity="0.95"')
    with place(p, 40, 26, 80, 80):
        handle(p)
    p.rect(6, 6, 148, 118, "#e6f7fc", rx=10, extra=' opacity="0.55"')
    p.line(20, 20, 50, 14, "#ffffff", sw=4)


def handle(p):  # the door handle, an item
    p.rect(40, 10, 20, 30, P["metal"], rx=4, grad=True)
    p.rect(18, 36, 64, 18, P["gold"], rx=9, grad=True)
    p.rect(40, 52, 20, 38, P["metal"], rx=4, grad=True)


def crate(p):  # 130 x 76
    p.rect(4, 4, 122, 68, P["woodl"], rx=3, grad=True)
    p.line(8, 8, 122, 68, darker(P["woodl"]), sw=6)
    p.line(122, 8, 8, 68, darker(P["woodl"]), sw=6)
    for x, y in ((10, 10), (116, 10), (10, 62), (116, 62)):
        p.circle(x + 2, y + 2, 3, P["metal"], outline=False)


def small_box(sym):
    def draw(p):  # 110 x 84
        p.rect(6, 24, 98, 56, P["wood"], rx=5, grad=True)
        p.rect(2, 12, 106, 18, P["woodl"], rx=4)
        if sym == "star":
            p.star(55, 52, 14, P["gold"])
        else:
            p.circle(55, 52, 13, P["gold"])
            p.circle(60, 48, 11, P["wood"], outline=False)
    return draw


def nursery(p):
    p.rect(0, 0, 1136, 470, "#7d6aa0", outline=False, grad=True)
    for i in range(14):
        x, y = 40 + i * 80, 40 + (i % 3) * 50
        if 330 < x < 810 and y < 80:  # the band under the room's title stays clear
            y += 120
        p.star(x, y, 10, P["glow"], outline=False)
    p.rect(0, 460, 1136, 180, P["floor"], outline=False, grad=True)


def theater_frame(p):
    p.rect(10, 40, 280, 210, P["wood"], rx=6, grad=True)
    p.rect(40, 70, 220, 150, "#2a1f3a")
    p.path("M40 70 Q70 150 40 220 Z", P["red"])
    p.path("M260 70 Q230 150 260 220 Z", P["red"])
    p.path("M0 40 Q150 -10 300 40 L300 60 L0 60 Z", P["red"], grad=True)


def theater(p):  # 300 x 260
    theater_frame(p)
    for i, c in enumerate(PUPPETS):
        p.circle(80 + i * 46, 160, 14, c)


def theater_solved(p):  # 300 x 260: the puppets stand on stage in the lock's order, each string set
    theater_frame(p)
    for i, (k, step) in enumerate(zip((2, 0, 3, 1), (1, 3, 0, 2))):
        x, drop = 80 + i * 46, 20 + step * 22
        p.line(x, 70, x, 70 + drop, "#e8e4f0", sw=1.5)
        with place(p, x - 20, 70 + drop, 40, 45, 80, 90) as q:
            puppet(k)(q)


def web(p):  # 120 x 120 (and the pop-ups' webs, drawn larger)
    for a in range(0, 360, 45):
        import math
        r = math.radians(a)
        p.line(60, 60, 60 + 56 * math.cos(r), 60 + 56 * math.sin(r), "#e8e4f0", sw=1.5)
    for rr in (14, 28, 44):
        p.circle(60, 60, rr, "none", outline="#e8e4f0", sw=1.5)
    p.circle(60, 60, 6, "#2a2030")


def spider(p):  # 64 x 64, head up; gold, so it stands out on the dusk-dark webs it walks
    for dy in (-10, 0, 10):
        p.line(12, 32 + dy, 52, 32 - dy, "#2a2030", sw=5)
        p.line(12, 32 + dy, 52, 32 - dy, "#f0c060", sw=2.5)
    p.ellipse(32, 38, 12, 14, "#e8a23a", outline="#2a2030", sw=2)
    p.circle(32, 20, 8, "#f0b84a", outline="#2a2030", sw=2)
    for x in (29, 35):
        p.circle(x, 19, 1.6, "#2a2030", outline=False)


def legs(p):  # 64 x 64: the spinning legs of the spinner spiders
    for dy in (-14, 14):
        p.line(6, 32 + dy, 58, 32 - dy, "#2a2030", sw=4)
        p.line(6, 32 + dy, 58, 32 - dy, "#f0c060", sw=2)


def face(p, k, x, y, r):
    p.circle(x, y, r, PUPPETS[k])
    p.circle(x - r / 3, y - r / 6, r / 7, "#222", outline=False)
    p.circle(x + r / 3, y - r / 6, r / 7, "#222", outline=False)


def web_card(k):
    def make():
        p = Pic(560, 380, stroke=3)
        p.rect(2, 2, 556, 376, "#2e2440", rx=16, outline="#120c1c", sw=4)
        with place(p, 130, 40, 300, 300, 120, 120):
            web(p)
        # The spiders walk from the bottom; spider 1 passes the corners in the puppets' order,
        # spider 2 hangs the four threads at the strings' lengths; spider 3 keeps the count.
        if k == 1:
            for (x, y), pk in zip(((180, 290), (180, 90), (380, 90), (380, 290)), (2, 0, 3, 1)):
                face(p, pk, x, y, 24)
        elif k == 2:
            for i, h in enumerate((1, 3, 0, 2)):
                x = 170 + i * 74
                p.line(x, 40, x, 60 + h * 50, "#e8e4f0", sw=2)
                face(p, (2, 0, 3, 1)[i], x, 80 + h * 50, 18)
        else:
            for i in range(4):
                p.circle(190 + i * 60, 330, 8, P["glow"], outline=False)
        return p
    return make


def tap_area(p):
    p.rect(0, 0, 300, 300, "#000000", outline=False, extra=' opacity="0"')


def kitchen(p):
    p.rect(0, 0, 1136, 470, "#cdb8a0", outline=False, grad=True)
    for x in range(0, 1136, 56):
        for y in range(0, 300, 56):
            p.rect(x + 2, y + 2, 52, 52, "#ddd0bc", outline="#bda88e", sw=1)
    p.rect(0, 460, 1136, 180, P["floor"], outline=False, grad=True)
    p.rect(560, 300, 300, 170, P["woodl"], grad=True)


def hammer_hook(p):  # 90 x 110: the hammer rests on a rail on the wall
    p.rect(4, 54, 82, 10, lighter(P["wood"], 0.2), rx=3)
    with place(p, -5, 5, 100, 100):
        hammer(p)


def hammer(p):
    claw_hammer(p, P["wood"], P["metal"], rotate=-50)


def back_door(p):  # 220 x 330
    p.rect(6, 6, 208, 320, "#4a3a5a", rx=8)
    p.rect(20, 20, 180, 300, "#6a5478", rx=6, grad=True)
    p.rect(50, 40, 120, 90, "#f4b98a")


def back_door_open(p):  # 220 x 330: the handle fitted and the door swung in: dawn on the beach outside
    p.rect(6, 6, 208, 320, "#4a3a5a", rx=8)
    p.rect(20, 20, 180, 300, "#f6c89a", grad=True)
    p.rect(20, 200, 180, 40, "#7fa7c8", outline=False)
    p.rect(20, 240, 180, 80, "#ecd6a8", outline=False)
    p.circle(140, 170, 26, "#ffe7a8", outline=False)
    p.poly([(20, 20), (78, 40), (78, 300), (20, 320)], "#6a5478", grad=True)
    p.poly([(30, 52), (70, 62), (70, 120), (30, 114)], "#f4b98a")
    with place(p, 50, 160, 30, 30):
        handle(p)


def socket(p):  # 80 x 80: the empty round where the handle belongs
    p.circle(40, 40, 30, P["metal"], grad=True)
    p.circle(40, 40, 14, "#2a2030")


def door_close(p):  # 560 x 380
    p.rect(2, 2, 556, 376, "#6a5478", rx=16, outline="#2a2030", sw=4)
    p.rect(180, 30, 200, 320, "#7d6690", rx=8)


def handle_in(p):  # 120 x 120: the handle fitted
    with place(p, 10, 10, 100, 100):
        handle(p)


def socket_big(p):  # 120 x 120
    p.circle(60, 60, 50, P["metal"], grad=True)
    p.circle(60, 60, 22, "#2a2030")


def stage(p):  # 560 x 420: the puppet stage close up
    p.rect(2, 2, 556, 416, P["wood"], rx=16, outline="#2a2030", sw=4)
    p.rect(40, 40, 480, 300, "#2a1f3a")
    p.rect(40, 34, 480, 24, P["red"], grad=True)
    p.rect(40, 350, 480, 40, P["woodl"], grad=True)


def slot(p):  # 100 x 250: a place on the stage
    p.rect(10, 230, 80, 14, "#3b2e4e", rx=6, outline=False)


def puppet(k):
    def draw(p):  # 80 x 90, hanging from its top
        p.line(40, 0, 40, 12, "#e8e4f0", sw=2)
        p.path("M16 88 L24 44 L56 44 L64 88 Z", PUPPETS[k], grad=True)
        face(p, k, 40, 30, 18)
        p.line(20, 52, 8, 70, PUPPETS[k], sw=6)
        p.line(60, 52, 72, 70, PUPPETS[k], sw=6)
    return draw


def puppet_selected(p):  # 112 x 122: a gold outline and sparkles around the selected puppet
    p.rect(5, 5, 102, 112, "none", rx=18, outline=P["glow"], sw=9)
    p.rect(5, 5, 102, 112, "none", rx=18, outline=P["gold"], sw=4)
    for x, y in ((8, 8), (104, 8), (8, 114), (104, 114)):
        p.star(x, y, 7, P["glow"], outline=P["gold"], sw=1.5)


def string(p):  # 2 x 150
    p.rect(0, 0, 2, 150, "#e8e4f0", outline=False)


def reel(p):  # 72 x 64: winds a string a notch down
    p.circle(36, 26, 22, P["woodl"], grad=True)
    p.circle(36, 26, 8, P["gold"])
    p.poly([(26, 50), (46, 50), (36, 62)], P["glow"])


def scissors(p):
    p.circle(26, 72, 14, "none", outline=P["red"], sw=7)
    p.circle(58, 72, 14, "none", outline=P["red"], sw=7)
    p.poly([(32, 60), (70, 6), (76, 10), (42, 62)], P["metal"])
    p.poly([(52, 60), (24, 6), (18, 10), (42, 62)], P["metal"])


def anim4(p):
    room(p)
    with place(p, 458, 60, 220, 200, 220, 200):
        window(p)
    with place(p, 488, 360, 160, 130, 160, 130):
        ice_box(p)


def glow(p):  # 160 x 160
    p.circle(80, 80, 70, P["glow"], outline=False, extra=' opacity="0.5"')
    p.circle(80, 80, 36, P["glow"], outline=False)


def anim5(p):
    p.rect(0, 0, 1136, 360, "#f6c58e", outline=False, grad=True)
    p.rect(0, 320, 1136, 140, "#4f8fc0", outline=False, grad=True)
    p.path("M0 430 Q500 390 1136 440 L1136 640 L0 640 Z", "#ecd59c", grad=True)
    p.path("M420 460 Q440 420 460 460 L452 520 L428 520 Z", "#5a4070")


def sun(p):  # 220 x 220
    p.circle(110, 110, 100, "#ffd27a", outline=False, extra=' opacity="0.5"')
    p.circle(110, 110, 64, "#ffe9a6")


def pictures():
    out = {
        "HouseRoom": scene(1136, 640, room), "HouseWindow": scene(220, 200, window),
        "HouseLightDown": scene(140, 300, light_down), "HouseLightSide": scene(260, 60, light_side),
        "HouseCurtain": scene(240, 220, curtain), "HouseStairs": scene(110, 140, stairs),
        "HouseArch": scene(110, 140, arch), "HouseShelf": scene(130, 30, shelf),
        "HouseKey3": scene(64, 64, key("star")), "HouseKey4": scene(64, 64, key("moon")),
        "HouseLadderSpot": scene(110, 260, ladder_spot), "HouseLadder": scene(110, 260, ladder),
        "HouseMirrorStand": scene(90, 110, mirror_stand), "HouseMirror": scene(70, 90, mirror),
        "HouseMirrorSquare": scene(70, 90, h_(square_mirror, 0, 0, 70, 90)),
        "HouseBalloon": scene(70, 100, balloon), "HouseIceBox": scene(160, 130, ice_box),
        "HouseCrate": scene(130, 76, crate), "HouseBox3": scene(110, 84, small_box("star")),
        "HouseBox4": scene(110, 84, small_box("moon")), "HouseNurseryBg": scene(1136, 640, nursery),
        "HouseTheaterSolved": scene(300, 260, theater_solved),
        "HouseTheater": scene(300, 260, theater), "HouseWeb": scene(120, 120, web),
        "HouseBack": scene(140, 70, _back), "HouseKitchenBg": scene(1136, 640, kitchen),
        "HouseHammerHook": scene(90, 110, hammer_hook), "HouseBackDoor": scene(220, 330, back_door),
        "HouseBackDoorOpen": scene(220, 330, back_door_open),
        "HouseSocket": scene(80, 80, socket), "HouseDoorCloseBg": scene(560, 380, door_close),
        "HouseHandleIn": scene(120, 120, handle_in), "HouseSocketBig": scene(120, 120, socket_big),
        "HouseClose": scene(72, 72, _close), "PuppetStageBg": scene(560, 420, stage),
        "PuppetSlot": scene(100, 250, slot), "PuppetString": scene(2, 150, string),
        "PuppetReel": scene(72, 64, reel), "Spider": scene(64, 64, spider), "SpiderLegs": scene(64, 64, legs),
        "SpiderTapArea": scene(300, 300, tap_area),
        "Anim4Card": scene(1136, 640, anim4), "Anim4Glow": scene(160, 160, glow),
        "Anim5Card": scene(1136, 640, anim5), "Anim5Sun": scene(220, 220, sun),
        "M5Ladder": item(lambda p: (p.group("translate(30 0) scale(0.38)"), ladder(p), p.end())),
        "M5Key3": item(lambda p: (p.group("scale(1.5)"), key("star")(p), p.end())),
        "M5Key4": item(lambda p: (p.group("scale(1.5)"), key("moon")(p), p.end())),
        "M5Mirrow1": item(lambda p: (p.group("translate(14 4) scale(1.0)"), mirror(p), p.end())),
        "M5Mirrow2": item(square_mirror), "M5Scissors": item(scissors), "M5Hammer": item(hammer),
        "M5Door2": item(handle),
    }
    for k in range(4):
        out["Puppet%d" % k] = scene(80, 90, puppet(k))
    out["PuppetSelected"] = scene(112, 122, puppet_selected)
    for k in (1, 2, 3):
        out["SpiderWeb%d" % k] = web_card(k)
    # Picture clues: the puppets in their order with their strings set; the spiders on their webs.
    out["Level4Tip0"] = picture_tip(h_(theater_solved, 90, 20, 300, 260, 300, 260))
    out["Level4Tip1"] = picture_tip(compose(lambda p: p.rect(20, 60, 440, 180, "#4a3a5a", rx=14),
                                            *[h_(web, 38 + i * 145, 80, 140, 140, 120, 120) for i in range(3)],
                                            *[h_(spider, 76 + i * 145, 118, 64, 64, 64, 64) for i in range(3)]))
    out["Level4Cover0"] = out["Level4Cover1"] = scene(220, 260, picture_cover)
    # Hint cards: what to use, an arrow, and the spot it goes to.
    def ladder_under(x, sym):  # the ladder up to a shelf with its key
        return compose(h_(shelf, x - 10, 40, 130, 30, 130, 30), h_(key(sym), x + 25, 8, 40, 40, 64, 64),
                       h_(ladder, x + 10, 70, 90, 212, 110, 260))
    hints = {
        1: compose(ladder_under(60, "star"), lambda p: arrow(p, 180, 190, 290, 190), ladder_under(300, "moon")),
        2: compose(h_(ladder, 60, 60, 90, 212, 110, 260), lambda p: arrow(p, 170, 190, 240, 190), ladder_under(280, "star")),
        3: compose(h_(key("star"), 30, 50, 80, 80, 64, 64), lambda p: arrow(p, 120, 90, 160, 90),
                   h_(small_box("star"), 170, 50, 110, 84, 110, 84),
                   h_(mirror, 40, 170, 70, 90, 70, 90), lambda p: arrow(p, 130, 215, 170, 215),
                   h_(mirror_stand, 180, 160, 90, 110, 90, 110),
                   h_(square_mirror, 310, 60, 70, 90), lambda p: arrow(p, 390, 150, 390, 170),
                   h_(mirror_stand, 345, 175, 90, 110, 90, 110)),
        4: compose(lambda p: p.rect(20, 80, 170, 150, "#4a3a5a", rx=14), h_(web, 35, 85, 140, 140, 120, 120),
                   h_(spider, 73, 123, 64, 64, 64, 64), lambda p: arrow(p, 200, 155, 245, 155),
                   h_(theater_solved, 255, 40, 210, 182, 300, 260)),
        5: compose(h_(scissors, 50, 80, 140, 140), lambda p: arrow(p, 200, 150, 250, 150),
                   h_(curtain, 260, 50, 200, 183, 240, 220)),
        6: compose(h_(hammer, 50, 80, 140, 140), lambda p: arrow(p, 200, 150, 250, 150),
                   h_(crate, 260, 100, 190, 111, 130, 76)),
        7: compose(h_(handle, 40, 80, 140, 140), lambda p: arrow(p, 190, 150, 240, 150),
                   h_(back_door, 290, 30, 160, 240, 220, 330), h_(socket, 395, 150, 40, 40, 80, 80)),
    }
    for n, d in hints.items():
        out["TipPic5_%d" % n] = hint(d)
    return out
