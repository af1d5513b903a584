// The core's module, compiled away from the page's thread from the moment
// the page's script runs in its head (the core's element comes before the
// script), while the page is parsed and drawn: a page opened anew begins
// its game after its first frame, by when the module is there. A page with
// answers kept begins before its first frame, which shows them: it takes
// the module if it is there by then, else compiles it at once on the
// page's thread (the module is small, and compiled lazily, function by
// function as the game first calls each).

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
// The compiling, begun at once: module(atOnce) resolves to the compiled
// module, or is rejected with why it cannot be (no WebAssembly in this
// browser, or the page's core damaged); atOnce, with the module compiled
// at once on the page's thread if it is not there yet.
function morviCompiling() {
  let compiled = null;
  const compiling = new Promise((resolve) => resolve(WebAssembly.compile(morviCoreBytes())));
  // Handled here as well: a page that compiles at once may never ask for it.
  compiling.then((module) => {
    compiled = module;
  }, () => {});
  return {
    module: (atOnce) =>
      atOnce && !compiled ? new Promise((resolve) => resolve(new WebAssembly.Module(morviCoreBytes()))) : compiling,
  };
}
