#!/usr/bin/env python3
"""Makes data/SYSTEM/DXcalls.dat, the DX-spot prefix table, from the country file cty.dat.

The country file (by Jim Reisert AD1C, MIT licence) is shipped by Debian's package
hamradio-files as /usr/share/hamradio-files/cty.dat. Each of its entities gives a latitude, a
longitude (west positive, as the table wants) and the callsign prefixes that belong to it.

The table the station reads is a list of records "prefix,lat,lon" sorted by prefix, where a
callsign takes the place of the last prefix not greater than its first three characters, so
each record starts a range of callsigns. This tool turns the country file's longest-prefix
rules into such ranges, rounds the places to whole degrees and merges neighbouring ranges that
share a place; a range that belongs to no entity gets the place 0,0 (not placed). USA and
Canada calls are looked up by call area instead ("#" or "*" and the digit); their places are
the call areas' own, below. The table holds at most 450 records and the END record.

Usage: tools/make_dxcalls.py [cty.dat] > data/SYSTEM/DXcalls.dat
"""
import math
import re
import sys

MAX_RECORDS = 450  # the END record makes 451

# Call areas of the USA (#) and Canada (*): a central place of each, whole degrees, west positive.
CALL_AREAS = {
    "#0": (41, 97),    # the plains states
    "#1": (43, 72),    # New England
    "#2": (42, 75),    # New York, New Jersey
    "#3": (40, 77),    # Pennsylvania, Maryland, Delaware, DC
    "#4": (34, 83),    # the south-east
    "#5": (32, 97),    # Texas to New Mexico
    "#6": (37, 120),   # California
    "#7": (43, 114),   # the north-west and the mountain states
    "#8": (40, 83),    # Michigan, Ohio, West Virginia
    "#9": (41, 88),    # Illinois, Indiana, Wisconsin
    "*0": (45, 63),    # maritime stations off the east coast
    "*1": (45, 63),    # Nova Scotia
    "*2": (47, 72),    # Quebec
    "*3": (44, 79),    # Ontario
    "*4": (50, 97),    # Manitoba
    "*5": (52, 106),   # Saskatchewan
    "*6": (52, 114),   # Alberta
    "*7": (50, 123),   # British Columbia
    "*8": (62, 114),   # Northwest Territories
    "*9": (46, 66),    # New Brunswick
}


def parse_cty(text):
    """Returns {prefix: (lat, lon)} for the prefixes of every entity (not the whole calls)."""
    places = {}
    entity = None
    body = ""
    for raw in text.splitlines():
        if not raw.strip():
            continue
        if not raw.startswith((" ", "\t")):
            fields = [f.strip() for f in raw.split(":")]
            if len(fields) < 8:
                continue
            entity = (float(fields[4]), float(fields[5]))
            body = ""
            continue
        if entity is None:
            continue
        body += raw.strip()
        if not body.endswith(";"):
            continue
        for token in body[:-1].split(","):
            token = token.strip()
            if not token or token.startswith("="):
                continue
            place = entity
            override = re.search(r"<([-\d.]+)/([-\d.]+)>", token)
            if override:
                place = (float(override.group(1)), float(override.group(2)))
            prefix = re.sub(r"\(.*?\)|\[.*?\]|<.*?>|\{.*?\}|~.*?~", "", token).upper()
            if prefix and prefix not in places:
                places[prefix] = place
        body = ""
    return places


def whole(v):
    """Whole degrees; never 0, which the station takes as no place."""
    r = int(round(v))
    if r == 0:
        r = 1 if v >= 0 else -1
    return r


def successor(p):
    return p[:-1] + chr(ord(p[-1]) + 1)


# Callsigns whose first two characters lie here are looked up by call area, never in the ranges.
def by_call_area(key):
    two = key[:2]
    if two in ("VE", "VA"):
        return True
    return any(low < two < high for low, high in (("A9", "AH"), ("K/", "KH"), ("N/", "NH"), ("W/", "WH")))


WILD = "wild"

# Prefixes often spotted whose own place the table keeps, however little of the callsigns they hold.
KEEP = ("KH6", "KH7", "KH8", "KP4", "KP2", "KL7", "KG4", "UA9", "UA0", "R9", "R0", "EA8", "EA6",
        "CT3", "CU", "HB9", "HB0", "9M6", "ZL7", "VP5", "ZD8", "PJ2", "V73", "IS0", "IT9", "OH0",
        "JW", "TF", "OX", "OY", "VP8", "VK9", "ZS8", "3B8", "FR", "FK", "FO", "GM", "GI", "GW")


