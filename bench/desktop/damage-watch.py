#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
"""Watches a window's drawing from outside, through the X server's DAMAGE extension.

    damage-watch.py launch PROGRAM [ARGUMENT ...]
    damage-watch.py keys WINDOW KEY [KEY ...]

launch: starts PROGRAM with TENT_BENCH_FIRST_PAINT=1, watches the first top-level window
it maps, and prints one line once the window has been quiet for QUIET_MS (300 ms), then
ends the program:

    launch report <ms> full <ms> last <ms> damage <n> rss <KiB> cpu <ms> paintcpu <ms>

"report" is when the program says its first paint was drawn and flushed, "paintcpu" the
processor time of all its threads by then, as the program reports it with its first paint
("none" from a program that reports no such figure), "full" the
damage event after which every pixel of the window had been drawn at least once, "last"
the last damage event (a picture drawn after the first paint shows here), all from just
before the program was started; "rss" its VmRSS 500 ms after its report and "cpu" the
processor time all its threads had used when it was then ended (nearly all of it the
start-up's).

keys: for each KEY (an X keysym name pressed with Control held, e.g. "equal" or "0") gives
WINDOW the keyboard focus, presses and releases the key through XTEST and prints

    step <key> <width>x<height> full <ms> last <ms> damage <n>

where "full" is the time from the press to the damage event after which every pixel of
the window, at its size after the step, had been drawn at least once, and "last" the time
to the last damage event before QUIET_MS of quiet (a sharper picture swapped in later).

Only the Python standard library and the system's libX11, libXdamage and libXtst are used;
nothing is asserted.
"""

import ctypes
import os
import select
import subprocess
import sys
import time

QUIET_MS = 300
TIMEOUT_MS = 5000

x11 = ctypes.CDLL("libX11.so.6")
xdamage = ctypes.CDLL("libXdamage.so.1")
xtst = ctypes.CDLL("libXtst.so.6")

x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
x11.XFree.argtypes = [ctypes.c_void_p]
xdamage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
xdamage.XDamageCreate.restype = ctypes.c_ulong
xdamage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
xdamage.XDamageSubtract.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                    ctypes.c_ulong]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                   ctypes.c_ulong]

ZPixmap = 2
AllPlanes = 0xFFFFFFFF
XDamageReportRawRectangles = 0
XDamageNotify = 0
StructureNotifyMask = 1 << 17
SubstructureNotifyMask = 1 << 19
CreateNotify = 16
MapNotify = 19
ConfigureNotify = 22
RevertToParent = 2


class XRectangle(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort)]


class XDamageNotifyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("drawable", ctypes.c_ulong), ("damage", ctypes.c_ulong),
                ("level", ctypes.c_int), ("more", ctypes.c_int),
                ("timestamp", ctypes.c_ulong), ("area", XRectangle),
                ("geometry", XRectangle)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int),
                ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class XCreateWindowEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("parent", ctypes.c_ulong), ("window", ctypes.c_ulong)]


class XMapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class XConfigureEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("x", ctypes.c_int), ("y", ctypes.c_int),
                ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("above", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


def covered(rects, w, h):
    """Whether the rectangles (x, y, w, h) together cover the whole w × h window."""
    ys = sorted({0, h} | {max(0, min(h, y)) for _, y, _, rh in rects for y in (y, y + rh)})
    for top, bottom in zip(ys, ys[1:]):
        spans = sorted((x, x + rw) for x, y, rw, rh in rects if y <= top and y + rh >= bottom)
        reach = 0
        for left, right in spans:
            if left > reach:
                return False
            reach = max(reach, right)
        if reach < w:
            return False
    return True


x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                          ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]


# Xlib's default handler ends the process on any error. A window made at the root can be
# an input-only one (no drawing to watch) or gone by the time it is watched; DAMAGE refuses
# it, and the watch goes on without it.
X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_ignore_x_errors = X_ERROR_HANDLER(lambda dpy, error: 0)


