#!/usr/bin/env python3
"""Map maker: writes the map lists of data/ and the vector maps of data/MAPS.

Coastlines, lakes, rivers and borders come from the GSHHG and DCW data of
Debian's gmt-gshhg and gmt-dcw packages, exported as polylines by the `gmt`
program; places and their populations from GeoNames as libgeonames0 holds them;
smaller towns and airports from libgweather's Locations.xml (libgweather-4-common).

    apt-get install gmt gmt-gshhg-low gmt-gshhg-high gmt-gshhg-full gmt-dcw \
        libgweather-4-common libgeonames0
    python3 tools/make_maps.py [--out data] [--only NAME ...] [--missing [--relabel]] [--jobs N]
    python3 tools/make_maps.py --area LAT LON RANGE_MILES --name NAME [--home DIR]

The first form writes the shipped map lists (one per region: LIST_FILES) and their maps;
--missing makes only the maps not there yet, and --relabel then gives the others the labels
of today's data without touching their lines. The second writes one detailed map of an area
(latitude and longitude in degrees, north and east positive) into the station directory's
MAPS folder and adds it to the map list of its region there.

Map file: reference latitude, reference longitude (west positive), scale
(grid units per degree), four unused numbers, one comment line, then point
records "x, y" (east and south offsets from the reference in grid units) or
pen-up markers "0, code, colour", a marker "0, -1, 0", and labels
"text, latitude, longitude, minimum view".
"""

import argparse
import ctypes
import ctypes.util
import math
import multiprocessing
import os
import re
import shutil
import subprocess
import sys
import tempfile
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
GEONAMES = "libgeonames.so.0"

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
        self.division = False  # a country's or state's map
        self.region = region  # (west, east, south, north) east positive, or None
        self.home = None      # the state or country whose list holds it (None: by its box)
        self.around = False   # the wider map around a city
        self.people = 0       # the population of a city's area


def box_map(name, title, west, east, south, north, res, **kw):
    """A map over a latitude/longitude box (east positive)."""
    lat = (south + north) / 2
    lon = (west + east) / 2
    if not -180 <= lon <= 180:  # a box across the date line, given past 180
        lon = (lon + 180) % 360 - 180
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
        m = box_map(code + ".MAP", US_STATES[code], west - 0.1, east + 0.1,
                    south - 0.1, north + 0.1, res, borders="12", rivers="12",
                    area=5 if span > 3 else 1, airports=True)
        m.home = "US-" + code
        maps.append(m)
        maps += state_pieces(code, US_STATES[code], state_boxes[code], "US-" + code)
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
    for m in maps[-4:]:
        m.home = "US-MD"
    return maps


PIECE_SPAN = 5.0       # degrees (north-south, or east-west times the cosine): a state's pieces
FAR_PIECE_SPAN = 7.0   # the same for Alaska and the northern territories


def state_pieces(code, title, box, home, prefix=None):
    """A large state's maps at state detail: its box cut into overlapping pieces of at most
    PIECE_SPAN, named after the state with a number ("TX1.MAP"); none for a small state."""
    west, east, south, north = box
    c = math.cos(math.radians((south + north) / 2))
    limit = FAR_PIECE_SPAN if code in ("AK", "YT", "NT", "NU") else PIECE_SPAN
    ny = math.ceil((north - south) / limit)
    nx = math.ceil((east - west) * c / limit)
    if nx * ny <= 1:
        return []
    pieces = []
    dx, dy = (east - west) / nx, (north - south) / ny
    margin = 0.6  # degrees of overlap, so that a city near a cut is inside one piece
    for j in range(ny):
        for i in range(nx):
            n = len(pieces) + 1
            name = "%s%d.MAP" % (prefix or code, n)
            m = box_map(name, "%s, part %d" % (title, n), west + i * dx - margin,
                        west + (i + 1) * dx + margin, south + j * dy - margin,
                        south + (j + 1) * dy + margin, "h", borders="12", rivers="12", area=2,
                        airports=True)
            m.home = home
            pieces.append(m)
    return pieces


# ------------------------------------------------------------ world regions

DCW_DIR = "/usr/share/gmt-dcw"

# The map lists: file, title, default view (latitude, longitude east positive, range in
# miles), DCW continent codes whose countries it holds, and countries it borrows.
REGIONS = {
    "NA": ("MAPLIST.VLK", "North America", None, ["NA"], ["GL"]),
    "EU": ("MAPLIST.EU", "Europe", (50, 10, 1024), ["EU"], ["RU", "TR", "CY", "GE", "AM", "AZ"]),
    "AS": ("MAPLIST.AS", "Asia", (30, 95, 4096), ["AS"], []),
    "OC": ("MAPLIST.OC", "Oceania", (-25, 145, 2048), ["OC"], []),
    "SA": ("MAPLIST.SA", "South America", (-20, -60, 2048), ["SA"], []),
    "AF": ("MAPLIST.AF", "Africa", (2, 18, 4096), ["AF"], []),
}

# Continent maps each list starts with, after the world.
CONTINENTS = {
    "NA": ["NAMERICA.MAP", "SAMERICA.MAP"],
    "EU": ["AFRICA.MAP", "ASIA.MAP", "EUROPE.MAP"],
    "AS": ["EUROPE.MAP", "AFRICA.MAP", "OCEANIA.MAP", "ASIA.MAP"],
    "OC": ["ASIA.MAP", "ANTARCT.MAP", "OCEANIA.MAP"],
    "SA": ["NAMERICA.MAP", "ANTARCT.MAP", "SAMERICA.MAP"],
    "AF": ["EUROPE.MAP", "ASIA.MAP", "AFRICA.MAP"],
}

