#!/usr/bin/env python3
"""Writes the pyramid table descriptions assets/XML/Desc/Table/Pyramid_10.xml and Pyramid_12.xml.

    tools/tablegen/tablegen.py [--out DIR] [--check]

--check compares the generated text with the files in DIR and exits 1 when they differ.
Output is deterministic: same parameters, same bytes.

Axes: x across the table, z along it, the field centred at the origin, the cloth at y = 0; mm.

Chosen dimensions (both tables use 68 mm balls, R = 34):
  field           12 ft: 1778 x 3569, board 170;  10 ft: 1422 x 2845, board 160
  corner mouth    75.9 mm between the jaw surfaces, jaw radius 22 mm, centres 25 mm behind the
                  cushion lines; the cushion noses stop 5 mm short of the jaw centres (77.5 mm apart)
  middle mouth    85.8 mm between the jaw surfaces, sharp jaws of 6 mm radius tangent to the
                  cushion line; the noses stop 2 mm short of the jaw centres
  noses           the last 30 mm of each cushion next to a pocket, their end faces leaning 22 degrees
                  over the mouth (top forward)
  cushions        boxes from the nose line out over the rail, y -10..44 (nose and top at 44 mm,
                  0.65 of the ball diameter); borderHeight 44
  throat walls    tangent to the jaws, opening 8 degrees outwards from the pocket axis
  pockets         corner back wall 100 mm behind the field corner along the pocket axis, middle back
                  wall 110 mm behind the cushion line; a 40 degree chute 8 mm under the cloth lip,
                  a net basket with its floor at y = -190
  settings        border_friction 0.3, border_restitution 0.6, border_y 17, plane_friction 0.35

How the world uses the pieces (and why they sit where they do):
  * A ball inside a pocket rectangle meets only the end borders (cushion stubs next to the pocket,
    throat walls, and the jaw spheres), outside it only the long and end cushions. Each rectangle
    therefore covers every centre position from which a jaw can be touched, and each stub reaches
    past the rectangle by more than a ball radius.
  * A ball rolling along a cushion into a corner reaches the far cushion's nose (an end border: a
    hard edge with a low rebound) together with the jaw sphere behind it, instead of the lively jaw
    alone; it is turned across the mouth and falls past the cloth edge. The nose faces lean over
    the mouth like a rubber nose above the ball's equator, so the contact presses a fast ball down
    instead of throwing it over the rail.
  * The cloth is one box ending at the cushion lines, so a ball whose centre passes the lip loses
    support and drops into the pocket.
  * Beyond the cushion lines a ball meets the planes and the pocket walls (soft, absorbing); the
    pocket walls are thick because a fast ball sinks into them. Below y = -10 a ball meets only the
    nets, which lie wholly inside the board so a pocketed ball always comes to rest.
"""

import argparse
import math
import os
import sys

R = 34.0                    # ball radius
CORNER_MOUTH = 75.9         # between the jaw surfaces
CORNER_JAW = 22.0
CORNER_SETBACK = 25.0       # jaw centre behind the cushion line
CORNER_NOSE_AHEAD = 5.0     # the cushion nose ends this much nearer the corner than the jaw centre
MIDDLE_MOUTH = 85.8
MIDDLE_JAW = 6.0
MIDDLE_SETBACK = 6.0
MIDDLE_NOSE_AHEAD = 2.0
THROAT_OPENING_DEG = 8.0
CUSHION_BOTTOM = -10.0
CUSHION_TOP = 44.0
BORDER_Y = 17.0             # cushions are described centred on y = 0 and lifted by border_y
WALL = 30.0                 # throat wall thickness
CORNER_BACK = 100.0         # back wall face, along the pocket axis from the field corner
MIDDLE_BACK = 110.0         # back wall face, behind the cushion line
BACK_WALL = 180.0           # back wall thickness
POCKET_WALL_TOP = -4.0      # pocket side walls below the throat walls
POCKET_WALL_BOTTOM = -250.0
BACK_WALL_TOP = 60.0
CHUTE_DEG = 40.0
CHUTE_LIP = -8.0            # chute top surface under the lip
CHUTE_FROM, CHUTE_TO = 0.0, 60.0
NET_FLOOR = -190.0
NET_WALL_TOP = -12.0
NET_INNER = -60.0           # nets reach this far under the field (from the cushion lines)
NOSE_LEN = 30.0             # the nose block at the end of each cushion next to a pocket
NOSE_TILT_DEG = 22.0        # its end face leans over the mouth by this much, top forward
STUB_REACH = 200.0          # cushion stubs reach this far from the pocket reference point
CORNER_RECT_IN = 130.0      # pocket rectangles reach this far into the field
MIDDLE_RECT_IN = 60.0
MIDDLE_RECT_HALF = 130.0
HZ = 150.0
CORNER_ROW = 140.0          # ht = half length - CORNER_ROW, vw = half width - CORNER_ROW

