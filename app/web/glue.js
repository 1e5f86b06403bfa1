// The browser side of the web front end: sound through an AudioWorklet, the
// preference slot in localStorage, links, the safe area and the page's
// options. Everything the C++ side calls is here; it keeps no game state.
mergeInto(LibraryManager.library, {
    $FwAudio: {
        context: null,
        node: null,
        played: 0,
        underruns: 0,
        // The worklet plays interleaved stereo blocks in the order they came and
        // reports how many frames it has played; it never waits for the game.
        processor: "class FwOutput extends AudioWorkletProcessor {\n" +
            "  constructor() { super(); this.queue = []; this.offset = 0; this.played = 0; this.underruns = 0;\n" +
            "    this.started = false; this.blocks = 0;\n" +
            "    this.port.onmessage = (e) => { this.queue.push(e.data); this.started = true; }; }\n" +
            "  process(inputs, outputs) {\n" +
            "    const left = outputs[0][0], right = outputs[0][1] || left, n = left.length;\n" +
            "    let i = 0;\n" +
            "    while (i < n && this.queue.length) {\n" +
            "      const block = this.queue[0], frames = block.length >> 1;\n" +
            "      const take = Math.min(frames - this.offset, n - i);\n" +
            "      for (let k = 0; k < take; ++k) {\n" +
            "        const at = (this.offset + k) * 2;\n" +
            "        left[i + k] = Math.max(-1, Math.min(1, block[at]));\n" +
            "        right[i + k] = Math.max(-1, Math.min(1, block[at + 1]));\n" +
            "      }\n" +
            "      i += take; this.offset += take; this.played += take;\n" +
            "      if (this.offset >= frames) { this.queue.shift(); this.offset = 0; }\n" +
            "    }\n" +
            "    if (i < n) { if (this.started) this.underruns += n - i; for (; i < n; ++i) { left[i] = 0; right[i] = 0; } }\n" +
            "    if (++this.blocks % 4 === 0) this.port.postMessage([this.played, this.underruns]);\n" +
            "    return true;\n" +
            "  }\n" +
            "}\n" +
            "registerProcessor('fw-output', FwOutput);\n",
    },

    // Starts Web Audio at the wanted rate; the worklet comes up asynchronously.
    // Returns the context's rate, or 0 when the browser has no Web Audio.
    fw_audio_open__deps: ['$FwAudio'],
    fw_audio_open: function(rate) {
        var AudioContextType = window.AudioContext || window.webkitAudioContext;
        if (!AudioContextType || !window.AudioWorkletNode) return 0;
        var context;
        try {
            context = new AudioContextType({sampleRate: rate, latencyHint: 'interactive'});
        } catch (e) {
            return 0;
        }
        if (!context.audioWorklet) return 0;
        FwAudio.context = context;
        var url = URL.createObjectURL(new Blob([FwAudio.processor], {type: 'application/javascript'}));
        context.audioWorklet.addModule(url).then(function() {
            var node = new AudioWorkletNode(context, 'fw-output', {numberOfInputs: 0, outputChannelCount: [2]});
            node.port.onmessage = function(e) {
                FwAudio.played = e.data[0];
                FwAudio.underruns = e.data[1];
            };
            node.connect(context.destination);
            FwAudio.node = node;
        }).catch(function(e) {
            out('Sound: the audio worklet did not start (' + e + '); playing silently');
        });
        // Browsers hold a new context until the first gesture; the gesture that
        // resumes it is handled by the game as usual.
        var resume = function() {
            if (context.state === 'suspended' && !FwAudio.paused) context.resume();
        };
        ['pointerdown', 'touchstart', 'mousedown', 'keydown'].forEach(function(name) {
            document.addEventListener(name, resume, {capture: true, passive: true});
        });
        return context.sampleRate;
    },
    fw_audio_ready__deps: ['$FwAudio'],
    fw_audio_ready: function() {
        return FwAudio.node !== null && FwAudio.context.state === 'running' ? 1 : 0;
    },
    fw_audio_played__deps: ['$FwAudio'],
    fw_audio_played: function() { return FwAudio.played; },
    fw_audio_push__deps: ['$FwAudio'],
    fw_audio_push: function(samples, frames) {
        var block = HEAPF32.slice(samples >> 2, (samples >> 2) + frames * 2);
        FwAudio.node.port.postMessage(block, [block.buffer]);
    },
    fw_audio_pause__deps: ['$FwAudio'],
    fw_audio_pause: function(paused) {
        FwAudio.paused = !!paused;
        if (!FwAudio.context) return;
        if (paused) FwAudio.context.suspend();
        else FwAudio.context.resume();
    },

    $FwText: function(text) {
        var size = lengthBytesUTF8(text) + 1;
        var pointer = _malloc(size);
        stringToUTF8(text, pointer, size);
        return pointer;
    },

    // The stored text under key (malloc'd, the caller frees it), or 0 when
    // absent. *failed is set when the storage cannot be used at all; the
    // reason then comes back in place of the text.
    fw_storage_read__deps: ['$FwText', 'malloc'],
    fw_storage_read: function(key, failed) {
        try {
            var text = window.localStorage.getItem(UTF8ToString(key));
            HEAP32[failed >> 2] = 0;
            return text === null ? 0 : FwText(text);
        } catch (e) {
            HEAP32[failed >> 2] = 1;
            return FwText(e && e.name ? e.name : String(e));
        }
    },
    // Replaces the text under key; 0 on success, else the reason (malloc'd).
    fw_storage_write__deps: ['$FwText', 'malloc'],
    fw_storage_write: function(key, text) {
        try {
            window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
            return 0;
        } catch (e) {
            return FwText(e && e.name ? e.name : String(e));
        }
    },

    // The clipboard. A copy goes through the async clipboard where the page
    // has it (a secure page), else through a hidden text area and the copy
    // command; either may be refused, and then the code stays on screen to
    // copy by hand. A paste reads the clipboard where the browser allows it,
    // else (or when the player says no) asks for the code in a small prompt;
    // a paste into the page while a read waits answers it too.
    $FwClipboard__deps: ['$FwText', 'malloc', 'fw_clipboard_arrived'],
    $FwClipboard: {
        held: '',        // the last text copied or pasted in this page
        waiting: false,  // a read has been asked for and not yet answered
        listening: false,
        copyByCommand: function(text) {
            var area = document.createElement('textarea');
            area.value = text;
            area.setAttribute('readonly', '');
            area.style.position = 'fixed';
            area.style.left = '-9999px';
            area.style.opacity = '0';
            document.body.appendChild(area);
            area.select();
            var copied = false;
            try {
                copied = document.execCommand('copy');
            } catch (e) {
                copied = false;
            }
            document.body.removeChild(area);
            return !!copied;
        },
        // Hands the answer to the game, once per read: a string, or null when the player declined.
        answer: function(text) {
            if (!FwClipboard.waiting) return;
            FwClipboard.waiting = false;
            if (text === null || text === undefined) {
                _fw_clipboard_arrived(0);
                return;
            }
            FwClipboard.held = String(text);
            _fw_clipboard_arrived(FwText(FwClipboard.held));
        },
        ask: function() {
            var text = null;
            try {
                text = window.prompt('Paste a firework code', '');
            } catch (e) {
                text = null;
            }
            FwClipboard.answer(text);
        },
    },
    fw_clipboard_write__deps: ['$FwClipboard'],
    fw_clipboard_write: function(text) {
        var value = UTF8ToString(text);
        FwClipboard.held = value;
        var clip = navigator.clipboard;
        if (clip && clip.writeText) {
            clip.writeText(value).catch(function() {
                if (!FwClipboard.copyByCommand(value)) out('Clipboard: the browser refused the copy');
            });
            return 1;
        }
        return FwClipboard.copyByCommand(value) ? 1 : 0;
    },
    fw_clipboard_held__deps: ['$FwClipboard', '$FwText', 'malloc'],
    fw_clipboard_held: function() { return FwText(FwClipboard.held); },
    fw_clipboard_read__deps: ['$FwClipboard'],
    fw_clipboard_read: function() {
        FwClipboard.waiting = true;
        if (!FwClipboard.listening) {
            FwClipboard.listening = true;
            document.addEventListener('paste', function(event) {
                var data = event.clipboardData;
                if (data && FwClipboard.waiting) FwClipboard.answer(data.getData('text/plain'));
            });
        }
        var clip = navigator.clipboard;
        if (clip && clip.readText) {
            clip.readText().then(function(text) { FwClipboard.answer(text); }, function() {
                if (FwClipboard.waiting) FwClipboard.ask();
            });
        } else {
            FwClipboard.ask();
        }
    },

    fw_open_link: function(url) {
        window.open(UTF8ToString(url), '_blank', 'noopener');
    },

    // The cut-outs in CSS pixels (left, top, right, bottom), from CSS env() on
    // an element the page keeps for that.
    fw_safe_area: function(out) {
        var probe = document.getElementById('safe-area');
        var style = probe ? getComputedStyle(probe) : null;
        var sides = ['paddingLeft', 'paddingTop', 'paddingRight', 'paddingBottom'];
        for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = style ? parseFloat(style[sides[i]]) || 0 : 0;
    },

    fw_user_agent__deps: ['$FwText', 'malloc'],
    fw_user_agent: function() { return FwText(navigator.userAgent); },
    fw_page_query__deps: ['$FwText', 'malloc'],
    fw_page_query: function() { return FwText(window.location.search); },

    // What the game is doing, for the page and for tests that watch it.
    // fwTimes has when (ms from navigation) the first frame and the ready game were reported.
    fw_report: function(json) {
        var status = JSON.parse(UTF8ToString(json));
        var times = window.fwTimes || (window.fwTimes = {});
        if (times.firstFrame === undefined) times.firstFrame = performance.now();
        if (status.ready && times.ready === undefined) times.ready = performance.now();
        window.fwStatus = status;
    },
});
