// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The problem of the page's address and the page's dialog 「問題の設定」, at the page's edge:
// the page gives the numbers as they stand in its address or its fields, the core reads and
// checks them, words everything the dialog shows and writes the address of a problem.
#include "setting.h"

#include "problem/setting.h"
#include "scene/description.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <string>
#include <string_view>
#include <utility>

using emscripten::val;

namespace web {

namespace {

// The names of the address's numbers, in the order of problem::kFields: ?a=4&b=3&c=6&d=-1.
constexpr std::array<const char*, 4> kLinkNames{"a", "b", "c", "d"};

// What the address asked for, when it was not played: the notice, and its numbers as they
// stood, which the dialog opens with for the teacher to put right.
std::string linkNotice;
std::array<std::string, 4> linkNumbers;

// The four numbers as the core reads them: "4,3,6,-1".
std::string writtenOf(const std::array<std::string, 4>& numbers)
{
    std::string out;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        out += (i ? "," : "") + numbers[i];
    return out;
}

// The numbers of the dialog's fields, a..d, as the page passes them: each field's text.
std::array<std::string, 4> numbersOf(const val& fields)
{
    std::array<std::string, 4> n;
    for (std::size_t i = 0; i < n.size(); ++i)
        n[i] = fields[i].as<std::string>();
    return n;
}

val previewOf(const val& fields)
{
    const problem::Preview p = problem::preview(writtenOf(numbersOf(fields)));
    val v = val::object();
    v.set("playable", p.playable);
    v.set("sentence", p.sentence);
    v.set("reason", p.reason);
    v.set("answer", p.answer);
    return v;
}

// The address's part for the fields' problem, {a: "4", b: "3", c: "6", d: "-1"}; null for
// numbers that cannot be played.
val linkOf(const val& fields)
{
    const problem::Asked asked = problem::ask(writtenOf(numbersOf(fields)));
    if (!asked.notice.empty())
        return val::null();
    val link = val::object();
    const std::array<int, 4> n = problem::numbersOf(asked.problem);
    for (std::size_t i = 0; i < n.size(); ++i)
        link.set(kLinkNames[i], std::to_string(n[i]));
    return link;
}

// Everything the dialog shows but the preview: its texts, the tool's, each field with its
// name in the address, its label, range and unit and the problem played's number; and for
// an address whose problem was not played, the notice and the numbers as the address gave
// them (null otherwise).
val setting()
{
    const problem::Texts& t = problem::kTexts;
    val texts = val::object();
    const std::pair<const char*, text::Text> named[] = {
        {"title", t.title},
        {"intro", t.intro},
        {"accept", t.accept},
        {"cancel", t.cancel},
        {"showAnswer", t.showAnswer},
        {"hideAnswer", t.hideAnswer},
        {"tool", t.tool},
        {"toolDescription", t.toolDescription},
    };
    for (const auto& [key, text] : named)
        texts.set(key, std::string(text::tr(text)));
    const std::array<int, 4> played = problem::numbersOf(scene::current().problem);
    val fields = val::array();
    for (std::size_t i = 0; i < problem::kFields.size(); ++i) {
        const problem::Field& f = problem::kFields[i];
        val field = val::object();
        field.set("name", std::string(kLinkNames[i]));
        field.set("label", std::string(text::tr(f.label)));
        field.set("least", f.least);
        field.set("most", f.most);
        field.set("unit", std::string(text::tr(f.unit)));
        field.set("value", std::to_string(played[i]));
        fields.call<void>("push", field);
    }
    val v = val::object();
    v.set("texts", texts);
    v.set("fields", fields);
    v.set("notice", linkNotice);
    val linked = val::null();
    if (!linkNotice.empty()) {
        linked = val::array();
        for (const std::string& n : linkNumbers)
            linked.call<void>("push", n);
    }
    v.set("linked", linked);
    return v;
}

EMSCRIPTEN_BINDINGS(tent_setting)
{
    emscripten::function("problemSetting", &setting);
    emscripten::function("problemPreview", &previewOf);
    emscripten::function("problemLink", &linkOf);
}

} // namespace

void playLinkedProblem()
{
    const val search = val::global("URLSearchParams").new_(val::global("location")["search"]);
    bool given = false;
    std::array<std::string, 4> numbers;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const val n = search.call<val>("get", std::string(kLinkNames[i]));
        given = given || !n.isNull();
        numbers[i] = n.isNull() ? "" : n.as<std::string>();
    }
    if (!given)
        return;
    const problem::Asked asked = problem::ask(writtenOf(numbers));
    scene::setProblem(asked.problem);
    linkNotice = asked.notice;
    linkNumbers = numbers;
}

} // namespace web