class Watch:
    """The display connection, its events and the DAMAGE event number."""

    def __init__(self):
        x11.XSetErrorHandler(_ignore_x_errors)
        self.dpy = x11.XOpenDisplay(None)
        if not self.dpy:
            sys.exit("damage-watch.py: cannot open the display")
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not xdamage.XDamageQueryExtension(self.dpy, ctypes.byref(event_base),
                                             ctypes.byref(error_base)):
            sys.exit("damage-watch.py: the X server has no DAMAGE extension")
        self.damage_type = event_base.value + XDamageNotify
        self.fd = x11.XConnectionNumber(self.dpy)
        self.event = ctypes.create_string_buffer(192)  # sizeof(XEvent)

    def now(self):
        return time.monotonic_ns() / 1e6

    def events(self, wait_ms, more_fds=()):
        """Yields (ms on the monotonic clock, event type, event) while wait_ms(), asked
        again after each batch, is positive; a readable fd from more_fds yields
        (ms, None, fd)."""
        while True:
            while x11.XPending(self.dpy):
                x11.XNextEvent(self.dpy, self.event)
                kind = ctypes.cast(self.event, ctypes.POINTER(ctypes.c_int))[0]
                yield self.now(), kind, self.event
            left = wait_ms()
            if left <= 0:
                return
            ready, _, _ = select.select([self.fd, *more_fds], [], [], left / 1000)
            for fd in ready:
                if fd != self.fd:
                    yield self.now(), None, fd

    def geometry(self, window):
        root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        w, h, b, d = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        x11.XGetGeometry(self.dpy, window, ctypes.byref(root), ctypes.byref(x),
                         ctypes.byref(y), ctypes.byref(w), ctypes.byref(h), ctypes.byref(b),
                         ctypes.byref(d))
        return w.value, h.value

    def grab(self, window, width, height, path):
        """Writes what the window shows now to path, as a binary PPM (24-bit TrueColor)."""
        image = x11.XGetImage(self.dpy, window, 0, 0, width, height, AllPlanes, ZPixmap)
        if not image:
            return
        im = image[0]
        rows = ctypes.string_at(im.data, im.bytes_per_line * im.height)
        with open(path, "wb") as out:
            out.write(b"P6 %d %d 255\n" % (im.width, im.height))
            for y in range(im.height):
                row = rows[y * im.bytes_per_line:y * im.bytes_per_line + 4 * im.width]
                rgb = bytearray(3 * im.width)
                rgb[0::3], rgb[1::3], rgb[2::3] = row[2::4], row[1::4], row[0::4]
                out.write(rgb)
        # What XDestroyImage, a macro, does for an image of XGetImage's.
        x11.XFree(im.data)
        x11.XFree(image)

    def damage_area(self, ev):
        d = ctypes.cast(ev, ctypes.POINTER(XDamageNotifyEvent))[0]
        return d.drawable, (d.area.x, d.area.y, d.area.width, d.area.height)