TABLES = {
    10: dict(width=1422.0, length=2845.0, board=160.0),
    12: dict(width=1778.0, length=3569.0, board=170.0),
}
TABLE_HEIGHT = 800.0


def fmt(v):
    v = round(v, 3)
    if v == 0:
        v = 0.0
    s = f"{v:.3f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def attrs(pairs):
    return " ".join(f'{k}="{fmt(v)}"' for k, v in pairs)


class Box:
    def __init__(self, x, y, z, w, h, d, ry=0.0, rz=0.0, rx=0.0):
        self.v = (x, y, z, w, h, d, rx, ry, rz)

    def xml(self):
        x, y, z, w, h, d, rx, ry, rz = self.v
        return "<box " + attrs([("x", x), ("y", y), ("z", z), ("w", w), ("h", h), ("d", d),
                                ("rx", rx), ("ry", ry), ("rz", rz)]) + "/>"


class Sphere:
    def __init__(self, x, y, z, r):
        self.v = (x, y, z, r)

    def xml(self):
        x, y, z, r = self.v
        return "<sphere " + attrs([("x", x), ("y", y), ("z", z), ("r", r)]) + "/>"


def ry_of(dx, dz):
    """Rotation about y (degrees) that turns local +x into the horizontal direction (dx, dz)."""
    return math.degrees(math.atan2(-dz, dx))


def wall(p0, p1, away, thickness, y0, y1, anchor):
    """Box whose face runs p0-p1 (world x, z) and which is `thickness` deep towards `away`."""
    dx, dz = p1[0] - p0[0], p1[1] - p0[1]
    n = math.hypot(dx, dz)
    dx, dz = dx / n, dz / n
    cx = (p0[0] + p1[0]) / 2 + away[0] * thickness / 2 - anchor[0]
    cz = (p0[1] + p1[1]) / 2 + away[1] * thickness / 2 - anchor[1]
    return Box(cx, (y0 + y1) / 2, cz, n, y1 - y0, thickness, ry=ry_of(dx, dz))


def aabb(x0, x1, y0, y1, z0, z1, anchor):
    return Box((x0 + x1) / 2 - anchor[0], (y0 + y1) / 2, (z0 + z1) / 2 - anchor[1],
               x1 - x0, y1 - y0, z1 - z0)


class Pocket:
    """Geometry of one pocket in its own frame: `along` out of the table along the pocket axis,
    `lateral` across it; `origin`, `axis` and `side` place that frame in world x, z."""

    def __init__(self, origin, axis, side, jaw_along, jaw_lateral, jaw_r, back, throat_deg):
        self.o, self.a, self.s = origin, axis, side
        self.jaw_along, self.jaw_lateral, self.jaw_r, self.back = jaw_along, jaw_lateral, jaw_r, back
        d = math.radians(throat_deg)
        self.cd, self.sd = math.cos(d), math.sin(d)

    def world(self, along, lateral):
        return (self.o[0] + self.a[0] * along + self.s[0] * lateral,
                self.o[1] + self.a[1] * along + self.s[1] * lateral)

    def vec(self, along, lateral):
        return (self.a[0] * along + self.s[0] * lateral, self.a[1] * along + self.s[1] * lateral)

    def jaw(self, sign):
        return (self.jaw_along, sign * self.jaw_lateral)

    def throat(self, sign, inset=0.0):
        """Start and end (pocket frame) of the throat line of one side, moved `inset` towards the
        axis (inset = R gives the line of ball centres touching the wall)."""
        ja, jl = self.jaw(sign)
        rr = self.jaw_r + inset
        start = (ja + rr * self.sd, jl - sign * rr * self.cd)
        t = (self.back - inset - start[0]) / self.cd
        end = (start[0] + t * self.cd, start[1] + sign * t * self.sd)
        return start, end

    def outward_of_throat(self, sign):
        return self.vec(-self.sd, sign * self.cd)


