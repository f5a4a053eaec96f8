# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
"""What a screen reader is given of the lesson: one table for both editions, read from
outside (the desktop's AT-SPI tree, the browser's accessibility tree). Each element has a
role, a name and a description, and a state on each of four screens of one lesson played
as a teacher plays it:

    title   the title screen
    scene   after スタート, with ３人ずつの数直線 and ３人ずつの移動 ticked
    run     in the middle of the three-per-tent run
    after   when that run has ended

A state is "-" where the element is not there for a screen reader (hidden), else the words
"disabled" and "checked" as they apply ("" for neither).

Each text is given in every language the lesson speaks: Japanese as the program says it, and
the English catalogue's texts (po/en.po) it is made of, each with what the program fills in;
the pseudo language en-XA is made from those as its catalogue is (tools/pseudo-text.py), each
catalogue text first, the numbers put in after."""

import functools
import importlib.util
import os

from xsession import Failure

SCREENS = ("title", "scene", "run", "after")

# Each role of the table as the browser's tree and AT-SPI name it; None where an edition
# has no such node (the desktop's drop-down list is a pop-up window of its own).
ROLES = {
    "window": ("RootWebArea", "frame"),
    "button": ("button", "push button"),
    "check box": ("checkbox", "check box"),
    "combo box": ("combobox", "combo box"),
    "list": ("listbox", None),
    "group": ("group", "panel"),
    "picture": ("image", "image"),
    "heading": ("heading", None),
}


@functools.cache
def _pseudo_tool():
    spec = importlib.util.spec_from_file_location(
        "pseudo_text", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                    "tools", "pseudo-text.py"))
    tool = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(tool)
    return tool


def pseudo(text):
    """A text of the pseudo language en-XA, as its catalogue is made from the English one."""
    return _pseudo_tool().pseudo(text)


class Said:
    """A text in each language: the Japanese whole, and the English as the program makes it,
    of parts, each a catalogue text and what it is filled with: a number as it is, a string
    (a caption) as the catalogue has it in the language. {1}, {2} … take the fillings in
    their order, {} the one. A sentence the lesson says ends with its last word, as spoken:
    the space a catalogue ends it with is not said."""

    def __init__(self, japanese, *parts, sentence=False):
        self.japanese, self.sentence = japanese, sentence
        self.parts = [part if isinstance(part, tuple) else (part,) for part in parts]

    def __call__(self, language):
        if language == "ja":
            return self.japanese
        tr = {"en": lambda english: english, "en-XA": pseudo}[language]
        out = ""
        for text, *fillings in self.parts:
            text = tr(text)
            fillings = [str(f) if isinstance(f, int) else tr(f) for f in fillings]
            if "{}" in text:
                text = text.replace("{}", fillings[0])
            else:
                for k, f in enumerate(fillings, 1):
                    text = text.replace(f"{{{k}}}", f)
            out += text
        return out.rstrip(" ") if self.sentence else out

    def __add__(self, other):
        return Said(self.japanese + other.japanese, *self.parts, *other.parts,
                    sentence=self.sentence or other.sentence)


def said_in(language, value):
    """A cell of the table in the language: a Said, a tuple of them (one per screen), or a
    text that no language changes ("", None)."""
    if isinstance(value, tuple):
        return tuple(said_in(language, v) for v in value)
    return value(language) if isinstance(value, Said) else value


TITLE = Said("１次方程式の利用 (Tessol)", "Using Linear Equations (Tessol)")
HEADING = Said("１次方程式の利用", "Using Linear Equations")
START = Said("テントと子どもたちを出す。入り直しでは子どもたちを元の場所に戻す",
             "Shows the tents and the children. Start again sends the children back to their "
             "places")
SCENE = Said("上の段に３人用の小さいテント、下の段に５人用の大きいテント、右に１８人の子どもたち。"
             "「・・・」は、かいていないテントの代わり",
             ('Small tents for {1} in the upper row, large tents for {2} in the lower row, '
              '{3} children on the right. "..." stands for the tents not drawn', 3, 5, 18))
