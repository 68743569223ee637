#!/usr/bin/env python3
"""Small X11 helpers for window_host_test.sh, on libX11 through ctypes.

  xwindow.py pixel WINDOW X Y   prints the colour at (X, Y) of the window as rrggbb
  xwindow.py shot WINDOW FILE   writes what the window shows as a PNG file
  xwindow.py close WINDOW       asks the window to close, as a window manager's
                                close button does (WM_DELETE_WINDOW)

The display is $DISPLAY. Exit status 0 on success, 1 on an X failure, 2 on bad
arguments. Only a 24/32-bit TrueColor screen is read (what Xvfb gives with
-screen 0 WxHx24).
"""
import ctypes
import ctypes.util
import struct
import sys
import zlib

Window = ctypes.c_ulong
Atom = ctypes.c_ulong


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage, as far as they are read here.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("rest", ctypes.c_long * 32)]


def write_png(path, width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def shoot(x, display, window, path):
    attrs = XWindowAttributes()
    if not x.XGetWindowAttributes(display, window, ctypes.byref(attrs)):
        return "cannot read the window's size"
    all_planes, zpixmap = ctypes.c_ulong(-1).value, 2
    p = x.XGetImage(display, window, 0, 0, attrs.width, attrs.height, all_planes, zpixmap)
    if not p:
        return "cannot read the window's pixels"
    image = ctypes.cast(p, ctypes.POINTER(XImage)).contents
    if image.bits_per_pixel != 32 or image.byte_order != 0:
        return "only 32-bit little-endian pixels are read, not %d-bit" % image.bits_per_pixel
    data = ctypes.string_at(image.data, image.bytes_per_line * image.height)
    rows = []
    for y in range(image.height):
        line = data[y * image.bytes_per_line: y * image.bytes_per_line + 4 * image.width]
        rgb = bytearray(3 * image.width)
        rgb[0::3], rgb[1::3], rgb[2::3] = line[2::4], line[1::4], line[0::4]
        rows.append(bytes(rgb))
    write_png(path, image.width, image.height, rows)
    return None


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", Window), ("message_type", Atom),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def load():
    name = ctypes.util.find_library("X11") or "libX11.so.6"
    x = ctypes.CDLL(name)
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XGetImage.restype = ctypes.c_void_p
    x.XGetImage.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                            ctypes.c_ulong, ctypes.c_int]
    x.XGetPixel.restype = ctypes.c_ulong
    x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    x.XInternAtom.restype = Atom
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
    x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(XWindowAttributes)]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x


def main(argv):
    if len(argv) < 3 or argv[1] not in ("pixel", "shot", "close"):
        print(__doc__, file=sys.stderr)
        return 2
    try:
        window = int(argv[2], 0)
    except ValueError:
        print("xwindow.py: bad window id %r" % argv[2], file=sys.stderr)
        return 2
    x = load()
    display = x.XOpenDisplay(None)
    if not display:
        print("xwindow.py: cannot open the display", file=sys.stderr)
        return 1
    try:
        if argv[1] == "pixel":
            if len(argv) != 5:
                return 2
            px, py = int(argv[3]), int(argv[4])
            all_planes, zpixmap = ctypes.c_ulong(-1).value, 2
            image = x.XGetImage(display, window, px, py, 1, 1, all_planes, zpixmap)
            if not image:
                print("xwindow.py: cannot read the window's pixels", file=sys.stderr)
                return 1
            print("%06x" % (x.XGetPixel(image, 0, 0) & 0xFFFFFF))
        elif argv[1] == "shot":
            if len(argv) != 4:
                return 2
            error = shoot(x, display, window, argv[3])
            if error:
                print("xwindow.py: " + error, file=sys.stderr)
                return 1
        else:
            protocols = x.XInternAtom(display, b"WM_PROTOCOLS", 0)
            delete = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
            ev = XEvent()
            client_message = 33
            ev.xclient.type = client_message
            ev.xclient.window = window
            ev.xclient.message_type = protocols
            ev.xclient.format = 32
            ev.xclient.data[0] = delete
            ev.xclient.data[1] = 0  # CurrentTime
            if not x.XSendEvent(display, window, 0, 0, ctypes.byref(ev)):
                print("xwindow.py: XSendEvent failed", file=sys.stderr)
                return 1
            x.XFlush(display)
        return 0
    finally:
        x.XCloseDisplay(display)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
