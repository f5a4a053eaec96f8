#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
"""The README files name only what there is.

    docs_names.py [--web-build WEB_BUILD_DIR] CTEST SOURCE_DIR BUILD_DIR

Reads README.md, tests/README.md, bench/README.md and CONTRIBUTING.md, and takes every word
of their code (the `spans` and the indented command blocks). It checks that

- every word named like a test of this project (test_…, core_…, web_… …) is a test of the
  build tree, as `ctest -N` lists them; in such a name `<engine>` stands for each browser
  engine, and each must have that test, and any other `<placeholder>` or `*` for some case,
  of which at least one test must exist;
- every path of the source tree they quote exists there (a bare file name of a source
  language somewhere in it), and the web folder's own files (`tent-lesson/…`) in the web
  build; build outputs, packages and installed or absolute paths are not looked for;
- a ctest command's `-L LABEL` names a label of the tree, and its `-R REGEX` matches a test;
- tests/README.md's table of web cases says, for every case and engine, whether the tree
  has that test (✓) or why not, and every test of the tree is named in tests/README.md;
- the count of pictures that README.md gives for the one-file web edition is the count of
  pictures the built tent-lesson.html carries.

Names that only another tree can have are listed as not checked, each with the reason: the
web edition's, in a tree configured without it (TENT_WEB_BUILD) or without one engine's
browser, and those that a CMakeLists.txt registers under a condition this tree does not
meet. Exits 1 on any fault, listing each with its file and line."""

import argparse
import ast
import glob
import json
import os
import re
import subprocess
import sys

DOCS = ["README.md", "tests/README.md", "bench/README.md", "CONTRIBUTING.md"]

# The families of this project's test names, as `ctest -N` lists them. Every test of the
# tree must belong to one, so that a new family is added here rather than missed.
FAMILIES = ("test", "make", "core", "format", "run_target", "e2e", "install", "web", "fuzz",
            "docs")
NAME = re.compile(r"(?:%s)_[A-Za-z0-9_<>*-]+" % "|".join(FAMILIES))
PLACEHOLDER = re.compile(r"<[^<>]+>|\*")

# Bare file names in these languages are looked for anywhere in the source tree.
SOURCE_SUFFIXES = (".py", ".mjs", ".js", ".cpp", ".h", ".sh", ".cmake", ".json", ".css")
# What a build makes or a release ships: not in the source tree.
BUILD_FOLDERS = re.compile(r"^(build[^/]*|dist)(/|$)")
PACKAGE_SUFFIXES = (".deb", ".changes", ".dsc", ".zip")
SKIPPED_FOLDERS = {".git", "node_modules", "dist"}

STRIP = "()\"',;:."