# A row's tents: how many, the one the "・・・" stands for, and (the upper row) where those
# left over stand; the catalogue's "; " between.
NEXT = "; "
THREE_TENTS = Said("小さいテントが４つ。３つ目は「・・・」。右はあまった子どもの場所",
                   ("{1} small tents", 4), NEXT, ('tent {1} is the "..."', 3), NEXT,
                   "on the right, the places of the children left over")
FIVE_TENTS = Said("大きいテントが４つ。３つ目は「・・・」",
                  ("{1} large tents", 4), NEXT, ('tent {1} is the "..."', 3))


def wide(n):
    """A number as the Japanese captions and names write it, in full-width digits."""
    return str(n).translate(str.maketrans("0123456789", "０１２３４５６７８９"))


def run(n):
    return Said(f"{wide(n)}人ずつ", ("{1} per tent", n))


def number_line(n):
    return Said(f"{wide(n)}人ずつの数直線", ("Number line, {1} per tent", n))


def number_line_shown(n):
    return Said(f"{wide(n)}人ずつの段に数直線を出す",
                ("Shows the number line of the {1}-per-tent row", n))


def move(n):
    return Said(f"{wide(n)}人ずつの移動", ("Move, {1} per tent", n))


def move_described(n):
    return Said(f"子どもが入るたびに、{wide(n)}人ずつの数直線の赤い目盛りを進める",
                ("Moves the red mark of the {1}-per-tent number line on with every child", n))


def tents(n):
    return Said(f"{wide(n)}人ずつのテント", ("Tents, {1} per tent", n))


def line_picture(n):
    return Said(f"数直線（{wide(n)}人ずつ）", ("Number line ({1} per tent)", n))


def line_described(n):
    return Said(f"青い線はテントの場所の数 {n}x、赤い目盛りは入った人数",
                ("The blue line is the places in the tents, {1}x; the red mark counts the "
                 "children who went in", n))


# What the lesson says (the desktop's notifications, the page's live region): the scene's
# coming, then the three-per-tent run's start, its four tents and its end.
SAID_SHOWN = Said("テントと18人の子どもが出ました。",
                  ("Here are the tents and {1} children. ", 18), sentence=True) + Said(
    "ボタンは「入り直し」になりました。", ('The button now says "{}". ', "Start again"))
SAID_THREE = [Said("子どもたちが一人ずつテントに入ります。",
                   "The children go into the tents one by one. ", sentence=True)] + [
    Said(f"{k}つ目のテントに3人が入りました。", ("Tent {1} is full: {2} children. ", k, 3),
         sentence=True) if k != 3 else
    Said(f"{k}つ目のテント（・・・）に3人が入りました。",
         ("Tent {1} (...) is full: {2} children. ", k, 3), sentence=True)
    for k in range(1, 5)] + [
    Said("テントは4つ、6人があまりました。子どもは18人。3×4+6で18人。",
         ("{1} tents, and {2} children left over. ", 4, 6), ("{1} children: ", 18),
         ("{2} × {3} + {4} = {1}", 18, 3, 4, 6), ". ", sentence=True)]
# The page's last sentence, once 終了 has ended the lesson.
SAID_ENDED = Said("授業は終わりました。もう一度始めるには、ページを再読み込みしてください。",
                  "The lesson has ended. To start again, reload the page.", sentence=True)
# The page's credit line below the lesson, its link to the help, as a screen reader reads
# it at load.
CREDIT_LINK = Said("ヘルプ", "help")
CREDIT = Said("文字は Tent Lesson Gothic（IPAPGothic の一部、IPA Font License v1.0、"
              "クレジット：CITPC）。ライセンスはヘルプにあります。",
              ("The lettering is Tent Lesson Gothic (part of IPAPGothic, IPA Font License "
               "v1.0, credit: CITPC). Its licence is in the {1}.", "help"))
SHOWN = SAID_SHOWN("ja")
THREE_ENDS = SAID_THREE[-1]("ja")
CHILDREN = Said("１８人の子ども", ("{1} children", 18))
SPEEDS = Said("速度の一覧", "Speeds")

