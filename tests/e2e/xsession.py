# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
"""Drives the built program from outside, as a teacher would: an X server of its own
(Xvfb), xdotool for the mouse and the keyboard, window screenshots for what is seen.

Only the Python standard library; xdotool, ImageMagick's `import` and Xvfb are called as
programs, libX11 through ctypes for the one thing xdotool cannot do (a window manager's
close request)."""

import ctypes
import ctypes.util
import os
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

SHOTS = os.environ.get("TENT_E2E_SHOTS", "/tmp/e2e-shots")
# Every wait polls until its deadline; sanitizer builds are several times slower.
DEADLINE = float(os.environ.get("TENT_E2E_DEADLINE", "90"))
TITLE = "１次方程式の利用 (Tessol)"


class Failure(Exception):
    pass


def log(*args):
    print(*args, flush=True)


def skip(reason):
    """Ends a case that cannot run here as skipped (status 77, ctest's SKIP_RETURN_CODE),
    saying why; where everything was promised to be installed (TENT_NO_SKIP, as
    ./bootstrap.sh test sets), a skip would hide a missing install step, so it fails."""
    if os.environ.get("TENT_NO_SKIP"):
        log(f"FAILED, not skipped: {reason} (everything a test needs should be installed here)")
        raise SystemExit(1)
    log(f"SKIPPED: {reason}")
    raise SystemExit(77)


def stop_all(procs):
    """Ends the processes, the last started first: asked to, then made to after 10 s."""
    for p in reversed(procs):
        if p.poll() is None:
            p.terminate()
            try:
                p.wait(10)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()


def run_one(name, case):
    """The whole of a script with one case, `SCRIPT PROGRAM`: the case on an X server of its
    own, told as PASS or FAIL; its exit status."""
    if len(sys.argv) != 2:
        print(f"usage: {sys.argv[0]} PROGRAM", file=sys.stderr)
        return 2
    started = time.monotonic()
    try:
        with XServer() as server:
            case(server, sys.argv[1])
    except Failure as e:
        log(f"FAIL {name}: {e}")
        return 1
    log(f"PASS {name} ({time.monotonic() - started:.1f} s)")
    return 0


# ---------------------------------------------------------------------------------------
# Screenshots


