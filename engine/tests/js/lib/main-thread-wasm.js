// WebAssembly as a page's main thread sees it in Qt 6.4's web engine
// (Chromium 102): synchronous compilation and instantiation of more than 4 KB
// are refused with a RangeError; smaller modules and the asynchronous calls work.
'use strict';

const LIMIT = 4096;
const MESSAGE = 'WebAssembly.Compile is disallowed on the main thread, if the buffer size is larger than 4KB. '
  + 'Use WebAssembly.compile, or compile on a worker thread.';

// `real`: the WebAssembly namespace to limit; `RangeErrorOf`: the RangeError
// of the realm the page runs in. `refusals` counts the refused calls.
function mainThreadLimited(real, RangeErrorOf = RangeError) {
  const large = new WeakSet();
  const limited = Object.create(real, {
    refusals: { value: 0, writable: true },
  });
  const refuse = () => {
    limited.refusals++;
    throw new RangeErrorOf(MESSAGE);
  };
  limited.Module = function Module(bytes) {
    if (bytes.byteLength > LIMIT) refuse();
    return new real.Module(bytes);
  };
  // A large module compiled off the main thread still may not be instantiated on it.
  limited.compile = (bytes) => real.compile(bytes).then((module) => {
    if (bytes.byteLength > LIMIT) large.add(module);
    return module;
  });
  limited.Instance = function Instance(module, imports) {
    if (large.has(module)) refuse();
    return new real.Instance(module, imports);
  };
  return limited;
}

module.exports = { mainThreadLimited, LIMIT };