# Maps between the continents and the countries: name, title, west, east, south, north.
SUBREGIONS = {
    "NA": [("CANADA_E.MAP", "Eastern Canada", -96, -52, 41.5, 62),
           ("CANADA_W.MAP", "Western Canada", -141, -95, 48, 70),
           ("CENTAM.MAP", "Central America", -93, -77, 7, 22),
           ("CARIB.MAP", "The Caribbean", -86, -59, 10, 27.5),
           ("ANTILLES.MAP", "The Lesser Antilles", -65.5, -59, 11, 19)],
    "EU": [("BRITISH.MAP", "The British Isles", -11, 2, 49.5, 61),
           ("SCANDIN.MAP", "Scandinavia and the Baltic", 4, 32, 54, 71.5),
           ("EUWEST.MAP", "Western Europe", -5.5, 16, 42, 55.5),
           ("EUCENT.MAP", "Central Europe", 5, 25, 45, 56),
           ("IBERIA.MAP", "The Iberian peninsula", -10, 4.5, 35.5, 44.5),
           ("ITALYALP.MAP", "Italy and the Alps", 5.5, 19, 36.5, 48.5),
           ("BALKANS.MAP", "The Balkans", 13, 30, 36, 47),
           ("EUEAST.MAP", "Eastern Europe", 20, 45, 44, 60),
           ("CAUCASUS.MAP", "The Caucasus", 36, 51, 38, 46)],
    "AS": [("MIDEAST.MAP", "The Middle East", 25, 63, 12, 42),
           ("CENTASIA.MAP", "Central Asia", 46, 88, 35, 56),
           ("SOUTHAS.MAP", "South Asia", 60, 98, 5, 37),
           ("EASTASIA.MAP", "East Asia", 100, 146, 18, 54),
           ("SEASIA.MAP", "Southeast Asia", 92, 141, -11, 24),
           ("SIBERIA.MAP", "Siberia", 60, 180, 50, 78),
           ("JAPANKOR.MAP", "Japan and Korea", 124, 146, 30, 46)],
    "OC": [("AUSTRAL.MAP", "Australia", 112, 154, -44, -10),
           ("AUSSE.MAP", "Southeast Australia", 138, 154, -44, -27),
           ("NZEALAND.MAP", "New Zealand", 165, 179, -48, -34),
           ("MELANES.MAP", "Melanesia", 140, 180, -23, 0),
           ("MICRONES.MAP", "Micronesia", 130, 175, -2, 20),
           ("POLYNES.MAP", "Polynesia", 176, 235, -28, 0)],
    "SA": [("STHCONE.MAP", "The Southern Cone", -76, -53, -56, -17),
           ("ANDESN.MAP", "The northern Andes", -82, -59, -19, 13),
           ("BRAZILSE.MAP", "Southeast Brazil", -54, -39, -26, -14),
           ("PLATA.MAP", "The River Plate", -62, -53, -38, -31)],
    "AF": [("AFNORTH.MAP", "North Africa", -18, 37, 15, 38),
           ("AFWEST.MAP", "West Africa", -18, 16, 3, 25),
           ("AFCENT.MAP", "Central Africa", 8, 32, -14, 12),
           ("AFEAST.MAP", "East Africa", 28, 52, -12, 16),
           ("AFSOUTH.MAP", "Southern Africa", 10, 41, -35, -8)],
}

# Detailed maps of large cities: name, title, latitude, longitude (east positive).
CITIES = {
    "NA": [("VANCOUVR.MAP", "Vancouver", 49.25, -123.1), ("TORONTO.MAP", "Toronto", 43.7, -79.4),
           ("MONTREAL.MAP", "Montreal", 45.5, -73.6), ("MEXICO.MAP", "Mexico City", 19.4, -99.1),
           ("HONOLULU.MAP", "Honolulu", 21.35, -157.9)],
    "EU": [("LONDON.MAP", "London", 51.5, -0.12), ("PARIS.MAP", "Paris", 48.86, 2.35),
           ("BERLIN.MAP", "Berlin", 52.52, 13.4), ("ROME.MAP", "Rome", 41.9, 12.5),
           ("MADRID.MAP", "Madrid", 40.42, -3.7), ("REYKJAVK.MAP", "Reykjavik", 64.13, -21.9),
           ("MOSCOW.MAP", "Moscow", 55.75, 37.62)],
    "AS": [("TOKYO.MAP", "Tokyo", 35.68, 139.75), ("MUMBAI.MAP", "Mumbai", 19.07, 72.88),
           ("DELHI.MAP", "Delhi", 28.63, 77.22), ("SHANGHAI.MAP", "Shanghai", 31.23, 121.47),
           ("HONGKONG.MAP", "Hong Kong", 22.3, 114.17), ("SINGAPOR.MAP", "Singapore", 1.35, 103.82)],
    "OC": [("SYDNEY.MAP", "Sydney", -33.87, 151.2), ("MELBOURN.MAP", "Melbourne", -37.81, 144.96),
           ("AUCKLAND.MAP", "Auckland", -36.85, 174.76)],
    "SA": [("SAOPAULO.MAP", "Sao Paulo", -23.55, -46.63), ("RIO.MAP", "Rio de Janeiro", -22.9, -43.2),
           ("BUENOSAI.MAP", "Buenos Aires", -34.6, -58.4), ("LIMA.MAP", "Lima", -12.05, -77.04)],
    "AF": [("CAPETOWN.MAP", "Cape Town", -33.93, 18.42), ("JOBURG.MAP", "Johannesburg", -26.2, 28.05),
           ("LAGOS.MAP", "Lagos", 6.5, 3.4), ("CAIRO.MAP", "Cairo", 30.05, 31.25),
           ("NAIROBI.MAP", "Nairobi", -1.29, 36.82)],
}

# The main towns of Alaska and Hawaii, mapped whatever their size.
MAIN_TOWNS = ["Anchorage", "Fairbanks", "Juneau", "Honolulu", "Hilo", "Kahului"]

# Capitals that are neither a metropolitan area of a million nor their country's largest.
CAPITALS = [("Canberra", "AU"), ("Wellington", "NZ"), ("Bern", "CH"), ("Abuja", "NG"),
            ("Rabat", "MA"), ("Dodoma", "TZ"), ("Yamoussoukro", "CI"), ("Nay Pyi Taw", "MM"),
            ("Sucre", "BO"), ("La Paz", "BO"), ("Porto-Novo", "BJ"), ("Belmopan", "BZ"),
            ("Islamabad", "PK"), ("Ankara", "TR"), ("Brasilia", "BR"), ("Pretoria", "ZA"),
            ("Astana", "KZ"), ("Ottawa", "CA"), ("Washington", "US")]

METRO_RADIUS = 25     # minutes of arc: the places around a core that make one metropolitan area
NA_METRO_MIN = 250000
WORLD_METRO_MIN = 1000000
AROUND_MIN = 3000000  # outside North America, the areas that also get a map around them


def metro_areas(places):
    """Places grouped into metropolitan areas, each place not yet taken (the largest first)
    taking those within METRO_RADIUS of it: [(population, core place)], largest first."""
    order = sorted(places, key=lambda p: -p[3])
    grid = {}
    for i, p in enumerate(order):
        grid.setdefault((int(p[1] * 2), int(p[2] * 2)), []).append(i)
    taken = [False] * len(order)
    metros = []
    for i, p in enumerate(order):
        if taken[i]:
            continue
        c = math.cos(math.radians(p[1]))
        total = 0
        gx, gy = int(p[1] * 2), int(p[2] * 2)
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                for j in grid.get((gx + dx, gy + dy), []):
                    q = order[j]
                    if not taken[j] and math.hypot(q[1] - p[1], (q[2] - p[2]) * c) * 60 < METRO_RADIUS:
                        taken[j] = True
                        total += q[3]
        metros.append((total, p))
    return sorted(metros, key=lambda m: -m[0])


def map_base(name):
    """Up to 8 capital letters of a place's name for its map file."""
    text = unicodedata.normalize("NFKD", name).encode("ascii", "ignore").decode().upper()
    return re.sub(r"[^A-Z]", "", text)[:8] or "CITY"


