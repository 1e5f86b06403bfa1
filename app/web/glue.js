// The browser side of the web front end: sound through an AudioWorklet, the
// preference slot in localStorage, links, the safe area, clips of a launch
// and the page's options. Everything the C++ side calls is here; it keeps no game state.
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

    // The sound bank a visit before kept, in IndexedDB (localStorage holds too little): one record
    // under one key, so a write lands whole or not at all. A read answers later, through
    // _fw_sound_cache_arrived(bytes, size) with the bytes malloc'd (the game frees them), or with
    // 0, 0 when there are none or the storage cannot be used; a write is copied at once and its
    // failure only costs the next visit the making of the bank.
    $FwSoundCache: {
        base: 'fireworks-workshop',
        store: 'cache',
        key: 'sounds',
        open: function() {
            return new Promise(function(resolve, reject) {
                var request = indexedDB.open(FwSoundCache.base, 1);
                request.onupgradeneeded = function() { request.result.createObjectStore(FwSoundCache.store); };
                request.onsuccess = function() { resolve(request.result); };
                request.onerror = function() { reject(request.error); };
                request.onblocked = function() { reject(new Error('blocked')); };
            });
        },
        // Runs one request on the store; resolves with its result.
        run: function(mode, make) {
            return FwSoundCache.open().then(function(db) {
                return new Promise(function(resolve, reject) {
                    var transaction = db.transaction(FwSoundCache.store, mode);
                    var request = make(transaction.objectStore(FwSoundCache.store));
                    transaction.oncomplete = function() { db.close(); resolve(request.result); };
                    transaction.onerror = transaction.onabort = function() { db.close(); reject(transaction.error); };
                });
            });
        },
    },
    fw_sound_cache_read__deps: ['$FwSoundCache', 'malloc', 'fw_sound_cache_arrived'],
    fw_sound_cache_read: function() {
        var answer = function(value) {
            var bytes = value instanceof ArrayBuffer ? new Uint8Array(value) : null;
            var pointer = bytes && bytes.length ? _malloc(bytes.length) : 0;
            if (pointer) HEAPU8.set(bytes, pointer);
            _fw_sound_cache_arrived(pointer, pointer ? bytes.length : 0);
        };
        try {
            FwSoundCache.run('readonly', function(store) { return store.get(FwSoundCache.key); })
                .then(answer, function() { answer(null); });
        } catch (e) {
            answer(null);
        }
    },
    fw_sound_cache_write__deps: ['$FwSoundCache'],
    fw_sound_cache_write: function(bytes, size) {
        var copy = HEAPU8.slice(bytes, bytes + size).buffer;
        try {
            FwSoundCache.run('readwrite', function(store) { return store.put(copy, FwSoundCache.key); })
                .catch(function(e) { console.info('fireworks: the sounds were not kept (' + e + ')'); });
        } catch (e) {
            console.info('fireworks: the sounds were not kept (' + e + ')');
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

    // Clips: the canvas copied at a modest size into a small canvas a few
    // times a second, recorded by the browser's MediaRecorder while a launch
    // is on screen. Two recorders overlap, each started a few seconds after
    // the other, so that when the launch ends the older one holds about the
    // last seconds whatever the flight's length; the newest one before that
    // is dropped. Save hands the chosen recording over as a download.
    $FwClip: {
        fps: 15,
        overlap: 3500,  // ms between the starts of the two recorders
        canvas: null,
        context: null,
        stream: null,
        track: null,
        type: '',
        live: [],       // recorders of the current launch, oldest first: {recorder, chunks, started}
        kept: null,     // the last launch's recording: {chunks, type, ready (its data has all come), saveWanted}
        recording: false,
        lastDraw: 0,
        lastStart: 0,
        state: 0,       // 0 idle, 1 saving, 2 saved, 3 failed
        message: '',
        mimeType: function() {
            if (!window.MediaRecorder || !HTMLCanvasElement.prototype.captureStream) return '';
            var kinds = ['video/webm;codecs=vp9', 'video/webm;codecs=vp8', 'video/webm', 'video/mp4'];
            for (var i = 0; i < kinds.length; ++i)
                if (!MediaRecorder.isTypeSupported || MediaRecorder.isTypeSupported(kinds[i])) return kinds[i];
            return '';
        },
        begin: function() {
            var entry = {recorder: null, chunks: [], started: performance.now()};
            try {
                entry.recorder = new MediaRecorder(FwClip.stream, {mimeType: FwClip.type, videoBitsPerSecond: 1500000});
            } catch (e) {
                return;
            }
            entry.recorder.ondataavailable = function(e) { if (e.data && e.data.size) entry.chunks.push(e.data); };
            entry.recorder.start();
            FwClip.live.push(entry);
            FwClip.lastStart = entry.started;
        },
        drop: function(entry) {
            entry.recorder.ondataavailable = null;
            if (entry.recorder.state !== 'inactive') entry.recorder.stop();
        },
        download: function(kept) {
            if (!kept.chunks.length) {
                FwClip.state = 3;
                FwClip.message = 'nothing was recorded';
                return;
            }
            try {
                var blob = new Blob(kept.chunks, {type: kept.type.split(';')[0]});
                var d = new Date(), two = function(n) { return (n < 10 ? '0' : '') + n; };
                var name = 'fireworks-' + d.getFullYear() + '-' + two(d.getMonth() + 1) + '-' + two(d.getDate()) + '-' +
                    two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds()) +
                    (kept.type.indexOf('mp4') >= 0 ? '.mp4' : '.webm');
                var url = URL.createObjectURL(blob);
                var link = document.createElement('a');
                link.href = url;
                link.download = name;
                link.style.display = 'none';
                document.body.appendChild(link);
                link.click();
                link.remove();
                // The browser has taken the file by then; the memory goes back.
                setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
                FwClip.state = 2;
                FwClip.message = name;
            } catch (e) {
                FwClip.state = 3;
                FwClip.message = 'the browser refused the download (' + (e && e.name ? e.name : e) + ')';
            }
        },
    },

    fw_clip_available__deps: ['$FwClip'],
    fw_clip_available: function() { return FwClip.mimeType() ? 1 : 0; },

    // Starts keeping the last seconds; the clip kept before goes.
    fw_clip_start__deps: ['$FwClip'],
    fw_clip_start: function() {
        if (!FwClip.type) FwClip.type = FwClip.mimeType();
        if (!FwClip.type) return;
        var source = Module.canvas;
        var w = Math.max(1, source.width), h = Math.max(1, source.height);
        var scale = Math.min(270 / Math.min(w, h), 480 / Math.max(w, h));
        var cw = Math.max(2, Math.round(w * scale) & ~1), ch = Math.max(2, Math.round(h * scale) & ~1);
        if (!FwClip.canvas || FwClip.canvas.width !== cw || FwClip.canvas.height !== ch) {
            FwClip.live.forEach(FwClip.drop);
            FwClip.live = [];
            FwClip.canvas = document.createElement('canvas');
            FwClip.canvas.width = cw;
            FwClip.canvas.height = ch;
            FwClip.context = FwClip.canvas.getContext('2d');
            // Frames are pushed as they are drawn where the browser allows it, else sampled at the clip's rate.
            var manual = window.CanvasCaptureMediaStreamTrack &&
                'requestFrame' in CanvasCaptureMediaStreamTrack.prototype;
            FwClip.stream = FwClip.canvas.captureStream(manual ? 0 : FwClip.fps);
            FwClip.track = manual ? FwClip.stream.getVideoTracks()[0] : null;
        }
        FwClip.live.forEach(FwClip.drop);
        FwClip.live = [];
        // A save still waiting for the last clip's data goes on with it.
        FwClip.kept = null;
        if (FwClip.state !== 1) FwClip.state = 0;
        FwClip.recording = true;
        FwClip.lastDraw = 0;
        FwClip.begin();
    },

    // After each drawn frame: a copy when one is due, and the recorders turned over.
    fw_clip_frame__deps: ['$FwClip'],
    fw_clip_frame: function() {
        if (!FwClip.recording || !FwClip.context) return;
        var now = performance.now();
        if (now - FwClip.lastDraw >= 1000 / FwClip.fps - 2) {
            FwClip.lastDraw = now;
            // The drawing buffer is still this frame's: drawn in the same task, before the page shows it.
            FwClip.context.drawImage(Module.canvas, 0, 0, FwClip.canvas.width, FwClip.canvas.height);
            if (FwClip.track) FwClip.track.requestFrame();
        }
        if (now - FwClip.lastStart >= FwClip.overlap) {
            if (FwClip.live.length >= 2) FwClip.drop(FwClip.live.shift());
            FwClip.begin();
        }
    },

    // Stops; the oldest recorder's data becomes the clip once the browser hands it over.
    fw_clip_stop__deps: ['$FwClip'],
    fw_clip_stop: function() {
        if (!FwClip.recording) return;
        FwClip.recording = false;
        var chosen = FwClip.live.shift();
        FwClip.live.forEach(FwClip.drop);
        FwClip.live = [];
        if (!chosen) return;
        var kept = {chunks: chosen.chunks, type: FwClip.type, ready: false, saveWanted: false};
        FwClip.kept = kept;
        chosen.recorder.onstop = function() {
            kept.ready = true;
            if (kept.saveWanted) {
                kept.saveWanted = false;
                FwClip.download(kept);
            }
        };
        if (chosen.recorder.state !== 'inactive') chosen.recorder.stop();
    },

    fw_clip_has__deps: ['$FwClip'],
    fw_clip_has: function() {
        var kept = FwClip.kept;
        return !FwClip.recording && kept && (!kept.ready || kept.chunks.length) ? 1 : 0;
    },

    // Begins the download: 1 while the recording's data is still coming, else the outcome (2 saved, 3 failed).
    fw_clip_save__deps: ['$FwClip'],
    fw_clip_save: function() {
        if (FwClip.state === 1) return 1;
        FwClip.message = '';
        var kept = FwClip.kept;
        if (!kept) {
            FwClip.state = 3;
            FwClip.message = 'nothing was recorded';
        } else if (!kept.ready) {
            FwClip.state = 1;
            kept.saveWanted = true;
        } else {
            FwClip.download(kept);
        }
        return FwClip.state;
    },
    fw_clip_poll__deps: ['$FwClip'],
    fw_clip_poll: function() { return FwClip.state; },
    // The download's file name once saved, or why it failed (malloc'd).
    fw_clip_message__deps: ['$FwClip', '$FwText', 'malloc'],
    fw_clip_message: function() { return FwText(FwClip.message); },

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
