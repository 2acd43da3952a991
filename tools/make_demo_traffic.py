#!/usr/bin/env python3
"""Writes the demo station's synthetic traffic (data/demo/traffic.ply) for the TNC simulator.

Every callsign is fictional (the Q prefixes are never issued). The stations sit around the
Chesapeake Bay near Annapolis: homes, digipeaters and weather stations that stay put, cars
on the highways and boats on the Bay that move out and back within one round, so the loop
closes without a jump. A few of the moving stations send today's forms (the compressed and
the destination-encoded positions). Run it again after changing it and commit what it writes:

    tools/make_demo_traffic.py > data/demo/traffic.ply
"""
import math
import random

ROUND_S = 900  # one round of the play file, seconds

# Fixed stations: call, lat, lon (west positive), symbol table, symbol, path, status, comment.
FIXED = [
    ("QX3AAA", 38.9784, 76.4922, "/", "-", "RELAY", "Annapolis home station", "Home QTH 146.52"),
    ("QX3BAY-1", 38.9950, 76.4150, "/", "#", "", "Bay Bridge digipeater", "RELAY digi 38.99N"),
    ("QX3SEV", 39.0120, 76.5290, "/", "-", "RELAY", "Severna Park ARC", "Club station"),
    ("QX3ARN", 39.0780, 76.5780, "/", "-", "WIDE*", "Arnold net control Tue 8pm", "Net control"),
    ("QX3KNT", 38.9760, 76.3180, "/", "-", "RELAY", "Kent Island, Stevensville", "Eastern shore"),
    ("QX3WX-2", 38.9310, 76.4620, "/", "_", "", "Weather at Hillsmere", "Weather station"),
    ("QX3EDG", 38.9140, 76.5540, "/", "-", "RELAY", "Edgewater, South River", "Home"),
    ("QX3MAY", 38.9250, 76.5850, "/", "-", "WIDE*", "Mayo peninsula, on 2m", "Portable"),
    ("QX3CRO", 39.0240, 76.6790, "/", "-", "RELAY", "Crofton", "Home station"),
    ("QX3OEC", 38.9650, 76.5150, "/", "E", "RELAY", "County EOC, Tuesday drill", "EOC"),
    ("QX3HOS", 38.9740, 76.5370, "/", "h", "RELAY", "Hospital ARES station", "ARES"),
    ("QX3NAV", 38.9830, 76.4840, "/", "K", "", "Academy radio club", "School club"),
    ("QX3DIG-3", 39.0560, 76.4670, "/", "#", "WIDE*", "Gibson Island digipeater", "WIDE digi"),
    ("QX3PAS", 39.1140, 76.5150, "/", "-", "RELAY", "Pasadena, 440 too", "Home"),
    ("QX3DEA", 38.8240, 76.5420, "/", "-", "WIDE*", "Deale, Herring Bay", "Home"),
    ("QX3SHA", 38.8620, 76.5380, "/", "-", "RELAY", "Shady Side", "Home"),
    ("QX3MAT", 39.0290, 76.3180, "/", "-", "RELAY", "Matapeake", "Home"),
    ("QX3GRA", 38.9830, 76.2310, "/", "-", "WIDE*", "Grasonville", "Home"),
    ("QX3TPL", 38.8990, 76.4360, "/", "L", "", "Thomas Point light watch", "Lighthouse"),
    ("QX3ODN", 39.0840, 76.7060, "/", "-", "WIDE*", "Odenton", "Home"),
    ("QX3MLR", 39.0640, 76.5020, "/", "-", "RELAY", "Millersville", "Home"),
    ("QX3WX-5", 38.9890, 76.3290, "/", "_", "RELAY", "Weather at Kent Narrows", "Weather"),
]

# Moving stations: call, symbol, path, status, route (lat, lon pairs), speed knots/mph.
ROUTE50 = [(38.9870, 76.5600), (38.9930, 76.5200), (38.9970, 76.4700), (38.9930, 76.4200),
           (38.9880, 76.3800), (38.9790, 76.3350), (38.9720, 76.2900)]
ROUTE2 = [(38.9800, 76.5350), (39.0200, 76.5420), (39.0650, 76.5550), (39.1100, 76.5680),
          (39.1500, 76.5850)]