def metro_cities(taken_names):
    """The metropolitan areas that get a map of their own: [(region key, name, title, lat,
    lon, population, around)]. Region key: "US-" and the state code, "CANADA", else the
    country code. Areas within reach of a city map of the table above are left to it."""
    places = load_places()
    state_codes = {v: k for k, v in US_STATES.items()}
    metros = metro_areas(places)
    largest = {}
    for pop, p in metros:
        largest.setdefault(p[4], p)
    wanted = []
    for pop, p in metros:
        name, lat, lon, _, country, state = p
        if country in ("US", "CA"):
            ok = pop >= NA_METRO_MIN or name in MAIN_TOWNS and state in ("Alaska", "Hawaii")
        else:
            ok = pop >= WORLD_METRO_MIN or largest.get(country) is p or (name, country) in CAPITALS
        if ok:
            wanted.append((pop, p))
    for name, country in CAPITALS:  # a capital inside a larger area is mapped at its own place
        if not any(p[0] == name and p[4] == country for _, p in wanted):
            p = max((q for q in places if q[0] == name and q[4] == country), key=lambda q: q[3],
                    default=None)
            if p:
                wanted.append((p[3], p))
    fixed = [c for region in CITIES.values() for c in region]
    result, names = [], set(taken_names)
    for pop, p in sorted(wanted, key=lambda w: -w[0]):
        name, lat, lon, _, country, state = p
        apart = lambda la, lo: math.hypot(la - lat, (lo - lon) * math.cos(math.radians(lat))) * 60
        if any(apart(c[2], c[3]) < METRO_RADIUS for c in fixed) or \
           any(apart(r[3], r[4]) < METRO_RADIUS for r in result):
            continue
        # a name of its own, and one for the map around it ("JACKSO1.MAP", "JACKSO12.MAP")
        base, n = map_base(name), 1
        while base + ".MAP" in names or base[:7] + "2.MAP" in names:
            base = map_base(name)[:6 if n < 10 else 5] + str(n)
            n += 1
        file = base + ".MAP"
        names.update({file, base[:7] + "2.MAP"})
        key = "US-" + state_codes.get(state, "DC") if country == "US" else \
            "CANADA" if country == "CA" else country
        around = country in ("US", "CA") or pop >= AROUND_MIN
        result.append((key, file, label_title(name), round(lat, 3), round(lon, 3), pop, around))
    return result


def label_title(name):
    return unicodedata.normalize("NFKD", name).encode("ascii", "ignore").decode()


# The lists of split regions that hold the cities above (the others are placed by their box).
CITY_HOMES = {"VANCOUVR.MAP": "CANADA", "TORONTO.MAP": "CANADA", "MONTREAL.MAP": "CANADA",
              "HONOLULU.MAP": "US-HI", "MEXICO.MAP": "MX", "MOSCOW.MAP": "RU",
              "TOKYO.MAP": "JP", "MUMBAI.MAP": "IN", "DELHI.MAP": "IN", "SHANGHAI.MAP": "CN",
              "HONGKONG.MAP": "HK", "SINGAPOR.MAP": "SG"}

FIXED_PEOPLE = 10 ** 8  # the cities above rank before the areas found near them

# Territories nobody lives on, and the USA (its maps are the North American table's).
SKIP = {"AQ", "BV", "HM", "TF", "GS", "UM", "US"}


def dcw_names(kind):
    """DCW's countries [(continent, code, name)] or states [(country, code, name)]."""
    rows = []
    with open(os.path.join(DCW_DIR, "dcw-%s.txt" % kind), encoding="utf-8") as f:
        for row in f:
            if row.startswith("#") or not row.strip():
                continue
            parts = row.split(None, 2)
            if len(parts) == 3:
                name = parts[2].strip()
                if "(" in name and kind == "states":  # "Quebec (Québec)": the English name
                    name = name[:name.index("(")].strip()
                rows.append((parts[0], parts[1], name))
    return rows


def ring_area(pts):
    """Area of a ring in square degrees, longitudes shrunk by the cosine of the latitude."""
    a = sum(x1 * y2 - x2 * y1 for (x1, y1), (x2, y2) in zip(pts, pts[1:] + pts[:1]))
    return abs(a) / 2 * math.cos(math.radians(sum(p[1] for p in pts) / len(pts)))


def dcw_box(code):
    """(west, east, south, north) of a DCW country or state: its largest piece of land and
    the pieces near it, so that far islands and overseas parts do not widen the map.
    Longitudes run on from the largest piece across the date line (east may pass 180)."""
    rings = [pts for _, pts in gmt_lines(["-E" + code])]
    if not rings:
        return None
    areas = [ring_area(r) for r in rings]
    main = max(range(len(rings)), key=lambda i: areas[i])
    c0 = sum(p[0] for p in rings[main]) / len(rings[main])
    boxes = []
    for ring in rings:
        lons = [c0 + (p[0] - c0 + 180) % 360 - 180 for p in ring]
        boxes.append([min(lons), max(lons), min(p[1] for p in ring), max(p[1] for p in ring)])
    box = list(boxes[main])
    for i in sorted(range(len(rings)), key=lambda i: -areas[i]):
        if i == main or areas[i] < areas[main] * 0.01:
            continue
        b = boxes[i]
        reach = max(2.0, 0.4 * max(box[1] - box[0], box[3] - box[2]))
        if b[0] < box[1] + reach and b[1] > box[0] - reach and \
           b[2] < box[3] + reach and b[3] > box[2] - reach:
            box = [min(box[0], b[0]), max(box[1], b[1]), min(box[2], b[2]), max(box[3], b[3])]
    return tuple(box)


def detail_for(size):
    """GSHHG resolution, river levels and smallest lake (km2) for a map of that size."""
    if size >= 1500:
        return "l", "", round((size / 100) ** 2 * 5)
    if size >= 400:
        return "i", "1", round((size / 100) ** 2 * 5)
    if size >= 90:
        return "h", "12", round((size / 100) ** 2 * 5, 1)
    return "f", "123", 0.5


def division_map(name, title, box, borders):
    """A map of a country or state over its box, at the detail its size calls for."""
    west, east, south, north = box
    m = box_map(name, title, west - 0.1, east + 0.1, south - 0.1, north + 0.1, "l",
                borders=borders)
    m.size = max(m.size, 20)
    m.res, m.rivers, m.area = detail_for(m.size)
    m.airports = m.size < 150
    m.division = True
    return m


