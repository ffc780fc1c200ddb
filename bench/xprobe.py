"""What the from-outside benchmarks share: a virtual display, the X events
they time (maps and repaints), the keys and clicks they send, and a process's
CPU time. Plain ctypes over libX11, libXtst and libXdamage, so no module and
no header needs installing; a machine without them skips the benchmark.

Under the virtual display there is no window manager: every top-level window
is a child of the root window, its map a MapNotify there, and the probe gives
it the keyboard focus itself.
"""

import ctypes
import ctypes.util
import os
import select
import shutil
import subprocess
import tempfile
import time


def now_ms():
    return time.monotonic_ns() / 1e6


def missing_tools(*programs):
    """The programs and X libraries a probe needs that this machine lacks."""
    missing = [p for p in ("Xvfb",) + programs if not shutil.which(p)]
    missing += ["lib" + lib for lib in ("X11", "Xtst", "Xdamage") if not ctypes.util.find_library(lib)]
    return missing


def wait_for(condition, limit_ms, step_s=0.0005):
    """The first true value of condition() within limit_ms, else None."""
    start = now_ms()
    while now_ms() - start < limit_ms:
        value = condition()
        if value:
            return value
        time.sleep(step_s)
    return None


def median(values):
    values = sorted(values)
    n = len(values)
    return (values[(n - 1) // 2] + values[n // 2]) / 2 if n else float("nan")


class VirtualDisplay:
    """Xvfb on a display it picks itself, and a folder for the probe's files."""

    def __init__(self, prefix):
        self.work = tempfile.mkdtemp(prefix=prefix)
        display_file = os.path.join(self.work, "display")
        with open(display_file, "w") as out:
            self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(out.fileno()), "-screen", "0", "1280x800x24",
                                          "-nolisten", "tcp"], pass_fds=(out.fileno(),), stderr=subprocess.DEVNULL)
        self.started = []
        if not wait_for(lambda: os.path.getsize(display_file) > 0, 10000, 0.05):
            self.close()
            raise SystemExit("the virtual display did not start")
        self.name = ":" + open(display_file).read().strip()
        self.runtime = os.path.join(self.work, "run")
        os.mkdir(self.runtime, 0o700)

    def start(self, argv, env=None, cwd=None):
        """Starts a program on the display; close() ends it if it still runs."""
        full = dict(os.environ, DISPLAY=self.name, XDG_RUNTIME_DIR=self.runtime)
        full.pop("QT_QPA_PLATFORM", None)
        full.update(env or {})
        p = subprocess.Popen(argv, env=full, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        self.started.append(p)
        return p

    def stop(self, p):
        if p.poll() is None:
            p.kill()
        p.wait()

    def close(self):
        for p in self.started:
            self.stop(p)
        self.xvfb.kill()
        self.xvfb.wait()
        shutil.rmtree(self.work, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def _bind(lib, name, restype, *argtypes):
    f = getattr(lib, name)
    f.restype = restype
    f.argtypes = list(argtypes)
    return f


_x11 = _xtst = _xdamage = None
P, UL, I, UI = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint


def _load():
    global _x11, _xtst, _xdamage
    if _x11:
        return
    _x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    _xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
    _xdamage = ctypes.CDLL(ctypes.util.find_library("Xdamage"))
    for name, res, args in (
            ("XOpenDisplay", P, [ctypes.c_char_p]), ("XDefaultRootWindow", UL, [P]),
            ("XSelectInput", I, [P, UL, ctypes.c_long]), ("XPending", I, [P]), ("XNextEvent", I, [P, P]),
            ("XFlush", I, [P]), ("XSync", I, [P, I]), ("XConnectionNumber", I, [P]),
            ("XSetInputFocus", I, [P, UL, I, UL]), ("XSetErrorHandler", P, [P]),
            ("XKeysymToKeycode", ctypes.c_ubyte, [P, UL]), ("XStringToKeysym", UL, [ctypes.c_char_p]),
            ("XFetchName", I, [P, UL, ctypes.POINTER(ctypes.c_char_p)]), ("XFree", I, [P]),
            ("XGetGeometry", I, [P, UL] + [P] * 7),
            ("XTranslateCoordinates", I, [P, UL, UL, I, I, P, P, P]),
            ("XGetImage", P, [P, UL, I, I, UI, UI, UL, I]), ("XDestroyImage", I, [P])):
        _bind(_x11, name, res, *args)
    _bind(_xtst, "XTestFakeKeyEvent", I, P, UI, I, UL)
    _bind(_xtst, "XTestFakeButtonEvent", I, P, UI, I, UL)
    _bind(_xtst, "XTestFakeMotionEvent", I, P, I, I, I, UL)
    _bind(_xdamage, "XDamageQueryExtension", I, P, P, P)
    _bind(_xdamage, "XDamageCreate", UL, P, UL, I)
    _bind(_xdamage, "XDamageDestroy", None, P, UL)


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_uint8)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


# A window that goes away between an event and a request is no error of ours.
_IGNORE_ERRORS = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
_SUBSTRUCTURE_NOTIFY = 1 << 19
_MAP_NOTIFY = 19
_DAMAGE_RAW_RECTANGLES = 0
_REVERT_TO_PARENT = 2


class Screen:
    """One connection to the display: map events of top-level windows and
    repaints (XDamage) of the windows watched, each stamped when it arrived."""

    def __init__(self, display):
        _load()
        self.dpy = _x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise SystemExit("cannot open the virtual display")
        _x11.XSetErrorHandler(ctypes.cast(_IGNORE_ERRORS, ctypes.c_void_p))
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not _xdamage.XDamageQueryExtension(self.dpy, ctypes.byref(event_base), ctypes.byref(error_base)):
            raise SystemExit("the display has no DAMAGE extension")
        self.damage_notify = event_base.value
        self.root = _x11.XDefaultRootWindow(self.dpy)
        _x11.XSelectInput(self.dpy, self.root, _SUBSTRUCTURE_NOTIFY)
        _x11.XFlush(self.dpy)
        self.fd = _x11.XConnectionNumber(self.dpy)
        self.event = (ctypes.c_long * 24)()
        self.mapped = []  # (window, ms) in the order seen
        self.repaints = []  # (window, ms) of each damage since the last take
        self.damages = {}

    def pump(self, timeout_ms=0):
        """Reads the events that have come, waiting up to timeout_ms for one."""
        if not _x11.XPending(self.dpy) and timeout_ms > 0:
            select.select([self.fd], [], [], timeout_ms / 1000)
        arrived = now_ms()
        while _x11.XPending(self.dpy):
            _x11.XNextEvent(self.dpy, self.event)
            kind = self.event[0] & 0xFFFFFFFF
            if kind == _MAP_NOTIFY:
                self.mapped.append((self.event[5], arrived))  # xmap.window
            elif kind == self.damage_notify:
                self.repaints.append((self.event[4], arrived))  # the damaged drawable

    def wait_mapped(self, count, limit_ms):
        """The count-th top-level window mapped (window, ms), or None."""
        def seen():
            self.pump(10)
            return self.mapped[count - 1] if len(self.mapped) >= count else None
        return wait_for(seen, limit_ms, 0)

    def watch(self, window):
        """Reports every repaint of the window from now on."""
        if window not in self.damages:
            self.damages[window] = _xdamage.XDamageCreate(self.dpy, window, _DAMAGE_RAW_RECTANGLES)
            _x11.XFlush(self.dpy)

    def take_repaints(self):
        self.pump()
        taken, self.repaints = self.repaints, []
        return taken

    def wait_repaint(self, window, limit_ms):
        """When the window was next repainted (now_ms), or None."""
        start = now_ms()
        while True:
            painted = next((t for w, t in self.take_repaints() if w == window), None)
            if painted or now_ms() - start >= limit_ms:
                return painted
            self.pump(5)

    def name(self, window):
        name = ctypes.c_char_p()
        if not _x11.XFetchName(self.dpy, window, ctypes.byref(name)) or not name.value:
            return ""
        text = name.value.decode("utf-8", "replace")
        _x11.XFree(ctypes.cast(name, ctypes.c_void_p))
        return text

    def geometry(self, window):
        """The window's place on the screen and its size: x, y, width, height."""
        root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        if not _x11.XGetGeometry(self.dpy, window, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y),
                                 ctypes.byref(w), ctypes.byref(h), ctypes.byref(border), ctypes.byref(depth)):
            return None
        sx, sy, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        _x11.XTranslateCoordinates(self.dpy, window, self.root, 0, 0, ctypes.byref(sx), ctypes.byref(sy),
                                   ctypes.byref(child))
        return sx.value, sy.value, w.value, h.value

    def white_across(self, window):
        """How much of a row across the window, two fifths down, is white:
        a page of text shows as a white box."""
        place = self.geometry(window)
        if not place or place[2] < 100 or place[3] < 100:
            return 0.0
        w, h = place[2], place[3]
        image = _x11.XGetImage(self.dpy, window, 0, h * 2 // 5, w, 1, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            return 0.0
        img = _XImage.from_address(image)
        white = 0.0
        if img.bits_per_pixel == 32:
            row = ctypes.string_at(img.data, img.width * 4)
            white = sum(1 for i in range(0, len(row), 4) if row[i:i + 3] == b"\xff\xff\xff") / w
        _x11.XDestroyImage(image)
        return white

    def focus(self, window):
        _x11.XSetInputFocus(self.dpy, window, _REVERT_TO_PARENT, 0)
        _x11.XSync(self.dpy, 0)

    def keycode(self, keysym_name):
        code = _x11.XKeysymToKeycode(self.dpy, _x11.XStringToKeysym(keysym_name.encode()))
        if not code:
            raise SystemExit("no key for %s on the virtual display" % keysym_name)
        return code

    def key(self, keysym_name, modifiers=()):
        """Presses and releases a key (with modifier keys held) through XTest."""
        codes = [self.keycode(m) for m in modifiers]
        code = self.keycode(keysym_name)
        for c in codes:
            _xtst.XTestFakeKeyEvent(self.dpy, c, 1, 0)
        _xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
        _xtst.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        for c in reversed(codes):
            _xtst.XTestFakeKeyEvent(self.dpy, c, 0, 0)
        _x11.XFlush(self.dpy)

    def click(self, x, y):
        """A left click at a point of the screen through XTest."""
        _xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        _xtst.XTestFakeButtonEvent(self.dpy, 1, 1, 0)
        _xtst.XTestFakeButtonEvent(self.dpy, 1, 0, 0)
        _x11.XFlush(self.dpy)


class Cpu:
    """A process's CPU time in milliseconds, read from /proc: its threads' run
    time from schedstat (to the nanosecond, threads alive at the read) and
    utime+stime from stat (clock ticks, threads that ended included)."""

    HZ = os.sysconf("SC_CLK_TCK")

    def __init__(self, pid):
        self.pid = pid

    def threads_ms(self):
        total = 0
        try:
            tasks = os.listdir("/proc/%d/task" % self.pid)
        except OSError:
            return None
        for task in tasks:
            try:
                with open("/proc/%d/task/%s/schedstat" % (self.pid, task)) as f:
                    total += int(f.read().split()[0])
            except (OSError, ValueError, IndexError):
                pass
        return total / 1e6

    def ticks_ms(self):
        try:
            with open("/proc/%d/stat" % self.pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            return None
        return (int(fields[11]) + int(fields[12])) * 1000 / self.HZ

    def settled(self, quiet_ms, limit_ms, busy_ms=1.0, step_ms=5):
        """Waits until the process has run for no more than busy_ms in any
        step of step_ms for quiet_ms on end, and gives the time (now_ms) of
        its last busier step: when it went idle. None when that never came
        within limit_ms or the process ended."""
        start = now_ms()
        last_busy, before = start, self.threads_ms()
        while now_ms() - start < limit_ms:
            time.sleep(step_ms / 1000)
            used, t = self.threads_ms(), now_ms()
            if used is None or before is None:
                return None
            if used - before > busy_ms:
                last_busy = t
            elif t - last_busy >= quiet_ms:
                return last_busy
            before = used
        return None


def start_editor(display, screen, program, folder, args, click_start=True):
    """Starts the editor with folder/app as its program directory and
    folder/c as drive c: (its working folder) and gives (process, main
    window), or raises SystemExit. The start window (the first window mapped)
    is clicked so that it goes on at once; with click_start off it is left to
    go by itself (as it does at once with the limits lifted)."""
    c, app = os.path.join(folder, "c"), os.path.join(folder, "app")
    screen.pump()
    seen = len(screen.mapped)
    p = display.start([program] + args, cwd=c, env={"TAGSMITH_APPDIR": app, "TAGSMITH_DRIVES": "c=%s;z=/" % c})
    if click_start:
        first = screen.wait_mapped(seen + 1, 15000)
        place = first and wait_for(lambda: screen.geometry(first[0]), 2000)
        if not place:
            raise SystemExit("the editor showed no window")
        x, y, w, h = place
        time.sleep(0.3)  # its first paint
        screen.click(x + w // 2, y + h // 2)
    found = screen.wait_mapped(seen + 2, 60000)
    if not found:
        raise SystemExit("the editor's main window never showed")
    return p, found


def html_page(size, long_lines=False):
    """A page of real HTML of exactly size bytes with CR LF line breaks: a
    head, headings, paragraphs with links and entities, lists and tables, as
    people write them by hand; many short lines, or with long_lines the same
    markup in lines of about 100 kB (two blanks for each other break)."""
    head = (b"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<HTML>\r\n<HEAD>\r\n"
            b"<TITLE>Caf&eacute; price list &amp; notes</TITLE>\r\n"
            b"<META NAME=\"keywords\" CONTENT=\"prices, menu, opening hours\">\r\n</HEAD>\r\n"
            b"<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\" LINK=\"#0000CC\">\r\n")
    tail = b"</BODY>\r\n</HTML>\r\n"
    blocks = []
    n = 0
    room = size - len(head) - len(tail)
    used = 0
    while True:
        n += 1
        block = [
            b"<H2><A NAME=\"s%d\">Section %d</A></H2>" % (n, n),
            b"<P>Our <B>house blend</B> of section %d is roasted on the premises; see the"
            b" <A HREF=\"menu%d.htm\">menu</A> &amp; the <I>opening hours</I> below.</P>" % (n, n),
            b"<UL>",
            b"<LI><A HREF=\"item%d.htm#top\">Espresso &ndash; &euro;2.10</A>" % n,
            b"<LI><A HREF=\"item%d.htm#milk\">Caf&eacute; au lait &ndash; &euro;3.40</A>" % n,
            b"</UL>",
            b"<TABLE BORDER=1 CELLPADDING=2 WIDTH=\"80%\">",
            b"<TR><TH ALIGN=\"left\">Day</TH><TH>Opens</TH><TH>Closes</TH></TR>",
            b"<TR><TD>Monday</TD><TD>7:30</TD><TD>18:00</TD></TR>",
            b"<TR><TD>Saturday</TD><TD>9:00</TD><TD>14:00</TD></TR>",
            b"</TABLE>",
            b"<P><IMG SRC=\"images/cup%d.gif\" WIDTH=32 HEIGHT=32 ALT=\"a cup\"> &copy; 1997</P>" % (n % 7),
        ]
        text = b"".join(line + b"\r\n" for line in block)
        if used + len(text) > room:
            break
        blocks.append(text)
        used += len(text)
    # The bytes left over go into one last paragraph of that length.
    left = room - used
    if left >= 9:
        blocks.append(b"<P>" + b"x" * (left - 9) + b"</P>\r\n")
    elif left:
        blocks.append(b" " * (left - 2) + b"\r\n" if left >= 2 else b" ")
    body = b"".join(blocks)
    if long_lines:
        lines, line = [], b""
        for piece in body.split(b"\r\n")[:-1]:
            line += piece
            if len(line) >= 100000:
                lines.append(line + b"\r\n")
                line = b""
            else:
                line += b"  "
        body = b"".join(lines) + (line[:-2] + b"\r\n" if line else b"")
    page = head + body + tail
    assert len(page) == size
    return page