def build(size):
    p = TABLES[size]
    width, length, board = p["width"], p["length"], p["board"]
    hw, hl = width / 2, length / 2
    bhw, bhl = hw + board, hl + board

    # Corner jaws: centre CORNER_SETBACK behind the cushion line and `a` from the field corner
    # along the cushion, so that the surfaces are CORNER_MOUTH apart.
    cs, ms = CORNER_SETBACK, MIDDLE_SETBACK
    a = (CORNER_MOUTH + 2 * CORNER_JAW) / math.sqrt(2) - cs
    corner_jaw_along = (cs - a) / math.sqrt(2)
    corner_jaw_lateral = (cs + a) / math.sqrt(2)
    middle_jaw_z = MIDDLE_MOUTH / 2 + MIDDLE_JAW
    ce = a - CORNER_NOSE_AHEAD           # cushion ends (noses), from the field corner
    me = middle_jaw_z - MIDDLE_NOSE_AHEAD  # and from the middle of the mouth

    s2 = 1 / math.sqrt(2)
    # name: (sx, sz, kind); pockets in the order of their item numbers
    pockets = {
        "NRC": (1, -1, "corner"), "NLC": (-1, -1, "corner"), "ZRB": (1, 0, "middle"),
        "ZLB": (-1, 0, "middle"), "PRC": (1, 1, "corner"), "PLC": (-1, 1, "corner"),
    }
    geo = {}
    for name, (sx, sz, kind) in pockets.items():
        if kind == "corner":
            origin = (sx * hw, sz * hl)
            axis = (sx * s2, sz * s2)
            side = (sx * s2, -sz * s2)   # towards the jaw on the long cushion
            geo[name] = Pocket(origin, axis, side, corner_jaw_along, corner_jaw_lateral, CORNER_JAW,
                               CORNER_BACK, THROAT_OPENING_DEG)
        else:
            geo[name] = Pocket((sx * hw, 0.0), (sx, 0.0), (0.0, 1.0), ms, middle_jaw_z,
                               MIDDLE_JAW, MIDDLE_BACK, THROAT_OPENING_DEG)

    cy = 0.0                     # cushions are described centred on 0 and lifted by border_y
    ch = CUSHION_TOP - CUSHION_BOTTOM
    assert abs((CUSHION_BOTTOM + CUSHION_TOP) / 2 - BORDER_Y) < 1e-9

    def cushion_x(sx, z0, z1, anchor):
        """Long cushion at x = sx * hw between z0 and z1 (world)."""
        x0, x1 = (hw, bhw) if sx > 0 else (-bhw, -hw)
        return Box((x0 + x1) / 2 - anchor[0], cy, (z0 + z1) / 2 - anchor[1], x1 - x0, ch, abs(z1 - z0))

    def cushion_z(sz, x0, x1, anchor):
        z0, z1 = (hl, bhl) if sz > 0 else (-bhl, -hl)
        return Box((x0 + x1) / 2 - anchor[0], cy, (z0 + z1) / 2 - anchor[1], abs(x1 - x0), ch, z1 - z0)

    O = (0.0, 0.0)
    # Main cushions, from jaw centre to jaw centre.
    borders = [
        ("border02", [cushion_z(-1, -(hw - ce), hw - ce, O)]),
        ("border04", [cushion_x(1, -hl + ce, -me, O)]),
        ("border05", [cushion_x(-1, -hl + ce, -me, O)]),
        ("border08", [cushion_x(1, me, hl - ce, O)]),
        ("border09", [cushion_x(-1, me, hl - ce, O)]),
        ("border11", [cushion_z(1, -(hw - ce), hw - ce, O)]),
    ]

    tau = math.radians(NOSE_TILT_DEG)

    def nose(rail, side, at, towards, anchor):
        """Nose block of a cushion on rail 'x' (x = side * hw, running along z) or 'z' (z = side *
        hl, running along x): its end face meets the cushion line at the ball centre's height at
        `at` along the rail and faces `towards` (+1 or -1 along the rail), leaning over the mouth."""
        face_centre = at - towards * (R - BORDER_Y) * math.tan(tau)
        along = face_centre - towards * NOSE_LEN / 2 * math.cos(tau)
        y = NOSE_LEN / 2 * math.sin(tau)
        if rail == "x":
            x = side * (hw + board / 2)
            return Box(x - anchor[0], y, along - anchor[1], board, ch, NOSE_LEN,
                       rx=towards * NOSE_TILT_DEG)
        z = side * (hl + board / 2)
        return Box(along - anchor[0], y, z - anchor[1], NOSE_LEN, ch, board, rz=-towards * NOSE_TILT_DEG)

    def end_border(name):
        g = geo[name]
        sx, sz, kind = pockets[name]
        anchor = (sx * hw, sz * hl) if kind == "corner" else (sx * hw, 0.0)
        shapes = []
        back = NOSE_LEN / 2   # the straight stub reaches into the nose block
        if kind == "corner":
            zs = sorted((sz * (hl - ce - back), sz * (hl - STUB_REACH)))
            xs = sorted((sx * (hw - ce - back), sx * (hw - STUB_REACH)))
            shapes.append(cushion_x(sx, zs[0], zs[1], anchor))
            shapes.append(cushion_z(sz, xs[0], xs[1], anchor))
            shapes.append(nose("x", sx, sz * (hl - ce), sz, anchor))
            shapes.append(nose("z", sz, sx * (hw - ce), sx, anchor))
        else:
            shapes.append(cushion_x(sx, me + back, STUB_REACH, anchor))
            shapes.append(cushion_x(sx, -STUB_REACH, -me - back, anchor))
            shapes.append(nose("x", sx, me, -1, anchor))
            shapes.append(nose("x", sx, -me, 1, anchor))
        for sign in (1, -1):
            st, en = g.throat(sign)
            shapes.append(wall(g.world(*st), g.world(*en), g.outward_of_throat(sign), WALL,
                               CUSHION_BOTTOM - BORDER_Y, CUSHION_TOP - BORDER_Y, anchor))
        return anchor, shapes

    item_of_pocket = {"NRC": "01", "NLC": "02", "ZRB": "03", "ZLB": "04", "PRC": "05", "PLC": "06"}
    end_border_names = {"NRC": "border01", "NLC": "border03", "ZRB": "border06", "ZLB": "border07",
                        "PRC": "border10", "PLC": "border12"}
    jaw_names = {"NRC": ("pocket_sphere01", "pocket_sphere02"), "NLC": ("pocket_sphere03", "pocket_sphere04"),
                 "ZLB": ("pocket_sphere05", "pocket_sphere06"), "PLC": ("pocket_sphere07", "pocket_sphere08"),
                 "PRC": ("pocket_sphere09", "pocket_sphere10"), "ZRB": ("pocket_sphere11", "pocket_sphere12")}

    end_borders = []
    for name in ("NRC", "NLC", "ZRB", "ZLB", "PRC", "PLC"):
        anchor, shapes = end_border(name)
        end_borders.append((end_border_names[name], shapes))
    end_borders.sort()

    spheres = []
    for name, (n1, n2) in jaw_names.items():
        g = geo[name]
        sx, sz, kind = pockets[name]
        anchor = (sx * hw, sz * hl) if kind == "corner" else (sx * hw, 0.0)
        for item, sign in ((n1, 1), (n2, -1)):
            wx, wz = g.world(*g.jaw(sign))
            spheres.append((item, [Sphere(wx - anchor[0], R, wz - anchor[1], g.jaw_r)]))
    spheres.sort()

    planes = [
        # The bed under the end rails, between the corner pockets.
        ("plane01", [aabb(-(hw - a), hw - a, -20.0, 0.0, -bhl, -hl, O)]),
        # The cloth: exactly the playing field.
        ("plane02", [aabb(-hw, hw, -20.0, 0.0, -hl, hl, O)]),
        ("plane03", [aabb(-(hw - a), hw - a, -20.0, 0.0, hl, bhl, O)]),
    ]
    chute_t = 20.0
    phi = math.radians(CHUTE_DEG)
    for name in ("NRC", "NLC", "ZRB", "ZLB", "PRC", "PLC"):
        g = geo[name]
        kind = pockets[name][2]
        # Top surface through (along 0, y = CHUTE_LIP), falling outwards at CHUTE_DEG.
        mid = (CHUTE_FROM + CHUTE_TO) / 2
        length_ = (CHUTE_TO - CHUTE_FROM) / math.cos(phi)
        top_y = CHUTE_LIP - mid * math.tan(phi)
        # centre = top-surface midpoint moved half the thickness along the surface normal
        n_along, n_y = math.sin(phi), math.cos(phi)   # upward normal of a surface falling outwards
        c_along = mid - n_along * chute_t / 2
        c_y = top_y - n_y * chute_t / 2
        cx, cz = g.world(c_along, 0.0)
        half_lat = g.jaw_lateral + 10.0
        ax = g.a
        if kind == "corner":
            # local x points outwards and down
            box = Box(cx, c_y, cz, length_, chute_t, 2 * half_lat, ry=ry_of(ax[0], ax[1]),
                      rz=-CHUTE_DEG)
        else:
            # a half turn about y, so that even a reader that looks only at the y part of the
            # rotation treats the box as turned; local x then points inwards and up
            box = Box(cx, c_y, cz, length_, chute_t, 2 * half_lat, ry=180.0,
                      rz=CHUTE_DEG if ax[0] > 0 else -CHUTE_DEG)
        planes.append(("pocket_plane" + item_of_pocket[name], [box]))

    pocket_borders = []
    pocket_rigs = []
    for name in ("NRC", "NLC", "ZRB", "ZLB", "PRC", "PLC"):
        g = geo[name]
        sx, sz, kind = pockets[name]
        anchor = (sx * hw, sz * hl) if kind == "corner" else (sx * hw, 0.0)
        shapes = []
        # Back wall across the axis, then the two side walls under the throat walls.
        lat = g.jaw_lateral + 60.0
        shapes.append(wall(g.world(g.back, -lat), g.world(g.back, lat), g.a, BACK_WALL,
                           POCKET_WALL_BOTTOM, BACK_WALL_TOP, anchor))
        for sign in (1, -1):
            st, en = g.throat(sign)
            shapes.append(wall(g.world(*st), g.world(*en), g.outward_of_throat(sign), WALL,
                               POCKET_WALL_BOTTOM, POCKET_WALL_TOP, anchor))
        pocket_borders.append(("pocket_border" + item_of_pocket[name], shapes))

        # Net basket: axis-aligned, wholly inside the board, open at the top.
        if kind == "corner":
            x_in, x_out = sx * (hw + NET_INNER), sx * (bhw - 2.0)
            z_in, z_out = sz * (hl + NET_INNER), sz * (bhl - 2.0)
        else:
            x_in, x_out = sx * (hw + NET_INNER), sx * (bhw - 2.0)
            z_in, z_out = -MIDDLE_RECT_HALF - 10.0, MIDDLE_RECT_HALF + 10.0
        x0, x1 = sorted((x_in, x_out))
        z0, z1 = sorted((z_in, z_out))
        t = 10.0
        fl = NET_FLOOR
        rig = [aabb(x0 - t, x1 + t, fl - 20.0, fl, z0 - t, z1 + t, anchor),
               aabb(x0 - t, x0, fl, NET_WALL_TOP, z0, z1, anchor),
               aabb(x1, x1 + t, fl, NET_WALL_TOP, z0, z1, anchor),
               aabb(x0, x1, fl, NET_WALL_TOP, z0 - t, z0, anchor),
               aabb(x0, x1, fl, NET_WALL_TOP, z1, z1 + t, anchor)]
        pocket_rigs.append(("pocket_rig" + item_of_pocket[name], rig))

    # Pocket rectangles (x-min, z-min, w, l).
    rects = {}
    for name in ("PLC", "PRC", "ZLB", "ZRB", "NLC", "NRC"):
        sx, sz, kind = pockets[name]
        if kind == "corner":
            xs = sorted((sx * (hw - CORNER_RECT_IN), sx * (bhw + 60.0)))
            zs = sorted((sz * (hl - CORNER_RECT_IN), sz * (bhl + 60.0)))
        else:
            xs = sorted((sx * (hw - MIDDLE_RECT_IN), sx * (bhw + 60.0)))
            zs = (-MIDDLE_RECT_HALF, MIDDLE_RECT_HALF)
        rects[name + "p"] = (xs[0], zs[0], xs[1] - xs[0], zs[1] - zs[0])

    # Outlines, clockwise seen from above with x to the right and z up, so that the normal the cue
    # derives from each edge ((start - end) x up) points into the table.
    def cushion_point(name, sign, inset):
        """The nose of the cushion next to one jaw, moved `inset` into the field: the cushion
        face's end (inset 0) or the ball centre there (inset R)."""
        g = geo[name]
        sx, sz, kind = pockets[name]
        cx, cz = g.world(*g.jaw(sign))
        if kind == "corner":
            if sign < 0:   # the jaw on the end cushion
                return (sx * (hw - ce), sz * (hl - inset))
            return (sx * (hw - inset), sz * (hl - ce))
        return (sx * (hw - inset), math.copysign(me, cz))

    def pocket_points(name, precise):
        """Outline of one pocket from the jaw on one cushion to the jaw on the other: for the
        cushion outline the jaw arcs, throats and back; for the ball-centre outline the same
        lines moved a ball radius in, the arcs cut straight."""
        g = geo[name]
        sides = []
        for sign in (1, -1):
            cw = g.world(*g.jaw(sign))
            if precise:
                start, end = g.throat(sign)
                nose, t0 = cushion_point(name, sign, 0.0), g.world(*start)
                # the nose's end face runs straight out from the cushion line to the jaw; then the
                # arc over the jaw to the throat
                sx, sz, kind = pockets[name]
                o = (0.0, sz) if kind == "corner" and sign < 0 else (sx, 0.0)
                b = (nose[0] - cw[0]) * o[0] + (nose[1] - cw[1]) * o[1]
                c = (nose[0] - cw[0]) ** 2 + (nose[1] - cw[1]) ** 2 - g.jaw_r ** 2
                t = max(0.0, -b - math.sqrt(max(0.0, b * b - c)))
                c0 = (nose[0] + o[0] * t, nose[1] + o[1] * t)
                a0 = math.atan2(c0[1] - cw[1], c0[0] - cw[0])
                a1 = math.atan2(t0[1] - cw[1], t0[0] - cw[0])
                da = (a1 - a0 + math.pi) % (2 * math.pi) - math.pi
                arc = [(cw[0] + g.jaw_r * math.cos(a0 + da * k / 4), cw[1] + g.jaw_r * math.sin(a0 + da * k / 4))
                       for k in range(5)]
                sides.append([nose] + arc + [g.world(*end)])
            else:
                start, end = g.throat(sign, inset=R)
                sides.append([cushion_point(name, sign, R), g.world(*start), g.world(*end)])
        first, second = sides
        return first + list(reversed(second))

    def outline(precise):
        # clockwise: PRC, right side down, ZRB, NRC, near end, NLC, left side up, ZLB, PLC, far end
        order = ["PRC", "ZRB", "NRC", "NLC", "ZLB", "PLC"]
        pts = []
        for name in order:
            seq = pocket_points(name, precise)
            if pts:
                d0 = math.dist(pts[-1], seq[0])
                d1 = math.dist(pts[-1], seq[-1])
                if d1 < d0:
                    seq = list(reversed(seq))
            pts.extend(seq)
        # fix the first pocket's direction against the second
        first = pocket_points("PRC", precise)
        n = len(first)
        head, rest = pts[:n], pts[n:]
        if math.dist(head[0], rest[0]) < math.dist(head[-1], rest[0]):
            head = list(reversed(head))
        pts = head + rest
        area = 0.0
        for i in range(len(pts)):
            x0, z0 = pts[i]
            x1, z1 = pts[(i + 1) % len(pts)]
            area += x0 * z1 - x1 * z0
        if area > 0:   # counter-clockwise: turn it round
            pts.reverse()
        return pts

    return dict(width=width, length=length, board=board, hw=hw, hl=hl,
                segments=outline(False), precise=outline(True),
                layout=dict(hz=HZ, ht=hl - CORNER_ROW, vw=hw - CORNER_ROW), rects=rects,
                groups=[("borders", borders), ("end_borders", end_borders), ("pocket_spheres", spheres),
                        ("planes", planes), ("pocket_borders", pocket_borders),
                        ("pocket_rigs", pocket_rigs)])


