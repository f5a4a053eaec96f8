// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

// The texts of what each edition puts round the lesson: the page's margin, credit line and
// notices, the help's titles, and what the desktop program says when it cannot start.
//
// The page's notices for a lesson that could not start show before the program runs, or
// where it cannot run at all: the page is built with each of them in every language of the
// catalogues, found there by its context "notice-…" (web/tools/assemble.py).

#include "text/catalogue.h"

namespace text::frame {

// The help: the page's dialog heading, the desktop's window title, and the button that
// closes the page's.
inline constexpr Text kHelpHeading = N_("ヘルプ・このプログラムについて");
inline constexpr Text kHelpWindowTitle = N_("ヘルプ — １次方程式の利用");
inline constexpr Text kClose = N_("閉じる");

// The page's margin of tools, as a screen reader names it, and the tools' names that the
// window's menu does not have (the menu's are in scene/menu.h).
inline constexpr Text kMargin = NC_("margin", "操作");
inline constexpr Text kStepTool = NC_("tool", "１歩進める");
inline constexpr Text kLeaveFullScreen = N_("全画面表示を終了");
// The language tool: its name, and each language's own name for itself, which the tool lists.
inline constexpr Text kLanguageTool = NC_("tool", "言語");
// TRANSLATORS: the name of your language in your language: "English", "Français".
inline constexpr Text kLanguageName = NC_("language-name", "日本語");

// The credit line under the page: {1} is the link to the help's part on the font.
// TRANSLATORS: {1} is a link whose text is the translation of 「ヘルプ」 (context "credit").
inline constexpr Text kCredit =
    N_("文字は Tent Lesson Gothic（IPAPGothic の一部、IPA Font "
       "License v1.0、クレジット：CITPC）。ライセンスは{1}にあります。");
inline constexpr Text kCreditLink = NC_("credit", "ヘルプ");

// What the page says when the lesson cannot start or stops half-way.
inline constexpr Text kNoticeFile =
    NC_("notice-file",
        "授業を始められませんでした。フォルダー版は、ファイルとして開くとブラウザーがプロ"
        "グラムを読み込みません。1 ファイル版（tent-lesson.html）を開くか、フォルダーを "
        "Web サーバーから開いてください。");
inline constexpr Text kNoticeWasm =
    NC_("notice-wasm", "授業を始められませんでした。このブラウザーは WebAssembly を使えません。新し"
                       "いブラウザー（Chrome、Edge、Firefox、Safari）で開いてください。");
inline constexpr Text kNoticeOther = NC_(
    "notice-other", "授業を始められませんでした。ページを再読み込みしてください。直らないときは"
                    "、1 ファイル版（tent-lesson.html）を開くか、Web サーバーから開いてください。");
inline constexpr Text kNoticeBroke = NC_(
    "notice-broke", "授業が途中で止まりました。ページのプログラムでエラーが起きました。ページを再"
                    "読み込みすると、初めから始められます。");
inline constexpr Text kNoticeScript = NC_("notice-script", "この授業には JavaScript が必要です。");

// The desktop program's start without a window, each ending the program.
// TRANSLATORS: {1} is the display's name, such as "wayland-0".
inline constexpr Text kNoWayland =
    N_("tent-lesson: Wayland のディスプレイ「{1}」を開けません。授業のウィンドウを表示するには、"
       "デスクトップのセッションが必要です。");
// TRANSLATORS: {1} is the display's name, such as ":0".
inline constexpr Text kNoDisplay =
    N_("tent-lesson: ディスプレイ「{1}」を開けません。授業のウィンドウを表示するには、デスクトップ"
       "のセッションが必要です。");
inline constexpr Text kNoDisplaySet =
    N_("tent-lesson: ディスプレイを開けません（DISPLAY が設定されていません）。授業のウィンドウを"
       "表示するには、デスクトップのセッションが必要です。");
// Followed by what Qt said, in its own words.
inline constexpr Text kQtFailed = N_("tent-lesson: Qt がウィンドウを開けません：");

} // namespace text::frame