ROUTE2S = [(38.9600, 76.5500), (38.9100, 76.5600), (38.8650, 76.5550), (38.8200, 76.5500)]
ROUTE97 = [(38.9950, 76.5700), (39.0500, 76.6200), (39.1100, 76.6450), (39.1600, 76.6350)]
SEVERN = [(38.9750, 76.4700), (38.9600, 76.4500), (38.9450, 76.4300), (38.9300, 76.4100)]
BAY_S = [(38.9800, 76.4000), (38.9400, 76.3950), (38.9000, 76.4050), (38.8600, 76.4200)]
BAY_N = [(38.9500, 76.4100), (38.9900, 76.3950), (39.0300, 76.3900), (39.0700, 76.3800)]
SOUTH_RIVER = [(38.9400, 76.5300), (38.9250, 76.5000), (38.9100, 76.4700), (38.9050, 76.4500)]
KENT = [(38.9750, 76.3300), (38.9550, 76.3200), (38.9300, 76.3250), (38.9000, 76.3350)]
ROUTE100 = [(39.1300, 76.6100), (39.1250, 76.5500), (39.1200, 76.5000)]
MOVING = [
    ("QX3CAR-9", ">", "RELAY", "Mobile on Route 50", ROUTE50, 55),
    ("QX3VAN-9", "v", "RELAY,WIDE", "Van heading to the shore", ROUTE50, 50),
    ("QX3JIM-7", ">", "RELAY", "Commuting on Ritchie Hwy", ROUTE2, 40),
    ("QX3TRK-9", "k", "WIDE*", "Service truck", ROUTE2S, 35),
    ("QX3BOB-9", ">", "RELAY", "Route 97 mobile", ROUTE97, 60),
    ("QX3SAL-8", "Y", "RELAY", "Sailing out of the Severn", SEVERN, 6),
    ("QX3BOT-8", "Y", "WIDE*", "Cruising down the Bay", BAY_S, 7),
    ("QX3FRY-8", "s", "RELAY", "Power boat, channel 16", BAY_N, 18),
    ("QX3SKI-8", "Y", "RELAY", "Racing on the South River", SOUTH_RIVER, 5),
    ("QX3KAY-7", "b", "", "Cycling Kent Island trail", KENT, 12),
    ("QX3BUS-9", "U", "RELAY", "Shuttle bus", ROUTE100, 30),
    ("QX3MED-9", "a", "RELAY", "Ambulance, ARES exercise", ROUTE2, 45),
    ("QX3HEL-1", "X", "WIDE*", "Helicopter over the Bay", BAY_N, 90),
    ("QX3PED-7", "[", "", "Walking the Naval Academy", [(38.9820, 76.4850), (38.9860, 76.4800)], 3),
]


# Moving stations that send today's forms: call, form ("dest" for the destination-encoded
# form, "compressed" for the base-91 one after "="), symbol, path, route, speed, comment.
TODAY_MOVING = [
    ("QX3RUN-9", "dest", ">", "WIDE1-1", ROUTE97, 50, "Commuter, destination-encoded"),
    ("QX3FIR-9", "dest", "f", "WIDE1-1", ROUTE2S, 30, "Engine 7 back to the station"),
    ("QX3TUG-8", "compressed", "s", "WIDE1-1", BAY_N, 9, "Tug on the Bay, compressed position"),
    ("QX3TAX-9", "compressed", ">", "WIDE1-1,WIDE2-1", ROUTE50, 45, "Taxi, compressed position"),
]


def base91(n, digits):
    out = ""
    for _ in range(digits):
        out = chr(n % 91 + 33) + out
        n //= 91
    return out


def compressed(lat, lon, table, symbol, course, speed):
    """The base-91 compressed position (13 characters) with course and speed."""
    y = int(round((90 - lat) * 380926))
    x = int(round((180 - lon) * 190463))  # lon is west positive; the form counts from 180 west
    c = chr(int(round(course / 4.0)) % 90 + 33)
    s = chr(int(round(math.log(speed + 1) / math.log(1.08))) + 33)
    return table + base91(y, 4) + base91(x, 4) + symbol + c + s + "G"