def country_tables(jobs):
    """The maps of each world region but North America's first table: [(region, MapDef)]."""
    countries = [c for c in dcw_names("countries") if c[1] not in SKIP]
    states = dcw_names("states")
    with_states = {s[0] for s in states}
    wanted = {}  # DCW code -> (name, title, borders)
    for cont, code, title in countries:
        wanted[code] = ("%s-NAT.MAP" % code, title, "12" if code in with_states else "1")
    for country, code, title in states:
        if country == "US" or country not in wanted:
            continue
        wanted[country + "." + code] = ("%s-%s.MAP" % (country, code), title, "12")
    codes = sorted(wanted)
    with multiprocessing.Pool(jobs) as pool:
        boxes = dict(zip(codes, pool.map(dcw_box, codes)))
    maps = {code: division_map(wanted[code][0], wanted[code][1], boxes[code], wanted[code][2])
            for code in codes if boxes[code]}
    for code, m in maps.items():
        m.home = "CANADA" if code.split(".")[0] == "CA" else code.split(".")[0]
    pieces = {}
    for code in codes:  # Canada's large provinces and territories in pieces, as the states
        if code.startswith("CA.") and boxes[code]:
            pieces[code] = state_pieces(code[3:], wanted[code][1], boxes[code], "CANADA",
                                        "CA-" + code[3:])
    by_region = {r: [] for r in REGIONS}
    for cont, code, title in countries:
        if code not in maps:
            continue
        for region, (_, _, _, conts, borrowed) in REGIONS.items():
            if cont in conts or code in borrowed:
                by_region[region].append(maps[code])
    for country, code, title in states:
        m = maps.get(country + "." + code)
        if not m:
            continue
        by_region["NA"] += pieces.get(country + "." + code, [])
        if country == "RU":  # Russia's subjects: west of the Urals with Europe
            by_region["EU" if m.lon < 60 else "AS"].append(m)
        else:
            cont = next(c[0] for c in countries if c[1] == country)
            by_region[cont].append(m)
    return by_region


def city_map(name, title, lat, lon):
    return MapDef(name, title, lat, lon, 40, "f", borders="12", rivers="a", airports=True)


def around_city_map(name, title, lat, lon):
    """The wider map of a city, for the views between its own map and its country's."""
    return MapDef(name[:-4][:7] + "2.MAP", "Around " + title, lat, lon, 100, "f", borders="12",
                  rivers="12", area=1)


def wide_city_map(name, title, lat, lon):
    """The map of a city's region, for views of a few hundred miles."""
    m = MapDef(name[:-4][:7] + "3.MAP", "The region of " + title, lat, lon, 600, "i",
               borders="12")
    m.res, m.rivers, m.area = detail_for(m.size)
    return m


def covers(big, m, miles):
    """Whether the program draws map big for a view of that range at the centre of m."""
    c = math.cos(math.radians(m.lat))
    return abs(m.lat - big.lat) * 60 + miles < big.size and \
        abs(m.lon - big.lon) * 60 * c + miles < big.size


def inside(m, big):
    """Whether the centre of map m lies on map big."""
    c = math.cos(math.radians(big.lat))
    return abs(m.lat - big.lat) * 60 < big.size and abs(m.lon - big.lon) * 60 * c < big.size


# North America's lists: file, region, default view (latitude, longitude east positive,
# range), the states or countries whose maps it holds ("CANADA" for Canada's, None for every
# country no other list takes) and the boxes (west, east, south, north) of the wider maps it
# holds. MAPLIST.VLK keeps the program's default view of Annapolis.
NA_LISTS = [
    ("MAPLIST.VLK", "the southern USA", None,
     {"US-DC", "US-DE", "US-MD", "US-VA", "US-WV", "US-KY", "US-TN", "US-NC", "US-SC", "US-GA", "US-FL", "US-AL", "US-MS", "US-AR", "US-LA", "US-OK",
      "US-TX"}, [(-107, -75, 24.5, 40)]),
    ("MAPLIST.USN", "the northeastern USA", (42, -75, 512),
     {"US-ME", "US-NH", "US-VT", "US-MA", "US-RI", "US-CT", "US-NY", "US-NJ", "US-PA"}, [(-81, -66.5, 39.5, 47.5)]),
    ("MAPLIST.USM", "the midwestern USA", (42, -92, 1024),
     {"US-OH", "US-IN", "US-IL", "US-MI", "US-WI", "US-MN", "US-IA", "US-MO", "US-ND", "US-SD", "US-NE", "US-KS"},
     [(-104.5, -80.5, 36, 49.5)]),
    ("MAPLIST.USW", "the western USA", (40, -112, 1024),
     {"US-WA", "US-OR", "US-CA", "US-NV", "US-ID", "US-MT", "US-WY", "US-UT", "US-CO", "US-AZ", "US-NM", "US-AK", "US-HI"},
     [(-125, -102, 31, 49.5), (-180, -129, 51, 72), (-161, -154, 18.5, 22.5)]),
    ("MAPLIST.CAN", "Canada", (55, -95, 2048), {"CANADA", "GL"}, [(-141, -12, 41.5, 84)]),
    ("MAPLIST.MCA", "Mexico, Central America and the Caribbean", (18, -85, 2048), None,
     [(-118, -59, 7, 33)]),
]


# The other regions split in the same way.
EAST_EUROPE = {"RU", "UA", "BY", "MD", "TR", "CY", "GE", "AM", "AZ"}
SPLIT_LISTS = {
    "EU": [("MAPLIST.EU", "Europe", (50, 10, 1024), None, [(-25, 32, 34, 72)]),
           ("MAPLIST.EUE", "Eastern Europe", (52, 38, 1024), EAST_EUROPE, [(22, 60, 34, 72)])],
    "AS": [("MAPLIST.AS", "Asia", (30, 95, 4096), None, [(25, 75, 10, 56), (60, 180, 45, 78)]),
           ("MAPLIST.CNN", "northern China", (38, 110, 1024), {"CN-N", "MN"},
            [(73, 135, 31, 54)]),
           ("MAPLIST.CNS", "southern China", (26, 110, 1024), {"CN-S", "TW", "HK", "MO"},
            [(97, 123, 18, 33)]),
           ("MAPLIST.IND", "South Asia", (22, 80, 2048),
            {"IN", "PK", "BD", "LK", "NP", "BT", "MV"}, [(60, 98, 5, 37)]),
           ("MAPLIST.JK", "Japan and Korea", (37, 135, 1024), {"JP", "KR", "KP"},
            [(124, 146, 30, 46)]),
           ("MAPLIST.SEA", "Southeast Asia", (8, 115, 2048),
            {"ID", "PH", "VN", "TH", "MY", "SG", "MM", "KH", "LA", "BN", "TL"},
            [(92, 141, -11, 24)])],
    "AF": [("MAPLIST.AF", "Africa", (2, 18, 4096), None, [(-20, 55, -36, 38)]),
           ("MAPLIST.AFS", "Southern and East Africa", (-12, 32, 2048),
            {"ZA", "NA", "BW", "ZW", "MZ", "ZM", "MW", "AO", "TZ", "KE", "UG", "RW", "BI", "MG",
             "MU", "SC", "KM", "YT", "RE", "LS", "SZ", "SO", "ET", "ER", "DJ", "SS", "SH"},
            [(10, 60, -36, 16), (-15, 10, -20, -5)])],
}
CHINA_CUT = 31.5  # latitude between northern and southern China's lists

