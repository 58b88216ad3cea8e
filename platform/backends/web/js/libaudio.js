// WebAudio for WebAudioDevice.cpp. One AudioContext for the page; clips decoded once by path;
// per source a gain for its own clip and the one-shots it plays.
var LibraryDressupAudio = {
  $DressupAudio__deps: ['$FS'],
  $DressupAudio: {
    context: null,
    clips: {},   // path -> {buffer, failed, waiting: [function]}
    sources: {}, // handle -> {volume, main: voice or null, shots: [voice], paused}
    hiddenSuspended: false,
    // How far a clip's decoded length may be from the scene's before it is worth a warning
    // (the desktop's tolerance).
    lengthTolerance: 0.05,
    // A source's own clip at least this long (music) streams through an <audio> element, as
    // the desktop streams it: decoded whole, three minutes of music take some 70 MB.
    streamedLength: 4,
    whenRunning: [], // streams waiting for the context to run, so that they start at their start

    // Starts the context at the player's first tap, as browsers ask; a tap that comes while it
    // is still suspended (after the page was hidden) starts it again.
    resume: function () {
      var ctx = DressupAudio.context;
      if (!ctx || DressupAudio.hiddenSuspended || ctx.state === 'closed') return;
      if (ctx.state === 'running') return DressupAudio.flushRunning();
      var started = ctx.resume();
      if (started && started.then) started.then(DressupAudio.flushRunning, function () {});
    },
    flushRunning: function () {
      var ctx = DressupAudio.context;
      if (!ctx || ctx.state !== 'running') return;
      var waiting = DressupAudio.whenRunning;
      DressupAudio.whenRunning = [];
      waiting.forEach(function (start) { start(); });
    },
    // The file as an address an <audio> element can play: a Blob of the page's file system's
    // copy, else the address itself.
    addressOf: function (file) {
      var clip = DressupAudio.clips['stream:' + file];
      if (clip) return clip;
      clip = DressupAudio.clips['stream:' + file] = { address: file };
      try {
        if (FS.analyzePath(file).exists) clip.address = URL.createObjectURL(new Blob([FS.readFile(file)], { type: 'audio/ogg' }));
      } catch (e) {}
      return clip;
    },
    Stream: function (file, name, length, loop, volume, onEnded) {
      var ctx = DressupAudio.context;
      var v = this;
      v.stream = true;
      v.el = new Audio();
      v.el.preload = 'auto';
      v.el.loop = loop;
      v.el.src = DressupAudio.addressOf(file).address;
      v.gain = ctx.createGain();
      v.gain.gain.value = volume;
      v.node = ctx.createMediaElementSource(v.el);
      v.node.connect(v.gain);
      v.gain.connect(ctx.destination);
      v.paused = false;
      v.stopped = false;
      v.playing = false;
      v.onEnded = onEnded;
      v.el.addEventListener('loadedmetadata', function () {
        if (isFinite(v.el.duration) && Math.abs(v.el.duration - length) > DressupAudio.lengthTolerance)
          console.warn('clip "' + name + '": ' + file + ' lasts ' + v.el.duration.toFixed(3) + ' s, the scene says ' + length + ' s');
      });
      v.el.addEventListener('error', function () {
        if (v.stopped) return;
        console.error('clip "' + name + '": cannot load ' + file + ': ' + (v.el.error ? 'media error ' + v.el.error.code : 'unknown'));
        DressupAudio.voiceStop(v);
      });
      v.el.addEventListener('ended', function () {
        if (v.stopped) return;
        DressupAudio.voiceStop(v);
        if (v.onEnded) v.onEnded(v);
      });
    },
    streamPlay: function (v) {
      if (v.stopped || v.paused) return;
      if (DressupAudio.context.state !== 'running') {
        DressupAudio.whenRunning.push(function () { DressupAudio.streamPlay(v); });
        return;
      }
      var playing = v.el.play();
      v.playing = true;
      if (playing && playing.catch) playing.catch(function () {
        // Refused until a tap: the next tap's resume plays it.
        v.playing = false;
        if (!v.stopped && !v.paused) DressupAudio.whenRunning.push(function () { DressupAudio.streamPlay(v); });
      });
    },
    onVisibility: function () {
      var ctx = DressupAudio.context;
      if (!ctx || ctx.state === 'closed') return;
      if (document.visibilityState === 'hidden') {
        DressupAudio.hiddenSuspended = true;
        ctx.suspend().catch(function () {});
      } else {
        DressupAudio.hiddenSuspended = false;
        DressupAudio.resume();
      }
    },
    gestures: ['pointerdown', 'pointerup', 'touchstart', 'touchend', 'mousedown', 'keydown', 'click'],

    bytesOf: function (file) {
      // Content packed into the page's file system first; else fetched beside the page.
      try {
        if (FS.analyzePath(file).exists) {
          var data = FS.readFile(file);
          return Promise.resolve(data.buffer.slice(data.byteOffset, data.byteOffset + data.byteLength));
        }
      } catch (e) {}
      return fetch(file).then(function (response) {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        return response.arrayBuffer();
      });
    },
    decode: function (bytes) {
      var ctx = DressupAudio.context;
      // The callback form, for Safari's older decodeAudioData without a promise.
      return new Promise(function (resolve, reject) {
        var promise = ctx.decodeAudioData(bytes, resolve, function (e) { reject(e || new Error('cannot decode')); });
        if (promise && promise.catch) promise.catch(reject);
      });
    },
    clip: function (file, name, length) {
      var clip = DressupAudio.clips[file];
      if (clip) return clip;
      clip = DressupAudio.clips[file] = { buffer: null, failed: false, waiting: [] };
      DressupAudio.bytesOf(file).then(DressupAudio.decode).then(function (buffer) {
        clip.buffer = buffer;
        if (Math.abs(buffer.duration - length) > DressupAudio.lengthTolerance)
          console.warn('clip "' + name + '": ' + file + ' lasts ' + buffer.duration.toFixed(3) + ' s, the scene says ' + length + ' s');
        var waiting = clip.waiting;
        clip.waiting = [];
        waiting.forEach(function (start) { start(); });
      }).catch(function (e) {
        clip.failed = true;
        clip.waiting = [];
        console.error('clip "' + name + '": cannot load ' + file + ': ' + (e && e.message ? e.message : e));
      });
      return clip;
    },
    source: function (handle) {
      var s = DressupAudio.sources[handle];
      if (!s) s = DressupAudio.sources[handle] = { volume: 1, main: null, shots: [], paused: false };
      return s;
    },

    // One playing clip. A buffer source cannot pause: pausing keeps the place and stops it,
    // resuming starts a new one there.
    Voice: function (clip, loop, volume, onEnded) {
      var ctx = DressupAudio.context;
      this.clip = clip;
      this.loop = loop;
      this.gain = ctx.createGain();
      this.gain.gain.value = volume;
      this.gain.connect(ctx.destination);
      this.node = null;
      this.offset = 0;
      this.startedAt = 0;
      this.paused = false;
      this.stopped = false;
      this.onEnded = onEnded;
    },

    voiceStart: function (v) {
      if (v.stream) return DressupAudio.streamPlay(v);
      if (v.stopped || v.paused || v.node) return;
      var buffer = v.clip.buffer;
      if (!buffer) {
        if (!v.clip.failed) v.clip.waiting.push(function () { DressupAudio.voiceStart(v); });
        return;
      }
      var ctx = DressupAudio.context;
      var node = ctx.createBufferSource();
      node.buffer = buffer;
      node.loop = v.loop;
      node.connect(v.gain);
      var offset = v.loop ? v.offset % buffer.duration : Math.min(v.offset, buffer.duration);
      node.onended = function () {
        if (v.node !== node) return;
        v.node = null;
        DressupAudio.voiceStop(v);
        if (v.onEnded) v.onEnded(v);
      };
      v.node = node;
      v.startedAt = ctx.currentTime - offset;
      node.start(0, offset);
    },
    voicePause: function (v, paused) {
      if (v.stopped || v.paused === paused) return;
      v.paused = paused;
      if (v.stream) {
        if (paused) {
          v.el.pause();
          v.playing = false;
        } else {
          DressupAudio.streamPlay(v);
        }
        return;
      }
      if (paused) {
        if (v.node) {
          v.offset = DressupAudio.context.currentTime - v.startedAt;
          var node = v.node;
          v.node = null;
          try { node.stop(); } catch (e) {}
          node.disconnect();
        }
      } else {
        DressupAudio.voiceStart(v);
      }
    },
    voiceStop: function (v) {
      if (v.stopped) return;
      v.stopped = true;
      if (v.stream) {
        v.playing = false;
        v.el.pause();
        v.el.removeAttribute('src');
        v.el.load();
        v.node.disconnect();
        v.gain.disconnect();
        return;
      }
      if (v.node) {
        var node = v.node;
        v.node = null;
        try { node.stop(); } catch (e) {}
        node.disconnect();
      }
      v.gain.disconnect();
    },
    stopAll: function (s) {
      if (s.main) DressupAudio.voiceStop(s.main);
      s.main = null;
      s.shots.forEach(DressupAudio.voiceStop);
      s.shots = [];
    },
  },

  dressup_audio_open__deps: ['$DressupAudio'],
  dressup_audio_open: function () {
    if (DressupAudio.context) return 1;
    if (typeof window === 'undefined') return 0;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    try {
      DressupAudio.context = new Context();
    } catch (e) {
      console.error('cannot start WebAudio: ' + e);
      return 0;
    }
    DressupAudio.gestures.forEach(function (type) { document.addEventListener(type, DressupAudio.resume, true); });
    document.addEventListener('visibilitychange', DressupAudio.onVisibility);
    DressupAudio.context.addEventListener('statechange', DressupAudio.flushRunning);
    // Some browsers let a page start without a tap.
    DressupAudio.resume();
    return 1;
  },

  dressup_audio_close__deps: ['$DressupAudio'],
  dressup_audio_close: function () {
    var ctx = DressupAudio.context;
    if (!ctx) return;
    Object.keys(DressupAudio.sources).forEach(function (h) { DressupAudio.stopAll(DressupAudio.sources[h]); });
    DressupAudio.sources = {};
    Object.keys(DressupAudio.clips).forEach(function (k) {
      var a = DressupAudio.clips[k].address;
      if (a && a.indexOf('blob:') === 0) URL.revokeObjectURL(a);
    });
    DressupAudio.clips = {};
    DressupAudio.whenRunning = [];
    DressupAudio.gestures.forEach(function (type) { document.removeEventListener(type, DressupAudio.resume, true); });
    document.removeEventListener('visibilitychange', DressupAudio.onVisibility);
    DressupAudio.context = null;
    ctx.close().catch(function () {});
  },

  dressup_audio_state__deps: ['$DressupAudio', 'malloc'],
  dressup_audio_state: function () {
    var text = DressupAudio.context ? DressupAudio.context.state : '';
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
  },

  dressup_audio_play__deps: ['$DressupAudio'],
  dressup_audio_play: function (handle, file, name, length, loop, volume, oneShot) {
    if (!DressupAudio.context) return;
    var path = UTF8ToString(file), clipName = UTF8ToString(name);
    var s = DressupAudio.source(handle);
    if (!oneShot && length >= DressupAudio.streamedLength) {
      if (s.main) DressupAudio.voiceStop(s.main);
      s.volume = volume;
      s.main = new DressupAudio.Stream(path, clipName, length, !!loop, volume, function (v) {
        if (s.main === v) s.main = null;
      });
      DressupAudio.voiceStart(s.main);
      return;
    }
    var clip = DressupAudio.clip(path, clipName, length);
    if (clip.failed) return; // reported once, at its load
    if (oneShot) {
      var shot = new DressupAudio.Voice(clip, false, volume, function (v) {
        var i = s.shots.indexOf(v);
        if (i >= 0) s.shots.splice(i, 1);
      });
      s.shots.push(shot);
      DressupAudio.voiceStart(shot);
      return;
    }
    if (s.main) DressupAudio.voiceStop(s.main);
    s.volume = volume;
    s.main = new DressupAudio.Voice(clip, !!loop, volume, function (v) {
      if (s.main === v) s.main = null;
    });
    // A new clip plays even on a paused source, as on the desktop's mixer.
    DressupAudio.voiceStart(s.main);
  },

  // 2 the source's own clip streams and plays, 1 it plays from a decoded buffer, 0 nothing.
  dressup_audio_playing__deps: ['$DressupAudio'],
  dressup_audio_playing: function (handle) {
    var s = DressupAudio.sources[handle];
    var ctx = DressupAudio.context;
    if (!s || !s.main || !ctx || ctx.state !== 'running') return 0;
    if (s.main.stream) return s.main.playing && !s.main.el.paused ? 2 : 0;
    return s.main.node ? 1 : 0;
  },

  dressup_audio_stop__deps: ['$DressupAudio'],
  dressup_audio_stop: function (handle) {
    var s = DressupAudio.sources[handle];
    if (s) DressupAudio.stopAll(s);
  },

  dressup_audio_pause__deps: ['$DressupAudio'],
  dressup_audio_pause: function (handle, paused) {
    var s = DressupAudio.sources[handle];
    if (!s) return;
    if (s.main) DressupAudio.voicePause(s.main, !!paused);
    s.shots.forEach(function (v) { DressupAudio.voicePause(v, !!paused); });
  },

  dressup_audio_volume__deps: ['$DressupAudio'],
  dressup_audio_volume: function (handle, volume) {
    var s = DressupAudio.source(handle);
    s.volume = volume;
    if (s.main) s.main.gain.gain.value = volume;
  },

  dressup_audio_release__deps: ['$DressupAudio'],
  dressup_audio_release: function (handle) {
    var s = DressupAudio.sources[handle];
    if (!s) return;
    DressupAudio.stopAll(s);
    delete DressupAudio.sources[handle];
  },
};
mergeInto(LibraryManager.library, LibraryDressupAudio);
