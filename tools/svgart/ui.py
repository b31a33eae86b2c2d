"""The screens around the chapters: title, logos, chapter pictures, buttons, panels, bag, chat."""
import chapter1 as c1
from svgart import FONT, PALETTES, Pic, darker, lighter, mix, place

U = PALETTES["ui"]
GAME_NAME = "Kestrel Escape"  # one name: README, window title and logo
GAME_NAME_CN = "红隼大逃脱"


def kestrel(p):  # 100 x 100: the game's bird, wings up
    p.path("M50 40 Q20 10 2 20 Q22 30 30 46 Z", "#b5652f")
    p.path("M50 40 Q80 10 98 20 Q78 30 70 46 Z", "#b5652f")
    p.ellipse(50, 54, 18, 24, "#c97a3c", grad=True)
    p.path("M42 76 L50 98 L58 76 Z", "#9a5228")
    p.circle(50, 32, 12, "#d18a4a")
    p.circle(46, 30, 2.5, U["dark"], outline=False)
    p.poly([(56, 32), (64, 35), (56, 38)], U["gold"])
    p.path("M34 22 L28 14 M66 22 L72 14", "none", outline=darker("#b5652f"), sw=p.sw)


def logo(text, sub, size):
    def make():
        p = Pic(520, 150, stroke=4)
        p.shadow(260, 140, 230, 8)
        p.rect(10, 14, 500, 118, U["frame"], rx=26, grad=True)
        p.rect(22, 24, 476, 98, U["panel"], rx=18)
        with place(p, 30, 26, 90, 90) as q:
            kestrel(q)
        p.text(300, 84 if not sub else 80, text, size, U["button"], outline=U["dark"], sw=5)
        if sub:
            p.text(305, 112, sub, 20, U["ink"], weight="normal")
        return p
    return make


def portrait_girl(p):  # 240 x 320: the player, a girl with a red scarf
    p.rect(6, 6, 228, 308, mix(U["panel"], U["blue"], 0.25), rx=24)
    p.path("M40 314 Q40 220 120 216 Q200 220 200 314 Z", U["green"], grad=True)
    p.path("M84 226 Q120 250 156 226 L150 256 Q120 270 90 256 Z", U["red"])
    p.path("M52 150 Q40 60 120 52 Q200 60 188 150 L196 214 Q160 190 150 170 L90 170 Q80 190 44 214 Z", "#7a4a24")
    p.ellipse(120, 140, 58, 66, "#f2c9a0")
    p.path("M62 128 Q70 64 120 64 Q170 64 178 128 Q150 100 120 96 Q90 100 62 128 Z", "#7a4a24")
    for x in (98, 142):
        p.ellipse(x, 142, 7, 9, U["dark"], outline=False)
        p.circle(x + 2, 139, 2.4, "#ffffff", outline=False)
    p.ellipse(84, 162, 10, 6, "#f2a08a", outline=False)
    p.ellipse(156, 162, 10, 6, "#f2a08a", outline=False)
    p.path("M106 172 Q120 184 134 172", "none", outline=darker("#f2c9a0", 0.5), sw=4)


def portrait_mouse(p):  # 240 x 320: the mouse in the wall
    p.rect(6, 6, 228, 308, mix(U["panel"], U["frame"], 0.25), rx=24)
    p.ellipse(120, 282, 86, 44, "#9e9288", grad=True)
    for x in (58, 182):
        p.circle(x, 104, 44, "#a39890")
        p.circle(x, 104, 28, "#e8a8a8", outline=False)
    p.ellipse(120, 170, 74, 78, "#b0a59c", grad=True)
    for x in (96, 144):
        p.circle(x, 156, 11, U["dark"], outline=False)
        p.circle(x + 3, 152, 3.5, "#ffffff", outline=False)
    p.circle(120, 196, 12, "#d77a8a")
    for dy in (-8, 4):
        p.line(100, 200 + dy, 46, 190 + dy * 2, darker("#b0a59c"), sw=2.4)
        p.line(140, 200 + dy, 194, 190 + dy * 2, darker("#b0a59c"), sw=2.4)
    p.path("M110 214 Q120 222 130 214", "none", outline=U["dark"], sw=3)