def write_xml(size):
    t = build(size)
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           f"<!-- {size}-foot pyramid table. Generated by tools/tablegen/tablegen.py; do not edit. -->",
           "<table " + attrs([("width", t["width"]), ("length", t["length"]), ("board", t["board"]),
                              ("height", TABLE_HEIGHT), ("borderHeight", CUSHION_TOP)]) + ">"]
    for tag, key in (("segments", "segments"), ("preciseSegments", "precise")):
        out.append(f"  <{tag}>")
        for x, z in t[key]:
            out.append("    <point " + attrs([("x", x), ("z", z)]) + "/>")
        out.append(f"  </{tag}>")
    lay = t["layout"]
    out.append("  <layout " + attrs([("hz", lay["hz"]), ("ht", lay["ht"]), ("vw", lay["vw"])]) + ">")
    for name in ("PLCp", "PRCp", "ZLBp", "ZRBp", "NLCp", "NRCp"):
        x, z, w, l = t["rects"][name]
        out.append(f"    <{name} " + attrs([("x", x), ("z", z), ("w", w), ("l", l)]) + "/>")
    out.append("  </layout>")
    out.append("  <collisions>")
    for group, items in t["groups"]:
        out.append(f"    <{group}>")
        for item, shapes in items:
            out.append(f"      <{item}>")
            for s in shapes:
                out.append("        " + s.xml())
            out.append(f"      </{item}>")
        out.append(f"    </{group}>")
    out.append("  </collisions>")
    out.append("  <settings " + attrs([("border_friction", 0.3), ("border_restitution", 0.6),
                                       ("border_y", BORDER_Y), ("plane_friction", 0.35)]) + "/>")
    out.append("</table>")
    return "\n".join(out) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, "..", "..", "assets", "XML", "Desc", "Table"))
    ap = argparse.ArgumentParser(description="Write the pyramid table descriptions.")
    ap.add_argument("--out", default=default_out, help="output folder")
    ap.add_argument("--check", action="store_true", help="compare instead of writing")
    args = ap.parse_args()
    status = 0
    for size in (10, 12):
        path = os.path.join(args.out, f"Pyramid_{size}.xml")
        text = write_xml(size)
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                print(f"{path} is out of date", file=sys.stderr)
                status = 1
        else:
            os.makedirs(args.out, exist_ok=True)
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
    return status


if __name__ == "__main__":
    sys.exit(main())
