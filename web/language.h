// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
#pragma once

namespace web {

// Makes the lesson speak the language the page is asked for: the address's ?lang=en first,
// then the browser's languages in their order, then Japanese, as the core picks among its
// catalogues; the page's <html lang> follows. Called before anything is worded.
void speakAskedLanguage();

} // namespace web
