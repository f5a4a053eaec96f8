// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The page's own parts round the lesson, worded by the program in the lesson's language: the
// margin's tools, the help's heading, the credit line and the notices; and the language tool,
// which opens the page anew at its address with ?lang= of the language chosen.
'use strict';

var TentFrame = (() => {
  const { el } = TentDom;
  let texts = {};

  // The notices were put into the page in every language, for a page whose program cannot
  // run; once it runs, they are in its language alone.
  function keepNoticesIn(language) {
    for (const p of document.querySelectorAll('.notice p[lang]:not(.detail)')) {
      if (p.lang !== language) p.remove();
    }
  }

  // The list of languages, each by its own name: its width is the widest name's whichever is
  // chosen, so the margin keeps its shape from one language to another.
  function setUpLanguages(languages) {
    const tool = document.getElementById('language');
    tool.hidden = languages.length < 2;
    tool.setAttribute('aria-label', texts.languageTool);
    tool.replaceChildren(...languages.map((l) => {
      const option = el('option', { value: l.code, lang: l.code });
      option.textContent = l.name;
      option.selected = l.chosen;
      return option;
    }));
    tool.addEventListener('change', () => TentDom.reopenWith({ lang: tool.value }));
  }

  return {
    // Words the page's parts; called as the program builds the lesson, before it is fitted.
    apply(lesson) {
      texts = lesson.frameTexts();
      const byId = (id) => document.getElementById(id);
      byId('tools').setAttribute('aria-label', texts.margin);
      const hold = byId('tool-hold');
      Object.assign(hold.dataset, { hold: texts.hold, resume: texts.resume });
      hold.setAttribute('aria-label', texts.hold);
      byId('tool-step').setAttribute('aria-label', texts.step);
      byId('help-button').textContent = texts.help;
      byId('about-title').textContent = texts.helpHeading;
      byId('about-close').textContent = texts.close;
      const credit = byId('credit');
      const link = credit.querySelector('a');
      link.textContent = texts.creditLink;
      const [before, after = ''] = texts.credit.split('{1}');
      credit.replaceChildren(before, link, after);
      keepNoticesIn(document.documentElement.lang);
      setUpLanguages(lesson.languages());
    },
    // A text of the page's own parts ("fullScreen", "leaveFullScreen" …).
    text: (key) => texts[key],
  };
})();