LIST_FILES = [l[0] for t in [NA_LISTS] + list(SPLIT_LISTS.values()) for l in t] + \
    [r[0] for k, r in REGIONS.items() if k not in SPLIT_LISTS and k != "NA"]


def touches(m, boxes):
    """Whether a map's area meets one of the boxes."""
    west, east, south, north = m.region or map_box(m.lat, m.lon, m.size)
    return any(west < b[1] and east > b[0] and south < b[3] and north > b[2] for b in boxes)


def metro_maps(metros):
    """The city maps (and the maps around them) of the metropolitan areas."""
    maps = []
    for key, file, title, lat, lon, people, around in metros:
        m = city_map(file, title, lat, lon)
        m.home, m.people = key, people
        maps.append(m)
        if around:
            a = around_city_map(file, title, lat, lon)
            a.home, a.people, a.around = key, people, True
            maps.append(a)
    return maps


def trimmed(maps, list_name):
    """A list's maps from the largest to the smallest, within the list's limit: a full list
    gives up the maps around its smallest cities first, then its smallest divisions."""
    # of two maps of a size, the one of more people is drawn where both cover the view
    maps = sorted(maps, key=lambda m: (-m.size, m.people))
    while len(maps) + 1 > SHIPPED_MAX:
        arounds = [m for m in maps if m.around]
        if arounds:
            small = min(arounds, key=lambda m: m.people)
        else:
            small = min((m for m in maps if m.division),
                        key=lambda m: (m.name.endswith("-NAT.MAP"), m.size))
        print("%s: %s left out" % (list_name, small.name))
        maps.remove(small)
    return maps


def split_lists(pool, world, table):
    """A region's maps split into the lists of a table such as NA_LISTS."""
    lists = {}
    claimed = set().union(*(members for _, _, _, members, _ in table if members))
    for file, title, view, members, boxes in table:
        def held(m):
            if m.home is None:
                return touches(m, boxes)
            return m.home in members if members else m.home not in claimed
        lists[file] = (title, view, [world] + trimmed([m for m in pool if held(m)], file))
    return lists


def region_lists(na_maps, jobs):
    """Every map list: {file: (region, view, [MapDef, ...])}, the world first, then from the
    largest map to the smallest, so that of the maps covering a view the most detailed one
    is chosen."""
    shared = {m.name: m for m in na_maps}
    by_region = country_tables(jobs)
    taken = set(shared) | {m.name for ms in by_region.values() for m in ms}
    for region in SUBREGIONS.values():
        taken |= {r[0] for r in region}
    for region in CITIES.values():
        for c in region:
            taken |= {c[0], c[0][:-4][:7] + "2.MAP", c[0][:-4][:7] + "3.MAP"}
    metros = metro_maps(metro_cities(taken))
    continent = {code: cont for cont, code, _ in dcw_names("countries")}
    for region, (_, _, _, conts, borrowed) in REGIONS.items():
        for code in borrowed:
            continent[code] = region
    lists = {}
    for region in REGIONS:
        if region == "NA":
            maps = list(na_maps[1:])
        else:
            maps = [shared[n] for n in CONTINENTS[region]]
        for name, title, west, east, south, north in SUBREGIONS[region]:
            m = box_map(name, title, west, east, south, north, "l", borders="12")
            m.res, m.rivers, m.area = detail_for(m.size)
            maps.append(m)
        cities = []
        for c in CITIES[region]:
            m = city_map(*c)
            m.home, m.people = CITY_HOMES.get(c[0]), FIXED_PEOPLE
            cities.append(m)
        # a division hardly larger than a city map around its centre adds nothing to it
        maps += [m for m in by_region[region]
                 if not any(m.size <= 2 * c.size and inside(m, c) for c in cities)]
        for c in cities:
            a = around_city_map(c.name, c.title, c.lat, c.lon)
            a.home, a.people = c.home, c.people
            maps += [c, a]
        # a city whose 512-mile view only a continent covers gets a map of its region
        for c, city in zip(CITIES[region], cities):
            if not any(covers(m, city, 512) for m in maps if m.size <= 1400):
                w = wide_city_map(*c)
                w.home = city.home
                maps.append(w)
        if region == "NA":
            pool = maps + [m for m in metros if m.home.startswith("US-") or m.home == "CANADA"
                           or continent.get(m.home) == "NA"]
            lists.update(split_lists(pool, shared["WORLD.MAP"], NA_LISTS))
            continue
        if region in SPLIT_LISTS:
            pool = maps + [m for m in metros if continent.get(m.home) in REGIONS[region][3]
                           or m.home in REGIONS[region][4]]
            for m in pool:
                if m.home == "CN" and m.name == "CN-NAT.MAP":
                    m.home = None
                elif m.home == "CN":
                    m.home = "CN-N" if m.lat >= CHINA_CUT else "CN-S"
            lists.update(split_lists(pool, shared["WORLD.MAP"], SPLIT_LISTS[region]))
            continue
        # the region's cities, the largest first, while the list has room
        file = REGIONS[region][0]
        room = SHIPPED_MAX - 1 - len(maps)
        for m in metros:
            if continent.get(m.home) in REGIONS[region][3] or m.home in REGIONS[region][4]:
                if room <= 0:
                    print("%s: no room for %s" % (file, m.name))
                    continue
                maps.append(m)
                room -= 1
        lists[file] = (REGIONS[region][1], REGIONS[region][2],
                       [shared["WORLD.MAP"]] + trimmed(maps, file))
    return lists


# ---------------------------------------------------------------- gmt export

GMT_FOLDER = None


def gmt_folder():
    global GMT_FOLDER
    if GMT_FOLDER is None:
        GMT_FOLDER = tempfile.mkdtemp(prefix="make_maps-")
    return GMT_FOLDER


def gmt_lines(args, centre_lon=0.0):
    """Runs gmt coast with args and returns [(header, [(lon, lat), ...]), ...], longitudes
    within 180 degrees of centre_lon (east positive); a line that crosses the far side of
    the globe from the centre is split there."""
    # gmt leaves a gmt.history in its working folder: give it one of its own
    out = subprocess.run(["gmt", "coast", "-M"] + args, capture_output=True, text=True,
                         cwd=gmt_folder())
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