# element, role, name (one, or one per screen), description (the same; None: whatever the
# lesson has said last), states on the four screens, editions ("web", "desktop").
BOTH = ("web", "desktop")
ROWS = [
    ("Form1", "window", TITLE, "", ("", "", "", ""), BOTH),
    # The page's title label is its heading; the desktop's window has its title.
    ("Label1", "heading", HEADING, "", ("", "", "", ""), ("web",)),
    ("Command1", "button",
     (Said("スタート", "Start"),) + (Said("入り直し", "Start again"),) * 3, START,
     ("", "", "disabled", ""), BOTH),
    ("Command2", "button", Said("終了", "Quit"), Said("授業を終える", "Ends the lesson"),
     ("", "", "", ""), BOTH),
    ("Command3", "button", run(3),
     Said("子どもたちが３人ずつ小さいテントに入る",
          ("The children go into the small tents, {1} to a tent", 3)),
     ("-", "", "disabled", "disabled"), BOTH),
    ("Command4", "button", run(5),
     Said("子どもたちが５人ずつ大きいテントに入る",
          ("The children go into the large tents, {1} to a tent", 5)),
     ("-", "", "disabled", "disabled"), BOTH),
    ("Check1(0)", "check box", number_line(3), number_line_shown(3),
     ("-", "checked", "checked disabled", "checked"), BOTH),
    ("Check1(1)", "check box", move(3), move_described(3),
     ("-", "checked", "checked disabled", "checked"), BOTH),
    ("Check2(0)", "check box", number_line(5), number_line_shown(5),
     ("-", "", "disabled", ""), BOTH),
    ("Check2(1)", "check box", move(5), move_described(5), ("-", "", "disabled", ""), BOTH),
    ("Combo1", "combo box", Said("速度", "Speed"),
     Said("一歩ごとの待ち時間（百分の一秒）。大きいほどゆっくり",
          "The wait at every step, in hundredths of a second. Larger is slower"),
     ("", "", "", ""), BOTH),
    ("Combo1.list", "list", SPEEDS, "", ("-", "-", "-", "-"), ("web",)),
    ("Combo1.drop", "button", Said("速度の一覧を開く", "Open the speeds"), "",
     ("", "", "", ""), ("web",)),
    # The page's own buttons in the margin beside the lesson: full screen (the desktop has
    # F11) and the help (the desktop opens it by F1).
    ("full-screen", "button", Said("全画面表示", "Full screen"), "", ("", "", "", ""),
     ("web",)),
    ("help-button", "button", Said("ヘルプ", "Help"), "", ("", "", "", ""), ("web",)),
    # The page's tool that opens the dialog 「問題の設定」, disabled while a run plays (the
    # desktop opens the dialog from its menu).
    ("problem-button", "button", Said("問題", "Problem"),
     Said("「問題の設定」を開き、授業の文章題の数を決めます（動いている間は使えません）",
          'Opens "Problem settings", to set the numbers of the lesson\'s word problem (not '
          'while the children move)'),
     ("", "", "disabled", ""), ("web",)),
    # The list of the languages the lesson speaks, each by its own name.
    ("language", "combo box", Said("言語", "Language"), "", ("", "", "", ""), ("web",)),
    # Its hold and step buttons, there while a run plays; the desktop holds and steps by keys.
    ("tool-hold", "button", Said("一時停止", "Pause"), "", ("-", "-", "", "-"), ("web",)),
    ("tool-step", "button", Said("１歩進める", "Step"), "", ("-", "-", "", "-"), ("web",)),
    # The lesson's sentences are said elsewhere (the page's live region, the desktop's
    # notifications): the scene box keeps what it holds.
    ("gamen", "group", Said("テントの場面", "Tent scene"), SCENE, ("-", "", "", ""), BOTH),
    ("Image1", "picture", Said("テントと子どもたちの絵", "Picture of tents and children"),
     Said("授業の表紙", "The lesson's title page"), ("", "-", "-", "-"), BOTH),
    ("tents.three", "picture", tents(3), THREE_TENTS, ("-", "", "", ""), BOTH),
    ("numberline.three", "picture", line_picture(3), line_described(3), ("-", "", "", ""),
     BOTH),
    ("tents.five", "picture", tents(5), FIVE_TENTS, ("-", "", "", ""), BOTH),
    ("numberline.five", "picture", line_picture(5), line_described(5), ("-", "-", "-", "-"),
     BOTH),
    # After the three-per-tent run every child is in a tent or a red marker.
    ("children", "picture", CHILDREN,
     Said("テントに入るのを待つ子どもたち", "The children waiting to go into the tents"),
     ("-", "", "", "-"), BOTH),
]