def code_items(path):
    """(line, text) of every code span and every line of an indented code block."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    items = []
    paragraph, start = [], 0
    in_block = False
    previous_blank = True

    def flush():
        text = "\n".join(paragraph)
        for m in re.finditer(r"(`+)(.+?)\1", text, re.S):
            items.append((start + text[:m.start()].count("\n") + 1, m.group(2)))

    for number, line in enumerate(lines):
        blank = not line.strip()
        if line.startswith("    ") and (in_block or previous_blank):
            in_block = True
            items.append((number + 1, line))
        elif blank:
            if paragraph:
                flush()
            paragraph = []
        else:
            in_block = False
            if not paragraph:
                start = number
            paragraph.append(line)
        previous_blank = blank
    if paragraph:
        flush()
    return items


def words_of(text):
    """The words of a piece of code, without quoting, punctuation or a shell comment."""
    out = []
    for word in text.split():
        if word.startswith("#"):
            break
        word = word.strip(STRIP) if not word.startswith(".") else word.rstrip(STRIP)
        if word:
            out.append(word)
    return out


def engines_of(source):
    """The engines the web cases are driven in, as the driver declares them."""
    with open(os.path.join(source, "tests", "web", "web_e2e.py"), encoding="utf-8") as f:
        tree = ast.parse(f.read())
    for node in tree.body:
        if (isinstance(node, ast.Assign) and len(node.targets) == 1
                and getattr(node.targets[0], "id", None) == "ENGINES"):
            return tuple(ast.literal_eval(node.value))
    raise SystemExit("tests/web/web_e2e.py declares no ENGINES")


class Check:
    def __init__(self, source, web_build, registered, labels):
        self.source, self.web_build = source, web_build
        self.registered = registered
        self.labels = labels
        self.engines = engines_of(source)
        self.faults = []
        self.unchecked = []
        self.checked = {"test names": 0, "paths": 0, "labels and patterns": 0}
        self.named_in_tests_readme = set()
        has_web = any(n.startswith("web_") for n in registered)
        if not web_build:
            self.web_missing = ("this tree is configured without the web edition "
                                "(TENT_WEB_BUILD unset), so it has none of its tests")
        elif not has_web:
            self.web_missing = ("TENT_WEB_BUILD is set, but tests/web/CMakeLists.txt left "
                                "every web test out (no python3, node or puppeteer-core: "
                                "see cmake's warning)")
        else:
            self.web_missing = None
        self.engines_here = [e for e in self.engines
                             if any(n.startswith(f"web_{e}_") for n in registered)]
        self.files = None
        self.cmake_texts = None

    def fault(self, where, what):
        self.faults.append(f"{where}: {what}")

    def skip(self, where, what, why):
        self.unchecked.append((where, what, why))

    # Names.

    def web_reason(self, name):
        """Why a web test name cannot be checked in this tree, or None."""
        if not name.startswith("web_"):
            return None
        if self.web_missing:
            return self.web_missing
        engine = name.split("_")[1]
        if engine in self.engines and engine not in self.engines_here:
            return (f"this tree has no {engine} tests: its browser was not found when the tree "
                    "was configured")
        return None

    def registered_elsewhere(self, name):
        """The CMakeLists.txt that registers the name under a condition, or None."""
        if self.cmake_texts is None:
            self.cmake_texts = {}
            for path in self.source_files():
                if os.path.basename(path) == "CMakeLists.txt":
                    with open(path, encoding="utf-8") as f:
                        self.cmake_texts[os.path.relpath(path, self.source)] = f.read()
        pattern = re.compile(r"(?:\bNAME\s+|\btent_add_\w*test\(\s*)%s(?=[\s)])"
                             % re.escape(name))
        for path, text in self.cmake_texts.items():
            if pattern.search(text):
                return path
        return None

    def check_name(self, where, name, tests_readme):
        self.checked["test names"] += 1
        if not PLACEHOLDER.search(name):
            if tests_readme:
                self.named_in_tests_readme.add(name)
            why = self.web_reason(name)
            if name in self.registered:
                return
            if why:
                self.skip(where, name, why)
                return
            elsewhere = self.registered_elsewhere(name)
            if elsewhere:
                self.skip(where, name, f"registered by {elsewhere} under a condition this "
                                       "tree does not meet")
                return
            self.fault(where, f"`{name}` is not a test of this tree (ctest -N)")
            return
        # A name with placeholders: <engine> is each engine, every one of which must have
        # the test; anything else is some case.
        if "<engine>" in name:
            expansions = [name.replace("<engine>", e) for e in self.engines]
        else:
            expansions = [name]
        for pattern in expansions:
            why = self.web_reason(pattern)
            if why:
                self.skip(where, pattern, why)
                continue
            regex = re.compile("".join(
                "[A-Za-z0-9-]+" if p.startswith("<") else ".*" if p == "*" else re.escape(p)
                for p in re.split(r"(<[^<>]+>|\*)", pattern) if p))
            if not any(regex.fullmatch(n) for n in self.registered):
                self.fault(where, f"`{name}`: no test of this tree is named {pattern}")

    # Paths.

    def source_files(self):
        if self.files is None:
            self.files = []
            for root, folders, names in os.walk(self.source):
                rel = os.path.relpath(root, self.source)
                folders[:] = [d for d in folders if d not in SKIPPED_FOLDERS
                              and not (rel == "." and BUILD_FOLDERS.match(d))]
                self.files.extend(os.path.join(root, n) for n in names)
        return self.files

    def check_path(self, where, word):
        path = word.split("=")[-1]
        if not path:
            return
        if "://" in path or path.startswith("<") or path.startswith("$"):
            return  # an address, a header of the system, a variable
        if path.startswith(("/", "~")):
            self.skip(where, path, "installed or absolute, not a path of the source tree")
            return
        if path.startswith("../"):
            self.skip(where, path, "outside the source tree")
            return
        if path.startswith("./"):
            path = path[2:] or "."
        if path.endswith(PACKAGE_SUFFIXES) or BUILD_FOLDERS.match(path):
            self.skip(where, path, "made by a build or a release, not in the source tree")
            return
        # An elided path (`core/…`) or one with a placeholder: the part before it.
        cut = re.search(r"…|<[^<>]*>", path)
        if cut:
            path = path[:cut.start()]
            if not path:
                return
        self.checked["paths"] += 1
        if path.startswith("tent-lesson/") or path == "tent-lesson":
            # The web edition's folder, as the web build makes it.
            if not self.web_build:
                self.skip(where, path, "the web edition's folder, and this tree names no "
                                       "web build (TENT_WEB_BUILD) to look in")
            elif not os.path.exists(os.path.join(self.web_build, path)):
                self.fault(where, f"`{word}`: the web build has no {path}")
            return
        if "*" in path:
            if not glob.glob(os.path.join(self.source, path)):
                self.fault(where, f"`{word}`: nothing in the source tree matches {path}")
            return
        if not os.path.exists(os.path.join(self.source, path)):
            self.fault(where, f"`{word}`: the source tree has no {path}")

    def check_file_name(self, where, word):
        self.checked["paths"] += 1
        if not any(os.path.basename(p) == word for p in self.source_files()):
            self.fault(where, f"`{word}`: no file of that name in the source tree")

    # Commands.

    def check_ctest(self, where, words):
        if "--test-dir" in words:
            tree = words[words.index("--test-dir") + 1] if words[-1] != "--test-dir" else ""
            if tree not in ("build", "build/"):
                self.skip(where, " ".join(words), f"a command for another tree ({tree})")
                return
        for option, value in zip(words, words[1:]):
            if option == "-L":
                self.checked["labels and patterns"] += 1
                if value in self.labels:
                    continue
                # The web edition's labels: web, csp and each engine's name.
                why = value in ("web", "csp", *self.engines) and self.web_reason(
                    f"web_{value}_" if value in self.engines else "web_")
                if why:
                    self.skip(where, f"-L {value}", why)
                    continue
                self.fault(where, f"`-L {value}`: no test of this tree has the label {value}")
            elif option == "-R":
                self.checked["labels and patterns"] += 1
                try:
                    regex = re.compile(value)
                except re.error as e:
                    self.fault(where, f"`-R {value}`: not a regular expression ({e})")
                    continue
                if any(regex.search(n) for n in self.registered):
                    continue
                if self.web_missing:
                    self.skip(where, f"-R {value}", "it matches no test here, but "
                              + self.web_missing)
                    continue
                self.fault(where, f"`-R {value}` matches no test of this tree")

    # The documents.

    def read_doc(self, doc):
        path = os.path.join(self.source, doc)
        if not os.path.exists(path):
            self.fault(doc, "the file is missing")
            return
        for line, text in code_items(path):
            where = f"{doc}:{line}"
            words = words_of(text)
            if "ctest" in words:
                self.check_ctest(where, words[words.index("ctest"):])
            for word in words:
                if NAME.fullmatch(word):
                    self.check_name(where, word, doc == "tests/README.md")
                elif "/" in word:
                    self.check_path(where, word)
                elif (word.endswith(SOURCE_SUFFIXES) and not word.startswith(".")
                      and re.fullmatch(r"[\w.+-]+", word)):
                    self.check_file_name(where, word)

    def web_table(self):
        """The table of web cases in tests/README.md against the tests of the tree."""
        doc = "tests/README.md"
        with open(os.path.join(self.source, doc), encoding="utf-8") as f:
            lines = f.read().split("\n")
        columns = self.engines + ("csp",)
        header = None
        for number, line in enumerate(lines):
            cells = [c.strip().strip("`").lower() for c in line.strip().strip("|").split("|")]
            if line.startswith("|") and cells[0] == "case" and set(columns) <= set(cells):
                header = (number, cells)
                break
        if header is None:
            self.fault(doc, "no table of the web cases (a header | case | "
                       + " | ".join(columns) + " |)")
            return
        number, cells = header
        if self.web_missing:
            self.skip(f"{doc}:{number + 1}", "the table of web cases", self.web_missing)
            return
        rows = {}
        for k in range(number + 2, len(lines)):
            line = lines[k]
            if not line.startswith("|"):
                break
            row = [c.strip() for c in line.strip().strip("|").split("|")]
            if len(row) != len(cells):
                self.fault(f"{doc}:{k + 1}", f"{len(row)} cells in a row of {len(cells)}")
                continue
            case = row[0].strip("`")
            if case in rows:
                self.fault(f"{doc}:{k + 1}", f"the case {case} has a row already")
            rows[case] = k + 1
            for column, cell in zip(cells[1:], row[1:]):
                if column not in columns:
                    continue
                engine = "chromium" if column == "csp" else column
                name = f"web_chromium_csp_{case}" if column == "csp" else f"web_{column}_{case}"
                where = f"{doc}:{k + 1}"
                if engine not in self.engines_here:
                    self.skip(where, name, self.web_reason(f"web_{engine}_"))
                    continue
                runs = cell == "✓"
                if not runs and not cell:
                    self.fault(where, f"{case}, {column}: neither ✓ nor a reason")
                elif runs and name not in self.registered:
                    self.fault(where, f"{case} is marked as running in {column}, but this "
                                      f"tree has no {name}")
                elif not runs and name in self.registered:
                    self.fault(where, f"{case} is marked as not running in {column} "
                                      f"({cell}), but this tree has {name}")
        self.checked["web table rows"] = len(rows)
        # Every web case of the tree has its row.
        for name in sorted(self.registered):
            for engine in self.engines_here:
                prefix = "web_chromium_csp_" if name.startswith("web_chromium_csp_") else \
                    f"web_{engine}_"
                if name.startswith(prefix):
                    case = name[len(prefix):]
                    if case not in rows:
                        self.fault(doc, f"{name}: the table of web cases has no row {case}")
                    break

    def every_test_named(self):
        """Every test of the tree is named in tests/README.md, or is a row of its table."""
        for name in sorted(self.registered):
            if name in self.named_in_tests_readme:
                continue
            if name.startswith("web_") and self.in_table(name):
                continue
            self.fault("tests/README.md", f"{name}, a test of this tree, is not named there")

    def in_table(self, name):
        return "web table rows" in self.checked and any(
            name.startswith(f"web_{e}_") for e in self.engines_here)

    def pictures(self):
        """The one file's count of pictures in README.md against the pictures the built
        program draws: those of the template compiled into its core."""
        doc = "README.md"
        with open(os.path.join(self.source, doc), encoding="utf-8") as f:
            text = f.read()
        said = [(text[:m.start()].count("\n") + 1, int(m.group(1)))
                for m in re.finditer(r"(\d+) pictures drawn by the program", text)]
        if not said:
            self.skip(doc, "the one file's count of pictures",
                      "README.md gives none (\"N pictures drawn by the program\")")
            return
        if not self.web_build:
            self.skip(doc, "the one file's count of pictures",
                      "this tree names no web build (TENT_WEB_BUILD) to count them in")
            return
        compiled = os.path.join(self.web_build, "core", "picture-template.cpp")
        if not os.path.exists(compiled):
            self.fault(doc, f"no {compiled} to count the pictures in")
            return
        with open(compiled, encoding="utf-8") as f:
            carried = set(re.findall(r"^picture (\S+)$", f.read(), re.M))
        if not carried:
            self.fault(doc, f"{compiled} holds no picture as the docs test reads them "
                            '("picture NAME" lines)')
            return
        for line, count in said:
            self.checked["figures"] = self.checked.get("figures", 0) + 1
            if count != len(carried):
                self.fault(f"{doc}:{line}", f"says {count} pictures drawn by the program; "
                                            f"its template draws {len(carried)}")


def tests_of(ctest, build):
    out = subprocess.run([ctest, "--test-dir", build, "--show-only=json-v1"],
                         capture_output=True, text=True, check=True).stdout
    registered, labels = set(), set()
    for test in json.loads(out)["tests"]:
        registered.add(test["name"])
        for prop in test.get("properties", []):
            if prop["name"] == "LABELS":
                labels.update(prop["value"])
    return registered, labels


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--web-build", default="")
    parser.add_argument("ctest")
    parser.add_argument("source")
    parser.add_argument("build")
    args = parser.parse_args()
    registered, labels = tests_of(args.ctest, args.build)
    check = Check(os.path.abspath(args.source), args.web_build, registered, labels)
    for name in sorted(registered):
        if not NAME.fullmatch(name) or PLACEHOLDER.search(name):
            check.fault("tests/docs_names.py", f"the test {name} belongs to no family of "
                        f"FAMILIES, so the docs would not be checked for it")
    for doc in DOCS:
        check.read_doc(doc)
    check.web_table()
    check.every_test_named()
    check.pictures()

    print(f"{len(registered)} tests in this tree; checked "
          + ", ".join(f"{n} {what}" for what, n in check.checked.items()))
    if check.unchecked:
        # Grouped by the reason, each word once, where it is first quoted.
        reasons = {}
        for where, what, why in check.unchecked:
            reasons.setdefault(why, {}).setdefault(what, where)
        print(f"Not checked ({len(check.unchecked)} quotes):")
        for why, words in reasons.items():
            print(f"  {why}:")
            for what, where in words.items():
                print(f"    {what} ({where})")
    if check.faults:
        print(f"Wrong ({len(check.faults)}):")
        for line in check.faults:
            print(f"  {line}")
        return 1
    print("Every name and path checked is there.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
