// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The tent-lesson authors
// The page's building blocks: elements made with their attributes and placed in pixels,
// what a screen reader is told of them, their names and the captions' face.
'use strict';

var TentDom = (() => {
  const SVG = 'http://www.w3.org/2000/svg';
  let descriptions = null; // the hidden texts that aria-describedby points at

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

  // Opens the page anew at its address with the parts `asked` ({lang: "en"}) set and
  // whatever else the address holds (the problem, the tests' write log) kept as it was.
  function reopenWith(asked) {
    const kept = location.search.slice(1).split('&')
      .filter((part) => part && !Object.hasOwn(asked, [...new URLSearchParams(part).keys()][0]));
    const set = Object.entries(asked)
      .map(([name, value]) => `${name}=${encodeURIComponent(value)}`);
    location.assign(`${location.pathname}?${[...kept, ...set].join('&')}`);
  }

  return {
    SVG, el, place, tell, nameOf, pageFamily, fontOf, reopenWith,
    // Where the descriptions that tell() refers to are kept: hidden, in the lesson.
    describeIn(container) { descriptions = container; },
  };
})();