def launch(argv):
    w = Watch()
    root = x11.XDefaultRootWindow(w.dpy)
    x11.XSelectInput(w.dpy, root, SubstructureNotifyMask)
    x11.XSync(w.dpy, 0)
    env = dict(os.environ, TENT_BENCH_FIRST_PAINT="1")
    wall0 = time.time_ns() // 1000
    t0 = w.now()
    program = subprocess.Popen(argv, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = program.stdout.fileno()
    os.set_blocking(out, False)
    created, shown, size = set(), None, None
    rects, report, full, last, count, text = [], None, None, None, 0, b""
    paint_cpu = "none"

    def wait():
        if program.poll() is not None:
            return 0
        if report is None or full is None:
            return t0 + TIMEOUT_MS - w.now()
        return max(last or 0, report) + QUIET_MS - w.now()

    for t, kind, ev in w.events(wait, [out]):
        if kind is None:
            text += os.read(out, 4096)
            # Whole lines only: the report's figures may come in two reads.
            for line in text.split(b"\n")[:-1]:
                if line.startswith(b"first-paint ") and report is None:
                    fields = line.split()
                    report = int(fields[1]) / 1000 - wall0 / 1000 + t0
                    if len(fields) >= 4 and fields[2] == b"cpu":
                        paint_cpu = f"{int(fields[3]) / 1000:.1f}"
        elif kind == CreateNotify:
            c = ctypes.cast(ev, ctypes.POINTER(XCreateWindowEvent))[0]
            if c.parent == root:
                # Before it is mapped: its first drawing must not be missed.
                created.add(c.window)
                xdamage.XDamageCreate(w.dpy, c.window, XDamageReportRawRectangles)
        elif kind == MapNotify:
            m = ctypes.cast(ev, ctypes.POINTER(XMapEvent))[0]
            if shown is None and m.window in created and not m.override_redirect:
                shown, size = m.window, w.geometry(m.window)
        elif kind == w.damage_type:
            drawable, area = w.damage_area(ev)
            if drawable == shown:
                count += 1
                last = t
                rects.append(area)
                if full is None and covered(rects, *size):
                    full = t
    rss, cpu = "none", "none"
    if report is not None and program.poll() is None:
        time.sleep(max(0, report + 500 - w.now()) / 1000)
        with open(f"/proc/{program.pid}/status") as status:
            rss = next((l.split()[1] for l in status if l.startswith("VmRSS:")), "none")

    program.terminate()
    # The account of every thread the program had, also those that have ended, to the
    # microsecond; a terminated Qt program spends nothing more on its way out.
    _, _, usage = os.wait4(program.pid, 0)
    program.wait()
    if rss != "none":
        cpu = f"{1000 * (usage.ru_utime + usage.ru_stime):.1f}"

    def ms(t):
        return "none" if t is None else f"{t - t0:.1f}"

    print(f"launch report {ms(report)} full {ms(full)} last {ms(last)} damage {count} "
          f"rss {rss} cpu {cpu} paintcpu {paint_cpu}", flush=True)


def keys(window, names):
    w = Watch()
    x11.XSelectInput(w.dpy, window, StructureNotifyMask)
    damage = xdamage.XDamageCreate(w.dpy, window, XDamageReportRawRectangles)
    control = x11.XKeysymToKeycode(w.dpy, x11.XStringToKeysym(b"Control_L"))

    def settle(ms):
        x11.XSync(w.dpy, 0)
        end = w.now() + ms
        for _ in w.events(lambda: end - w.now()):
            pass

    settle(200)  # whatever the window drew before the first key is no part of a step
    # With DAMAGE_WATCH_GRAB=DIR, what each step first showed whole is kept there (the grab
    # itself takes a few milliseconds, so times taken with it are not the figures).
    grabs, done = os.environ.get("DAMAGE_WATCH_GRAB"), []
    for name in names:
        key = x11.XKeysymToKeycode(w.dpy, x11.XStringToKeysym(name.encode()))
        x11.XSetInputFocus(w.dpy, window, RevertToParent, 0)
        settle(50)  # the focus change's own repaints
        width, height = w.geometry(window)
        rects, full, last, count = [], None, None, 0
        t0 = w.now()
        xtst.XTestFakeKeyEvent(w.dpy, control, 1, 0)
        xtst.XTestFakeKeyEvent(w.dpy, key, 1, 0)
        xtst.XTestFakeKeyEvent(w.dpy, key, 0, 0)
        xtst.XTestFakeKeyEvent(w.dpy, control, 0, 0)
        x11.XFlush(w.dpy)

        def wait():
            if full is None:
                return t0 + TIMEOUT_MS - w.now()
            return last + QUIET_MS - w.now()

        for t, kind, ev in w.events(wait):
            if kind == ConfigureNotify:
                c = ctypes.cast(ev, ctypes.POINTER(XConfigureEvent))[0]
                if (c.width, c.height) != (width, height):
                    # What was drawn before the window took its new size is no part of it.
                    width, height, rects = c.width, c.height, []
            elif kind == w.damage_type:
                count += 1
                last = t
                rects.append(w.damage_area(ev)[1])
                if full is None and covered(rects, width, height):
                    full = t
                    if grabs:
                        w.grab(window, width, height, f"{grabs}/step{len(done)}-{name}.ppm")
        done.append(name)
        xdamage.XDamageSubtract(w.dpy, damage, 0, 0)

        def ms(t):
            return "none" if t is None else f"{t - t0:.1f}"

        print(f"step {name} {width}x{height} full {ms(full)} last {ms(last)} damage {count}",
              flush=True)


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "launch":
        launch(sys.argv[2:])
    elif len(sys.argv) >= 4 and sys.argv[1] == "keys":
        keys(int(sys.argv[2], 0), sys.argv[3:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
