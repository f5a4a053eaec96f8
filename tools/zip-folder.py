#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
"""Packs a folder into a .zip that is the same, byte for byte, wherever it is made.

    zip-folder.py FOLDER OUT.zip

The archive holds the folder under its own name. Entries go in sorted order, every one
dated SOURCE_DATE_EPOCH (the release's commit; 1980-01-01, zip's earliest date, when it is
not set), with plain permissions (folders 755, files 644) and no owner or extra fields,
so that neither the file system's order nor its times, owners or umask reach the bytes."""

import os
import sys
import time
import zipfile


def main(folder, out):
    folder = os.path.normpath(folder)
    top = os.path.basename(folder)
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))
    # Zip's dates are local times without a zone; UTC keeps them the same on every machine.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    entries = []
    for path, dirs, files in os.walk(folder):
        rel = os.path.relpath(path, os.path.dirname(folder))
        entries.append((rel.replace(os.sep, "/") + "/", None))
        entries += [(os.path.join(rel, f).replace(os.sep, "/"), os.path.join(path, f))
                    for f in files]
    with zipfile.ZipFile(out, "w") as archive:
        for name, source in sorted(entries):
            info = zipfile.ZipInfo(name, stamp)
            info.create_system = 3  # Unix, so that the permissions below are read
            if source is None:
                info.external_attr = (0o40755 << 16) | 0x10
                archive.writestr(info, b"")
                continue
            info.external_attr = 0o100644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(source, "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)
    print(f"{out}: {len(entries)} entries under {top}/")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(*sys.argv[1:])