def load_places():
    """GeoNames' places of 15,000 people or more, as libgeonames (package libgeonames0)
    holds them: [(name, lat, lon east positive, population, country code, state)]."""
    lib = ctypes.CDLL(GEONAMES)
    lib.geonames_get_n_cities.restype = ctypes.c_uint
    lib.geonames_get_city.restype = ctypes.c_void_p
    lib.geonames_get_city.argtypes = [ctypes.c_uint]
    lib.geonames_city_free.argtypes = [ctypes.c_void_p]
    for field, kind in (("name", ctypes.c_char_p), ("country_code", ctypes.c_char_p),
                        ("state", ctypes.c_char_p), ("latitude", ctypes.c_double),
                        ("longitude", ctypes.c_double), ("population", ctypes.c_uint)):
        getattr(lib, "geonames_city_get_" + field).restype = kind
        getattr(lib, "geonames_city_get_" + field).argtypes = [ctypes.c_void_p]
    text = lambda b: (b or b"").decode("utf-8", "replace")
    places = []
    for i in range(lib.geonames_get_n_cities()):
        c = lib.geonames_get_city(i)
        places.append((text(lib.geonames_city_get_name(c)), lib.geonames_city_get_latitude(c),
                       lib.geonames_city_get_longitude(c), lib.geonames_city_get_population(c),
                       text(lib.geonames_city_get_country_code(c)),
                       text(lib.geonames_city_get_state(c))))
        lib.geonames_city_free(c)
    return places


def load_gazetteer():
    """Cities as (name, lat, lon east positive, population, kind): GeoNames' places, then
    libgweather's smaller towns (population 0, so they come after); and the weather stations
    (airports) of libgweather as (code, lat, lon, 0, kind)."""
    cities = [(p[0], p[1], p[2], p[3], "city") for p in load_places()]
    near = {}
    for p in cities:
        near.setdefault((round(p[1] * 10), round(p[2] * 10)), []).append(p)
    root = ET.parse(LOCATIONS).getroot()
    airports = []
    for area in root.iter():
        if area.tag not in ("country", "state"):
            continue
        for city in area.findall("city"):
            name = city.findtext("_name") or ""
            coords = (city.findtext("coordinates") or "").split()
            if len(coords) != 2:
                continue
            lat, lon = float(coords[0]), float(coords[1])
            key = (round(lat * 10), round(lon * 10))
            if any(q[0] == name for dx in (-1, 0, 1) for dy in (-1, 0, 1)
                   for q in near.get((key[0] + dx, key[1] + dy), [])):
                continue
            cities.append((name, lat, lon, 0, "city"))
        for loc in area.findall("location"):
            code = loc.findtext("code") or ""
            coords = (loc.findtext("coordinates") or "").split()
            if len(code) == 4 and len(coords) == 2:
                airports.append((code, float(coords[0]), float(coords[1]), 0, "airport"))
    return cities, airports


# Common short forms of names longer than a label's 12 characters.
SHORT_NAMES = {"New York City": "New York", "Saint Petersburg": "Petersburg",
               "Washington, D.C.": "Washington", "Rio de Janeiro": "Rio",
               "Ho Chi Minh City": "Saigon", "Kuala Lumpur": "K. Lumpur",
               "Salt Lake City": "Salt Lake", "Virginia Beach": "Virginia Bch",
               "Oklahoma City": "Oklahoma Cty", "Guatemala City": "Guatemala",
               "Panama City": "Panama", "San Francisco": "San Fran"}
SHORT_WORDS = [("Saint ", "St "), ("Sainte ", "Ste "), ("Fort ", "Ft "), ("Mount ", "Mt "),
               ("Port ", "Pt "), ("Point ", "Pt "), ("North ", "N "), ("South ", "S "),
               ("East ", "E "), ("West ", "W "), ("Ciudad ", "Cd "), ("Santa ", "Sta "),
               ("Greater ", "")]


def label_text(name):
    """The name as a label of at most 12 characters: in ASCII, a common short form when it is
    longer, or "" when no short form fits (a name is never cut mid-word)."""
    name = SHORT_NAMES.get(name, name)
    name = unicodedata.normalize("NFKD", name).encode("ascii", "ignore").decode()
    name = re.sub(r"\s*\(.*?\)", "", name).replace('"', "").strip()
    name = name.split(",")[0].strip()
    for long, short in SHORT_WORDS:
        if len(name) <= 12:
            break
        name = name.replace(long, short)
    return name if len(name) <= 12 else ""


