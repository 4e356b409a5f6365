// Preloaded (node --import) into the test files of node's test runner: every test() and it()
// that sets no timeout of its own gets WRENHOLD_TEST_TIMEOUT_MS.
//
// node's --test-timeout is no substitute: the runner applies it to each test file as a whole as
// well, and the file, started first, always runs out first, so a hang is reported against the
// file and never against the test that hung.
import { createRequire, syncBuiltinESMExports } from 'node:module';

const require = createRequire(import.meta.url);
const nodeTest = require('node:test');
const timeout = Number(process.env.WRENHOLD_TEST_TIMEOUT_MS);

// test(name?, options?, fn?) in any of its accepted shapes.
function withDefaultTimeout(original) {
  function withTimeout(...args) {
    let name;
    let options = {};
    let fn;
    for (const arg of args) {
      if (typeof arg === 'function') fn = arg;
      else if (arg !== null && typeof arg === 'object') options = arg;
      else if (arg !== undefined) name = arg;
    }
    return original.call(this, name, { timeout, ...options }, fn);
  }
  // Keeps it.skip, it.todo and it.only working as they were.
  return Object.assign(withTimeout, original);
}

if (Number.isInteger(timeout) && timeout > 0) {
  nodeTest.it = withDefaultTimeout(nodeTest.it);
  nodeTest.test = withDefaultTimeout(nodeTest.test);
  // The test files import { it, test } from 'node:test': let those bindings see the change.
  syncBuiltinESMExports();
}
