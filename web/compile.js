// Run as the page's head is parsed, before its questions: the core's bytes
// decoded and their compilation begun, so that it is done away from the
// page's thread while the rest of the page is parsed. The page's script
// (page.js) takes morviCompiled once the page is parsed.

// Decoded by the browser where it can. Also the page's way to its quiz
// package.
function base64Bytes(text) {
  if (Uint8Array.fromBase64) return Uint8Array.fromBase64(text);
  const binary = atob(text.replace(/\s+/g, ""));
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// The compiled module, or why it failed (said by the page's script; a
// failure is not reported as unhandled before that script takes it).
const morviCompiled = new Promise((resolve) =>
  resolve(WebAssembly.compile(base64Bytes(document.getElementById("morvi-core").textContent))));
morviCompiled.catch(() => {});
