// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The help, beside the lesson: what it is and how to use it in class, the keys, the
// version, the licence and the notices of what the page carries, all from the program (the
// core's one text for every edition), shown in a dialog that the margin's ヘルプ button and
// the credit line open. Escape, 閉じる or a tap on the backdrop close it, and the focus goes
// back where it was.
'use strict';

var TentAbout = (() => {
  const dialog = document.getElementById('about');
  const content = document.getElementById('about-content');
  let opener = null;
  let toPutBack = false;

  const el = (tag, attrs = {}, text = null) => {
    const n = document.createElement(tag);
    for (const [k, v] of Object.entries(attrs)) n.setAttribute(k, v);
    if (text !== null) n.textContent = text;
    return n;
  };

  // The parts as the program gives them: paragraphs one a line, keys as rows, a licence as
  // it stands, its line breaks kept.
  function fill(parts) {
    content.replaceChildren();
    for (const part of parts) {
      const section = el('section', { id: `about-${part.id}`, 'aria-labelledby': `about-${part.id}-h` });
      section.append(el('h2', { id: `about-${part.id}-h` }, part.heading));
      for (const line of part.text.split('\n').filter((l) => l)) section.append(el('p', {}, line));
      if (part.keys.length) {
        const table = el('table', { class: 'keys' });
        for (const [keys, action] of part.keys) {
          const row = el('tr');
          row.append(el('th', { scope: 'row' }, keys), el('td', {}, action));
          table.append(row);
        }
        section.append(table);
      }
      if (part.licence) section.append(el('pre', { class: 'licence', lang: 'en' }, part.licence));
      content.append(section);
    }
  }

  function open(partId) {
    if (!dialog.isConnected || dialog.open || !content.childElementCount) return;
    opener = document.activeElement;
    toPutBack = true;
    dialog.showModal();
    const part = partId && document.getElementById(`about-${partId}`);
    content.scrollTop = part ? part.offsetTop - content.offsetTop : 0;
    content.focus();
  }

  dialog.addEventListener('close', () => {
    // Once per opening, and not while open again: a browser may hold a closing's event back
    // until a later closing (chromium, when a key reopened it first), then fire them all.
    if (dialog.open || !toPutBack) return;
    toPutBack = false;
    // Back to where the focus was, unless that is gone or off (a run's button meanwhile).
    const back = opener && opener.isConnected && !opener.disabled && opener.offsetParent !== null
      ? opener : document.getElementById('help-button');
    opener = null;
    if (back) back.focus();
  });
  // A tap on the dark backdrop round the help closes it, as Escape does: the click then
  // falls on the dialog itself, at a point outside its box. A press that began on the help
  // (a drag selecting its text, let go past its edge) closes nothing.
  const outside = (e) => {
    if (e.target !== dialog) return false;
    const r = dialog.getBoundingClientRect();
    return e.clientX < r.left || e.clientX >= r.right || e.clientY < r.top || e.clientY >= r.bottom;
  };
  let pressedOutside = false;
  dialog.addEventListener('pointerdown', (e) => { pressedOutside = outside(e); });
  dialog.addEventListener('click', (e) => {
    if (pressedOutside && outside(e)) dialog.close();
    pressedOutside = false;
  });
  document.getElementById('help-button').addEventListener('click', () => open());
  document.addEventListener('click', (e) => {
    const link = e.target.closest && e.target.closest('a[href^="#about-"]');
    if (!link) return;
    e.preventDefault();
    open(link.getAttribute('href').slice('#about-'.length));
  });
  // The program's text is there once it has started; after its end, or a start that
  // failed, nothing of it, the help included, takes input any more.
  document.addEventListener('tent-shown', () => {
    fill(Module.help());
    // Not shown: what a screen reader says of the dialog as it opens.
    document.getElementById('about-guide').textContent = Module.helpGuide();
  }, { once: true });
  for (const type of ['tent-ended', 'tent-failed']) {
    document.addEventListener(type, () => {
      if (dialog.open) dialog.close();
      dialog.remove();
      document.getElementById('tools')?.remove();
    });
  }

  return { open, isOpen: () => dialog.open };
})();