class Shot:
    """A screenshot of the window, as rows of RGB bytes."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def at(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise Failure(f"probe ({x},{y}) outside the {self.width}x{self.height} window")
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def region(self, x0, y0, w, h):
        """Every pixel of a rectangle, row by row."""
        return [self.at(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)]

    def row(self, x0, y, w):
        """The bytes of `w` pixels of row `y` from `x0`, checked to lie in the shot."""
        self.at(x0, y), self.at(x0 + w - 1, y)
        i = (y * self.width + x0) * 3
        return self.rgb[i:i + w * 3]

    def same_region(self, other, x0, y0, w, h, tolerance=0):
        """Whether the rectangle is the same in both shots, every channel of every pixel
        within `tolerance` of the other's. Rows are compared as bytes, and only a row that
        differs is looked at channel by channel: waits poll this on the whole scene."""
        for y in range(y0, y0 + h):
            mine, theirs = self.row(x0, y, w), other.row(x0, y, w)
            if mine == theirs:
                continue
            if not tolerance or any(abs(a - b) > tolerance for a, b in zip(mine, theirs)):
                return False
        return True

    def save(self, name):
        """Writes the shot as a PNG into SHOTS and returns its path."""
        os.makedirs(SHOTS, exist_ok=True)
        path = os.path.join(SHOTS, name + ".png")
        stride = self.width * 3
        raw = b"".join(b"\0" + self.rgb[y * stride:(y + 1) * stride] for y in range(self.height))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        png = (b"\x89PNG\r\n\x1a\n"
               + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
               + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))
        with open(path, "wb") as f:
            f.write(png)
        return path


def parse_ppm(data):
    # P6 <w> <h> <max> then one blank and the pixels; comments start with '#'.
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    if fields[0] != b"P6" or fields[3] != b"255":
        raise Failure(f"unexpected screenshot format {fields}")
    w, h = int(fields[1]), int(fields[2])
    rgb = data[pos:pos + w * h * 3]
    if len(rgb) != w * h * 3:
        raise Failure("screenshot cut short")
    return Shot(w, h, rgb)


# ---------------------------------------------------------------------------------------
# Colours as the probes tell them apart


def is_red(c):
    return c[0] >= 190 and c[1] <= 80 and c[2] <= 80


def is_blue(c):
    return c[2] >= 170 and c[0] <= 90 and c[1] <= 90


def is_white(c):
    return min(c) >= 245


def is_green_back(c):
    return c == (0, 128, 0)


def colour_name(c):
    for name, test in (("red", is_red), ("blue", is_blue), ("white", is_white),
                       ("green", is_green_back)):
        if test(c):
            return name
    return "other"


# ---------------------------------------------------------------------------------------
# libX11, for the close request of a window manager


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def _libx11():
    name = ctypes.util.find_library("X11") or "libX11.so.6"
    x = ctypes.CDLL(name)
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                             ctypes.POINTER(_XEvent)]
    x.XSendEvent.restype = ctypes.c_int
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x


def clipboard_owner(display):
    """The window that holds the CLIPBOARD selection, 0 for none."""
    x = _libx11()
    x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XGetSelectionOwner.restype = ctypes.c_ulong
    dpy = x.XOpenDisplay(display.encode())
    if not dpy:
        raise Failure(f"cannot open display {display}")
    try:
        return x.XGetSelectionOwner(dpy, x.XInternAtom(dpy, b"CLIPBOARD", 0))
    finally:
        x.XCloseDisplay(dpy)


def send_wm_delete(display, window):
    """Asks the window to close the way a window manager's close button does: a
    WM_PROTOCOLS client message carrying WM_DELETE_WINDOW. Returns the time it was flushed."""
    x = _libx11()
    dpy = x.XOpenDisplay(display.encode())
    if not dpy:
        raise Failure(f"cannot open display {display}")
    try:
        ev = _XEvent()
        ev.xclient.type = 33  # ClientMessage
        ev.xclient.window = window
        ev.xclient.message_type = x.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
        ev.xclient.format = 32
        ev.xclient.l[0] = x.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
        ev.xclient.l[1] = 0  # CurrentTime
        if not x.XSendEvent(dpy, window, 0, 0, ctypes.byref(ev)):
            raise Failure("XSendEvent failed")
        x.XFlush(dpy)
        return time.monotonic()
    finally:
        x.XCloseDisplay(dpy)


def fake_click(display, button=1):
    """Presses and releases a mouse button where the pointer is, through the XTEST
    extension as xdotool does, but without starting a program: the moment the release is
    flushed to the server is returned, so that what follows it can be timed."""
    x = _libx11()
    xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
    xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                          ctypes.c_ulong]
    dpy = x.XOpenDisplay(display.encode())
    if not dpy:
        raise Failure(f"cannot open display {display}")
    try:
        xtst.XTestFakeButtonEvent(dpy, button, 1, 0)
        x.XFlush(dpy)
        time.sleep(0.02)
        xtst.XTestFakeButtonEvent(dpy, button, 0, 0)
        x.XFlush(dpy)
        return time.monotonic()
    finally:
        x.XCloseDisplay(dpy)


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


class WindowGrabber:
    """Screenshots of a window straight from the X server, as ImageMagick's `import` takes
    them but without starting a program for each: the cases poll the window many times a
    second while they wait, and a program's start costs more than the picture. A window
    that the server cannot give as one image (one partly off the screen) answers None."""

    def __init__(self, display):
        x = self.x = _libx11()
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XGetImage.restype = ctypes.POINTER(_XImage)
        x.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        x.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                   ctypes.POINTER(ctypes.c_ulong)] + \
            [ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.dpy = x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise Failure(f"cannot open display {display}")
        # Xlib's own handler ends the process at the first error: a refused image, or a
        # window already gone, is told by a null answer instead.
        self.errors = 0

        def count(_dpy, _event):
            self.errors += 1
            return 0
        self.handler = _ERROR_HANDLER(count)
        x.XSetErrorHandler(self.handler)

    def grab(self, window):
        x = self.x
        root, at_x, at_y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        w, h, border, depth = (ctypes.c_uint() for _ in range(4))
        if not x.XGetGeometry(self.dpy, window, ctypes.byref(root), ctypes.byref(at_x),
                              ctypes.byref(at_y), ctypes.byref(w), ctypes.byref(h),
                              ctypes.byref(border), ctypes.byref(depth)):
            x.XSync(self.dpy, 0)
            return None
        image = x.XGetImage(self.dpy, window, 0, 0, w.value, h.value, ~0 & 0xFFFFFFFFFFFFFFFF,
                            2)  # AllPlanes, ZPixmap
        if not image:
            x.XSync(self.dpy, 0)
            return None
        try:
            im = image.contents
            # 24-bit colour in 32-bit pixels, blue first, as Xvfb gives them.
            if (im.bits_per_pixel != 32 or im.byte_order != 0 or im.red_mask != 0xFF0000
                    or im.green_mask != 0xFF00 or im.blue_mask != 0xFF):
                return None
            width, height, stride = im.width, im.height, im.bytes_per_line
            data = ctypes.string_at(im.data, stride * height)
        finally:
            x.XDestroyImage(image)
        if stride != width * 4:
            data = b"".join(data[y * stride:y * stride + width * 4] for y in range(height))
        rgb = bytearray(width * height * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = data[2::4], data[1::4], data[0::4]
        return Shot(width, height, bytes(rgb))

    def close(self):
        self.x.XCloseDisplay(self.dpy)


# Characters beyond the keyboard map that the cases type: what a Japanese input method
# commits into the speed box (full-width digits, signs, point, "Ｅ" and the ideographic
# space). Each gets a key of its own in the server's map, made once when the server starts,
# before any program connects: a program then never sees a key before its map, as it may
# when a key is remapped on the fly for each character.
PREPARED = "０１２３４５６７８９＋－．Ｅｅ\u3000"


def _keysym(char):
    """The X keysym of a character beyond Latin-1: the Unicode keysym."""
    return 0x01000000 + ord(char)


def prepare_keys(display, chars=PREPARED):
    """Binds each of chars to a spare keycode of the server, on every level, and waits until
    the server's map holds them all."""
    x = _libx11()
    x.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                   ctypes.POINTER(ctypes.c_int)]
    x.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int,
                                      ctypes.POINTER(ctypes.c_int)]
    x.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    x.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                         ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XFree.argtypes = [ctypes.c_void_p]
    dpy = x.XOpenDisplay(display.encode())
    if not dpy:
        raise Failure(f"cannot open display {display}")
    try:
        low, high = ctypes.c_int(), ctypes.c_int()
        x.XDisplayKeycodes(dpy, ctypes.byref(low), ctypes.byref(high))

        def mapping():
            per = ctypes.c_int()
            syms = x.XGetKeyboardMapping(dpy, low.value, high.value - low.value + 1,
                                         ctypes.byref(per))
            try:
                return per.value, [[syms[k * per.value + j] for j in range(per.value)]
                                   for k in range(high.value - low.value + 1)]
            finally:
                x.XFree(syms)

        per, keys = mapping()
        # Keycode 8, the lowest, is left alone: some programs take it for no key at all.
        spare = [low.value + k for k, syms in enumerate(keys)
                 if not any(syms) and low.value + k > 8]
        if len(spare) < len(chars):
            raise Failure(f"only {len(spare)} spare keycodes for {len(chars)} characters")
        wanted = {}
        for code, char in zip(spare, chars):
            wanted[code] = [_keysym(char)] * per
            row = (ctypes.c_ulong * per)(*wanted[code])
            x.XChangeKeyboardMapping(dpy, code, per, row, 1)
        x.XSync(dpy, 0)
        # The server's keyboard takes the map of the device of the first key pressed (XTEST's
        # here) and tells every program of the change: one key, pressed and let go now,
        # while no program is there, makes that switch before any program could see it.
        xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
        xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                           ctypes.c_ulong]
        first = next(iter(wanted))
        xtst.XTestFakeKeyEvent(dpy, first, 1, 0)
        xtst.XTestFakeKeyEvent(dpy, first, 0, 0)
        x.XSync(dpy, 0)
        end = time.monotonic() + DEADLINE
        while True:
            _, keys = mapping()
            # The server keeps the levels its map has (four) and leaves the rest empty.
            if all(keys[code - low.value][0] == syms[0] for code, syms in wanted.items()):
                return
            if time.monotonic() > end:
                raise Failure("the server's keyboard map did not take the prepared keys")
            time.sleep(0.01)
    finally:
        x.XCloseDisplay(dpy)


