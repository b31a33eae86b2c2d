"""A small SVG vocabulary for the game's flat style: filled shapes with a thin darker outline,
one soft shadow per picture, simple light-to-dark fills. Pictures are written as plain SVG files
into content/art/<bundle>/...; the build rasterises them with rsvg-convert at their own size."""
import os
import re

# One palette per chapter; "ui" serves the screens around the chapters.
PALETTES = {
    "1": {  # warm wood: a cottage bedroom
        "wall": "#ecd3a8", "wall2": "#dcb985", "beam": "#8a5a2e", "floor": "#a86d3a", "floor2": "#93592b",
        "wood": "#b87a42", "woodl": "#d39a5c", "woodd": "#7e4e25", "cream": "#f5e6c8", "cloth": "#c9553f",
        "cloth2": "#e2876c", "green": "#6f9a44", "blue": "#4f7fb5", "red": "#c8403a", "gold": "#e7b23c",
        "metal": "#a9a49c", "metald": "#6d6a66", "dark": "#3b2412", "soil": "#6b4a2e", "sky": "#a9d4ef",
        "white": "#fbf6ea", "ink": "#3a2a1c",
    },
    "2": {"wall": "#cfe7b4", "wall2": "#a9d08a", "floor": "#6f9f45", "floor2": "#5c8a38", "sky": "#bfe3f5",
          "wood": "#a87a4a", "dark": "#2f4a22"},
    "3": {"wall": "#f4d3a0", "wall2": "#e9b776", "floor": "#b8433a", "floor2": "#9e342d", "sky": "#f7e3b5",
          "wood": "#c99a3a", "dark": "#5a1e1a"},
    "4": {"wall": "#bfe4f2", "wall2": "#8fcbe6", "floor": "#ecd59c", "floor2": "#dcc07f", "sky": "#cdeefa",
          "wood": "#b58a57", "dark": "#26506a"},
    "5": {"wall": "#6e5a8e", "wall2": "#584878", "floor": "#4a3b63", "floor2": "#3d3052", "sky": "#b9a3d8",
          "wood": "#7a5a6e", "dark": "#231a33"},
    "ui": {"panel": "#f3e2bf", "panel2": "#e4c995", "frame": "#8a5a2e", "button": "#c77d3a", "button2": "#a9622a",
           "ink": "#3a2a1c", "gold": "#f0bf3a", "green": "#6f9a44", "red": "#c8403a", "blue": "#4f7fb5",
           "white": "#fbf6ea", "dark": "#2b1c10", "night": "#36506e"},
}

# The fonts the game loads (Noto Sans CJK covers every language's letters).
FONT = "Noto Sans CJK SC"


def _hex(c):
    c = c.lstrip("#")
    return [int(c[i:i + 2], 16) for i in (0, 2, 4)]


def mix(a, b, t):
    pa, pb = _hex(a), _hex(b)
    return "#%02x%02x%02x" % tuple(round(x + (y - x) * t) for x, y in zip(pa, pb))


def darker(c, t=0.45):
    return mix(c, "#1a0e05", t)


def lighter(c, t=0.35):
    return mix(c, "#ffffff", t)


def esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