def pick_labels(m, bbox, cities, airports):
    """Up to 99 labels, the more notable ones first, each at the widest of three views (the
    map's own, half and a quarter of it) at which it finds room on the screen. As the drawing
    does, a label ends left of its point, or else starts right of it, or sits above or below
    it, in the first of these places clear of the more notable labels shown at that view."""
    west, east, south, north = bbox
    c = math.cos(math.radians(max(-80, min(80, m.lat))))
    inside = lambda p: south <= p[1] <= north and west <= p[2] <= east
    cand = sorted((p for p in cities if inside(p)), key=lambda p: (-p[3], p[0]))
    if m.airports:
        cand += sorted((p for p in airports if inside(p)), key=lambda p: p[0])
    top = 2 ** int(math.log2(max(1, m.size)))
    tiers = [top, max(1, top // 2), max(1, top // 4)]
    chosen = []  # (point, text, tier)
    taken = [[] for _ in tiers]  # screen boxes of the chosen labels shown at each view
    points = [[] for _ in tiers]  # and of their points, which no other label covers

    def screen(p, view):
        s = 10000 / view
        return p[2] * s * 1.371429 * c, -p[1] * s

    def places(p, text, view):
        """Screen boxes (x from, x to, y row) of a label at a view, in the order the drawing
        tries them: its text and half the blank the drawing keeps between two labels."""
        x, y = screen(p, view)
        width = 8 * len(text.lstrip("$")) + (10 if text.startswith("$") else 0)
        return [(x - width - 12, x - 4, y), (x + 4, x + width + 12, y),
                (x - width / 2 - 4, x + width / 2 + 4, y - 16),
                (x - width / 2 - 4, x + width / 2 + 4, y + 16)]

    def clash(a, b):
        return a[0] < b[1] and b[0] < a[1] and abs(a[2] - b[2]) < 16

    def point_box(p, view):
        x, y = screen(p, view)
        return (x - 2, x + 2, y)

    def free_place(p, text, t):
        return next((box for box in places(p, text, tiers[t])
                     if not any(clash(box, other) for other in taken[t] + points[t])), None)

    for p in cand:
        if len(chosen) >= MAX_LABELS:
            break
        text = "$'7" + p[0] if p[4] == "airport" else label_text(p[0])
        if not text:
            continue
        shown = text[3:] if p[4] == "airport" else text
        first_tier = 1 if p[4] == "airport" else 0
        for t in range(first_tier, len(tiers)):
            if free_place(p, shown, t):
                chosen.append((p, text, t))
                for finer in range(t, len(tiers)):
                    box = free_place(p, shown, finer)
                    if box:
                        taken[finer].append(box)
                        points[finer].append(point_box(p, tiers[finer]))
                break
    if not chosen:  # no place known there: the map's own name at its centre
        return [(label_text(m.title), m.lat, -m.lon, top)]
    return [(text, p[1], -p[2], tiers[t]) for p, text, t in chosen]


# ------------------------------------------------------------------ writing

def choose_scale(half_lat, half_lon):
    for scale in (38400, 19200, 9600, 4800, 2400, 1200, 600, 300, 150):
        if max(half_lat, half_lon) * scale < 32000:
            return scale
    return 100


def map_box(lat, lon, size):
    """(west, east, south, north) of a map around a centre: the half-extent in minutes north
    and south, and wider east and west as the screen is."""
    c = math.cos(math.radians(lat))
    half_lat = size / 60
    half_lon = min(180, size / 60 / max(c, 0.05) * 1.5)
    return lon - half_lon, lon + half_lon, lat - half_lat, lat + half_lat


def make_map(m, cities, airports):
    c = math.cos(math.radians(m.lat))
    if m.region:
        west, east, south, north = m.region
    else:
        west, east, south, north = map_box(m.lat, m.lon, m.size)
        south, north = max(-89.9, south), min(89.9, north)
        if east - west >= 359:
            west, east = -180, 180
    region = "-R%.4f/%.4f/%.4f/%.4f" % (west, east, south, north)
    res = "-D" + m.res
    area = ["-A%g" % m.area] if m.area else []
    shores = gmt_lines([region, res, "-W"] + area, m.lon)
    if area and not any(level_of(header) == 1 for header, _ in shores):
        shores = gmt_lines([region, res, "-W"], m.lon)  # islands all smaller than the filter
    features = []
    for header, pts in shores:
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


LIST_MAX = 167  # entries a map list holds before the program warns that it is too long
SHIPPED_MAX = 160  # entries of a shipped list, leaving room for maps of the station's own


def write_maplist(maps, path, title, view):
    """Writes a map list; MAPLIST.VLK keeps the program's default view of Annapolis."""
    if view is None:
        rows = [
            "%-20s DEFAULT view: Chesapeake Bay around Annapolis" % "38.97",
            "%-20s longitude of the default view (west positive)" % "76.48",
            "%-20s range of the default view (statute miles)" % "16",
        ]
    else:
        rows = [
            "%-20s view of this list: %s" % (fmt(view[0]), title),
            "%-20s longitude of the view (west positive)" % fmt(-view[1]),
            "%-20s range of the view (statute miles)" % fmt(view[2]),
        ]
    rows += [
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


GAZETTEER = None  # (cities, airports), loaded once before the workers start


def write_map(job):
    m, path = job
    text, n_points, n_labels = make_map(m, *GAZETTEER)
    with open(path + ".tmp", "w", newline="") as f:
        f.write(text)
    os.replace(path + ".tmp", path)
    return "%-13s %5d records %3d labels  size %d" % (m.name, n_points, n_labels, m.size)


def relabel_map(job):
    """Gives a map file the labels of today's gazetteer, its lines unchanged."""
    m, path = job
    with open(path, encoding="latin-1", newline="") as f:
        lines = f.read().split("\r\n")
    end = next(i for i, l in enumerate(lines) if l.replace(" ", "") == "0,-1,0")
    west, east, south, north = m.region or map_box(m.lat, m.lon, m.size)
    south, north = max(-89.9, south), min(89.9, north)
    if not m.region and east - west >= 359:
        west, east = -180, 180
    labels = pick_labels(m, (west, east, south, north), *GAZETTEER)
    body = lines[:end + 1] + ["%s,%s,%s,%d" % (t, fmt(la), fmt(lo), v) for t, la, lo, v in labels]
    with open(path + ".tmp", "w", encoding="latin-1", newline="") as f:
        f.write("\r\n".join(body) + "\r\n")
    os.replace(path + ".tmp", path)
    return "%-13s relabelled, %3d labels" % (m.name, len(labels))


def make_shipped(args):
    global GAZETTEER
    lists = region_lists(map_table(state_boxes()), args.jobs)
    os.makedirs(os.path.join(args.out, "MAPS"), exist_ok=True)
    unique = {}
    for file, (title, view, maps) in lists.items():
        if len(maps) > LIST_MAX:
            sys.exit("%s would hold %d maps, more than %d" % (file, len(maps), LIST_MAX))
        for m in maps:
            if len(m.name) > 12 or unique.get(m.name, m) is not m:
                sys.exit("map name %s is too long or taken twice" % m.name)
            unique[m.name] = m
        write_maplist(maps, os.path.join(args.out, file), title, view)
        print("%-12s %3d maps" % (file, len(maps)))
    GAZETTEER = load_gazetteer()
    jobs, relabel = [], []
    for m in unique.values():
        path = os.path.join(args.out, "MAPS", m.name)
        if args.only and m.name not in args.only:
            continue
        if args.missing and os.path.exists(path):
            if args.relabel:
                relabel.append((m, path))
            continue
        jobs.append((m, path))
    with multiprocessing.Pool(args.jobs) as pool:
        for line in pool.imap(relabel_map, relabel):
            print(line, flush=True)
        for line in pool.imap(write_map, jobs):
            print(line, flush=True)


# ------------------------------------------------------------ tools and data

GSHHG_DIR = "/usr/share/gmt-gshhg"

# (package, what it gives, whether the map of an area needs it)
REQUIREMENTS = [
    ("gmt", lambda: shutil.which("gmt"), True),
    ("gmt-gshhg-full", lambda: os.path.exists(GSHHG_DIR + "/binned_GSHHS_f.nc"), True),
    ("gmt-gshhg-high", lambda: os.path.exists(GSHHG_DIR + "/binned_GSHHS_h.nc"), False),
    ("gmt-gshhg-low", lambda: os.path.exists(GSHHG_DIR + "/binned_GSHHS_l.nc"), False),
    ("gmt-dcw", lambda: os.path.exists(DCW_DIR + "/dcw-countries.txt"), False),
    ("libgweather-4-common", lambda: os.path.exists(LOCATIONS), True),
    ("libgeonames0", lambda: ctypes.util.find_library("geonames") is not None, True),
]


def check_requirements(for_area):
    missing = [pkg for pkg, present, area in REQUIREMENTS if (area or not for_area) and not present()]
    if missing:
        sys.exit("make_maps.py needs the Debian packages %s: install them with\n"
                 "    sudo apt-get install %s" % (", ".join(missing), " ".join(missing)))


# ------------------------------------------------------------ the map of an area

AREA_MAX_MILES = 500   # wider views are the shipped maps' work


def station_home(given):
    """The station directory as the program finds it."""
    if given:
        return given
    if os.environ.get("VELK_HOME"):
        return os.environ["VELK_HOME"]
    data = os.environ.get("XDG_DATA_HOME") or os.path.join(os.path.expanduser("~"), ".local",
                                                           "share")
    return os.path.join(data, "velk")


def area_problem(lat, lon, miles, name):
    """Why no map can be made of that area under that name, or None."""
    if not all(math.isfinite(v) for v in (lat, lon, miles)) or abs(lat) > 90 or abs(lon) > 180:
        return "LAT must be from -90 to 90 and LON from -180 to 180 (north and east positive)"
    if not 0 < miles <= AREA_MAX_MILES:
        return ("RANGE_MILES must be more than 0 and at most %d; for wider views the shipped "
                "maps serve" % AREA_MAX_MILES)
    if "/" in name or "\\" in name or ".." in name:
        return 'NAME may not hold "/", "\\" or "..": it is the name of a file in the MAPS folder'
    if not re.fullmatch(r"[A-Za-z0-9_-]{1,8}(\.MAP)?", name, re.IGNORECASE):
        return "NAME must be 1 to 8 letters, digits, '-' or '_' (the map is NAME.MAP)"
    west, east, south, north = map_box(lat, lon, area_size(miles))
    if north > 89 or south < -89:
        return "the area reaches a pole, where the program's maps cannot be drawn"
    if west < -180 or east > 180:
        return ("the area crosses the date line (longitude 180): make one map on each side "
                "of it")
    return None


def area_size(miles):
    """The half-extent in minutes of a map that serves views up to that range."""
    return max(1, math.ceil(miles))


def find_name(folder, name):
    """The entry of a folder matching a name without regard to case, or None."""
    try:
        return next((f for f in sorted(os.listdir(folder)) if f.upper() == name.upper()), None)
    except OSError:
        return None


def list_entries(lines):
    """(index of the "* BEGIN *" line, [(line index, fields)]) of a map list's lines."""
    begin = next((i for i, l in enumerate(lines) if l.strip() == "* BEGIN *"), None)
    if begin is None:
        return None, []
    entries = []
    for i in range(begin + 1, len(lines)):
        fields = [f.strip() for f in lines[i].split(",")]
        if fields[0] and not fields[0].startswith("*"):
            entries.append((i, fields))
    return begin, entries


def number(text):
    try:
        return float(text)
    except ValueError:
        return 0.0


def region_list(home, lat, lon):
    """The map list of the station directory holding the smallest map around a position
    (east positive), as the program's first run chooses it."""
    best, best_size = None, 0
    c = math.cos(math.radians(lat))
    for list_name in LIST_FILES:
        found = find_name(home, list_name)
        if not found:
            continue
        with open(os.path.join(home, found), encoding="latin-1") as f:
            _, entries = list_entries(f.read().splitlines())
        for _, fields in entries[1:]:
            e_lat, e_lon, size = (number(f) for f in (fields + ["0", "0", "0"])[1:4])
            if abs(-lon - e_lon) * 60 * c < size and abs(lat - e_lat) * 60 < size and \
               (best is None or size < best_size):
                best, best_size = found, size
    return best


def add_to_list(path, m):
    """Puts the map's entry into the list among the others by size, largest first (an entry
    of the same name is replaced). Returns None, or why it cannot."""
    with open(path, encoding="latin-1", newline="") as f:
        lines = f.read().splitlines()
    begin, entries = list_entries(lines)
    if begin is None:
        return "%s has no \"* BEGIN *\" line" % path
    same = [i for i, fields in entries if fields[0].upper() == m.name]
    others = [(i, fields) for i, fields in entries if i not in same]
    if len(others) >= LIST_MAX:
        return "%s is full (%d maps): take one out first" % (path, len(others))
    row = "%s,%s,%s,%d, %s" % (m.name, fmt(m.lat), fmt(-m.lon), m.size, m.title)
    at = next((i for i, fields in others[1:] if number((fields + ["0"] * 4)[3]) < m.size),
              len(lines))
    lines = [l for i, l in enumerate(lines) if i not in same]
    at -= sum(1 for i in same if i < at)
    lines.insert(at, row)
    with open(path + ".tmp", "w", encoding="latin-1", newline="") as f:
        f.write("\r\n".join(lines) + "\r\n")
    os.replace(path + ".tmp", path)
    return None


def make_area(args):
    lat, lon, miles = args.area
    name = args.name or ""
    problem = area_problem(lat, lon, miles, name)
    if problem:
        sys.exit("make_maps.py cannot make that map: " + problem)
    check_requirements(for_area=True)
    name = name.upper()
    if not name.endswith(".MAP"):
        name += ".MAP"
    home = station_home(args.home)
    list_name = args.list or region_list(home, lat, lon)
    list_file = find_name(home, list_name) if list_name else None
    if not list_file:
        sys.exit("make_maps.py found no %s in %s: start velk once to make its station "
                 "directory, or name it with --home" % (list_name or "map list", home))
    m = MapDef(name, "%s, %s miles around %s" % (name[:-4], fmt(miles), position_text(lat, lon)),
               round(lat, 4), round(lon, 4), area_size(miles), "f", borders="12", rivers="a",
               airports=True)
    maps_dir = os.path.join(home, find_name(home, "MAPS") or "MAPS")
    os.makedirs(maps_dir, exist_ok=True)
    text, n_points, n_labels = make_map(m, *load_gazetteer())
    path = os.path.join(maps_dir, find_name(maps_dir, name) or name)
    with open(path + ".tmp", "w", newline="") as f:
        f.write(text)
    problem = add_to_list(os.path.join(home, list_file), m)
    if problem:
        os.remove(path + ".tmp")
        sys.exit("make_maps.py cannot add the map: " + problem)
    os.replace(path + ".tmp", path)
    print("wrote %s (%d points, %d labels) and added it to %s" %
          (path, n_points, n_labels, os.path.join(home, list_file)))


def position_text(lat, lon):
    return "%s%s %s%s" % (fmt(abs(lat)), "N" if lat >= 0 else "S", fmt(abs(lon)),
                          "E" if lon >= 0 else "W")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "data"))
    ap.add_argument("--only", nargs="*", help="map file names to remake")
    ap.add_argument("--missing", action="store_true", help="make only the maps not there yet")
    ap.add_argument("--relabel", action="store_true",
                    help="with --missing, give the maps there the labels of today's gazetteer")
    ap.add_argument("--jobs", type=int, default=4, help="maps made at once")
    ap.add_argument("--area", nargs=3, type=float, metavar=("LAT", "LON", "RANGE_MILES"),
                    help="make one detailed map of the area around LAT LON (degrees, north "
                         "and east positive) for views up to RANGE_MILES")
    ap.add_argument("--name", help="the area map's name (NAME.MAP in the MAPS folder)")
    ap.add_argument("--home", help="the station directory (default: the program's)")
    ap.add_argument("--list", help="the map list to add the area map to (default: the list "
                                   "of the area's region)")
    args = ap.parse_args()
    try:
        if args.area:
            if args.name is None:
                ap.error("--area needs --name NAME")
            make_area(args)
        else:
            check_requirements(for_area=False)
            gmt_folder()
            make_shipped(args)
    finally:
        if GMT_FOLDER:
            shutil.rmtree(GMT_FOLDER, ignore_errors=True)


if __name__ == "__main__":
    main()