# ---------------------------------------------------------------------------------------
# The X server and the program


class XServer:
    """An Xvfb of the test's own, on the first free display number."""

    def __init__(self, size="1280x800"):
        self.width, self.height = map(int, size.split("x"))
        for tool in ("Xvfb", "xdotool", "import", "xwininfo", "xclip"):
            if not shutil.which(tool):
                raise Failure(f"{tool} is not installed")
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{size}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 30
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
            if not ready:
                self.close()
                raise Failure("Xvfb did not start")
            part = os.read(read_end, 16)
            if not part:
                self.close()
                raise Failure("Xvfb exited before it was ready")
            number += part
        os.close(read_end)
        self.display = ":" + number.decode().strip()
        self.env = dict(os.environ, DISPLAY=self.display)
        try:
            prepare_keys(self.display)
        except Failure:
            self.close()
            raise
        log(f"Xvfb on {self.display}")

    def close(self):
        # The screenshots' connection first: Xlib ends the process when a server goes away
        # under a connection it still holds.
        grabber = getattr(self, "grabber", None)
        if grabber is not None:
            grabber.close()
            self.grabber = None
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def run(self, *args, timeout=30, check=True):
        r = subprocess.run(args, env=self.env, capture_output=True, timeout=timeout)
        if check and r.returncode != 0:
            raise Failure(f"{' '.join(args)} failed ({r.returncode}): "
                          f"{r.stderr.decode(errors='replace').strip()}")
        return r

    def xdotool(self, *args):
        return self.run("xdotool", *map(str, args)).stdout.decode().strip()


