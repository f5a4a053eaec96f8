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
"disabled" and "checked" as they apply ("" for neither)."""

from xsession import Failure

TITLE = "１次方程式の利用 (Tessol)"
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

START = "テントと子どもたちを出す。入り直しでは子どもたちを元の場所に戻す"
SCENE = ("上の段に３人用の小さいテント、下の段に５人用の大きいテント、右に１８人の子どもたち。"
         "「・・・」は、かいていないテントの代わり")
SHOWN = "テントと18人の子どもが出ました。ボタンは「入り直し」になりました。"
THREE_ENDS = "テントは4つ、6人があまりました。子どもは18人。3×4+6で18人。"
MOVE = "子どもが入るたびに、{}の数直線の赤い目盛りを進める"

# element, role, name (one, or one per screen), description (the same; None: whatever the
# lesson has said last), states on the four screens, editions ("web", "desktop").
BOTH = ("web", "desktop")
ROWS = [
    ("Form1", "window", TITLE, "", ("", "", "", ""), BOTH),
    # The page's title label is its heading; the desktop's window has its title.
    ("Label1", "heading", "１次方程式の利用", "", ("", "", "", ""), ("web",)),
    ("Command1", "button", ("スタート", "入り直し", "入り直し", "入り直し"), START,
     ("", "", "disabled", ""), BOTH),
    ("Command2", "button", "終了", "授業を終える", ("", "", "", ""), BOTH),
    ("Command3", "button", "３人ずつ", "子どもたちが３人ずつ小さいテントに入る",
     ("-", "", "disabled", "disabled"), BOTH),
    ("Command4", "button", "５人ずつ", "子どもたちが５人ずつ大きいテントに入る",
     ("-", "", "disabled", "disabled"), BOTH),
    ("Check1(0)", "check box", "３人ずつの数直線", "３人ずつの段に数直線を出す",
     ("-", "checked", "checked disabled", "checked"), BOTH),
    ("Check1(1)", "check box", "３人ずつの移動", MOVE.format("３人ずつ"),
     ("-", "checked", "checked disabled", "checked"), BOTH),
    ("Check2(0)", "check box", "５人ずつの数直線", "５人ずつの段に数直線を出す",
     ("-", "", "disabled", ""), BOTH),
    ("Check2(1)", "check box", "５人ずつの移動", MOVE.format("５人ずつ"),
     ("-", "", "disabled", ""), BOTH),
    ("Combo1", "combo box", "速度", "一歩ごとの待ち時間（百分の一秒）。大きいほどゆっくり",
     ("", "", "", ""), BOTH),
    ("Combo1.list", "list", "速度の一覧", "", ("-", "-", "-", "-"), ("web",)),
    ("Combo1.drop", "button", "速度の一覧を開く", "", ("", "", "", ""), ("web",)),
    # The page's own buttons in the margin beside the lesson: full screen (the desktop has
    # F11) and the help (the desktop opens it by F1).
    ("full-screen", "button", "全画面表示", "", ("", "", "", ""), ("web",)),
    ("help-button", "button", "ヘルプ", "", ("", "", "", ""), ("web",)),
    # The page's tool that opens the dialog 「問題の設定」, disabled while a run plays (the
    # desktop opens the dialog from its menu).
    ("problem-button", "button", "問題",
     "「問題の設定」を開き、授業の文章題の数を決めます（動いている間は使えません）",
     ("", "", "disabled", ""), ("web",)),
    # The list of the languages the lesson speaks, each by its own name.
    ("language", "combo box", "言語", "", ("", "", "", ""), ("web",)),
    # Its hold and step buttons, there while a run plays; the desktop holds and steps by keys.
    ("tool-hold", "button", "一時停止", "", ("-", "-", "", "-"), ("web",)),
    ("tool-step", "button", "１歩進める", "", ("-", "-", "", "-"), ("web",)),
    # The lesson's sentences are said elsewhere (the page's live region, the desktop's
    # notifications): the scene box keeps what it holds.
    ("gamen", "group", "テントの場面", SCENE, ("-", "", "", ""), BOTH),
    ("Image1", "picture", "テントと子どもたちの絵", "授業の表紙", ("", "-", "-", "-"), BOTH),
    ("tents.three", "picture", "３人ずつのテント",
     "小さいテントが４つ。３つ目は「・・・」。右はあまった子どもの場所", ("-", "", "", ""), BOTH),
    ("numberline.three", "picture", "数直線（３人ずつ）",
     "青い線はテントの場所の数 3x、赤い目盛りは入った人数", ("-", "", "", ""), BOTH),
    ("tents.five", "picture", "５人ずつのテント", "大きいテントが４つ。３つ目は「・・・」",
     ("-", "", "", ""), BOTH),
    ("numberline.five", "picture", "数直線（５人ずつ）",
     "青い線はテントの場所の数 5x、赤い目盛りは入った人数", ("-", "-", "-", "-"), BOTH),
    # After the three-per-tent run every child is in a tent or a red marker.
    ("children", "picture", "１８人の子ども", "テントに入るのを待つ子どもたち",
     ("-", "", "", "-"), BOTH),
]


def _at(value, k):
    return value[k] if isinstance(value, tuple) else value


def expected(screen, edition):
    """The rows of one screen: (element, role, name, description, states) of what is there."""
    k = SCREENS.index(screen)
    out = []
    for element, role, name, description, states, editions in ROWS:
        if edition in editions and states[k] != "-":
            out.append((element, role, _at(name, k), _at(description, k),
                        frozenset(states[k].split())))
    return out


def judge(screen, edition, found):
    """Compares what an edition's tree gives (dicts of role, name, description and states,
    the roles already the table's, only nodes of the table's roles) with the table; returns
    the mismatches, and the table of what was found as text for the report."""
    wrong = []
    left = list(found)
    for element, role, name, description, states in expected(screen, edition):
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
    rows = [f"    {n['role']:<10} {n['name']:<14} {' '.join(sorted(n['states'])) or '-':<17} "
            f"{n['description']}" for n in found]
    return wrong, "\n".join(rows)


def check(screen, edition, found, log):
    wrong, rows = judge(screen, edition, found)
    log(f"  {edition}, {screen}:\n{rows}")
    if wrong:
        raise Failure(f"the accessibility tree on the {screen} screen: " + "; ".join(wrong))


def poll(app, screen, edition, tree, log, deadline):
    """Reads tree() until it matches the screen's rows (a tree may follow the window a
    moment late) or the deadline passes."""
    import time
    end = time.monotonic() + deadline
    while True:
        found = tree()
        wrong, _ = judge(screen, edition, found)
        if not wrong or time.monotonic() > end:
            return check(screen, edition, found, log)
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


def walk_screens(app, edition, tree, log, deadline, on_screen=None):
    """Plays the table's four screens on app, a window or a page driven as the end-to-end
    cases drive it, and checks tree() on each; on_screen(name) runs once a screen is seen."""
    import lesson_e2e as e2e
    ticked = ["Check1(0)", "Check1(1)"]
    steps = []

    def seen(screen):
        poll(app, screen, edition, tree, log, deadline)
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
