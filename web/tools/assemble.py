#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
"""Puts the web edition together from the compiled program and the page's parts.

    assemble.py PAGE_DIR PICTURES_DIR PROGRAM_JS PROGRAM_WASM FONT LICENCE OUT_HTML OUT_DIR

OUT_HTML is the one-file edition: everything inside, the program's WebAssembly as base64,
the pictures as SVG text, the font as a data: address; it opens from file:// with no
network. OUT_DIR is the same page as a folder of static files for a web server."""

import base64
import html
import json
import os
import shutil
import sys

CREDIT = ("Text in Tent Lesson Gothic, a subset of IPAPGothic "
          "(IPA Font License v1.0, credit: CITPC); "
          "see the font licence @@LICENCE_LINK@@.")


def read(path, mode="r"):
    with open(path, mode, **({} if "b" in mode else {"encoding": "utf-8"})) as f:
        return f.read()


def script(body):
    # A script's text ends at the first "</script"; none of ours may hold one.
    assert "</script" not in body.lower()
    return f"<script>\n{body}\n</script>"


def font_face(src):
    return ('@font-face { font-family: "Tent Lesson Gothic"; '
            f'src: url("{src}") format("woff2"); font-display: block; }}')


def page(template, style, icon, face, credit, scripts):
    return (template.replace("@@ICON@@", icon)
            .replace("@@FONT_FACE@@", face).replace("@@STYLE@@", style)
            .replace("@@CREDIT@@", credit).replace("@@SCRIPTS@@", "\n".join(scripts)))


def main(page_dir, pictures_dir, program_js, program_wasm, font, licence, out_html, out_dir):
    template = read(os.path.join(page_dir, "index.html"))
    style = read(os.path.join(page_dir, "style.css"))
    view = read(os.path.join(page_dir, "view.js"))
    program = read(program_js)
    # The drawings of the scene, and the program's icon as the page's; the icon's pixel-
    # hinted small sizes are the desktop's alone.
    pictures = sorted(p for p in os.listdir(pictures_dir)
                      if p.endswith(".svg") and not p.startswith("icon-"))
    icon = "icon.svg"

    # One file.
    svgs = {p: read(os.path.join(pictures_dir, p)) for p in pictures}
    icon_data = base64.b64encode(svgs.pop(icon).encode("utf-8")).decode("ascii")
    inline_pictures = (
        "const TentPictures = (() => {\n"
        f"  const sources = {json.dumps(svgs)};\n"
        "  const urls = {};\n"
        "  return { url: (name) => urls[name] || (urls[name] = URL.createObjectURL(\n"
        "    new Blob([sources[name]], { type: 'image/svg+xml' }))) };\n"
        "})();").replace("</", "<\\/")
    wasm = base64.b64encode(read(program_wasm, "rb")).decode("ascii")
    inline_module = ("var Module = { wasmBinary: Uint8Array.from(atob("
                     f"'{wasm}'), (c) => c.charCodeAt(0)) }};")
    woff2 = base64.b64encode(read(font, "rb")).decode("ascii")
    licence_comment = "<!--\n" + read(licence).replace("--", "- -") + "-->\n"
    credit = html.escape(CREDIT).replace("@@LICENCE_LINK@@", "in this file's source")
    one = page(template, style, f"data:image/svg+xml;base64,{icon_data}",
               font_face(f"data:font/woff2;base64,{woff2}"), credit,
               [script(view), script(inline_pictures), script(inline_module),
                script(program)])
    one = one.replace("</html>", licence_comment + "</html>")
    with open(out_html, "w", encoding="utf-8") as f:
        f.write(one)

    # A folder.
    shutil.rmtree(out_dir, ignore_errors=True)
    os.makedirs(os.path.join(out_dir, "pictures"))
    os.makedirs(os.path.join(out_dir, "fonts"))
    for p in pictures:
        shutil.copy(os.path.join(pictures_dir, p), os.path.join(out_dir, "pictures", p))
    shutil.copy(font, os.path.join(out_dir, "fonts", "tent-lesson-gothic.woff2"))
    shutil.copy(licence, os.path.join(out_dir, "fonts", "LICENCE.txt"))
    shutil.copy(program_wasm, os.path.join(out_dir, os.path.basename(program_wasm)))
    for name, body in (("view.js", view), ("tent-lesson.js", program)):
        with open(os.path.join(out_dir, name), "w", encoding="utf-8") as f:
            f.write(body)
    with open(os.path.join(out_dir, "pictures.js"), "w", encoding="utf-8") as f:
        f.write("const TentPictures = { url: (name) => `pictures/${name}` };\n")
    credit = html.escape(CREDIT).replace(
        "@@LICENCE_LINK@@", '<a href="fonts/LICENCE.txt">fonts/LICENCE.txt</a>')
    folder = page(template, style, f"pictures/{icon}", font_face("fonts/tent-lesson-gothic.woff2"),
                  credit,
                  ['<script src="view.js"></script>', '<script src="pictures.js"></script>',
                   '<script src="tent-lesson.js"></script>'])
    with open(os.path.join(out_dir, "index.html"), "w", encoding="utf-8") as f:
        f.write(folder)


if __name__ == "__main__":
    if len(sys.argv) != 9:
        sys.exit(__doc__)
    main(*sys.argv[1:])