class App:
    """One run of tent-lesson on a server, found by its window title, which `named` matches
    (a regular expression of xdotool's)."""

    def __init__(self, server, program, case, args=(), env_overrides=None, named="Tessol"):
        self.server, self.case, self.shots = server, case, 0
        self.tmp = tempfile.mkdtemp(prefix="tent-e2e-")
        os.chmod(self.tmp, 0o700)
        env = dict(server.env, QT_QPA_PLATFORM="xcb", QT_SCALE_FACTOR="1",
                   QT_ENABLE_HIGHDPI_SCALING="0", XDG_RUNTIME_DIR=self.tmp,
                   LC_ALL="C.UTF-8", NO_AT_BRIDGE="1", QT_ACCESSIBILITY="0")
        for name in ("QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_STYLE_OVERRIDE"):
            env.pop(name, None)
        env.update(env_overrides or {})
        self.stderr_path = os.path.join(self.tmp, "stderr")
        self.stderr = open(self.stderr_path, "wb")
        self.proc = subprocess.Popen([program, *args], env=env, stdout=subprocess.DEVNULL,
                                     stderr=self.stderr, stdin=subprocess.DEVNULL)
        # Polled rather than `search --sync`, so that a program that dies at start-up is
        # told at once instead of at the deadline.
        end = time.monotonic() + DEADLINE
        while True:
            self.check_alive()
            out = server.run("xdotool", "search", "--onlyvisible", "--name", named,
                             check=False).stdout.split()
            if out:
                break
            if time.monotonic() > end:
                raise Failure("the window did not appear" + self.stderr_tail())
            time.sleep(0.05)
        self.window = int(out[0])
        server.xdotool("windowfocus", "--sync", self.window)

    # -- seeing

    def shot(self):
        grabber = getattr(self.server, "grabber", None)
        if grabber is None:
            grabber = self.server.grabber = WindowGrabber(self.server.display)
        shot = grabber.grab(self.window)
        if shot is not None:
            return shot
        r = self.server.run("import", "-window", str(self.window), "-depth", "8", "ppm:-",
                            check=False)
        if r.returncode != 0:
            raise Failure("screenshot failed: " + r.stderr.decode(errors="replace").strip())
        return parse_ppm(r.stdout)

    def save(self, shot, state):
        self.shots += 1
        path = shot.save(f"{self.case}-{self.shots:02d}-{state}")
        log(f"  screenshot {path}")
        return path

    def wait_for(self, what, judge, deadline=DEADLINE):
        """Polls screenshots until judge(shot) gives an empty list of mismatches. A shot
        costs the server, the program and the probes more than a poll's wait, so the wait
        grows from 30 ms to a quarter of a second while the window stays wrong: what shows
        at once is seen at once, and a long wait (a run, a one-second step) takes a few
        shots a second rather than thirty."""
        end = time.monotonic() + deadline
        pause = 0.03
        while True:
            self.check_alive()
            shot = self.shot()
            wrong = judge(shot)
            if not wrong:
                return shot
            if time.monotonic() > end:
                self.save(shot, "timeout-" + what.replace(" ", "-"))
                raise Failure(f"{what}: still wrong after {deadline:.0f} s: " + "; ".join(wrong))
            time.sleep(pause)
            pause = min(pause * 1.5, 0.25)

    # -- doing

    def click(self, x, y, repeat=1):
        args = ["mousemove", "--window", self.window, x, y, "click"]
        if repeat > 1:
            args += ["--repeat", repeat, "--delay", 5]
        self.server.xdotool(*args, 1)

    # Keys sent to the window (xdotool's XSendEvent), or typed through the server's input
    # (XTEST) as type() does and a keyboard would: a case with a screen reader types every
    # key, so that the screen reader hears the keys a pupil presses as it would.
    keys_to_window = True

    def keys(self, *names):
        if self.keys_to_window:
            self.server.xdotool("key", "--window", self.window, *names)
        else:
            self.server.xdotool("key", *names)

    def type(self, text):
        """Types text key by key where the keyboard focus is. Every character must have a
        key in the server's map, printable ASCII or one of PREPARED: xdotool would remap a
        key on the fly for any other."""
        missing = sorted({c for c in text if not (" " <= c <= "~" or c in PREPARED)})
        if missing:
            raise Failure(f"no key for {missing}: add them to xsession.PREPARED")
        self.server.xdotool("type", "--delay", 40, "--", text)

    def type_into(self, x, y, text):
        """Clicks a text field, selects all of it and types text in its place. The field's
        text is then copied to the clipboard and read back: it must be exactly what was
        typed."""
        self.click(x, y)
        self.keys("ctrl+a")
        if not text:
            self.keys("BackSpace")
            return
        self.type(text)
        got = self.read_field(x, y)
        if got != text:
            raise Failure(f"typed {text!r} but the field holds {got!r}")

    def read_field(self, x, y):
        """A text field's text, copied through the clipboard: the clipboard first holds a
        marker of the test's own, and the text is read once the program has taken the
        clipboard from it."""
        marker = f"(nothing copied yet {time.monotonic()})"
        # xclip stays behind to serve the marker until the program takes the clipboard; it
        # must not hold the test's pipes meanwhile.
        r = subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=marker.encode(),
                           env=self.server.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=30)
        if r.returncode != 0:
            raise Failure(f"xclip could not take the clipboard ({r.returncode})")
        self.click(x, y)
        self.keys("ctrl+a", "ctrl+c")
        end = time.monotonic() + DEADLINE
        while True:
            got = self.server.run("xclip", "-o", "-selection", "clipboard",
                                  check=False).stdout.decode(errors="replace")
            if got != marker:
                return got
            if time.monotonic() > end:
                raise Failure("the program did not copy the field's text")
            self.check_alive()
            time.sleep(0.02)

    def paste_into(self, x, y, text, held):
        """Puts text on the clipboard and pastes it over all of the field's text (Ctrl+A,
        Ctrl+V); the field, copied back to the clipboard, must then hold `held`. A lone
        surrogate, which UTF-8 cannot carry, comes back as "?", as Qt converts it."""
        # xclip stays behind to serve the selection; it must hold no pipe of ours. What
        # stays behind takes the selection after the command has returned.
        before = clipboard_owner(self.server.display)
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode("utf-8"),
                       env=self.server.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60, check=True)
        end = time.monotonic() + DEADLINE
        while (pasted_from := clipboard_owner(self.server.display)) in (before, 0):
            if time.monotonic() > end:
                raise Failure("xclip did not take the clipboard")
            time.sleep(0.02)
        self.click(x, y)
        # The program takes the paste, then copies the field: the clipboard is its own once
        # the paste is over, and only then is it read, so that no second reader asks xclip
        # for a long text while the program is still taking it.
        self.keys("ctrl+a", "ctrl+v", "ctrl+a", "ctrl+c")
        end = time.monotonic() + DEADLINE
        while clipboard_owner(self.server.display) == pasted_from:
            self.check_alive()
            if time.monotonic() > end:
                raise Failure(f"the program did not take a paste of {len(text)} characters")
            time.sleep(0.05)
        got = self.server.run("xclip", "-o", "-selection", "clipboard", timeout=DEADLINE,
                              check=False).stdout
        want = "".join("?" if 0xD800 <= ord(c) <= 0xDFFF else c for c in held).encode("utf-8")
        if got != want:
            raise Failure(f"pasted {len(text)} characters, the field holds {len(got)} "
                          f"bytes ending {got[-8:]!r}, not {len(want)} ending {want[-8:]!r}")

    # -- ending

    def check_alive(self):
        if self.proc.poll() is not None:
            raise Failure(f"the program ended unexpectedly with status {self.proc.returncode}"
                          + self.stderr_tail())

    def wait_exit(self, timeout):
        """Waits for the process to end; returns its status and the moment it ended."""
        try:
            fd = os.pidfd_open(self.proc.pid)
        except (AttributeError, OSError):
            fd = None
        if fd is not None:
            try:
                select.select([fd], [], [], timeout)
            finally:
                os.close(fd)
            ended = time.monotonic()
            try:
                status = self.proc.wait(0.5)
            except subprocess.TimeoutExpired:
                return None, ended
            return status, ended
        try:
            status = self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            return None, time.monotonic()
        return status, time.monotonic()

    def window_exists(self):
        r = self.server.run("xwininfo", "-id", str(self.window), check=False)
        return r.returncode == 0

    def stderr_text(self):
        self.stderr.flush()
        with open(self.stderr_path, "rb") as f:
            return f.read().decode(errors="replace")

    def stderr_tail(self):
        text = self.stderr_text().strip()
        return ("\n--- program's standard error ---\n" + text[-4000:]) if text else ""

    def check_clean_stderr(self):
        """Sanitizer and Qt reports of a fault land on standard error."""
        text = self.stderr_text()
        for marker in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                       "QPainter::", "QWidget::repaint", "ASSERT"):
            if marker in text:
                raise Failure(f"the program reported '{marker}'" + self.stderr_tail())

    def quit(self, press):
        """Ends the program the teacher's way, press() being the click on "終了"; checks that
        it ends at once with status 0, its window gone, and no fault reported (under the
        sanitizers, a leak or an error makes the status non-zero)."""
        self.check_alive()
        sent = press()
        status, ended = self.wait_exit(5.0)
        if status is None:
            raise Failure("the program did not end within 5 s of the quit request")
        if status != 0:
            raise Failure(f"exit status {status}" + self.stderr_tail())
        if self.window_exists():
            raise Failure("the window is still there after the program ended")
        self.check_clean_stderr()
        return ended - sent

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.stderr.close()
        shutil.rmtree(self.tmp, ignore_errors=True)


def main(cases):
    """Runs one case: <script> PROGRAM CASE."""
    if len(sys.argv) != 3 or sys.argv[2] not in cases:
        print(f"usage: {sys.argv[0]} PROGRAM CASE\ncases: {' '.join(cases)}", file=sys.stderr)
        return 2
    program, case = sys.argv[1], sys.argv[2]
    started = time.monotonic()
    try:
        with XServer() as server:
            cases[case](server, program, case)
    except Failure as e:
        log(f"FAIL {case}: {e}")
        return 1
    log(f"PASS {case} ({time.monotonic() - started:.1f} s)")
    return 0