def portrait_fairy(p):  # 240 x 320: the fairground fairy, wings, a golden bun and a star wand
    p.rect(6, 6, 228, 308, mix(U["panel"], "#f08cc0", 0.22), rx=24)
    for k in (-1, 1):
        p.ellipse(120 + k * 62, 196, 48, 80, "#d8f0ff", extra=' opacity="0.9"')
        p.ellipse(120 + k * 62, 262, 34, 44, "#c4e4fa", extra=' opacity="0.9"')
    p.path("M56 314 Q62 220 120 214 Q178 220 184 314 Z", "#f08cc0", grad=True)
    p.path("M92 222 Q120 240 148 222 L142 246 Q120 256 98 246 Z", "#ffffff")
    p.circle(120, 56, 26, "#e9b84a")
    p.path("M56 140 Q52 70 120 66 Q188 70 184 140 L178 176 Q150 150 120 150 Q90 150 62 176 Z", "#e9b84a")
    p.ellipse(120, 140, 54, 62, "#f6d6b8")
    p.path("M66 126 Q76 76 120 76 Q164 76 174 126 Q150 100 120 98 Q90 100 66 126 Z", "#e9b84a")
    for x in (100, 140):
        p.ellipse(x, 142, 7, 9, U["dark"], outline=False)
        p.circle(x + 2, 139, 2.4, "#ffffff", outline=False)
    p.ellipse(86, 162, 10, 6, "#f2a08a", outline=False)
    p.ellipse(154, 162, 10, 6, "#f2a08a", outline=False)
    p.path("M108 170 Q120 180 132 170", "none", outline=darker("#f6d6b8", 0.5), sw=4)
    p.line(196, 300, 214, 214, "#b88a2a", sw=5)
    p.star(214, 206, 18, "#ffe9a6", outline="#e9b84a", sw=2)


def chapter_picture(n):
    def make():
        p = Pic(360, 200, stroke=3)
        p.rect(2, 2, 356, 196, U["frame"], rx=16)
        p.raw('<clipPath id="c"><rect x="10" y="10" width="340" height="180" rx="10"/></clipPath><g clip-path="url(#c)">')
        chapter_scene(p, n)
        p.raw("</g>")
        p.rect(10, 10, 340, 180, "none", rx=10, outline=darker(U["frame"]))
        return p
    return make


def chapter_room(n):  # the room of a chapter whose scenes are not drawn yet: its picture, full size
    def make():
        p = Pic(1136, 640, stroke=3)
        p.group("scale(%g %g)" % (1136 / 360, 640 / 200))
        chapter_scene(p, n)
        p.end()
        return p
    return make


def chapter_scene(p, n):  # 360 x 200
    if True:
        pal = PALETTES[str(n)]
        if n == 1:
            p.rect(0, 0, 360, 140, pal["wall"], outline=False, grad=True)
            p.rect(0, 140, 360, 60, pal["floor"], outline=False)
            with place(p, 130, 26, 100, 75, 200, 150) as q:
                c1.window_barred(q)
            with place(p, 30, 100, 180, 84, 320, 150) as q:
                c1.bed(q)
            with place(p, 250, 50, 70, 130, 150, 280) as q:
                c1.door(q)
        elif n == 2:
            p.rect(0, 0, 360, 200, pal["sky"], outline=False)
            p.ellipse(180, 220, 260, 90, pal["floor"], outline=False)
            p.rect(230, 60, 40, 90, "#e8dcc0")
            p.poly([(226, 62), (250, 36), (274, 62)], "#b5552f")
            for a in (0, 90, 180, 270):
                p.raw('<rect x="248" y="10" width="6" height="44" fill="#8a6a4a" transform="rotate(%d 250 54)"/>' % (a + 30))
            p.circle(90, 110, 34, "#5c8a38")
            p.rect(84, 140, 12, 30, "#7a5a3a")
        elif n == 3:
            p.rect(0, 0, 360, 200, pal["sky"], outline=False)
            p.rect(0, 160, 360, 40, pal["floor"], outline=False)
            p.poly([(60, 160), (130, 60), (200, 160)], "#c8403a")
            p.poly([(100, 160), (130, 60), (160, 160)], "#f0bf3a")
            p.ellipse(270, 70, 40, 48, "#e0463a")
            p.path("M250 110 L290 110 L282 130 L258 130 Z", "#a06a3a")
        elif n == 4:
            p.rect(0, 0, 360, 110, pal["sky"], outline=False)
            p.rect(0, 100, 360, 40, "#4f9ac8", outline=False)
            p.rect(0, 136, 360, 64, pal["floor"], outline=False)
            p.rect(240, 70, 80, 60, "#f3ecd9")
            p.poly([(232, 72), (280, 40), (328, 72)], "#c8403a")
            p.circle(70, 40, 20, "#f7d24a", outline=False)
        else:
            p.rect(0, 0, 360, 200, pal["wall"], outline=False, grad=True)
            p.rect(0, 150, 360, 50, pal["floor"], outline=False)
            p.rect(150, 50, 70, 100, pal["wood"])
            p.circle(90, 60, 22, "#f3ecd9", outline=False, extra=' opacity="0.8"')
            for x in (260, 290, 320):
                p.star(x, 40 + (x % 3) * 8, 8, "#f7d24a")


