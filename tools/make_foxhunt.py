#!/usr/bin/env python3
"""Writes the demo's hidden-transmitter hunt (data/demo/foxhunt.ply) for the TNC simulator.

A fox transmitter moves slowly out and back along the Severn near Annapolis, never giving its
position; three fixed DF stations around it report their bearings to it every minute, so the
map shows their lines and the mark where they cross following the fox. Every callsign is
fictional (the Q prefixes are never issued). Run it again after changing it and commit what
it writes:

    tools/make_foxhunt.py > data/demo/foxhunt.ply
"""
import math
import random

from make_demo_traffic import ROUND_S, along, lat_text, lon_text, print_play

REPORT_S = 60     # seconds between the bearings of one DF station

# DF stations: call, lat, lon (west positive), path, comment.
HUNTERS = [
    ("QX3DFA", 39.0250, 76.5150, "RELAY", "Fox hunt, Arnold team"),
    ("QX3DFB", 38.9300, 76.5450, "RELAY", "Fox hunt, Edgewater team"),
    ("QX3DFC", 38.9350, 76.4100, "WIDE*", "Fox hunt, Thomas Point team"),
]
# The fox's trip, out and back within one round.
FOX_ROUTE = [(38.9780, 76.4980), (38.9700, 76.4800), (38.9620, 76.4650), (38.9550, 76.4550)]


def fox_at(f):
    """The fox's place at fraction f (0..1) of the round: out along the route, then back."""
    lat, lon, _ = along(FOX_ROUTE, f)
    return lat, lon


def bearing(lat1, lon1, lat2, lon2):
    """Initial great-circle bearing, degrees 1..360 (longitudes positive west)."""
    p1, p2 = math.radians(lat1), math.radians(lat2)
    dl = math.radians(lon1 - lon2)
    b = math.degrees(math.atan2(math.sin(dl) * math.cos(p2),
                                math.cos(p1) * math.sin(p2) - math.sin(p1) * math.cos(p2) * math.cos(dl)))
    return b % 360


def main():
    rng = random.Random(1907)
    events = []
    for k, (call, lat, lon, path, comment) in enumerate(HUNTERS):
        t = 4 + k * 20
        while t < ROUND_S:
            fox_lat, fox_lon = fox_at(t / ROUND_S)
            b = int(round(bearing(lat, lon, fox_lat, fox_lon) + rng.uniform(-1.5, 1.5))) % 360 or 360
            quality = rng.choice("788")
            events.append((t, "%s>VELK,%s:!%s/%s\\000/000/%03d/90%s/%s" %
                           (call, path, lat_text(lat), lon_text(lon), b, quality, comment)))
            t += REPORT_S
    for t in (30, 480):
        events.append((t, "QX3TX-1>VELK:>Hidden transmitter on 146.565, find me!"))
    print_play("The demo's hidden-transmitter hunt", "make_foxhunt.py", events)


if __name__ == "__main__":
    main()
