#!/usr/bin/env python3
"""Writes the NWS site table (data/SYSTEM/NWSposns.dat) from the weather locations of libgweather.

Each US reporting station (a four-letter code starting with K) becomes one line: the
three-letter identifier in columns 1-5, the latitude as degrees and minutes in columns 8-11,
the longitude (west) in columns 13-17, right-aligned, and the station's name from column 20.
Needs the Debian package libgweather-4-common (GPL-2+). Run it again and commit what it writes:

    tools/make_nws_sites.py > data/SYSTEM/NWSposns.dat
"""
import sys
import xml.etree.ElementTree as ET

LOCATIONS = "/usr/share/libgweather-4/Locations.xml"


def ddmm(value):
    deg = int(value)
    minutes = int(round((value - deg) * 60))
    if minutes == 60:
        deg, minutes = deg + 1, 0
    return deg * 100 + minutes


def main():
    root = ET.parse(LOCATIONS).getroot()
    sites = {}
    for loc in root.iter("location"):
        code = (loc.findtext("code") or "").strip()
        coords = (loc.findtext("coordinates") or "").split()
        name = (loc.findtext("name") or "").strip()
        if len(code) != 4 or not code.startswith("K") or not code.isalpha() or len(coords) != 2:
            continue
        lat, lon = float(coords[0]), -float(coords[1])
        if lat <= 0 or lon <= 0:
            continue
        sites.setdefault(code[1:], (lat, lon, name.upper()[:50]))
    out = sys.stdout.buffer
    for ident in sorted(sites):
        lat, lon, name = sites[ident]
        line = "%-5s  %4d %5d  %s" % (ident, ddmm(lat), ddmm(lon), name)
        out.write(line.encode("ascii", "replace") + b"\r\n")


if __name__ == "__main__":
    main()