def ranges(places):
    """Sorted [start, place or None] of the callsign ranges, merged where the place repeats."""
    short = {}
    for prefix, place in places.items():
        if len(prefix) <= 3:  # longer prefixes are single exceptions, beyond the table's keys
            short[prefix] = (whole(place[0]), whole(place[1]))
    starts = set(short) | {successor(p) for p in short}

    def place_of(key):
        if by_call_area(key):
            return WILD
        for n in range(min(3, len(key)), 0, -1):
            if key[:n] in short:
                return short[key[:n]]
        return None

    out = []
    for start in sorted(starts):
        place = place_of(start)
        if out and (out[-1][1] == place or place == WILD):
            continue
        out.append([start, place])
    while out and out[0][1] is None:
        out.pop(0)
    return out, place_of


def rank(key):
    """Position of a key among the three-character keys, in key order; the characters of
    callsigns ("/", digits, letters) count one each."""
    def code(c):
        if c < "/":
            return 0
        if c == "/":
            return 1
        if c <= "9":
            return 2 + ord(c) - ord("0")
        if c < "A":
            return 12
        if c <= "Z":
            return 13 + ord(c) - ord("A")
        return 39

    n = 0
    for i in range(3):
        n = n * 40 + (code(key[i]) if i < len(key) else 0)
    return n


def distance(a, b):
    """Rough distance in degrees from place a to the place b that replaces it. A place lost
    (b unplaced) counts as far; an unplaced range that gains a place as near, since such
    callsigns are seldom heard."""
    if a is None or b is None:
        return 0 if a is b else 3 if a is None else 60
    dlon = min(abs(a[1] - b[1]), 360 - abs(a[1] - b[1]))
    return math.hypot(a[0] - b[0], dlon * math.cos(math.radians((a[0] + b[0]) / 2)))


def fit(table, budget, place_of):
    """Drops the ranges that matter least until the table fits: a dropped range joins the one
    before it. A range matters by how far its place lies from the one it would take and by how
    many callsigns it covers; the ranges of the KEEP prefixes stay."""
    def size(i):
        return (rank(table[i + 1][0]) if i + 1 < len(table) else rank("ZZZ") + 1) - rank(table[i][0])

    def kept(i):
        end = table[i + 1][0] if i + 1 < len(table) else "~"
        return any(table[i][0] <= k < end and table[i][1] == place_of(k) for k in KEEP)

    def weight(i):
        if kept(i):
            return math.inf
        return distance(table[i][1], table[i - 1][1]) * math.log(2 + max(size(i), 0))

    # Places within the random offset of a placing (2 degrees of latitude, 3 of longitude) are one.
    i = 1
    while i < len(table):
        a, b = table[i][1], table[i - 1][1]
        if a and b and abs(a[0] - b[0]) <= 1 and abs(a[1] - b[1]) <= 1:
            del table[i]
        else:
            i += 1
    while len(table) > budget:
        i = min(range(1, len(table)), key=weight)
        del table[i]
        if i < len(table) and table[i][1] == table[i - 1][1]:
            del table[i]
    return table


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/hamradio-files/cty.dat"
    with open(path, encoding="latin-1") as f:
        places = parse_cty(f.read())
    # Call-area keys, and an unplaced record after each run of them for a key without a digit.
    areas = [(k, v) for k, v in sorted(CALL_AREAS.items())]
    areas.insert(10, ("#:", None))
    areas.append(("*:", None))
    table, place_of = ranges(places)
    table = fit(table, MAX_RECORDS - len(areas), place_of)
    table = sorted(areas + [tuple(r) for r in table], key=lambda r: r[0])
    lines = []
    for start, place in table:
        lat, lon = place if place else (0, 0)
        lines.append(f"{start},{lat},{lon}")
    lines.append("END,0,0")
    sys.stdout.buffer.write(("\r\n".join(lines) + "\r\n").encode("ascii"))
    print(f"{len(table)} records", file=sys.stderr)


if __name__ == "__main__":
    main()
