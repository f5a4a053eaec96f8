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
  const { SVG, el, place, tell, nameOf, pageFamily, fontOf } = TentDom;
  const { measureLabel, sizeLabel, makeGraphical, drawGraphical, address, unaddressed } =
    TentDrawing;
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
  let start = null; // the control that has the focus as the lesson shows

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
      n = TentCombo.make(info, s, post, (element) => posted.some((q) => q.id === element));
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

  // The drawings written to in this task, drawn once each at its end: a pass of a walk
  // writes a picture's Left and then its Top, which are one move.
  const written = new Map(); // element → whether its Visible was among the writes
  function drawWritten() {
    const ids = [...written];
    written.clear();
    for (const [id] of ids) drawGraphical(nodes[id].node, nodes[id].info, lesson.stateOf(id));
    for (const [id, visible] of ids) if (visible) showPictures(id);
  }

  function showState(id, property) {
    const info = nodes[id].info;
    if (!info.windowed) {
      if (!written.size) queueMicrotask(drawWritten);
      written.set(id, written.get(id) || property === 'Visible');
      return;
    }
    const s = lesson.stateOf(id);
    const n = nodes[id].node;
    // Written only where it shows something else: the same value written again would have
    // the browser style the control anew, and a screen reader may hear its caption again.
    switch (property) {
    case 'Visible':
      if (!s.visible) keepFocusFrom(n);
      if (n.hidden === s.visible) n.hidden = !s.visible;
      if (n.area_ && n.area_.hidden === s.visible) n.area_.hidden = !s.visible;
      if (n === sceneBox && s.visible) unaddressed.forEach(address);
      break;
    case 'Enabled': {
      // A run disables the control that started it: the focus waits on the scene box
      // (the start button is disabled first). When the first control of the focus order
      // comes back at the run's end, it takes the focus, so that Space or Enter starts
      // again, as on the desktop.
      const control = n.control_ || n;
      if (!s.enabled) keepFocusFrom(n);
      if (control.disabled === s.enabled) control.disabled = !s.enabled;
      n.classList.toggle('disabled', !s.enabled);
      if (s.enabled && lesson.takesFocusWhenEnabled(id) && focusIsParked()) control.focus();
      break;
    }
    case 'Caption':
      if (n.textContent !== s.text) n.textContent = s.text;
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
    const pages = [...document.querySelectorAll('#tools button, #tools select, #tools a[href], '
                                                + '#credit a[href]')];
    const live = [...lessons, ...pages]
      .filter((n) => !n.disabled && n.offsetParent !== null && !n.closest('[hidden]'));
    const at = live.indexOf(document.activeElement);
    if (at === -1 || !live.length) return false;
    live[(at + (backwards ? live.length - 1 : 1)) % live.length].focus();
    return true;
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
      TentFrame.apply(lesson);
      const win = lesson.windowInfo();
      root = document.getElementById('lesson');
      root.replaceChildren();
      place(root, { left: 0, top: 0, width: win.width, height: win.height });
      root.style.background = win.back;
      root.style.visibility = 'hidden';
      const descriptions = el('div', { hidden: '' });
      TentDom.describeIn(descriptions);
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
      TentFit.attach(root, (scale) => TentCombo.placeDropArea(nodes, scale));
      // Fitted when shown, once the faces that size the margin are there.
    },

    // Shows the window: the program calls this after Load, as the desktop shows its window.
    // The labels are measured again once the faces that draw them are there: until a
    // web font has loaded, a canvas measures the text in a fallback face.
    show(focusId) {
      const n = nodes[focusId].node;
      start = n.control_ || n;
      // The pictures the first frame shows are in it: it waits for them as for the faces.
      TentDrawing.addressAll();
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
        start.focus();
        requestAnimationFrame(() => {
          performance.mark('lesson-shown');
          // After this frame is drawn: the pictures that do not show yet.
          setTimeout(() => unaddressed.forEach(address), 0);
        });
        TentFit.fit();
      });
      // Said while the program is in this call, so that a listener may ask it for more; once
      // it waits, a call into it would be taken for part of the wait.
      document.dispatchEvent(new Event('tent-shown'));
    },

    // The focus to where the lesson started with it, for a dialog of the page that closes
    // with no control of the lesson's to go back to.
    focusStart() {
      if (start && start.isConnected && !start.disabled) start.focus();
    },

    // The size of a label's caption in the page's face, or in `family` where given.
    measure(info, family) {
      const saved = document.body.style.fontFamily;
      if (family) document.body.style.fontFamily = family;
      try { return measureLabel(info); } finally { document.body.style.fontFamily = saved; }
    },

    // How the lesson is fitted to the viewport: its scale, the margin's place ("below" or
    // "beside"), the lesson's box in CSS pixels and the viewport's size it was fitted to.
    layout() { return TentFit.last(); },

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
      // The problem is set between runs, never in the middle of one.
      const problem = document.getElementById('problem-button');
      if (running) keepFocusFrom(problem);
      problem.disabled = running;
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
      notice.replaceChildren(el('p'));
      notice.firstChild.textContent = said;
      notice.hidden = false;
      notice.after(document.getElementById('credit'));
      document.getElementById('credit').removeAttribute('style');
      TentView.announce(said);
      document.dispatchEvent(new Event('tent-ended'));
    },
  };
})();