def title_bg():
    p = Pic(1136, 640, stroke=3)
    p.rect(0, 0, 1136, 640, "#9fd0ea", outline=False, grad=True)
    p.circle(940, 120, 60, "#fff1b0", outline=False)
    for x, y, s in ((180, 110, 1), (700, 80, 0.8)):
        p.ellipse(x, y, 90 * s, 30 * s, "#ffffff", outline=False, extra=' opacity="0.9"')
        p.ellipse(x + 40 * s, y - 18 * s, 50 * s, 28 * s, "#ffffff", outline=False, extra=' opacity="0.9"')
    p.ellipse(300, 700, 640, 260, "#8cc476", outline=False)
    p.ellipse(900, 720, 620, 280, "#79b564", outline=False)
    # the cottage, small on the hill
    p.group("translate(500 170) scale(0.55)")
    p.shadow(820, 520, 190, 14)
    p.rect(680, 330, 280, 190, "#ecd3a8")
    p.poly([(656, 340), (820, 220), (984, 340)], "#b5552f")
    p.rect(900, 240, 34, 70, "#8a5a2e")
    p.rect(790, 420, 60, 100, "#8a5a2e")
    p.rect(710, 380, 56, 50, "#a9d4ef", outline="#8a5a2e", sw=6)
    p.rect(880, 380, 56, 50, "#a9d4ef", outline="#8a5a2e", sw=6)
    p.end()
    return p


def button(w, h, fill):
    def make():
        p = Pic(w, h, stroke=3)
        p.rect(2, 4, w - 4, h - 6, darker(fill, 0.25), rx=min(w, h) * 0.25, outline=darker(fill))
        p.rect(2, 2, w - 4, h - 8, fill, rx=min(w, h) * 0.25, grad=True)
        return p
    return make


def panel(w, h, fill=None, frame=None, radius=24):
    def make():
        p = Pic(w, h, stroke=4)
        p.rect(2, 2, w - 4, h - 4, frame or U["frame"], rx=radius)
        p.rect(12, 12, w - 24, h - 24, fill or U["panel"], rx=radius * 0.7)
        return p
    return make


def arrow_btn(direction):
    def make():
        p = Pic(72, 96, stroke=3)
        p.shadow(36, 90, 26, 4)
        pts = [(58, 10), (58, 84), (12, 47)] if direction < 0 else [(14, 10), (14, 84), (60, 47)]
        p.poly(pts, U["button"], grad=True)
        return p
    return make


def lock(p):  # 100 x 100
    p.path("M30 46 L30 30 Q30 8 50 8 Q70 8 70 30 L70 46", "none", outline=darker(c1.P["metal"]), sw=p.sw * 5)
    p.path("M30 46 L30 30 Q30 8 50 8 Q70 8 70 30 L70 46", "none", outline=c1.P["metal"], sw=p.sw * 3)
    p.rect(16, 44, 68, 50, U["gold"], rx=8, grad=True)
    p.circle(50, 64, 7, U["dark"], outline=False)
    p.rect(47, 66, 6, 14, U["dark"], outline=False)


def coin(p):  # 100 x 100
    p.circle(50, 50, 44, U["gold"], grad=True)
    p.circle(50, 50, 32, lighter(U["gold"], 0.25))
    p.star(50, 50, 20, darker(U["gold"], 0.15), outline=False)