def dest_encoded(lat, lon, course, speed, symbol, table, bits=6, altitude_m=None):
    """Destination and payload (after the data type) of the destination-encoded form.
    bits are the three message bits (6 = 110, En Route)."""
    d = int(lat)
    m = (lat - d) * 60
    digits = "%02d%02d%02d" % (d, int(m), int(round((m - int(m)) * 100)) % 100)
    lon_d = int(lon)
    lon_m = (lon - lon_d) * 60
    mm, hh = int(lon_m), int(round((lon_m - int(lon_m)) * 100)) % 100
    dest = ""
    for i, ch in enumerate(digits):
        high = (i < 3 and bits >> (2 - i) & 1) or i == 3 or (i == 4 and lon_d >= 100) or i == 5
        dest += chr(ord("P") + int(ch)) if high else ch
    if lon_d < 10:
        b1 = lon_d + 90 + 28
    elif lon_d < 100:
        b1 = lon_d + 28
    elif lon_d < 110:
        b1 = lon_d - 20 + 28
    else:
        b1 = lon_d - 100 + 28
    b2 = mm + 28 if mm >= 10 else mm + 60 + 28
    b3 = hh + 28
    sp, dc, se = speed // 10, (speed % 10) * 10 + course // 100, course % 100
    b4 = sp + 28 if sp >= 4 else sp + 80 + 28   # 800 added to the speed, taken off again
    b5 = dc + 28 if dc >= 4 else dc + 4 + 28    # 400 added to the course, taken off again
    b6 = max(se, 4) + 28                        # the course moves up to 4 degrees
    body = "".join(chr(b) for b in (b1, b2, b3, b4, b5, b6)) + symbol + table
    if altitude_m is not None:
        body += base91(altitude_m + 10000, 3) + "}"
    return dest, body


def lat_text(lat):
    d = int(lat)
    m = (lat - d) * 60
    return "%02d%05.2f%s" % (d, m, "N")


def lon_text(lon):
    d = int(lon)
    m = (lon - d) * 60
    return "%03d%05.2f%s" % (d, m, "W")


def header(call, path):
    return call + ">VELK" + ("," + path if path else "")


def along(route, f):
    """Point and course at fraction f (0..1) of an out-and-back trip over route."""
    legs = list(zip(route, route[1:]))
    lengths = [math.hypot(b[0] - a[0], (b[1] - a[1]) * math.cos(math.radians(a[0])))
               for a, b in legs]
    total = sum(lengths) or 1
    back = f > 0.5
    g = (1 - f) * 2 if back else f * 2
    dist = g * total
    for (a, b), n in zip(legs, lengths):
        if dist <= n or (a, b) == legs[-1]:
            t = 0 if n == 0 else min(1, dist / n)
            lat = a[0] + (b[0] - a[0]) * t
            lon = a[1] + (b[1] - a[1]) * t
            dn = b[0] - a[0]
            de = -(b[1] - a[1]) * math.cos(math.radians(a[0]))  # east is positive here
            course = math.degrees(math.atan2(de, dn)) % 360
            if back:
                course = (course + 180) % 360
            return lat, lon, int(round(course)) % 360 or 360
        dist -= n
    return route[-1][0], route[-1][1], 360


def print_play(title, script, events):
    """Prints a play file: the header lines, the round's period and the events in time order."""
    print("# %s, played in a loop by the TNC simulator." % title)
    print("# Written by tools/%s; every callsign in it is fictional." % script)
    print("# Each line: seconds from the start of a round, a blank, the monitor line heard.")
    print("period %d" % ROUND_S)
    for t, line in sorted(events):
        print("%.1f %s" % (t, line))


def round_times(rng):
    """A moving station's random start in the round and the times of its positions."""
    start = rng.uniform(0, 60)
    step = rng.choice([60, 75, 90])
    return start, [start + k * step for k in range(int((ROUND_S - start) // step))]


def main():
    rng = random.Random(3897)
    events = []
    for call, lat, lon, table, sym, path, status, comment in FIXED:
        start = rng.uniform(0, 120)
        for k in range(3):  # a position every five minutes
            t = start + k * 300
            events.append((t, header(call, path) + ":!" + lat_text(lat) + table + lon_text(lon) +
                           sym + comment))
        events.append((start + rng.uniform(20, 250), header(call, path) + ":>" + status))
    for call, sym, path, status, route, speed in MOVING:
        start, times = round_times(rng)
        for t in times:
            lat, lon, course = along(route, t / ROUND_S)
            events.append((t, header(call, path) + ":!" + lat_text(lat) + "/" + lon_text(lon) +
                           sym + "%03d/%03d" % (course, speed) + " " + status))
        events.append((start + rng.uniform(30, 400), header(call, path) + ":>" + status))
    for call, form, sym, path, route, speed, comment in TODAY_MOVING:
        for t in round_times(rng)[1]:
            lat, lon, course = along(route, t / ROUND_S)
            if form == "dest":
                dest, body = dest_encoded(lat, lon, course % 360, speed, sym, "/", altitude_m=20)
                events.append((t, call + ">" + dest + "," + path + ":`" + body + comment))
            else:
                events.append((t, call + ">VELK," + path + ":=" +
                               compressed(lat, lon, "/", sym, course, speed) + comment))
    print_play("Synthetic traffic of the demo station", "make_demo_traffic.py", events)


if __name__ == "__main__":
    main()
