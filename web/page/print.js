// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// Printing: the style sheet scales the lesson to the sheet (style.css, @media print), and
// needs the lesson's size for it, which is the program's: it is handed over here as the
// lesson shows, in CSS pixels at scale 1. Nothing else of printing needs a script.
'use strict';

document.addEventListener('tent-shown', () => {
  const lesson = document.getElementById('lesson');
  const root = document.documentElement.style;
  root.setProperty('--lesson-width', `${lesson.offsetWidth}px`);
  root.setProperty('--lesson-height', `${lesson.offsetHeight}px`);
}, { once: true });
