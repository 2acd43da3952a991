#!/usr/bin/env python3
"""Map maker: writes data/MAPLIST.VLK and the vector maps of data/MAPS.

Coastlines, lakes, rivers and borders come from the GSHHG and DCW data of
Debian's gmt-gshhg and gmt-dcw packages, exported as polylines by the `gmt`
program; city labels come from libgweather's Locations.xml (package
libgweather-4-common) and the zone cities of tzdata's zone1970.tab.

    apt-get install gmt gmt-gshhg gmt-dcw libgweather-4-common tzdata
    python3 tools/make_maps.py [--out data] [--only NAME ...]

Map file: reference latitude, reference longitude (west positive), scale
(grid units per degree), four unused numbers, one comment line, then point
records "x, y" (east and south offsets from the reference in grid units) or
pen-up markers "0, code, colour", a marker "0, -1, 0", and labels
"text, latitude, longitude, minimum view".
"""

import argparse
import math
import os
import subprocess
import sys
import unicodedata
import xml.etree.ElementTree as ET

MAX_RECORDS = 3000   # point store of one map, markers included
MAX_LABELS = 99
BUDGET = 2950        # records aimed at, leaving room below the store size

# Colours the drawing gives meaning to.
COAST = 11           # sea coast (dims to 3)
WATER = 3            # lakes and rivers (the Water switch)
BORDER = 6           # national and state borders (the Borders switch)

LOCATIONS = "/usr/share/libgweather-4/Locations.xml"
ZONES = "/usr/share/zoneinfo/zone1970.tab"

US_STATES = {
    "AL": "Alabama", "AK": "Alaska", "AZ": "Arizona", "AR": "Arkansas", "CA": "California",
    "CO": "Colorado", "CT": "Connecticut", "DE": "Delaware", "FL": "Florida", "GA": "Georgia",
    "HI": "Hawaii", "ID": "Idaho", "IL": "Illinois", "IN": "Indiana", "IA": "Iowa",
    "KS": "Kansas", "KY": "Kentucky", "LA": "Louisiana", "ME": "Maine", "MD": "Maryland",
    "MA": "Massachusetts", "MI": "Michigan", "MN": "Minnesota", "MS": "Mississippi",
    "MO": "Missouri", "MT": "Montana", "NE": "Nebraska", "NV": "Nevada",
    "NH": "New Hampshire", "NJ": "New Jersey", "NM": "New Mexico", "NY": "New York",
    "NC": "North Carolina", "ND": "North Dakota", "OH": "Ohio", "OK": "Oklahoma",
    "OR": "Oregon", "PA": "Pennsylvania", "RI": "Rhode Island", "SC": "South Carolina",
    "SD": "South Dakota", "TN": "Tennessee", "TX": "Texas", "UT": "Utah", "VT": "Vermont",
    "VA": "Virginia", "WA": "Washington", "WV": "West Virginia", "WI": "Wisconsin",
    "WY": "Wyoming",
}


class MapDef:
    """One map: centre (lat, lon east positive), half-extent in minutes, GSHHG resolution,
    river level, border levels, minimum lake area (km2), airports as labels."""

    def __init__(self, name, title, lat, lon, size, res, rivers="", borders="1",
                 area=0, airports=False, region=None):
        self.name, self.title = name, title
        self.lat, self.lon, self.size = lat, lon, size
        self.res, self.rivers, self.borders, self.area = res, rivers, borders, area
        self.airports = airports
        self.region = region  # (west, east, south, north) east positive, or None


def box_map(name, title, west, east, south, north, res, **kw):
    """A map over a latitude/longitude box (east positive)."""
    lat = (south + north) / 2
    lon = (west + east) / 2
    c = math.cos(math.radians(lat))
    size = max((north - south) / 2 * 60, (east - west) / 2 * 60 * c) * 1.05
    return MapDef(name, title, round(lat, 2), round(lon, 2), round(size), res, **kw)


