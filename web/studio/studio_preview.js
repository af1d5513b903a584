// The studio's preview: the quiz page made last, playable in the studio's
// frame. Follows studio.js in the same page, whose showOutputs and the typed
// quiz's edits call previewPage.

// The quiz page itself, playable here: it runs under its own policy and
// the studio's (a blob: document keeps its maker's). The page already shown
// is not loaded again (the full make after a typed quiz's preview makes
// the same one). Resolves once it has loaded.
let previewed = null;
let previewUrl = null;
// The part of the quiz page the preview opens at.
const kPreviewOpenedAt = "morvi-core";
let guarded = null; // while a preview opens: where the focus was, and the page's scroll
const giveFocusBack = () => {
  const frame = byId("preview-frame");
  if (!guarded || document.activeElement !== frame) return;
  const { element, x, y } = guarded;
  if (!element || element === document.body || element === frame || !element.isConnected) return;
  element.focus({ preventScroll: true });
  scrollTo(x, y);
};
byId("preview-frame").addEventListener("focus", giveFocusBack);
const sameBytes = (a, b) => a && b && a.length === b.length && a.every((byte, at) => byte === b[at]);
function previewPage(bytes) {
  const frame = byId("preview-frame");
  if (sameBytes(bytes, previewed)) return Promise.resolve();
  if (previewUrl) URL.revokeObjectURL(previewUrl);
  previewUrl = null;
  previewed = bytes;
  if (!bytes) {
    frame.removeAttribute("src");
    byId("preview").hidden = true;
    return Promise.resolve();
  }
  previewUrl = URL.createObjectURL(new Blob([bytes], { type: "text/html" }));
  // The quiz page gives its first field the focus as it opens: given back
  // to where the teacher is typing, the page left where it was.
  guarded = { element: document.activeElement, x: scrollX, y: scrollY };
  const loaded = new Promise((resolve) => frame.addEventListener("load", () => {
    giveFocusBack();
    requestAnimationFrame(() => {
      giveFocusBack();
      guarded = null;
    });
    resolve();
  }, { once: true }));
  // Opened "at" its core's script (web/page.html), which has no box to be
  // scrolled to, the quiz page gives its first field no focus (a page
  // opened at one of its parts is shown there instead): the keys the
  // teacher types while it opens stay in the table. The preview is in a
  // process of its own, whose focus would reach the studio only after some
  // keys went to it.
  frame.src = `${previewUrl}#${kPreviewOpenedAt}`;
  byId("preview").hidden = false;
  return loaded;
}
