// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The DOM view of the element model. Everything it shows comes from the lesson compiled to
// WebAssembly: the page asks it for the elements (kinds, boxes in pixels, colours, texts,
// fonts, stacking and focus order) and is told of every write. Windowed kinds become real
// controls; graphical kinds are SVG elements of their container, back to front (the scene's
// pictures images of the page between its SVGs, moved by a transform). User input
// goes to the program as it happens, one macrotask later; the program never waits, so it
// takes it at once, also in the middle of a run.
'use strict';

var TentView = (() => {
  const SVG = 'http://www.w3.org/2000/svg';
  let lesson = null; // the compiled program's exported functions
  let root = null;
  const nodes = []; // per element: what shows it
  const posted = []; // user input not yet handed to the program
  let delivering = null; // the input being handed to the program, which its writes answer
  let ended = false;
  let shown = false;
  let sceneBox = null;
  let announced = 0; // sentences given to the live regions
  let pictures = []; // the scene's pictures as a screen reader finds them
  let descriptions = null; // the hidden texts that aria-describedby points at

  // A page that cannot start says so, and what to do, rather than staying green: the
  // folder edition opened as a file (browsers refuse it the program's .wasm), a browser
  // without WebAssembly, or any other error before the lesson shows. An error after that,
  // of the page's script or of the program, leaves the lesson half-way through a write or a
  // step, where nothing can be trusted to go on: the lesson gives way to the notice, and the
  // program is never entered again ('tent-failed' stops its clock too).
  function fail(detail) {
    if (ended) return;
    ended = true;
    const failed = document.getElementById('failed');
    const inline = window.Module && Module.wasmBinary;
    failed.dataset.why = shown ? 'broke' : typeof WebAssembly !== 'object' ? 'wasm'
      : location.protocol === 'file:' && !inline ? 'file' : 'other';
    failed.querySelector('.detail').textContent = detail || '';
    for (const id of ['stage', 'tools']) document.getElementById(id)?.remove();
    failed.hidden = false;
    failed.after(document.getElementById('credit'));
    document.getElementById('credit').removeAttribute('style');
    document.dispatchEvent(new Event('tent-failed'));
  }
  addEventListener('error', (e) => fail(e.message));
  addEventListener('unhandledrejection', (e) => fail(String(e.reason)));
  // Once every script of the page has run (and could listen): from file:// a browser tells
  // the page nothing of a refused .wasm (the program's own errors count as another
  // origin's), so the folder edition asks for it once itself.
  document.addEventListener('DOMContentLoaded', () => {
    if (typeof WebAssembly !== 'object') fail('no WebAssembly');
    if (location.protocol === 'file:' && !(window.Module && Module.wasmBinary)) {
      fetch('tent-lesson.wasm', { method: 'HEAD' }).catch((e) => fail(String(e)));
    }
  });
  const writeLog = []; // with "?writes": every element write, as the program described it

  const el = (tag, attrs = {}, ns = null) => {
    const n = ns ? document.createElementNS(ns, tag) : document.createElement(tag);
    for (const [k, v] of Object.entries(attrs)) n.setAttribute(k, v);
    return n;
  };
  const place = (n, b) => {
    Object.assign(n.style, { left: `${b.left}px`, top: `${b.top}px`,
                             width: `${b.width}px`, height: `${b.height}px` });
  };

  // What a screen reader is told of a part, from the program's table: its name where it has
  // one of its own (a button's is its caption), and its description, by reference.
  function tell(n, a) {
    if (!a) return;
    if (a.name) n.setAttribute('aria-label', a.name);
    if (!a.description) return;
    const d = el('span', { id: `described-${descriptions.childElementCount}` });
    d.textContent = a.description;
    descriptions.append(d);
    n.setAttribute('aria-describedby', d.id);
  }
  // An element's name as the tests and the write log give it: "Check1(0)", "Command1".
  const nameOf = (info) => info.name + (info.index >= 0 ? `(${info.index})` : '');

  // The one face of every caption, as a CSS font shorthand.
  const pageFamily = () => getComputedStyle(document.body).fontFamily;
  const fontOf = (f, family = pageFamily()) => `${f.weight} ${f.px}px ${family}`;

  function post(event) {
    if (ended) return;
    posted.push(event);
    // A macrotask, not a microtask: a check box's own click handling (which undoes the
    // browser's toggle) must be over before the program writes the box's Value. Timeouts
    // of 0 run in the order they were set, so input keeps its order.
    setTimeout(() => {
      posted.shift();
      if (ended) return;
      if (event.command) {
        lesson[event.command]();
        return;
      }
      delivering = event;
      try {
        lesson.input(event.id, event.text ?? '', event.step ?? 0);
      } finally {
        delivering = null;
      }
    }, 0);
  }

  // Hold and step while a run plays, by the program's table of keys: those that typing
  // cannot give work wherever the focus is; P and the right arrow too, but not in the speed
  // box, where they are typing.
  let playing = false;
  let paceKeys = [];
  function holdKey(e) {
    if (!playing || e.ctrlKey || e.altKey || e.metaKey) return false;
    const inField = e.target.tagName === 'INPUT' && e.target.type === 'text';
    const k = paceKeys.find((p) => p.keys.includes(e.key) && !(p.typing && inField));
    if (!k) return false;
    post({ command: k.command });
    return true;
  }

  // `faces`, where given, keeps each face's ascent and descent for the next label in it.
  function measureLabel(info, faces = new Map(), family = pageFamily()) {
    const ctx = measureLabel.ctx ||
      (measureLabel.ctx = document.createElement('canvas').getContext('2d'));
    ctx.font = fontOf(info.font, family);
    const m = ctx.measureText(info.text);
    // The face's ascent and descent, each rounded to whole pixels as the desktop rounds
    // them. Engines round them differently (Chromium to the nearest pixel, Firefox up, and
    // Firefox stops at 2000 px), so they are read at 1000 px, where a rounding is too small
    // to matter, and scaled down. They are the face's, whatever the text.
    const big = fontOf({ ...info.font, px: 1000 }, family);
    if (!faces.has(big)) {
      ctx.font = big;
      const b = ctx.measureText(info.text);
      faces.set(big, { ascent: b.fontBoundingBoxAscent, descent: b.fontBoundingBoxDescent });
    }
    const face = faces.get(big);
    const ascent = Math.round(face.ascent * info.font.px / 1000);
    const descent = Math.round(face.descent * info.font.px / 1000);
    return { width: Math.ceil(m.width), ascent, height: ascent + descent };
  }

  // A label's box (its caption's size, with AutoSize) and its text's baseline.
  function sizeLabel(g, info, faces, family) {
    const m = measureLabel(info, faces, family);
    const r = g.querySelector('rect');
    r.setAttribute('width', info.autoSize ? m.width : info.box.width);
    r.setAttribute('height', info.autoSize ? m.height : info.box.height);
    g.querySelector('text').setAttribute('y', m.ascent);
  }

  // Graphical elements: one SVG shape each, made once and then kept up with the element's
  // state, so that a step of a walk changes two attributes and nothing else.
  function makeGraphical(info) {
    const n = drawnAs(info);
    // The title picture and the title are told as they are; a screen reader finds the
    // scene's drawings as the pictures that stand for them, and the speed box says "速度".
    // The title is the lesson's heading, the page's one of the first level: a screen
    // reader's heading keys find the lesson by it, as drawn.
    if (info.accessible) {
      n.setAttribute('role', 'img');
      tell(n, info.accessible);
    } else if (info.name === 'Label1') {
      n.setAttribute('role', 'heading');
      n.setAttribute('aria-level', '1');
    } else {
      n.setAttribute('aria-hidden', 'true');
    }
    return n;
  }

  function drawnAs(info) {
    switch (info.kind) {
    case 'Image': {
      // Its address only once it shows, or after the lesson's first frame: every SVG
      // picture is a document of its own to parse, which would hold that frame back. The
      // scene's pictures are the page's own images, each moved by a transform: a step of a
      // walk then lays out nothing and draws nothing again.
      const n = info.container === 'scene'
        ? el('img', { class: 'sprite', width: info.box.width, height: info.box.height,
                      alt: '', draggable: 'false' })
        : el('image', { width: info.box.width, height: info.box.height,
                        preserveAspectRatio: 'none' }, SVG);
      n.picture_ = info.picture;
      unaddressed.add(n);
      return n;
    }
    case 'Label': {
      const g = el('g', {}, SVG);
      g.append(el('rect', { fill: info.back }, SVG));
      const t = el('text', { fill: info.fore || 'black', 'font-size': info.font.px,
                             'font-weight': info.font.weight }, SVG);
      t.textContent = info.text;
      g.append(t);
      // Sized when shown, in the faces that draw it.
      return g;
    }
    case 'Shape': {
      // The largest circle that fits the box, its ring inside the box.
      const d = Math.min(info.box.width, info.box.height);
      const bw = info.borderWidth;
      return el('circle', { r: (d - bw) / 2, stroke: info.border, 'stroke-width': bw }, SVG);
    }
    case 'Line':
      return el('line', { stroke: info.border, 'stroke-width': info.borderWidth,
                          'stroke-linecap': 'square', 'shape-rendering': 'crispEdges' }, SVG);
    }
    return el('g', {}, SVG);
  }

  // The pictures that have no address yet; from the lesson's show on, a picture that
  // comes to show is given its own at once.
  const unaddressed = new Set();
  let addressing = false;
  function address(n) {
    if (!unaddressed.delete(n)) return;
    n.setAttribute(n.localName === 'img' ? 'src' : 'href', TentPictures.url(n.picture_));
  }

  function drawGraphical(n, info, s) {
    n.style.display = s.visible ? '' : 'none';
    switch (info.kind) {
    case 'Image':
      if (s.visible && addressing) address(n);
      if (n.localName === 'img') {
        n.style.transform = `translate(${s.left}px, ${s.top}px)`;
      } else {
        n.setAttribute('x', s.left);
        n.setAttribute('y', s.top);
      }
      break;
    case 'Label':
      n.setAttribute('transform', `translate(${s.left} ${s.top})`);
      break;
    case 'Shape':
      n.setAttribute('cx', s.left + info.box.width / 2);
      n.setAttribute('cy', s.top + info.box.height / 2);
      n.setAttribute('fill', s.fillStyle === 0 ? info.fill : 'none');
      break;
    case 'Line': {
      // Pixel centres: an odd width on whole pixels would smear over two rows.
      const c = info.borderWidth % 2 ? 0.5 : 0;
      n.setAttribute('x1', s.x1 + c);
      n.setAttribute('y1', s.y1 + c);
      n.setAttribute('x2', s.x2 + c);
      n.setAttribute('y2', s.y2 + c);
      break;
    }
    }
  }

  function makeWindowed(info, s, family) {
    let n;
    switch (info.kind) {
    case 'CommandButton':
      n = el('button', { type: 'button', class: 'button' });
      n.textContent = s.text;
      n.addEventListener('click', () => post({ id: info.id }));
      tell(n, info.accessible);
      break;
    case 'CheckBox': {
      n = el('label', { class: 'check' });
      const box = el('input', { type: 'checkbox' });
      box.addEventListener('click', (e) => {
        // The program decides the Value; the box shows it when told.
        e.preventDefault();
        post({ id: info.id });
      });
      tell(box, info.accessible);
      const caption = el('span');
      caption.textContent = s.text;
      n.append(box, caption);
      n.style.background = info.back;
      n.style.color = info.fore;
      n.control_ = box;
      break;
    }
    case 'ComboBox':
      n = makeCombo(info, s);
      break;
    case 'PictureBox':
      n = sceneBox;
      n.tabIndex = 0;
      n.style.background = info.back;
      n.setAttribute('role', 'group');
      tell(n, info.accessible);
      break;
    }
    n.classList.add('windowed');
    n.dataset.element = nameOf(info);
    place(n, info.box);
    if (info.font && info.kind !== 'PictureBox') n.style.font = fontOf(info.font, family);
    return n;
  }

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
  function makeCombo(info, s) {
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
      if (!posted.some((q) => q.id === info.id)) field.value = sent = text;
    };
    return n;
  }

  // The finger's area of the speed box's arrow: at least 44 CSS pixels square at the
  // lesson's scale, centred on the arrow.
  function placeDropArea(scale) {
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

  function showState(id, property) {
    const info = nodes[id].info;
    const s = lesson.stateOf(id);
    const n = nodes[id].node;
    if (!info.windowed) {
      drawGraphical(n, info, s);
      if (property === 'Visible') showPictures(id);
      return;
    }
    switch (property) {
    case 'Visible':
      if (!s.visible) keepFocusFrom(n);
      n.hidden = !s.visible;
      if (n.area_) n.area_.hidden = !s.visible;
      if (n === sceneBox && s.visible) unaddressed.forEach(address);
      break;
    case 'Enabled': {
      // A run disables the control that started it: the focus waits on the scene box
      // (the start button is disabled first). When the first control of the focus order
      // comes back at the run's end, it takes the focus, so that Space or Enter starts
      // again, as on the desktop.
      const control = n.control_ || n;
      if (!s.enabled) keepFocusFrom(n);
      control.disabled = !s.enabled;
      n.classList.toggle('disabled', !s.enabled);
      if (s.enabled && lesson.takesFocusWhenEnabled(id) && focusIsParked()) control.focus();
      break;
    }
    case 'Caption':
      n.textContent = s.text;
      break;
    case 'Value':
      n.control_.checked = s.value !== 0;
      break;
    case 'Text':
      if (delivering && delivering.id === id && delivering.step) n.programText_(s.text);
      n.follow_(s);
      break;
    default:
      break;
    }
  }

  // The page's full-screen state, in the standard API or WebKit's prefixed one.
  const fullScreenElement = () => document.fullscreenElement || document.webkitFullscreenElement;

  // Fits the lesson to the viewport at the largest scale at which it and the margin (the
  // page's tools and the credit) fit, centred on the green ground: the margin below the
  // lesson, or the tools beside it and the credit below, whichever gives the larger scale.
  // The tools keep their size in CSS pixels, so each margin's size is measured at the
  // lesson's width or height, and the scale taken again until it holds.
  function fit() {
    if (!root || !root.isConnected) return;
    document.body.classList.toggle('full', !!fullScreenElement());
    const stage = document.getElementById('stage');
    const tools = document.getElementById('tools');
    const credit = document.getElementById('credit');
    const W = document.documentElement.clientWidth, H = document.documentElement.clientHeight;
    const w = root.offsetWidth, h = root.offsetHeight;
    const gap = 6;
    // Tools hidden in their places count: the margin is the same whichever show.
    const inPlace = (t) => !t.hidden || getComputedStyle(t).display !== 'none';
    const hasTools = [...tools.children].some(inPlace);
    const size = (n) => ({ width: n.offsetWidth, height: n.offsetHeight });
    // The tools' extent from the tools themselves: a column that wraps into a second one
    // does not widen its box in every engine (Firefox keeps one column's width).
    const toolsSize = () => {
      const box = tools.getBoundingClientRect();
      let width = box.width, height = box.height;
      for (const t of tools.children) {
        if (!inPlace(t)) continue;
        const r = t.getBoundingClientRect();
        width = Math.max(width, r.right - box.left);
        height = Math.max(height, r.bottom - box.top);
      }
      return { width: Math.ceil(width), height: Math.ceil(height) };
    };
    // Measured from the viewport's corner: where they were would narrow what they may take.
    Object.assign(tools.style, { left: '0px', top: '0px' });
    const layouts = {
      // One row under the lesson: the credit at the left, the tools at the right; or, where
      // the tools leave the credit too narrow a column, the credit under the tools.
      below(s) {
        tools.classList.remove('beside');
        const lw = Math.floor(w * s);
        tools.style.maxWidth = `${Math.max(44, lw - 2 * gap)}px`;
        const t = hasTools ? toolsSize() : { width: 0, height: 0 };
        const beside = lw - t.width - (t.width ? 3 : 2) * gap;
        const under = beside < 200;
        credit.style.width = `${Math.max(0, under ? lw - 2 * gap : beside)}px`;
        const c = size(credit);
        const row = under ? t.height + (t.height && c.height ? gap : 0) + c.height
          : Math.max(t.height, c.height);
        return { right: 0, below: row ? row + 2 * gap : 0, under, tools: t.height };
      },
      // The tools in a column at the right, the credit under the lesson.
      beside(s) {
        tools.classList.add('beside');
        tools.style.maxWidth = '';
        tools.style.maxHeight = `${Math.max(44, Math.floor(h * s))}px`;
        const t = hasTools ? toolsSize() : { width: 0, height: 0 };
        credit.style.width = `${Math.max(0, Math.floor(w * s) - gap)}px`;
        const c = size(credit);
        return { right: t.width ? t.width + 2 * gap : 0,
                 below: c.height ? c.height + 2 * gap : 0 };
      },
    };
    const scaleOf = (layout) => {
      let s = Math.min(W / w, H / h);
      let m = null;
      for (let k = 0; k < 8; ++k) {
        m = layouts[layout](s);
        const t = Math.min((W - m.right) / w, (H - m.below) / h);
        if (t >= s) break;
        s = t;
      }
      return { s: Math.max(s, 0.05), m };
    };
    const below = scaleOf('below'), beside = scaleOf('beside');
    const layout = beside.s > below.s ? 'beside' : 'below';
    const { s, m } = layout === 'beside' ? beside : scaleOf('below');
    if (layout === 'beside') layouts.beside(s);

    const lw = w * s, lh = h * s;
    const left = Math.max(0, Math.floor((W - lw - m.right) / 2));
    const top = Math.max(0, Math.floor((H - lh - m.below) / 2));
    Object.assign(stage.style, { left: `${left}px`, top: `${top}px`,
                                 transform: s === 1 ? '' : `scale(${s})` });
    stage.style.setProperty('--scale', s);
    if (layout === 'below') {
      Object.assign(tools.style, { left: `${Math.round(left + lw - tools.offsetWidth - gap)}px`,
                                   top: `${Math.round(top + lh + gap)}px` });
      const under = m.under ? m.tools + gap : 0;
      Object.assign(credit.style, { left: `${left + gap}px`,
                                    top: `${Math.round(top + lh + gap + under)}px` });
    } else {
      Object.assign(tools.style, { left: `${Math.round(left + lw + gap)}px`, top: `${top}px` });
      Object.assign(credit.style, { left: `${left + gap}px`,
                                    top: `${Math.round(top + lh + gap)}px` });
    }
    placeDropArea(s);
    fit.last = { scale: s, layout, left, top, width: lw, height: lh, viewport: [W, H] };
    document.body.classList.add('fitted');
  }

  // A scene picture shows while the element it follows shows, or while any member does.
  function showPictures(changed) {
    const shows = (id) => nodes[id].node.style.display !== 'none';
    for (const p of pictures) {
      if (changed !== undefined && p.shownWith !== changed && !p.members.includes(changed))
        continue;
      const shown = p.shownWith >= 0 ? shows(p.shownWith) : p.members.some(shows);
      p.node.style.display = shown ? '' : 'none';
    }
  }

  // Whether the focus waits for the start button: on nothing, on the scene box, or on a
  // control that can no longer take it (disabled, or hidden by an engine that leaves the
  // focus there).
  function focusIsParked() {
    const a = document.activeElement;
    return !a || a === document.body || a === sceneBox || a.disabled || !!a.closest('[hidden]');
  }

  // `going` (an element's node, or a tool of the page's own) is about to be hidden or
  // disabled. Where it holds the focus, the focus goes where the program says; left to the
  // browser, it would drop out of the page in some engines (the next Tab then starting from
  // the document) and move on in others.
  function keepFocusFrom(going) {
    const a = document.activeElement;
    if (!a || !going.contains(a)) return;
    const element = nodes.findIndex((m) => m && m.node === going);
    const to = lesson.focusAfter(element);
    if (to >= 0) (nodes[to].node.control_ || nodes[to].node).focus();
  }

  // Tab goes through the lesson's controls in the described order, then on to the page's own
  // controls and links beside it, and from the last of them round to the lesson's first;
  // Shift+Tab the other way. The order is kept here, whatever the page's layout puts first.
  function moveFocus(backwards) {
    const lessons = [...root.querySelectorAll('button:not([tabindex="-1"]), input, .scene')];
    const pages = [...document.querySelectorAll('#tools button, #tools a[href], #credit a[href]')];
    const live = [...lessons, ...pages]
      .filter((n) => !n.disabled && n.offsetParent !== null && !n.closest('[hidden]'));
    const at = live.indexOf(document.activeElement);
    if (at === -1 || !live.length) return false;
    live[(at + (backwards ? live.length - 1 : 1)) % live.length].focus();
    return true;
  }

  function toggleFullScreen() {
    const page = document.documentElement;
    if (fullScreenElement()) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    } else if (page.requestFullscreen) {
      page.requestFullscreen().catch(() => {});
    } else {
      page.webkitRequestFullscreen();
    }
  }

  // The full-screen tool: shown where the browser can put a page full screen (iPhone
  // Safari cannot), named for what a press does.
  function setUpFullScreen() {
    const button = document.getElementById('full-screen');
    const page = document.documentElement;
    button.hidden = !page.requestFullscreen && !page.webkitRequestFullscreen;
    const show = () => {
      const full = !!fullScreenElement();
      const name = full ? '全画面表示を終了' : '全画面表示';
      // The name alone, no title: a title would be read out as its description, twice.
      button.setAttribute('aria-label', name);
      button.setAttribute('aria-pressed', String(full));
    };
    button.addEventListener('click', toggleFullScreen);
    for (const type of ['fullscreenchange', 'webkitfullscreenchange']) {
      document.addEventListener(type, () => { show(); fit(); });
    }
    show();
  }

  return {
    // Builds every element as the program describes it; called by the program before Load.
    build(exports) {
      // The live regions are there from the start: a screen reader may not follow one that
      // comes with its first sentence.
      for (let k = 0; k < 8; ++k) {
        document.getElementById('announcer')
          .append(el('div', { 'aria-live': 'polite', 'aria-atomic': 'true' }));
      }
      lesson = exports;
      const win = lesson.windowInfo();
      root = document.getElementById('lesson');
      root.replaceChildren();
      place(root, { left: 0, top: 0, width: win.width, height: win.height });
      root.style.background = win.back;
      root.style.visibility = 'hidden';
      descriptions = el('div', { hidden: '' });
      root.append(descriptions);
      const layers = {
        window: el('svg', { class: 'graphics', width: win.width, height: win.height,
                            viewBox: `0 0 ${win.width} ${win.height}` }, SVG),
        scene: null,
      };
      root.append(layers.window);
      sceneBox = el('div', { class: 'scene' });
      const all = [];
      for (let id = 0; id < lesson.elementCount(); ++id) all.push(lesson.elementInfo(id));
      const box = all.find((i) => i.kind === 'PictureBox').box;
      // The first drawing holds the pictures a screen reader is told of; the others hold
      // nothing it is to find.
      const drawing = () => {
        const g = el('svg', { class: 'graphics', width: box.width, height: box.height,
                              viewBox: `0 0 ${box.width} ${box.height}` }, SVG);
        if (layers.scene) g.setAttribute('aria-hidden', 'true');
        sceneBox.append(g);
        return g;
      };
      layers.scene = drawing();
      let shapes = layers.scene; // where the scene's next shape goes, behind what follows

      // Back to front within each container: later is drawn over earlier. The scene's
      // pictures lie between its shapes, which share one SVG for each run of them.
      const painted = [...lesson.paintOrder('window'), ...lesson.paintOrder('scene')];
      painted.map((id) => all[id]).forEach((info) => {
        const n = makeGraphical(info);
        if (info.kind === 'Label') n.dataset.element = nameOf(info);
        if (info.container !== 'scene') {
          layers[info.container].append(n);
        } else if (n.localName === 'img') {
          sceneBox.append(n);
          shapes = null;
        } else {
          (shapes ||= drawing()).append(n);
        }
        nodes[info.id] = { info, node: n };
        drawGraphical(n, info, lesson.stateOf(info.id));
      });
      // The pictures a screen reader finds in the scene, first in it and drawing nothing.
      const told = el('g', {}, SVG);
      pictures = lesson.scenePictures().map((p) => {
        const r = el('rect', { x: p.box.left, y: p.box.top, width: p.box.width,
                               height: p.box.height, fill: 'none', role: 'img' }, SVG);
        tell(r, p);
        told.append(r);
        return { ...p, node: r };
      });
      layers.scene.prepend(told);
      showPictures();
      // Windowed elements lie above graphical ones; in DOM order they also take the focus
      // in the described order, and a later one lies over an earlier one where they meet.
      const tabs = lesson.focusOrder();
      const rank = (i) => (tabs.includes(i.id) ? tabs.indexOf(i.id) : tabs.length);
      const windowed = all.filter((i) => i.windowed).sort((a, b) => rank(a) - rank(b));
      const family = pageFamily(); // read once: each reading would restyle the page so far
      windowed.forEach((info) => {
        const n = makeWindowed(info, lesson.stateOf(info.id), family);
        root.append(n);
        nodes[info.id] = { info, node: n };
      });
      // Under every control, above the drawings.
      for (const { node } of nodes) if (node && node.area_) layers.window.after(node.area_);
      // F11 is the browser's own full screen, which fits as any other viewport does.
      // The held badge, where nothing of the scene ever is.
      const badge = document.getElementById('held');
      badge.textContent = lesson.heldBadge();
      place(badge, lesson.heldBadgePlace());
      sceneBox.append(badge);
      paceKeys = lesson.paceKeys();
      document.getElementById('tool-hold')
        .addEventListener('click', () => post({ command: 'holdOrResume' }));
      document.getElementById('tool-step').addEventListener('click', () => post({ command: 'step' }));
      document.addEventListener('keydown', (e) => {
        // The help's dialog keeps its keys: Tab goes round inside it.
        if (e.target.closest && e.target.closest('dialog')) return;
        if (holdKey(e)) {
          e.preventDefault();
          return;
        }
        // WebKitGTK names Shift+Tab's key "Unidentified" (GTK's ISO_Left_Tab); its code
        // is still the Tab key's.
        if ((e.key === 'Tab' || e.code === 'Tab') && !e.ctrlKey && !e.altKey &&
            moveFocus(e.shiftKey))
          e.preventDefault();
      });
      setUpFullScreen();
      addEventListener('resize', fit);
      addEventListener('orientationchange', fit);
      if (window.visualViewport) visualViewport.addEventListener('resize', fit);
      // Fitted when shown, once the faces that size the margin are there.
    },

    // Shows the window: the program calls this after Load, as the desktop shows its window.
    // The labels are measured again once the faces that draw them are there: until a
    // web font has loaded, a canvas measures the text in a fallback face.
    show(focusId) {
      const n = nodes[focusId].node;
      // The pictures the first frame shows are in it: it waits for them as for the faces.
      addressing = true;
      const drawn = [];
      for (const p of unaddressed) {
        if (p.style.display === 'none' || p.closest('[hidden]')) continue;
        drawn.push(new Promise((done) => {
          p.addEventListener('load', done, { once: true });
          p.addEventListener('error', done, { once: true });
        }));
        address(p);
      }
      const labels = nodes.filter((m) => m && m.info.kind === 'Label');
      // The page's faces in their order, each on its own, up to the first that is there:
      // an installed face looked for by name may be missing, and the shipped subset is
      // fetched only if it is.
      const faces = [...new Set([...document.fonts].map((f) => f.family.replace(/"/g, '')))];
      const ready = async (info) => {
        for (const face of faces) {
          const got = await document.fonts.load(
            `${info.font.weight} ${info.font.px}px "${face}"`, info.text).catch(() => []);
          if (got.some((f) => f.status === 'loaded')) return;
        }
      };
      Promise.allSettled([...labels.map(({ info }) => ready(info)), ...drawn]).then(() => {
        const faces = new Map(), family = pageFamily();
        for (const { info, node } of labels) sizeLabel(node, info, faces, family);
        shown = true;
        root.style.visibility = '';
        (n.control_ || n).focus();
        requestAnimationFrame(() => {
          performance.mark('lesson-shown');
          // After this frame is drawn: the pictures that do not show yet.
          setTimeout(() => unaddressed.forEach(address), 0);
        });
        fit();
      });
      // Said while the program is in this call, so that a listener may ask it for more; once
      // it waits, a call into it would be taken for part of the wait.
      document.dispatchEvent(new Event('tent-shown'));
    },

    // The size of a label's caption in the page's face, or in `family` where given.
    measure(info, family) {
      const saved = document.body.style.fontFamily;
      if (family) document.body.style.fontFamily = family;
      try { return measureLabel(info); } finally { document.body.style.fontFamily = saved; }
    },

    // How the lesson is fitted to the viewport: its scale, the margin's place ("below" or
    // "beside"), the lesson's box in CSS pixels and the viewport's size it was fitted to.
    layout() { return fit.last; },

    // What the program described, as built.
    elements() { return nodes.map((n) => n.info); },

    // Where a label is drawn, in its container's pixels: with AutoSize, its caption's size.
    labelBox(id) {
      const r = nodes[id].node.querySelector('rect').getBBox();
      return { width: r.width, height: r.height };
    },

    // What the lesson says of a change: to the page's live regions, polite, and nowhere
    // else, so that a screen reader says it once. The scene box keeps its description of
    // what the scene holds, for a pupil who comes to it later. A screen reader reads a
    // region's text when it comes to the change, which on a loaded machine may be after
    // the next sentence: the regions take the sentences in turn, so that each is read
    // whole while no more than their number wait.
    announce(text) {
      const board = document.getElementById('announcer');
      const region = board.children[announced++ % board.childElementCount];
      region.textContent = text;
    },

    // A run began or ended, or was held or resumed: the badge over the scene and the page's
    // hold controls follow.
    paced(running, held) {
      playing = running;
      document.getElementById('held').hidden = !held;
      const hold = document.getElementById('tool-hold');
      const step = document.getElementById('tool-step');
      if (!running) {
        keepFocusFrom(hold);
        keepFocusFrom(step);
      }
      // In their places: nothing is fitted again.
      hold.hidden = step.hidden = !running;
      hold.classList.toggle('held', held);
      hold.setAttribute('aria-label', held ? hold.dataset.resume : hold.dataset.hold);
    },

    changed(id, property) {
      if (id < 0) document.title = lesson.caption();
      else showState(id, property);
    },

    // The write log that "?writes" asks for. It is kept on the page as well as printed, so
    // that a test driver that cannot read a browser's console reads it from here.
    logWrite(text) {
      writeLog.push(text);
      console.log(`write ${text}`);
    },
    writes(from = 0) { return writeLog.slice(from); },

    // How much input is still on its way to the program.
    pending() { return posted.length; },

    // The program has ended: nothing of the lesson stays on the page or takes input.
    end(said) {
      ended = true;
      playing = false;
      for (const id of ['stage', 'tools']) document.getElementById(id).remove();
      document.body.classList.remove('full');
      const notice = document.getElementById('ended');
      notice.hidden = false;
      notice.after(document.getElementById('credit'));
      document.getElementById('credit').removeAttribute('style');
      TentView.announce(said);
      document.dispatchEvent(new Event('tent-ended'));
    },
  };
})();
