// The core's module, compiled when the game begins (page.js): for a page
// opened anew, after its first frame, so that decoding and compiling it
// never hold that frame up; for a page with answers kept, which shows them
// in its first frame, at once before it (the module is small, and compiled
// lazily, function by function as the game first calls each).

// Decoded by the browser where it can. Also the page's way to its quiz
// package.
function base64Bytes(text) {
  if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);
  const binary = atob(text.replace(/\s+/g, ""));
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// The core's bytes, as morvi wrote them.
const morviCoreBytes = () => base64Bytes(document.getElementById("morvi-core").textContent);
// The compiled module, or why it cannot be (no WebAssembly in this
// browser, or the page's core damaged): compiled at once, on the page's
// thread, when the game begins before the first frame; otherwise away from
// it.
const morviModule = (atOnce) =>
  new Promise((resolve) =>
    resolve(atOnce ? new WebAssembly.Module(morviCoreBytes()) : WebAssembly.compile(morviCoreBytes())));
