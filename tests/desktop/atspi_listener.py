#!/usr/bin/python3
"""Listens on the accessibility bus for name changes, as a screen reader
does, and prints one line per event: application name, TAB, role, TAB, new
name. Prints "listening" once registered; stops after SECONDS.

    atspi_listener.py SECONDS
"""
import sys

import pyatspi
from gi.repository import GLib


def on_name_change(event):
    try:
        application = event.host_application.name if event.host_application else ""
        role = event.source.getRoleName()
        name = event.source.name
    except Exception as error:  # the source may be gone already
        application, role, name = "?", "?", str(error)
    print(f"{application}\t{role}\t{name}", flush=True)


pyatspi.Registry.registerEventListener(on_name_change, "object:property-change:accessible-name")
GLib.timeout_add(int(float(sys.argv[1]) * 1000), pyatspi.Registry.stop)
print("listening", flush=True)
pyatspi.Registry.start()
