#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
"""Puts the web edition together from the compiled program and the page's parts.

    assemble.py PAGE_DIR PICTURES_DIR PROGRAM_JS PROGRAM_WASM FONT LICENCE OUT_HTML OUT_DIR RSVG
                PNGQUANT NODE CODE=CATALOGUE.mo …

OUT_HTML is the one-file edition: everything inside, the program's WebAssembly as base64,
the icon and the font as data: addresses; it opens from file:// with no network. The
lesson's pictures are drawn by the program, which gives the page their SVG text.
OUT_DIR is the same page as a folder of static files for a web server, installable as an
app that runs offline: a web app manifest, the icons rendered from the program's
icon by RSVG (rsvg-convert) and cut to a palette of their colours by PNGQUANT, and a
service worker that keeps every file of the folder. The page's own scripts and style go
without their comments and indentation (the scripts trimmed by trim.mjs, run by NODE).

The catalogues, Japanese first, give the notices of a page whose program cannot run: each
in every language, since no program is there to choose one."""

import base64
import gettext
import html
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zlib

NAME = "１次方程式の利用"
GREEN = "#008000"  # the lesson's ground
# What makes the folder an app: on Android and ChromeOS the manifest, on an iPad's home
# screen the Apple tags, so that it opens without the browser's bars.
APP_TAGS = f"""<link rel="manifest" href="manifest.webmanifest">
<meta name="mobile-web-app-capable" content="yes">
<meta name="apple-mobile-web-app-capable" content="yes">
<meta name="apple-mobile-web-app-status-bar-style" content="black">
<meta name="apple-mobile-web-app-title" content="{NAME}">
<link rel="apple-touch-icon" href="icons/apple-touch-icon.png">"""


def read(path, mode="r"):
    with open(path, mode, **({} if "b" in mode else {"encoding": "utf-8"})) as f:
        return f.read()


def script(body):
    # A script's text ends at the first "</script"; none of ours may hold one.
    assert "</script" not in body.lower()
    return f"<script>\n{body}\n</script>"


def digest(element):
    """The CSP hash source of an inline <script> or <style>: the SHA-256 of its text."""
    text = element[element.index(">") + 1:element.rindex("</")]
    return "'sha256-%s'" % base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode()


def one_file_policy(scripts, style):
    """The strictest policy the one file can declare in a <meta> tag: nothing to load but its
    own inline scripts and style, each named by its hash, and the pictures, icon and font it
    carries as data: addresses."""
    return ('<meta http-equiv="Content-Security-Policy" content="'
            "default-src 'none'; "
            f"script-src {' '.join(digest(s) for s in scripts)} 'wasm-unsafe-eval'; "
            f"style-src {digest(style)}; img-src data:; font-src data:; "
            "base-uri 'none'; form-action 'none'\">")


def font_face(src):
    # The lesson's face, or IPAPGothic, named exactly as installed: a browser asked for
    # them by family may draw a stand-in that it takes for the same (chromium takes Noto
    # CJK for both), with other widths. Where neither is there, the subset.
    installed = ", ".join(f'local("{name}")' for name in
                          ("ＭＳ Ｐゴシック", "MS PGothic", "MS-PGothic", "IPAPGothic"))
    return ('@font-face { font-family: "Tent Lesson Face"; '
            f'src: {installed}; }}\n'
            '@font-face { font-family: "Tent Lesson Gothic"; '
            f'src: url("{src}") format("woff2"); font-display: block; }}')


# The notices of the catalogues, by their context: "notice-file" is the class "file".
NOTICE_CLASSES = ("file", "wasm", "other", "broke")


def notices(catalogues):
    """The failure notices as paragraphs, and the words of <noscript>, in every language of
    the catalogues (CODE=FILE.mo), each marked with its language."""
    read_mo = []
    for pair in catalogues:
        code, _, mo = pair.partition("=")
        with open(mo, "rb") as f:
            read_mo.append((code, gettext.GNUTranslations(f)))
    # Japanese is the catalogue of the texts as written: each context names one text there.
    written = {}
    for key in read_mo[0][1]._catalog:
        if isinstance(key, str) and key.startswith("notice-"):
            context, _, msgid = key.partition("\x04")
            written[context[len("notice-"):]] = msgid
    paragraphs = []
    for kind in NOTICE_CLASSES:
        for code, t in read_mo:
            said = html.escape(t.pgettext(f"notice-{kind}", written[kind]))
            paragraphs.append(f'  <p lang="{code}" class="{kind}">{said}</p>')
    script = " ".join(f'<span lang="{code}">'
                      f'{html.escape(t.pgettext("notice-script", written["script"]))}</span>'
                      for code, t in read_mo)
    return "\n".join(paragraphs), script


def page(template, policy, styles, icon, scripts, app=""):
    return (template.replace("@@POLICY@@\n", policy + "\n" if policy else "")
            .replace("@@ICON@@", icon).replace("@@APP@@", app)
            .replace("@@STYLE@@", styles)
            .replace("@@SCRIPTS@@", "\n".join(scripts)))


