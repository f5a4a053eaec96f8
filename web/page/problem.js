// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The dialog 「問題の設定」, which the margin's tool 問題 opens: four numbers, a live preview of
// the word problem they make (or why it cannot be played), its answer only on request, and
// この問題にする, which opens the page anew at the address of that problem, the address a
// teacher keeps as a bookmark. The program words every text, reads and checks the numbers
// as they are typed and writes the address's part: the page only lays them out. A link
// whose problem could not be played opens the dialog at once, saying why, with the link's
// numbers in the fields to be put right.
'use strict';

var TentProblem = (() => {
  const dialog = document.getElementById('problem');
  const form = document.getElementById('problem-form');
  const tool = document.getElementById('problem-button');
  const preview = document.getElementById('problem-preview');
  const answer = document.getElementById('problem-answer');
  const showAnswer = document.getElementById('problem-show-answer');
  const accept = document.getElementById('problem-accept');
  let texts = null;
  let fields = []; // the number fields, a to d
  let played = []; // the problem played, as the fields show it
  let answerShown = false;
  let opener = null;
  let toPutBack = false;

  const numbers = () => fields.map((f) => f.value);

  // The preview and what the buttons allow follow the numbers as they stand, asked of the
  // program at every change of a field, whatever the field holds (a field of numbers gives
  // an empty text for what is no number).
  function update() {
    const p = Module.problemPreview(numbers());
    preview.textContent = p.playable ? p.sentence : p.reason;
    preview.classList.toggle('reason', !p.playable);
    accept.disabled = !p.playable;
    showAnswer.disabled = !p.playable;
    const shown = answerShown && p.playable;
    answer.textContent = shown ? p.answer : '';
    answer.hidden = !shown;
    showAnswer.textContent = answerShown ? texts.hideAnswer : texts.showAnswer;
    showAnswer.setAttribute('aria-expanded', String(answerShown));
  }

  const el = (tag, attrs = {}, text = null) => {
    const n = document.createElement(tag);
    for (const [k, v] of Object.entries(attrs)) n.setAttribute(k, v);
    if (text !== null) n.textContent = text;
    return n;
  };

  function fill(setting) {
    texts = setting.texts;
    tool.textContent = texts.tool;
    document.getElementById('problem-button-about').textContent = texts.toolDescription;
    document.getElementById('problem-title').textContent = texts.title;
    document.getElementById('problem-intro').textContent = texts.intro;
    accept.textContent = texts.accept;
    document.getElementById('problem-cancel').textContent = texts.cancel;
    const notice = document.getElementById('problem-notice');
    notice.textContent = setting.notice;
    notice.hidden = !setting.notice;
    const box = document.getElementById('problem-fields');
    box.replaceChildren();
    fields = setting.fields.map((f) => {
      const id = `problem-${f.name}`;
      const input = el('input', { type: 'number', id, name: f.name, min: f.least, max: f.most,
                                  step: 1 });
      input.addEventListener('input', update);
      const row = el('div', { class: 'field' });
      row.append(el('label', { for: id }, f.label), input, el('span', { class: 'unit' }, f.unit));
      box.append(row);
      return input;
    });
    played = setting.fields.map((f) => f.value);
  }

  // Shows the dialog with the numbers given, the answer hidden, and the focus on the first
  // number, selected, so that what is typed takes its place.
  function show(values) {
    fields.forEach((f, k) => { f.value = values[k]; });
    answerShown = false;
    update();
    toPutBack = true;
    dialog.showModal();
    fields[0].focus();
    fields[0].select();
  }

  // Opens it on the problem played: what was typed before and cancelled is not kept.
  function open() {
    if (!dialog.isConnected || dialog.open || !texts || tool.disabled) return;
    opener = document.activeElement;
    show(played);
  }

  tool.addEventListener('click', () => open());
  showAnswer.addEventListener('click', () => {
    answerShown = !answerShown;
    update();
  });
  document.getElementById('problem-cancel').addEventListener('click', () => dialog.close());
  // この問題にする, or Enter in a field, while the numbers can be played: the page anew at
  // the problem's address, with whatever else the address asks (the tests' write log) kept.
  form.addEventListener('submit', (e) => {
    e.preventDefault();
    const link = Module.problemLink(numbers());
    if (!link) return;
    TentDom.reopenWith(link);
  });
  // A tap on the backdrop closes nothing, unlike the help's: it would throw away what was
  // typed. Escape and キャンセル close it, and the focus goes back to the tool; after the
  // dialog the page opened for a link, to where the lesson starts.
  dialog.addEventListener('close', () => {
    // Once per opening, and not while open again: a browser may hold a closing's event back
    // until a later closing (chromium, when a key reopened it first), then fire them all.
    if (dialog.open || !toPutBack) return;
    toPutBack = false;
    const back = opener && opener.isConnected && !opener.disabled && opener.offsetParent !== null
      ? opener : null;
    opener = null;
    if (back) back.focus();
    else TentView.focusStart();
  });

  document.addEventListener('tent-shown', () => {
    const setting = Module.problemSetting();
    fill(setting);
    if (setting.linked) show(setting.linked);
  }, { once: true });
  for (const type of ['tent-ended', 'tent-failed']) {
    document.addEventListener(type, () => {
      if (dialog.open) dialog.close();
      dialog.remove();
    });
  }

  return { open, isOpen: () => dialog.open };
})();