def knob(p):
    p.circle(50, 50, 44, U["white"], grad=True)
    p.circle(50, 50, 30, lighter(U["white"], 0.5), outline=False)


def spinner(p):
    import math
    for i in range(8):
        a = math.radians(i * 45)
        p.circle(50 + math.cos(a) * 34, 50 + math.sin(a) * 34, 6 + i, mix(U["white"], U["gold"], i / 7))


def icon(draw, size, shadow=True):
    def make():
        p = Pic(size, size, stroke=max(1.5, size / 36))
        if shadow:
            p.shadow(size / 2, size * 0.9, size * 0.34, size * 0.05)
        with place(p, 2, 2, size - 4, size - 4) as q:
            draw(q)
        return p
    return make


def bag_select():
    p = Pic(80, 80, stroke=3)
    p.rect(3, 3, 74, 74, "none", rx=14, outline=U["gold"], sw=6)
    p.rect(3, 3, 74, 74, "none", rx=14, outline=darker(U["gold"]), sw=1.5)
    return p


def chat_cursor():
    p = Pic(36, 36, stroke=2)
    p.poly([(6, 10), (30, 10), (18, 30)], U["button"])
    return p


def close_x(p):
    p.circle(50, 50, 44, U["red"], grad=True)
    p.line(32, 32, 68, 68, U["white"], sw=p.sw * 4)
    p.line(68, 32, 32, 68, U["white"], sw=p.sw * 4)


def switch_track():  # 140 x 72: the sound switch's groove, the knob slides along it
    p = Pic(140, 72, stroke=3)
    p.rect(4, 8, 132, 58, darker(U["panel2"], 0.2), rx=29)
    p.rect(12, 16, 116, 42, mix(U["green"], U["panel"], 0.35), rx=21, grad=True)
    return p


def top_bar():  # 640 x 76: the strip that shows the inner voice's texts
    p = Pic(640, 76, stroke=3)
    p.rect(2, 2, 636, 72, darker(U["frame"], 0.35), rx=20)
    p.rect(10, 8, 620, 60, mix(U["frame"], U["dark"], 0.55), rx=14, grad=True)
    return p


def toast():  # 300 x 80: the backing of a message that rises and fades, stretched to its text
    p = Pic(300, 80, stroke=3)
    p.rect(3, 3, 294, 74, mix(U["dark"], U["frame"], 0.2), rx=24, outline=U["gold"])
    return p


def pictures():
    out = {
        "Logo_Cn": logo(GAME_NAME_CN, GAME_NAME, 58), "logo_EN": logo(GAME_NAME, None, 46),
        "Girl": lambda: _portrait(portrait_girl), "Boy": lambda: _portrait(portrait_mouse),
        "Fairy": lambda: _portrait(portrait_fairy),
        "StartBg": title_bg, "UiArrowPrev": arrow_btn(-1), "UiArrowNext": arrow_btn(1),
        "UiLock": icon(lock, 64), "UiGold": icon(coin, 64, False), "UiKnob": icon(knob, 56, False),
        "UiLoadingSign": icon(spinner, 96, False), "UiButton": button(120, 60, U["button"]),
        "UiPanel": panel(620, 380), "ChatPanel": panel(1000, 200, radius=30),
        "ChatNamePlate": panel(200, 48, U["white"], U["button"], radius=16), "ChatCursor": chat_cursor,
        "BagBar": panel(110, 560, mix(U["panel"], U["frame"], 0.35), radius=20),
        "BagBigBg": panel(560, 520), "BagClose": icon(close_x, 72), "BagSelect": bag_select,
        "BagSlot": panel(80, 80, U["panel"], U["panel2"], radius=14),
        "UiSwitch": switch_track, "UiTopBar": top_bar, "UiToast": toast,
    }
    for n in range(1, 6):
        out["StartMission%d" % n] = chapter_picture(n)
    for n in range(4, 6):  # chapters 2 and 3 draw their own rooms
        out["Mission%dRoom" % n] = chapter_room(n)
    return out


def _portrait(draw):
    p = Pic(240, 320, stroke=3)
    draw(p)
    return p