def render_icons(rsvg, pngquant, icon_svg, out_dir):
    """The app's icons as PNG files, which every platform takes: the icon as drawn at 192
    and 512 pixels; a maskable one, which a launcher may cut to a circle or a squircle, with
    the tile inside the middle 80 % on the lesson's green; and the iPad's home-screen icon,
    which must have no transparency, the tile on green."""
    os.makedirs(os.path.join(out_dir, "icons"))
    drawing = read(icon_svg)
    inner = drawing[drawing.index("<svg"):]
    inner = inner[inner.index(">") + 1:inner.rindex("</svg>")]

    def on_green(tile):
        # The 48-unit drawing's tile is 41 units wide; `tile` is its share of the side.
        side = 48 / 41 * tile
        at = (1 - side) / 2
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="1" height="1" viewBox="0 0 1 1">'
                f'<rect width="1" height="1" fill="{GREEN}"/>'
                f'<svg x="{at:.4f}" y="{at:.4f}" width="{side:.4f}" height="{side:.4f}" '
                f'viewBox="0 0 48 48">{inner}</svg></svg>')

    # A rounded tile of 60 % has its corners within the maskable icon's safe circle.
    for name, px, svg in (("icon-192.png", 192, drawing), ("icon-512.png", 512, drawing),
                          ("icon-maskable-512.png", 512, on_green(0.60)),
                          ("apple-touch-icon.png", 180, on_green(0.84))):
        path = os.path.join(out_dir, "icons", name)
        subprocess.run([rsvg, "-w", str(px), "-h", str(px), "-f", "png", "-o", path],
                       input=svg.encode("utf-8"), check=True)
        # The drawing's flat colours and their edges fit a palette of 256 with no
        # difference to see, in two fifths of the bytes: the icons were a quarter of the
        # folder over the wire. Where it cannot keep the quality (99) or makes the file no
        # smaller (98), pngquant leaves rsvg's.
        quantised = subprocess.run([pngquant, "--quality=90-100", "--speed", "1", "--strip",
                                    "--skip-if-larger", "--force", "--output", path, path])
        if quantised.returncode not in (0, 98, 99):
            sys.exit(f"{pngquant} failed on {name} ({quantised.returncode})")