def rows(language):
    """The table in the language: ROWS with every text as the lesson gives it there."""
    return [(element, role, said_in(language, name), said_in(language, description), states,
             editions) for element, role, name, description, states, editions in ROWS]


def _at(value, k):
    return value[k] if isinstance(value, tuple) else value


def expected(screen, edition, language="ja"):
    """The rows of one screen in the language: (element, role, name, description, states) of
    what is there."""
    k = SCREENS.index(screen)
    out = []
    for element, role, name, description, states, editions in rows(language):
        if edition in editions and states[k] != "-":
            out.append((element, role, _at(name, k), _at(description, k),
                        frozenset(states[k].split())))
    return out


def judge(screen, edition, found, language="ja"):
    """Compares what an edition's tree gives (dicts of role, name, description and states,
    the roles already the table's, only nodes of the table's roles) with the table; returns
    the mismatches, and the table of what was found as text for the report."""
    wrong = []
    left = list(found)
    for element, role, name, description, states in expected(screen, edition, language):
        hits = [n for n in left if n["role"] == role and n["name"] == name]
        if len(hits) != 1:
            wrong.append(f"{element}: {len(hits)} {role} named {name!r}")
            continue
        n = hits[0]
        left.remove(n)
        if description is not None and n["description"] != description:
            wrong.append(f"{element}: description {n['description']!r}, not {description!r}")
        if n["states"] != states:
            wrong.append(f"{element}: states {sorted(n['states'])}, not {sorted(states)}")
    for n in left:
        wrong.append(f"one {n['role']} too many: {n['name']!r} ({n['description']!r})")
    lines = [f"    {n['role']:<10} {n['name']:<14} {' '.join(sorted(n['states'])) or '-':<17} "
            f"{n['description']}" for n in found]
    return wrong, "\n".join(lines)


def check(screen, edition, found, log, language="ja"):
    wrong, table = judge(screen, edition, found, language)
    log(f"  {edition}, {screen}, {language}:\n{table}")
    if wrong:
        raise Failure(f"the accessibility tree on the {screen} screen: " + "; ".join(wrong))


def poll(app, screen, edition, tree, log, deadline, language="ja"):
    """Reads tree() until it matches the screen's rows (a tree may follow the window a
    moment late) or the deadline passes."""
    import time
    end = time.monotonic() + deadline
    while True:
        found = tree()
        wrong, _ = judge(screen, edition, found, language)
        if not wrong or time.monotonic() > end:
            return check(screen, edition, found, log, language)
        app.check_alive()
        time.sleep(0.1)


def start_slowly(app):
    """Starts the three-per-tent run at "100", a second a step, so that what is read in the
    middle of the run is read there; returns at its first step. " 1" then ends it quickly."""
    import lesson_e2e as e2e
    e2e.set_speed(app, "100")
    before = app.shot()
    e2e.press(app, "three")
    app.wait_for("the run's first step", e2e.stepped_from(before))


def walk_screens(app, edition, tree, log, deadline, on_screen=None, language="ja"):
    """Plays the table's four screens on app, a window or a page driven as the end-to-end
    cases drive it, in the language it speaks, and checks tree() on each; on_screen(name)
    runs once a screen is seen."""
    import lesson_e2e as e2e
    ticked = ["Check1(0)", "Check1(1)"]
    steps = []

    def seen(screen):
        poll(app, screen, edition, tree, log, deadline, language)
        steps.append(screen)
        if on_screen:
            on_screen(screen)

    seen("title")
    e2e.fresh_scene(app)
    for name in ticked:
        e2e.tick(app, name)
    app.wait_for("both boxes of ３人ずつ ticked", e2e.judge(
        {**e2e.scene(upper="moving"), **e2e.controls("enabled", "enabled",
                                                     e2e.ticks(ticked, "enabled"))}))
    seen("scene")
    start_slowly(app)
    seen("run")
    e2e.set_speed(app, " 1")
    app.wait_for("the run's end", e2e.judge(
        {**e2e.scene(**e2e.RUNS["three"]["after"], upper="moved"),
         **e2e.controls("enabled", "disabled", e2e.ticks(ticked, "enabled"))}))
    seen("after")
    return steps