def map_table(state_boxes):
    maps = [
        MapDef("WORLD.MAP", "The world", 0, 0, 10800, "c", borders="1", area=20000,
               region=(-180, 180, -80, 84)),
        box_map("NAMERICA.MAP", "North America", -170, -50, 7, 84, "c", borders="1", area=5000),
        box_map("SAMERICA.MAP", "South America", -95, -30, -57, 15, "c", borders="1", area=5000),
        box_map("EUROPE.MAP", "Europe", -25, 45, 34, 72, "l", borders="1", area=2000),
        box_map("AFRICA.MAP", "Africa", -20, 55, -36, 38, "c", borders="1", area=5000),
        box_map("ASIA.MAP", "Asia", 25, 180, -11, 78, "c", borders="1", area=10000),
        box_map("OCEANIA.MAP", "Australia and Oceania", 110, 180, -48, 0, "c", borders="1",
                area=2000),
        box_map("ANTARCT.MAP", "Antarctica", -180, 180, -86, -60, "c", borders="", area=10000),
        box_map("USA.MAP", "The 48 states", -125, -66, 24, 50, "l", borders="12", area=2000),
        box_map("USNE.MAP", "Northeast USA", -81, -66.5, 38.5, 47.5, "l", borders="12",
                rivers="1", area=200),
        box_map("USSE.MAP", "Southeast USA", -92, -75, 24.5, 37, "l", borders="12",
                rivers="1", area=200),
        box_map("USMIDW.MAP", "Midwest USA", -104, -80, 36, 49.5, "l", borders="12",
                rivers="1", area=500),
        box_map("USSC.MAP", "South central USA", -107, -88, 25.5, 37.5, "l", borders="12",
                rivers="1", area=500),
        box_map("USNW.MAP", "Northwest USA", -125, -104, 41, 49.5, "l", borders="12",
                rivers="1", area=500),
        box_map("USSW.MAP", "Southwest USA", -125, -102, 31, 42, "l", borders="12",
                rivers="1", area=500),
        box_map("USMIDATL.MAP", "Mid-Atlantic", -81, -73, 36.5, 41.5, "i", borders="12",
                rivers="12", area=20),
    ]
    for code in sorted(state_boxes):
        west, east, south, north = state_boxes[code]
        span = max(north - south, (east - west) * math.cos(math.radians((south + north) / 2)))
        res = "i" if span > 3 else "h"
        maps.append(box_map(code + ".MAP", US_STATES[code], west - 0.1, east + 0.1,
                            south - 0.1, north + 0.1, res, borders="12", rivers="12",
                            area=5 if span > 3 else 1, airports=True))
    maps += [
        box_map("CHESBAY.MAP", "Chesapeake Bay", -77.6, -75.4, 36.8, 39.7, "h", borders="12",
                rivers="123", area=0.5, airports=True),
        MapDef("BALTWASH.MAP", "Baltimore and Washington", 39.05, -76.8, 40, "f",
               borders="12", rivers="a", airports=True),
        MapDef("ANNAPOL.MAP", "Annapolis and the upper bay", 38.97, -76.45, 20, "f",
               borders="12", rivers="a", airports=True),
        MapDef("ANNAHARB.MAP", "Annapolis harbour", 38.975, -76.48, 6, "f",
               borders="12", rivers="a", airports=True),
    ]
    return maps


# ---------------------------------------------------------------- gmt export

