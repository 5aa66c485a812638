// Starts the engine inlined in this script (linked in with --pre-js; Module,
// tryParseAsDataURI, wasmBinaryFile and readyPromiseReject are emscripten's
// own names inside the module factory).
//
// Synchronous compilation first: Node, workers and current Chromium allow
// it, and there the engine answers as soon as the script has run. Qt 6.4's
// web engine (Chromium 102) refuses to compile more than 4 KB synchronously
// on a page's main thread (a RangeError) but allows WebAssembly.instantiate,
// so there the engine is ready a moment later and the page waits for the
// component's `ready` before it starts. This is why the script carries one
// build only: no JavaScript translation of the engine is needed for that page.
Module['instantiateWasm'] = function (imports, receiveInstance) {
  try {
    var bytes = tryParseAsDataURI(wasmBinaryFile);
    var instance;
    try {
      instance = new WebAssembly.Instance(new WebAssembly.Module(bytes), imports);
    } catch (refused) {
      WebAssembly.instantiate(bytes, imports).then(function (result) {
        receiveInstance(result.instance, result.module);
      }).catch(readyPromiseReject);
      return {};
    }
    receiveInstance(instance);
    return instance.exports;
  } catch (failure) {
    // Thrown from here, the start would stall with `ready` never settled.
    readyPromiseReject(failure);
    return {};
  }
};
