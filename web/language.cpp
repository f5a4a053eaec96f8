// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The page's language, at the page's edge: the page gives what it is asked for (its address,
// the browser's languages), the core picks, and words the page's own parts round the lesson:
// its margin, the help's heading, the credit line and the language tool's list.
#include "language.h"

#include "scene/accessible.h"
#include "scene/menu.h"
#include "text/catalogue.h"
#include "text/frame.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

using emscripten::val;

namespace web {

void speakAskedLanguage()
{
    std::vector<std::string> asked;
    const val address = val::global("URLSearchParams").new_(val::global("location")["search"]);
    if (address.call<bool>("has", std::string("lang")))
        asked.push_back(address.call<std::string>("get", std::string("lang")));
    const val browser = val::global("navigator")["languages"];
    if (!browser.isUndefined() && !browser.isNull())
        for (unsigned i = 0, n = browser["length"].as<unsigned>(); i < n; ++i)
            asked.push_back(browser[i].as<std::string>());
    text::setLanguage(text::pick(asked));
    val::global("document")["documentElement"].set("lang", std::string(text::language()));
}

namespace {

std::string say(text::Text t) { return std::string(text::tr(t)); }

// The page's own texts in the lesson's language, by the part of the page they go to.
val frameTexts()
{
    using namespace text::frame;
    using scene::Command;
    val t = val::object();
    t.set("margin", say(kMargin));
    t.set("hold", std::string(scene::labelOf(Command::HoldOrResume, false)));
    t.set("resume", std::string(scene::labelOf(Command::HoldOrResume, true)));
    t.set("step", say(kStepTool));
    t.set("fullScreen", std::string(scene::labelOf(Command::FullScreen, false)));
    t.set("leaveFullScreen", say(kLeaveFullScreen));
    t.set("help", std::string(scene::labelOf(Command::Help, false)));
    t.set("helpHeading", say(kHelpHeading));
    t.set("close", say(kClose));
    t.set("credit", say(kCredit));
    t.set("creditLink", say(kCreditLink));
    t.set("ended", say(scene::kSentences.ended));
    t.set("broke", say(kNoticeBroke));
    t.set("languageTool", say(kLanguageTool));
    return t;
}

// The languages there are, each by its own name, in the catalogues' order, the lesson's
// marked: [{code: "ja", name: "日本語", chosen: true}, {code: "en", name: "English"}].
val languageList()
{
    val list = val::array();
    for (std::string_view code : text::languages()) {
        val l = val::object();
        l.set("code", std::string(code));
        l.set("name", std::string(text::trIn(code, text::frame::kLanguageName)));
        l.set("chosen", code == text::language());
        list.call<void>("push", l);
    }
    return list;
}

} // namespace

EMSCRIPTEN_BINDINGS(tent_language)
{
    emscripten::function("frameTexts", &frameTexts);
    emscripten::function("languages", &languageList);
}

} // namespace web
