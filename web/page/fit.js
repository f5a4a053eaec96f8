// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The lesson fitted to the viewport with the page's margin (its tools and the font's
// credit), and the page's full screen.
'use strict';

var TentFit = (() => {
  let root = null;
  let fitted = () => {}; // told the scale, once the lesson is fitted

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
    fitted(s);
    fit.last = { scale: s, layout, left, top, width: lw, height: lh, viewport: [W, H] };
    document.body.classList.add('fitted');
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
      const name = TentFrame.text(full ? 'leaveFullScreen' : 'fullScreen');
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
    // Fits `lesson` from now on, on every change of the viewport, telling `onFitted`.
    attach(lesson, onFitted) {
      root = lesson;
      fitted = onFitted;
      setUpFullScreen();
      addEventListener('resize', fit);
      addEventListener('orientationchange', fit);
      if (window.visualViewport) visualViewport.addEventListener('resize', fit);
    },
    fit,
    // How the lesson is fitted now.
    last: () => fit.last,
  };
})();