def gmt_lines(args, centre_lon=0.0):
    """Runs gmt coast with args and returns [(header, [(lon, lat), ...]), ...], longitudes
    within 180 degrees of centre_lon (east positive); a line that crosses the far side of
    the globe from the centre is split there."""
    out = subprocess.run(["gmt", "coast", "-M"] + args, capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit("gmt coast %s failed: %s" % (" ".join(args), out.stderr))
    lines, cur = [], None
    for row in out.stdout.splitlines():
        if row.startswith(">"):
            cur = (row, [])
            lines.append(cur)
        elif row.strip() and cur is not None:
            parts = row.split()
            lon, lat = float(parts[0]), float(parts[1])
            lon = centre_lon + (lon - centre_lon + 180) % 360 - 180
            if cur[1] and abs(lon - cur[1][-1][0]) > 180:
                cur = (cur[0], [])
                lines.append(cur)
            cur[1].append((lon, lat))
    return [line for line in lines if len(line[1]) >= 2]


def level_of(header):
    pos = header.find("Level")
    return int(header[pos + 5:].split()[0].strip(",")) if pos >= 0 else 1


def state_boxes():
    """Bounding boxes (west, east, south, north) of the US states from DCW."""
    boxes = {}
    for code in US_STATES:
        pts = [p for _, line in gmt_lines(["-EUS." + code]) for p in line]
        lons = [p[0] for p in pts]
        if code == "AK":  # the Aleutians cross the date line: keep the mainland side
            lons = [x for x in lons if x < 0]
        boxes[code] = (min(lons), max(lons), min(p[1] for p in pts), max(p[1] for p in pts))
    return boxes


# ------------------------------------------------------------- line handling

def join_segments(lines):
    """Joins polylines whose ends meet (gmt splits them at its bin edges)."""
    def key(p):
        return (round(p[0], 6), round(p[1], 6))
    pending = [list(l) for l in lines]
    ends = {}
    for i, l in enumerate(pending):
        ends.setdefault(key(l[0]), []).append(i)
        ends.setdefault(key(l[-1]), []).append(i)
    used = [False] * len(pending)
    result = []
    for i in range(len(pending)):
        if used[i]:
            continue
        used[i] = True
        chain = pending[i]
        for forward in (True, False):
            while True:
                end = key(chain[-1]) if forward else key(chain[0])
                nxt = next((j for j in ends.get(end, []) if not used[j]), None)
                if nxt is None:
                    break
                used[nxt] = True
                seg = pending[nxt]
                if forward:
                    chain = chain + (seg[1:] if key(seg[0]) == end else seg[::-1][1:])
                else:
                    chain = (seg[:-1] if key(seg[-1]) == end else seg[::-1][:-1]) + chain
                if key(chain[0]) == key(chain[-1]):
                    break
        result.append(chain)
    return result


def simplify(points, tol):
    """Douglas-Peucker on (x, y) points; keeps both ends."""
    if len(points) < 3:
        return points
    keep = [False] * len(points)
    keep[0] = keep[-1] = True
    stack = [(0, len(points) - 1)]
    while stack:
        a, b = stack.pop()
        ax, ay = points[a]
        bx, by = points[b]
        dx, dy = bx - ax, by - ay
        norm = math.hypot(dx, dy)
        best, idx = -1.0, -1
        for i in range(a + 1, b):
            px, py = points[i]
            if norm == 0:
                d = math.hypot(px - ax, py - ay)
            else:
                d = abs(dy * (px - ax) - dx * (py - ay)) / norm
            if d > best:
                best, idx = d, i
        if idx >= 0 and best > tol:
            keep[idx] = True
            stack.append((a, idx))
            stack.append((idx, b))
    return [p for p, k in zip(points, keep) if k]


def extent(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return max(max(xs) - min(xs), max(ys) - min(ys))


def fit_budget(features, budget):
    """Chooses the smallest simplification tolerance whose result fits the budget.
    features: [(colour, code, [(x, y), ...])] in screen-like units (x scaled by cos)."""
    def reduce(tol):
        out = []
        for colour, code, pts in features:
            if extent(pts) < tol * 1.5:
                continue
            s = simplify(pts, tol)
            if len(s) >= 2:
                out.append((colour, code, s))
        return out

    def count(lines):
        return sum(len(s) + 1 for _, _, s in lines) + 1

    lo, hi = 0.0, 1.0
    while count(reduce(hi)) > budget:
        hi *= 2
    if count(reduce(lo)) <= budget:
        return reduce(lo)
    for _ in range(25):
        mid = (lo + hi) / 2
        if count(reduce(mid)) > budget:
            lo = mid
        else:
            hi = mid
    return reduce(hi)


# ------------------------------------------------------------------- labels

def zone_points():
    """Coordinates (lat, lon east positive) of tzdata's zone cities."""
    def angle(text, degree_digits):
        sign = -1 if text[0] == "-" else 1
        digits = text[1:]
        deg = int(digits[:degree_digits])
        minutes = int(digits[degree_digits:degree_digits + 2])
        seconds = int(digits[degree_digits + 2:] or 0)
        return sign * (deg + minutes / 60 + seconds / 3600)
    points = []
    with open(ZONES, encoding="utf-8") as f:
        for row in f:
            if row.startswith("#"):
                continue
            coord = row.split("\t")[1]
            split = max(coord.rfind("+"), coord.rfind("-"))
            points.append((angle(coord[:split], 2), angle(coord[split:], 3)))
    return points


def load_gazetteer():
    """Cities as (name, lat, lon east positive, score, kind) from Locations.xml, scored by
    their weather stations and by being a tzdata zone city; and the weather stations
    (airports) as (code, lat, lon, 0, kind)."""
    zones = zone_points()
    root = ET.parse(LOCATIONS).getroot()
    cities, airports = [], []
    for area in root.iter():
        if area.tag not in ("country", "state"):
            continue
        locs = area.findall("location")
        for city in area.findall("city"):
            name = city.findtext("_name") or ""
            coords = (city.findtext("coordinates") or "").split()
            if len(coords) != 2:
                continue
            lat, lon = float(coords[0]), float(coords[1])
            score = sum(1 for l in locs if (l.findtext("name") or "").startswith(name))
            cities.append([name, lat, lon, score, "city"])
        for loc in locs:
            code = loc.findtext("code") or ""
            coords = (loc.findtext("coordinates") or "").split()
            if len(code) == 4 and len(coords) == 2:
                airports.append((code, float(coords[0]), float(coords[1]), 0, "airport"))
    # a zone's own city (the nearest one to the zone's point) is notable
    for zlat, zlon in zones:
        near = [p for p in cities if abs(p[1] - zlat) < 0.3 and abs(p[2] - zlon) < 0.3]
        if near:
            min(near, key=lambda p: (p[1] - zlat) ** 2 + (p[2] - zlon) ** 2)[3] += 20
    return [tuple(p) for p in cities], airports


def label_text(name):
    name = unicodedata.normalize("NFKD", name).encode("ascii", "ignore").decode()
    name = name.replace(",", "").replace('"', "")
    return name[:12].rstrip()


def pick_labels(m, bbox, cities, airports):
    """Up to 99 labels, the more notable ones first, placed so that no two overlap on the
    screen at the widest view in which both show. Three tiers of minimum view: the map's
    own view, half and a quarter of it."""
    west, east, south, north = bbox
    c = math.cos(math.radians(max(-80, min(80, m.lat))))
    inside = lambda p: south <= p[1] <= north and west <= p[2] <= east
    cand = sorted((p for p in cities if inside(p)), key=lambda p: (-p[3], p[0]))
    if m.airports:
        cand += sorted((p for p in airports if inside(p)), key=lambda p: p[0])
    top = 2 ** int(math.log2(max(1, m.size)))
    tiers = [top, max(1, top // 2), max(1, top // 4)]
    chosen = []  # (point, text, tier)

    def span(p, text, view):
        """Screen box of a label at a view: x from the text start to the point, y row."""
        s = 10000 / view
        x = p[2] * s * 1.371429 * c
        y = -p[1] * s
        width = 8 * len(text.lstrip("$")) + (10 if text.startswith("$") else 0)
        return x - width - 8, x + 8, y

    def clash(a, b):
        return a[0] < b[1] and b[0] < a[1] and abs(a[2] - b[2]) < 16

    for p in cand:
        if len(chosen) >= MAX_LABELS:
            break
        text = "$'7" + p[0] if p[4] == "airport" else label_text(p[0])
        if not text:
            continue
        first_tier = 1 if p[4] == "airport" else 0
        for t in range(first_tier, len(tiers)):
            view = tiers[t]
            mine = span(p, text[3:] if p[4] == "airport" else text, view)
            if not any(clash(mine, span(q, qt[3:] if q[4] == "airport" else qt, view))
                       for q, qt, qtier in chosen if qtier <= t):
                chosen.append((p, text, t))
                break
    return [(text, p[1], -p[2], tiers[t]) for p, text, t in chosen]


# ------------------------------------------------------------------ writing

def choose_scale(half_lat, half_lon):
    for scale in (38400, 19200, 9600, 4800, 2400, 1200, 600, 300, 150):
        if max(half_lat, half_lon) * scale < 32000:
            return scale
    return 100


def make_map(m, cities, airports):
    c = math.cos(math.radians(m.lat))
    if m.region:
        west, east, south, north = m.region
    else:
        half_lat = m.size / 60
        half_lon = min(180, m.size / 60 / max(c, 0.05) * 1.5)
        west, east = m.lon - half_lon, m.lon + half_lon
        south, north = max(-89.9, m.lat - half_lat), min(89.9, m.lat + half_lat)
        if east - west >= 359:
            west, east = -180, 180
    region = "-R%.4f/%.4f/%.4f/%.4f" % (west, east, south, north)
    res = "-D" + m.res
    area = ["-A%g" % m.area] if m.area else []
    features = []
    for header, pts in gmt_lines([region, res, "-W"] + area, m.lon):
        colour = COAST if level_of(header) == 1 else WATER
        features.append((colour, 1 if colour == COAST else 2, pts))
    if m.rivers:
        for level in m.rivers:
            for header, pts in gmt_lines([region, res, "-I" + level], m.lon):
                features.append((WATER, 3, pts))
    for level in m.borders:
        for header, pts in gmt_lines([region, res, "-N" + level], m.lon):
            features.append((BORDER, 4, pts))
    # join per kind, then simplify in units where x and y are alike on the screen
    joined = []
    for kind in sorted({(f[0], f[1]) for f in features}):
        for chain in join_segments([f[2] for f in features if (f[0], f[1]) == kind]):
            joined.append((kind[0], kind[1], [(lon * c, lat) for lon, lat in chain]))
    lines = fit_budget(joined, BUDGET)

    scale = choose_scale((north - south) / 2, (east - west) / 2)
    ref_lat, ref_lon = m.lat, -m.lon
    records = []
    for colour, code, pts in lines:
        records.append("0,%d,%d" % (code, colour))
        for x, lat in pts:
            lon = x / c
            gx = int(round((lon - m.lon) * scale))
            gy = int(round((ref_lat - lat) * scale))
            if gx == 0:
                gx = 1  # x = 0 marks a pen-up record
            records.append("%d,%d" % (gx, gy))
    records.append("0,-1,0")
    assert len(records) <= MAX_RECORDS, m.name
    labels = pick_labels(m, (west, east, south, north), cities, airports)

    head = [
        "%-16s reference latitude: %s" % (fmt(ref_lat), m.title),
        "%-16s reference longitude (west positive)" % fmt(ref_lon),
        "%-16s grid units per degree" % fmt(scale),
        "%-16s north edge" % fmt(north),
        "%-16s south edge" % fmt(south),
        "%-16s west edge (west positive)" % fmt(-west),
        "%-16s east edge (west positive)" % fmt(-east),
        "Made by tools/make_maps.py from GSHHG/DCW (gmt) and libgweather/tzdata labels",
    ]
    body = head + records + ["%s,%s,%s,%d" % (t, fmt(la), fmt(lo), v) for t, la, lo, v in labels]
    return "\r\n".join(body) + "\r\n", len(records), len(labels)


def fmt(v):
    text = ("%.4f" % v).rstrip("0").rstrip(".")
    return text if text not in ("-0", "") else "0"


def write_maplist(maps, path):
    rows = [
        "%-20s DEFAULT view: Chesapeake Bay around Annapolis" % "38.97",
        "%-20s longitude of the default view (west positive)" % "76.48",
        "%-20s range of the default view (statute miles)" % "16",
        "%-20s unused" % "0",
        "Maps of the station, least detailed first: the last one that covers the view",
        "is drawn. Columns: file name, centre latitude, centre longitude (west",
        "positive), half-extent in minutes of arc, description.",
        "* BEGIN *",
    ]
    for m in maps:
        rows.append("%s,%s,%s,%d, %s" % (m.name, fmt(m.lat), fmt(-m.lon), m.size, m.title))
    with open(path, "w", newline="") as f:
        f.write("\r\n".join(rows) + "\r\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "data"))
    ap.add_argument("--only", nargs="*", help="map file names to remake")
    args = ap.parse_args()
    maps = map_table(state_boxes())
    os.makedirs(os.path.join(args.out, "MAPS"), exist_ok=True)
    write_maplist(maps, os.path.join(args.out, "MAPLIST.VLK"))
    cities, airports = load_gazetteer()
    for m in maps:
        if args.only and m.name not in args.only:
            continue
        text, n_points, n_labels = make_map(m, cities, airports)
        with open(os.path.join(args.out, "MAPS", m.name), "w", newline="") as f:
            f.write(text)
        print("%-13s %5d records %3d labels  size %d" % (m.name, n_points, n_labels, m.size))


if __name__ == "__main__":
    main()
