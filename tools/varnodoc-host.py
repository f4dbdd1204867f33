#!/usr/bin/env python3
"""A small host of the signing library: loads libvarnodoc.so by its path and
calls its exports by name, the way the desktop program does, on one document.

    python3 tools/varnodoc-host.py LIBRARY INPUT.pdf OUTPUT_FOLDER [PASSWORD]

Writes OUTPUT_FOLDER/resaved.pdf (ChangeVersion) and, with the password
(default "sample"), OUTPUT_FOLDER/protected.pdf (ProtectDocument).
"""
import ctypes
import os
import sys

BOX = ctypes.CFUNCTYPE(None, ctypes.c_char_p, ctypes.c_char_p)


@BOX
def show_box(text, caption):
    print("[%s] %s" % (caption.decode(), text.decode()), file=sys.stderr)


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    library, source, folder = sys.argv[1:4]
    password = sys.argv[4] if len(sys.argv) == 5 else "sample"
    lib = ctypes.CDLL(os.path.abspath(library))
    for name in ("ChangeVersion", "ProtectDocument", "RemoveDocumentProtection"):
        getattr(lib, name).argtypes = [ctypes.c_char_p] * 3
    lib.IsDocumentProtected.argtypes = [ctypes.c_char_p]
    lib.SetWarningHandler.argtypes = [BOX]
    lib.SetWarningHandler(show_box)

    os.makedirs(folder, exist_ok=True)
    resaved = os.path.join(folder, "resaved.pdf")
    protected = os.path.join(folder, "protected.pdf")
    enc = os.fsencode
    ok = lib.ChangeVersion(enc(source), enc(resaved), b"1.7")
    print("ChangeVersion       -> %d  %s" % (ok, resaved))
    if not ok:
        return 1
    ok = lib.ProtectDocument(enc(resaved), enc(protected), password.encode())
    print("ProtectDocument     -> %d  %s (master password %r)" % (ok, protected, password))
    print("IsDocumentProtected -> %d" % lib.IsDocumentProtected(enc(protected)))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
