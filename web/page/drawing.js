// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The lesson's graphical elements drawn in SVG and as the page's images: each made once
// from the program's description and then kept up with its element's state, and the
// labels measured in the faces that draw them.
'use strict';

var TentDrawing = (() => {
  const { SVG, el, tell, pageFamily, fontOf } = TentDom;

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
  // state, so that a step of a walk changes what moved and nothing else.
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

  // A picture's address: the SVG text the program draws of it, as a data: address, in the
  // one file and in the folder alike. Made once a drawing, the first time one of its
  // pictures shows: the tents of a row share theirs.
  const addresses = new Map();
  function pictureAddress(name) {
    let a = addresses.get(name);
    if (!a) {
      a = 'data:image/svg+xml,' + encodeURIComponent(Module.pictureText(name));
      addresses.set(name, a);
    }
    return a;
  }

  // The pictures that have no address yet; from the lesson's show on, a picture that
  // comes to show is given its own at once.
  const unaddressed = new Set();
  let addressing = false;
  function address(n) {
    if (!unaddressed.delete(n)) return;
    n.setAttribute(n.localName === 'img' ? 'src' : 'href', pictureAddress(n.picture_));
  }

  // Writes one of a drawing's properties (a style property, or else an attribute) where its
  // value changes: a browser draws an element anew for any write, the same value too.
  function put(n, key, value) {
    const was = n.drawn_ || (n.drawn_ = {});
    if (was[key] === value) return;
    was[key] = value;
    if (key === 'display' || key === 'transform' && n.localName === 'img') n.style[key] = value;
    else n.setAttribute(key, value);
  }

  function drawGraphical(n, info, s) {
    put(n, 'display', s.visible ? '' : 'none');
    switch (info.kind) {
    case 'Image':
      if (s.visible && addressing) address(n);
      if (n.localName === 'img') {
        put(n, 'transform', `translate(${s.left}px, ${s.top}px)`);
      } else {
        put(n, 'x', String(s.left));
        put(n, 'y', String(s.top));
      }
      break;
    case 'Label':
      put(n, 'transform', `translate(${s.left} ${s.top})`);
      break;
    case 'Shape':
      put(n, 'cx', String(s.left + info.box.width / 2));
      put(n, 'cy', String(s.top + info.box.height / 2));
      put(n, 'fill', s.fillStyle === 0 ? info.fill : 'none');
      break;
    case 'Line': {
      // Pixel centres: an odd width on whole pixels would smear over two rows.
      const c = info.borderWidth % 2 ? 0.5 : 0;
      put(n, 'x1', String(s.x1 + c));
      put(n, 'y1', String(s.y1 + c));
      put(n, 'x2', String(s.x2 + c));
      put(n, 'y2', String(s.y2 + c));
      break;
    }
    }
  }

  return {
    measureLabel, sizeLabel, makeGraphical, drawGraphical, address,
    // The pictures not yet given their address.
    unaddressed,
    // From the lesson's show on, a picture that comes to show is given its address at once.
    addressAll() { addressing = true; },
  };
})();