def write_manifest(out_dir):
    manifest = {
        "name": NAME, "short_name": NAME, "lang": "ja", "dir": "ltr",
        "description": "中学校の数学「１次方程式の利用」の授業のためのアニメーション",
        "id": "./", "start_url": "./index.html", "scope": "./",
        "display": "standalone", "theme_color": GREEN, "background_color": GREEN,
        "icons": [
            {"src": "icons/icon-192.png", "sizes": "192x192", "type": "image/png"},
            {"src": "icons/icon-512.png", "sizes": "512x512", "type": "image/png"},
            {"src": "icons/icon-maskable-512.png", "sizes": "512x512", "type": "image/png",
             "purpose": "maskable"},
            {"src": "pictures/icon.svg", "sizes": "any", "type": "image/svg+xml"},
        ],
    }
    with open(os.path.join(out_dir, "manifest.webmanifest"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, ensure_ascii=False, indent=1)
        f.write("\n")


def write_service_worker(page_dir, out_dir):
    """sw.js of the folder as it now stands: the list of its files and, as the build's
    name, a hash of their paths and contents. Called again after a file changes, it gives
    the new build's."""
    files = sorted(os.path.relpath(os.path.join(d, f), out_dir).replace(os.sep, "/")
                   for d, _, names in os.walk(out_dir) for f in names)
    files = [f for f in files if f != "sw.js"]
    digest = hashlib.sha256()
    for f in files:
        with open(os.path.join(out_dir, f), "rb") as data:
            body = data.read()
        digest.update(f"{f}\0{len(body)}\0".encode("utf-8") + body)
    build = digest.hexdigest()[:16]
    worker = (read(os.path.join(page_dir, "sw.js")).replace("@@BUILD@@", build)
              .replace("@@FILES@@", json.dumps(files, indent=1)))
    with open(os.path.join(out_dir, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)
    return build


def trimmed_scripts(node, scripts):
    """The scripts ({name: text}) as trim.mjs leaves them: the same tokens, without the
    comments and the lines' indentation."""
    with tempfile.TemporaryDirectory() as folder:
        for name, body in scripts.items():
            with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                f.write(body)
        subprocess.run([node, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                           "trim.mjs"),
                        *(os.path.join(folder, name) for name in scripts)], check=True)
        return {name: read(os.path.join(folder, name)) for name in scripts}


def trimmed_style(style):
    """The style sheet without its comments (but the licence's) and its lines' indentation
    (no string or address of the sheet holds a comment's marks)."""
    bare = re.sub(r"/\*(?! SPDX-).*?\*/", "", style, flags=re.S)
    return "".join(line.strip() + "\n" for line in bare.split("\n") if line.strip())


# The page's own scripts, in the order they run: each defines what the next ones use.
PAGE_SCRIPTS = ["dom.js", "drawing.js", "combo.js", "frame.js", "fit.js", "view.js", "about.js",
                "problem.js", "print.js"]


def main(page_dir, pictures_dir, program_js, program_wasm, font, licence, out_html, out_dir,
         rsvg, pngquant, node, *catalogues):
    failed, script_needed = notices(catalogues)
    template = (read(os.path.join(page_dir, "index.html")).replace("@@FAILED@@", failed)
                .replace("@@NOSCRIPT@@", script_needed))
    style = trimmed_style(read(os.path.join(page_dir, "style.css")))
    ours = trimmed_scripts(node, {name: read(os.path.join(page_dir, name))
                                  for name in [*PAGE_SCRIPTS, "inflate.js", "offline.js"]})
    # inflate.js is the one file's alone, offline.js the folder's.
    inflate, offline = ours.pop("inflate.js"), ours.pop("offline.js")
    program = read(program_js)
    # The program's icon as the page's; the icon's pixel-hinted small sizes are the
    # desktop's alone. The scene's pictures come from the program (drawing.js).
    icon = "icon.svg"

    # One file.
    icon_data = base64.b64encode(read(os.path.join(pictures_dir, icon)).encode("utf-8")).decode(
        "ascii")
    # The program's WebAssembly deflated, in two fifths of its size, and unpacked by
    # inflate.js as the page is parsed.
    program_bytes = read(program_wasm, "rb")
    deflate = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    wasm = base64.b64encode(deflate.compress(program_bytes) + deflate.flush()).decode("ascii")
    # Decoded by a plain loop into an array of its final size: Uint8Array.from with a
    # function per character takes four times as long. Compiled and started while the page
    # is parsed, before its first paint, so that the page's first frame is the lesson's and
    # not an empty green one; where a browser will not compile it there (a size limit on its
    # main thread), it is compiled as the folder's is, and a program that fails either way
    # is reported to the page's error handler, which says so on the page.
    inline_module = ("var Module = { wasmBinary: TentInflate.inflate(((text) => {\n"
                     "  const bytes = new Uint8Array(text.length);\n"
                     "  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);\n"
                     "  return bytes;\n"
                     f"}})(atob('{wasm}')), {len(program_bytes)}),\n"
                     "  instantiateWasm(imports, done) {\n"
                     "    let module, instance;\n"
                     "    try {\n"
                     "      module = new WebAssembly.Module(Module.wasmBinary);\n"
                     "      instance = new WebAssembly.Instance(module, imports);\n"
                     "    } catch (e) {\n"
                     "      WebAssembly.instantiate(Module.wasmBinary, imports)\n"
                     "        .then((r) => done(r.instance, r.module), reportError);\n"
                     "      return {};\n"
                     "    }\n"
                     "    done(instance, module);\n"
                     "    return instance.exports;\n"
                     "  } };")
    woff2 = base64.b64encode(read(font, "rb")).decode("ascii")
    licence_comment = "<!--\n" + read(licence).replace("--", "- -") + "-->\n"
    scripts = [*(script(body) for body in ours.values()), script(inflate), script(inline_module),
               script(program)]
    styles = f"<style>\n{font_face(f'data:font/woff2;base64,{woff2}')}\n{style}\n</style>"
    one = page(template, one_file_policy(scripts, styles), styles,
               f"data:image/svg+xml;base64,{icon_data}", scripts)
    one = one.replace("</html>", licence_comment + "</html>")
    with open(out_html, "w", encoding="utf-8") as f:
        f.write(one)

    # A folder.
    shutil.rmtree(out_dir, ignore_errors=True)
    os.makedirs(os.path.join(out_dir, "pictures"))
    os.makedirs(os.path.join(out_dir, "fonts"))
    shutil.copy(os.path.join(pictures_dir, icon), os.path.join(out_dir, "pictures", icon))
    shutil.copy(font, os.path.join(out_dir, "fonts", "tent-lesson-gothic.woff2"))
    shutil.copy(licence, os.path.join(out_dir, "fonts", "LICENCE.txt"))
    shutil.copy(program_wasm, os.path.join(out_dir, os.path.basename(program_wasm)))
    for name, body in (*ours.items(), ("tent-lesson.js", program),
                       ("offline.js", offline)):
        with open(os.path.join(out_dir, name), "w", encoding="utf-8") as f:
            f.write(body)
    # The styles in a file of their own, so that a server's policy may allow no inline style.
    with open(os.path.join(out_dir, "style.css"), "w", encoding="utf-8") as f:
        f.write(font_face("fonts/tent-lesson-gothic.woff2") + "\n" + style)
    folder = page(template, "", '<link rel="stylesheet" href="style.css">', f"pictures/{icon}",
                  [*(f'<script src="{name}"></script>' for name in PAGE_SCRIPTS),
                   '<script src="offline.js"></script>',
                   '<script src="tent-lesson.js"></script>'], APP_TAGS)
    with open(os.path.join(out_dir, "index.html"), "w", encoding="utf-8") as f:
        f.write(folder)
    render_icons(rsvg, pngquant, os.path.join(pictures_dir, icon), out_dir)
    write_manifest(out_dir)
    # Last: it lists and hashes everything above.
    write_service_worker(page_dir, out_dir)


if __name__ == "__main__":
    if len(sys.argv) < 13:
        sys.exit(__doc__)
    main(*sys.argv[1:])