class Pic:
    """One picture: shapes are appended in drawing order; fills get their outline automatically."""

    def __init__(self, w, h, stroke=None):
        self.w, self.h = w, h
        self.sw = stroke if stroke is not None else max(1.5, round(min(w, h) / 45, 1))
        self.defs = []
        self.body = []
        self._ids = 0

    # -- helpers ------------------------------------------------------------------------------
    def _id(self, kind):
        self._ids += 1
        return "%s%d" % (kind, self._ids)

    def _paint(self, fill, outline, sw, grad):
        if grad:  # a simple light-to-dark fill, top to bottom
            gid = self._id("g")
            self.defs.append('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
                             '<stop offset="1" stop-color="%s"/></linearGradient>' % (gid, lighter(fill, 0.18), darker(fill, 0.12)))
            f = "url(#%s)" % gid
        else:
            f = fill
        if outline is False or (fill == "none" and not outline):
            s = ""
        else:
            s = ' stroke="%s" stroke-width="%g" stroke-linejoin="round" stroke-linecap="round"' % (
                outline or darker(fill), sw if sw is not None else self.sw)
        return 'fill="%s"%s' % (f, s)

    def raw(self, text):
        self.body.append(text)
        return self

    # -- shapes -------------------------------------------------------------------------------
    def rect(self, x, y, w, h, fill, rx=0, outline=None, sw=None, grad=False, extra=""):
        self.body.append('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" %s%s/>' % (
            x, y, w, h, rx, self._paint(fill, outline, sw, grad), extra))
        return self

    def ellipse(self, cx, cy, rx, ry, fill, outline=None, sw=None, grad=False, extra=""):
        self.body.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" %s%s/>' % (
            cx, cy, rx, ry, self._paint(fill, outline, sw, grad), extra))
        return self

    def circle(self, cx, cy, r, fill, **kw):
        return self.ellipse(cx, cy, r, r, fill, **kw)

    def poly(self, pts, fill, outline=None, sw=None, grad=False, extra=""):
        p = " ".join("%g,%g" % xy for xy in pts)
        self.body.append('<polygon points="%s" %s%s/>' % (p, self._paint(fill, outline, sw, grad), extra))
        return self

    def path(self, d, fill, outline=None, sw=None, grad=False, extra=""):
        self.body.append('<path d="%s" %s%s/>' % (d, self._paint(fill, outline, sw, grad), extra))
        return self

    def line(self, x1, y1, x2, y2, color, sw=None):
        self.body.append('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g" stroke-linecap="round"/>' % (
            x1, y1, x2, y2, color, sw if sw is not None else self.sw))
        return self

    def polyline(self, pts, color, sw=None):
        p = " ".join("%g,%g" % xy for xy in pts)
        self.body.append('<polyline points="%s" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round" '
                         'stroke-linejoin="round"/>' % (p, color, sw if sw is not None else self.sw))
        return self

    def star(self, cx, cy, r, fill, points=5, inner=0.45, rot=-90, **kw):
        import math
        pts = []
        for i in range(points * 2):
            rr = r if i % 2 == 0 else r * inner
            a = math.radians(rot + i * 180 / points)
            pts.append((round(cx + rr * math.cos(a), 2), round(cy + rr * math.sin(a), 2)))
        return self.poly(pts, fill, **kw)

    def text(self, x, y, s, size, fill, weight="bold", anchor="middle", outline=None, sw=None, font=FONT):
        stroke = ""
        if outline:
            stroke = ' stroke="%s" stroke-width="%g" paint-order="stroke" stroke-linejoin="round"' % (outline, sw or size / 8)
        self.body.append('<text x="%g" y="%g" font-family="%s" font-size="%g" font-weight="%s" text-anchor="%s" '
                         'fill="%s"%s>%s</text>' % (x, y, font, size, weight, anchor, fill, stroke, esc(s)))
        return self

    def group(self, transform):
        """Starts a group; close it with end()."""
        self.body.append('<g transform="%s">' % transform)
        return self

    def end(self):
        self.body.append("</g>")
        return self

    def shadow(self, cx, cy, rx, ry, opacity=0.28):
        """The picture's one soft shadow, drawn first under the object."""
        fid = self._id("s")
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%"><feGaussianBlur stdDeviation="%g"/>'
                         '</filter>' % (fid, max(1.5, ry / 3)))
        self.body.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#000" opacity="%g" filter="url(#%s)"/>' % (
            cx, cy, rx, ry, opacity, fid))
        return self

    def svg(self):
        defs = "<defs>%s</defs>" % "".join(self.defs) if self.defs else ""
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s\n%s\n</svg>\n' % (
            self.w, self.h, self.w, self.h, defs, "\n".join(self.body)))


def claw_hammer(p, wood, metal, rotate=-35):  # 100 x 100: a claw hammer, head up, tilted so it reads at a glance
    p.group("rotate(%g 50 50)" % rotate)
    p.rect(45, 34, 10, 62, wood, rx=4, grad=True)
    p.rect(44, 76, 12, 20, darker(wood, 0.3), rx=4)
    p.rect(24, 16, 42, 20, metal, rx=3, grad=True)
    p.rect(16, 18, 10, 16, darker(metal, 0.25), rx=2)
    p.path("M66 19 Q76 20 82 13 Q82 28 66 33 Z", metal)
    p.end()


def write_all(pictures, out_dir):
    """pictures: name -> function returning a Pic. Writes <out_dir>/<name>.svg for each."""
    os.makedirs(out_dir, exist_ok=True)
    for name, make in pictures.items():
        if not re.fullmatch(r"[A-Za-z0-9_-]+", name):
            raise SystemExit("bad picture name: " + name)
        with open(os.path.join(out_dir, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(make().svg())
    return len(pictures)


class place:
    """Draws a motif made for a box of (mw, mh) units into (x, y, w, h) of the picture, keeping
    its aspect and the picture's outline width:  with place(p, x, y, w, h, 100, 100): motif(p)."""

    def __init__(self, pic, x, y, w, h, mw=100, mh=100, rotate=0):
        self.p, self.s = pic, min(w / mw, h / mh)
        self.tx, self.ty = x + (w - mw * self.s) / 2, y + (h - mh * self.s) / 2
        self.rot, self.mw, self.mh = rotate, mw, mh

    def __enter__(self):
        t = "translate(%g %g) scale(%g)" % (self.tx, self.ty, self.s)
        if self.rot:
            t += " rotate(%g %g %g)" % (self.rot, self.mw / 2, self.mh / 2)
        self.p.group(t)
        self.old = self.p.sw
        self.p.sw = round(self.old / self.s, 2)
        return self.p

    def __exit__(self, *a):
        self.p.sw = self.old
        self.p.end()
