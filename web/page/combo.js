// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The speed box: an editable field that keeps what is typed, with the list it drops down,
// and for a finger a larger area over its arrow.
'use strict';

var TentCombo = (() => {
  const { el, place, tell } = TentDom;

  // The text as the program receives it. A lone surrogate (half of a pair, typed or cut
  // off) becomes "?", as the desktop's conversion of its text to UTF-8 makes it; passed on
  // as it is, the binding's own conversion would join it with the next unit ("\uD800" and
  // "5" into U+10035). The field itself keeps it.
  const forProgram = (text) =>
    text.replace(/[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g, '?');

  // An editable text field that keeps exactly what is typed, with a button that drops down
  // the list. Up and Down in the field are handed to the program, which steps from the text
  // by the list's rule; that text, and a picked entry, are the only ones the page writes
  // into the field. While an input method composes, its keys and text are its own: the
  // program gets the text when it is committed, as the desktop's line edit gives it. To a
  // screen reader it is a combo box whose list, while open, has the entry the text stands
  // for as its active one. The arrow and the entries leave the focus where it is (a mouse
  // press on them does not take it): on a tablet, focusing the field would bring the
  // on-screen keyboard up over the lesson. Only a tap on the field itself is for typing.
  // `post` hands input to the program; `waiting(id)` tells whether input to the element
  // is still on its way.
  function makeCombo(info, s, post, waiting) {
    const n = el('div', { class: 'combo' });
    const listId = `${info.name}-list`;
    const field = el('input', { type: 'text', spellcheck: 'false', autocomplete: 'off',
                                maxlength: info.maxLength, role: 'combobox',
                                'aria-autocomplete': 'none', 'aria-expanded': 'false',
                                'aria-controls': listId });
    tell(field, info.accessible);
    field.value = s.text;
    const drop = el('button', { type: 'button', class: 'drop', tabindex: '-1',
                                'aria-controls': listId, 'aria-expanded': 'false' });
    tell(drop, info.dropAccessible);
    const list = el('ul', { class: 'list', role: 'listbox', id: listId, hidden: '' });
    tell(list, info.listAccessible);
    let entry = s.entry; // the entry the text stands for, as the program last told
    const options = [];
    const highlight = () => {
      options.forEach((li, k) => {
        li.setAttribute('aria-selected', String(k === entry));
        li.classList.toggle('current', k === entry);
      });
      if (!list.hidden && options[entry])
        field.setAttribute('aria-activedescendant', options[entry].id);
      else field.removeAttribute('aria-activedescendant');
    };
    let sent = field.value;
    const send = () => {
      sent = field.value;
      post({ id: info.id, text: forProgram(sent) });
    };
    const choose = (text) => {
      field.value = text;
      list.hidden = true;
      send();
    };
    // A click, not a press: one tap gives one click, whatever touch and mouse events it
    // makes on the way.
    const keepFocus = (e) => e.preventDefault();
    info.list.forEach((item, k) => {
      const li = el('li', { role: 'option', id: `${listId}-${k}`, 'aria-selected': 'false' });
      li.textContent = item;
      li.addEventListener('mousedown', keepFocus);
      li.addEventListener('click', () => choose(item));
      list.append(li);
      options.push(li);
    });
    // However the list opens or closes, a screen reader is told, and the entry is shown.
    new MutationObserver(() => {
      for (const c of [field, drop]) c.setAttribute('aria-expanded', String(!list.hidden));
      highlight();
    }).observe(list, { attributes: true, attributeFilter: ['hidden'] });
    // Some engines tell an input method's commit only by compositionend, others by an
    // input event after it as well.
    let committed = false;
    field.addEventListener('input', (e) => {
      if (!e.isComposing && !(committed && field.value === sent)) send();
      committed = false;
    });
    field.addEventListener('compositionend', () => {
      committed = true;
      if (field.value !== sent) send();
    });
    // A paste keeps as many of its first UTF-16 units as fit beside what it does not
    // replace, as the desktop's line edit cuts it (which may split a pair: the half kept
    // reaches the program as "?"), and one with no text still replaces the selection. The
    // browser's own limit would cut elsewhere.
    field.addEventListener('paste', (e) => {
      if (!e.clipboardData) return;
      e.preventDefault();
      const text = e.clipboardData.getData('text/plain');
      const kept = field.value.length - (field.selectionEnd - field.selectionStart);
      const cut = text.slice(0, Math.max(0, info.maxLength - kept));
      if (!cut && field.selectionStart === field.selectionEnd) return;
      if (document.execCommand('insertText', false, cut)) return;
      field.setRangeText(cut, field.selectionStart, field.selectionEnd, 'end');
      field.dispatchEvent(new InputEvent('input', { inputType: 'insertFromPaste', data: cut }));
    });
    field.addEventListener('keydown', (e) => {
      if (e.isComposing || e.keyCode === 229) return;
      if (e.key === 'ArrowDown' && e.altKey) {
        list.hidden = !list.hidden;
      } else if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
        // An open list stays open and its active entry follows the text the program writes.
        post({ id: info.id, step: e.key === 'ArrowDown' ? 1 : -1 });
      } else if (e.key === 'Escape' || e.key === 'Enter') {
        list.hidden = true;
      } else {
        return;
      }
      e.preventDefault();
    });
    field.addEventListener('blur', () => { list.hidden = true; });
    const toggle = () => { if (!field.disabled) list.hidden = !list.hidden; };
    drop.addEventListener('mousedown', keepFocus);
    drop.addEventListener('click', toggle);
    // The larger area for a finger lies under every control, so that what it overlaps
    // keeps its own taps.
    const area = el('div', { class: 'drop-area', 'aria-hidden': 'true' });
    area.addEventListener('mousedown', keepFocus);
    area.addEventListener('click', toggle);
    n.area_ = area;
    // A press anywhere else closes the list, as it does when the field loses the focus.
    document.addEventListener('pointerdown', (e) => {
      if (!list.hidden && !n.contains(e.target) && e.target !== area) list.hidden = true;
    }, true);
    n.append(field, drop, list);
    n.control_ = field;
    n.follow_ = (state) => {
      entry = state.entry;
      highlight();
    };
    // A text the program wrote: the step of Up or Down now being handed over. Typing is
    // the field's own and is never written back, and a text still on its way is newer.
    n.programText_ = (text) => {
      if (!waiting(info.id)) field.value = sent = text;
    };
    return n;
  }

  // The finger's area of the speed box's arrow: at least 44 CSS pixels square at the
  // lesson's scale, centred on the arrow.
  function placeDropArea(nodes, scale) {
    for (const { node } of nodes) {
      if (!node || !node.area_) continue;
      const b = node.querySelector('.drop');
      const r = { left: node.offsetLeft + b.offsetLeft, top: node.offsetTop + b.offsetTop,
                  width: b.offsetWidth, height: b.offsetHeight };
      const side = Math.max(r.width, r.height, Math.ceil(44 / scale));
      place(node.area_, { left: r.left + (r.width - side) / 2, top: r.top + (r.height - side) / 2,
                          width: side, height: side });
    }
  }

  return { make: makeCombo, placeDropArea };
})();
