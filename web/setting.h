// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

namespace web {

// Makes the problem the page's address asks for (?a=4&b=3&c=6&d=-1) the one played, as the
// core reads and checks it; a problem it cannot play leaves the default, and the page's
// dialog 「問題の設定」 then tells the teacher why. Called before the form is built, which
// takes its scene from the problem played.
void playLinkedProblem();

} // namespace web
