// The page's clipboard glue under node, with the browser's parts faked: a
// copy takes the async clipboard or falls back to the copy command, and a
// paste reads the clipboard, or falls back to a prompt, and answers the game
// once, with null when the player says no.
//   node --test tests/web/clipboard.test.mjs
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {test} from 'node:test';
import {fileURLToPath} from 'node:url';
import vm from 'node:vm';

const glue = fs.readFileSync(path.join(path.dirname(fileURLToPath(import.meta.url)), '../../app/web/glue.js'), 'utf8');

// The glue's library in a page of our making. Strings stand in for C pointers.
function page({clipboard, commandCopies = true, promptAnswer = null} = {}) {
    const world = {
        arrived: [],
        commands: [],
        prompts: 0,
        logged: [],
        listeners: {},
    };
    const document = {
        body: {appendChild() {}, removeChild() {}},
        createElement: () => ({style: {}, setAttribute() {}, select() {}}),
        execCommand(name) {
            world.commands.push(name);
            return commandCopies;
        },
        addEventListener(name, handler) {
            world.listeners[name] = handler;
        },
    };
    const context = vm.createContext({
        LibraryManager: {library: {}},
        document,
        navigator: clipboard ? {clipboard} : {},
        window: {
            prompt() {
                world.prompts++;
                return promptAnswer;
            },
        },
        out: (line) => world.logged.push(line),
        UTF8ToString: (s) => s,
        _fw_clipboard_arrived: (text) => world.arrived.push(text),
    });
    context.mergeInto = (library, parts) => Object.assign(library, parts);
    vm.runInContext(glue, context);
    const lib = context.LibraryManager.library;
    context.FwClipboard = lib.$FwClipboard;
    context.FwText = (s) => s;
    return {lib, world};
}

const settle = () => new Promise((resolve) => setImmediate(resolve));

test('a copy takes the async clipboard, and the copy command only when that is missing or refuses', async () => {
    const written = [];
    const {lib, world} = page({clipboard: {writeText: async (t) => written.push(t)}});
    assert.equal(lib.fw_clipboard_write('ABCD-1234'), 1);
    await settle();
    assert.deepEqual(written, ['ABCD-1234']);
    assert.deepEqual(world.commands, []);
    assert.equal(lib.fw_clipboard_held(), 'ABCD-1234');

    const refused = page({clipboard: {writeText: () => Promise.reject(new Error('NotAllowedError'))}});
    assert.equal(refused.lib.fw_clipboard_write('X'), 1);
    await settle();
    assert.deepEqual(refused.world.commands, ['copy']);

    const insecure = page({commandCopies: false});
    assert.equal(insecure.lib.fw_clipboard_write('X'), 0, 'nothing could take it');
    assert.deepEqual(insecure.world.commands, ['copy']);
});

test('a paste reads the clipboard where allowed, else asks, and answers once', async () => {
    const reading = page({clipboard: {readText: async () => 'CODE-FROM-CLIPBOARD'}});
    reading.lib.fw_clipboard_read();
    await settle();
    assert.deepEqual(reading.world.arrived, ['CODE-FROM-CLIPBOARD']);
    assert.equal(reading.world.prompts, 0);
    // A paste after the answer is not a second answer.
    reading.world.listeners.paste({clipboardData: {getData: () => 'LATER'}});
    assert.deepEqual(reading.world.arrived, ['CODE-FROM-CLIPBOARD']);

    const denied = page({clipboard: {readText: () => Promise.reject(new Error('denied'))}, promptAnswer: 'TYPED'});
    denied.lib.fw_clipboard_read();
    await settle();
    assert.equal(denied.world.prompts, 1);
    assert.deepEqual(denied.world.arrived, ['TYPED']);

    const declined = page({promptAnswer: null});
    declined.lib.fw_clipboard_read();
    assert.deepEqual(declined.world.arrived, [0], 'a cancelled prompt says no');
});

test('a paste into the page answers a read that is still waiting', async () => {
    const {lib, world} = page({clipboard: {readText: () => new Promise(() => {})}});
    lib.fw_clipboard_read();
    world.listeners.paste({clipboardData: {getData: (type) => (type === 'text/plain' ? 'PASTED' : '')}});
    await settle();
    assert.deepEqual(world.arrived, ['PASTED']);
    assert.equal(lib.fw_clipboard_held(), 'PASTED');
});
