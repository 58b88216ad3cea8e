// The browser's side of the web backend's drawing: the page's canvas, pictures rasterised by
// the browser from SVG (on the main thread: only there can an <img> take an SVG), kept across
// visits in IndexedDB by the hash of what they were made from, and texts drawn by the canvas.
// The game hands over one frame's draw list as packed numbers: one call per frame.

var WebCanvasLibrary = {
  // The game's font, next to the page, before main measures its first text.
  $WebCanvas__postset: 'addOnPreRun(function () { WebCanvas.loadFont(); });',
  $WebCanvas: {
    canvas: null,
    ctx: null,
    pictures: [null], // handle -> canvas; 0 is none
    freeHandles: [],
    tinted: null, // a Map made at open: "handle:rgb" -> canvas: a picture multiplied by a colour
    measure: null,     // a small canvas for measuring texts
    fontName: 'DressUpUi',
    // Rasters waiting for the browser, the ones on screen before the ones made ahead.
    urgent: [],
    ahead: [],
    busy: 0,
    gone: null, // a Set made at open: owners that went while their rasters were being made
    maxBusy: 24,
    db: null,
    dbOpening: null,
    lookups: [],
    stats: { made: 0, cached: 0, failed: 0 },

    loadFont: function() {
      if (typeof FontFace === 'undefined' || !document.fonts) return;
      addRunDependency('dressup-font');
      var face = new FontFace(WebCanvas.fontName, 'url(fonts/DejaVuSans.ttf)');
      face.load().then(function(loaded) { document.fonts.add(loaded); })
        .catch(function(e) { err('the game\'s font did not load (' + e + '); texts use the browser\'s'); })
        .finally(function() { removeRunDependency('dressup-font'); });
    },

    store: function(picture) {
      var handle = WebCanvas.freeHandles.length ? WebCanvas.freeHandles.pop() : WebCanvas.pictures.length;
      WebCanvas.pictures[handle] = picture;
      return handle;
    },

    openDb: function() {
      if (WebCanvas.dbOpening) return WebCanvas.dbOpening;
      WebCanvas.dbOpening = new Promise(function(resolve) {
        if (typeof indexedDB === 'undefined') return resolve(null);
        var request = indexedDB.open('dressup-pictures', 1);
        request.onupgradeneeded = function() { request.result.createObjectStore('rasters'); };
        request.onsuccess = function() { WebCanvas.db = request.result; resolve(request.result); };
        request.onerror = function() { resolve(null); };
      });
      return WebCanvas.dbOpening;
    },

    // The rasters asked for in one go are looked up in one transaction.
    cached: function(key) {
      return WebCanvas.openDb().then(function(db) {
        if (!db) return null;
        return new Promise(function(resolve) {
          WebCanvas.lookups.push({ key: key, resolve: resolve });
          if (WebCanvas.lookups.length === 1) setTimeout(WebCanvas.lookUp, 0);
        });
      });
    },

    lookUp: function() {
      var batch = WebCanvas.lookups;
      WebCanvas.lookups = [];
      try {
        var store = WebCanvas.db.transaction('rasters').objectStore('rasters');
        batch.forEach(function(l) {
          var get = store.get(l.key);
          get.onsuccess = function() { l.resolve(get.result || null); };
          get.onerror = function() { l.resolve(null); };
        });
      } catch (e) {
        batch.forEach(function(l) { l.resolve(null); });
      }
    },

    keep: function(key, canvas) {
      if (!canvas.toBlob) return;
      canvas.toBlob(function(blob) {
        if (!blob || !WebCanvas.db) return;
        try { WebCanvas.db.transaction('rasters', 'readwrite').objectStore('rasters').put(blob, key); } catch (e) {}
      }, 'image/png');
    },

    pump: function() {
      while (WebCanvas.busy < WebCanvas.maxBusy && (WebCanvas.urgent.length || WebCanvas.ahead.length)) {
        var job = WebCanvas.urgent.length ? WebCanvas.urgent.shift() : WebCanvas.ahead.shift();
        WebCanvas.busy++;
        WebCanvas.make(job).then(function(result) {
          WebCanvas.busy--;
          var handle = result ? WebCanvas.store(result.canvas) : 0;
          if (result && result.fromCache) WebCanvas.stats.cached++;
          else if (result) WebCanvas.stats.made++;
          else WebCanvas.stats.failed++;
          if (WebCanvas.gone.has(this.owner)) { if (handle) WebCanvas.pictures[handle] = null; }
          else Module['_dressup_web_picture_done'](this.owner, this.ticket, handle);
          WebCanvas.pump();
        }.bind(job));
      }
    },

    blank: function(w, h) {
      var c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      return c;
    },

    // A cached raster when there is one, else the browser's own rasterising of the SVG.
    make: function(job) {
      return WebCanvas.cached(job.key).then(function(blob) {
        if (blob) {
          // The bitmap itself is the picture: drawImage takes it as it takes a canvas.
          return createImageBitmap(blob).then(function(bitmap) {
            if (bitmap.width !== job.cw || bitmap.height !== job.ch) return null;
            return { canvas: bitmap, fromCache: true };
          }).catch(function() { return null; });
        }
        return null;
      }).then(function(hit) {
        if (hit) return hit;
        var url = URL.createObjectURL(new Blob([job.bytes], { type: job.svg ? 'image/svg+xml' : 'image/png' }));
        var img = new Image();
        img.src = url;
        return img.decode().then(function() {
          var c = WebCanvas.blank(job.cw, job.ch);
          var g = c.getContext('2d');
          g.imageSmoothingQuality = 'high';
          // The whole picture at raster size, moved so that the crop lands at the origin.
          g.drawImage(img, -job.cx, -job.cy, job.rw, job.rh);
          URL.revokeObjectURL(url);
          if (job.svg) WebCanvas.keep(job.key, c);
          return { canvas: c, fromCache: false };
        }).catch(function() {
          URL.revokeObjectURL(url);
          return null;
        });
      });
    },

    drawList: function(ctx, commands, count, clips, clipCount, background, clears) {
      var canvas = ctx.canvas;
      var f = HEAPF32, base = commands >> 2, clipBase = clips >> 2;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.globalCompositeOperation = 'source-over';
      if (clears) {
        ctx.fillStyle = 'rgb(' + ((background >>> 24) & 255) + ',' + ((background >>> 16) & 255) + ',' + ((background >>> 8) & 255) + ')';
        ctx.fillRect(0, 0, canvas.width, canvas.height);
      }
      ctx.imageSmoothingEnabled = true;
      var clipOn = -1;
      for (var i = 0; i < count; i++) {
        var o = base + i * 18;
        var picture = f[o], clip = f[o + 17];
        if (clip !== clipOn) {
          if (clipOn !== -1) ctx.restore();
          clipOn = clip;
          if (clip !== -1) {
            var k = clipBase + clip * 4;
            ctx.save();
            ctx.beginPath();
            ctx.rect(f[k], f[k + 1], f[k + 2], f[k + 3]);
            ctx.clip();
          }
        }
        var tx = f[o + 5], ty = f[o + 6], tw = f[o + 7], th = f[o + 8];
        var r = f[o + 9], g = f[o + 10], b = f[o + 11], a = f[o + 12];
        var angle = f[o + 13], flip = f[o + 16];
        var turned = angle !== 0 || flip !== 0;
        if (turned) {
          var px = tx + f[o + 14], py = ty + f[o + 15];
          ctx.setTransform(1, 0, 0, 1, px, py);
          if (angle !== 0) ctx.rotate(angle * Math.PI / 180);
          ctx.scale(flip & 1 ? -1 : 1, flip & 2 ? -1 : 1);
          tx = -f[o + 14];
          ty = -f[o + 15];
          if (flip & 1) tx = f[o + 14] - tw;
          if (flip & 2) ty = f[o + 15] - th;
        }
        ctx.globalAlpha = a / 255;
        if (picture === 0) {
          ctx.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
          ctx.fillRect(tx, ty, tw, th);
        } else {
          var src = WebCanvas.pictures[picture];
          if (src) {
            if (r !== 255 || g !== 255 || b !== 255) src = WebCanvas.tint(picture, r, g, b);
            ctx.drawImage(src, f[o + 1], f[o + 2], f[o + 3], f[o + 4], tx, ty, tw, th);
          }
        }
        if (turned) ctx.setTransform(1, 0, 0, 1, 0, 0);
      }
      if (clipOn !== -1) ctx.restore();
      ctx.globalAlpha = 1;
    },

    font: function(px) { return px + 'px ' + WebCanvas.fontName + ', "DejaVu Sans", sans-serif'; },

    tint: function(handle, r, g, b) {
      var key = handle + ':' + r + ',' + g + ',' + b;
      var done = WebCanvas.tinted.get(key);
      if (done) return done;
      var src = WebCanvas.pictures[handle];
      var c = WebCanvas.blank(src.width, src.height);
      var x = c.getContext('2d');
      x.drawImage(src, 0, 0);
      x.globalCompositeOperation = 'multiply';
      x.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
      x.fillRect(0, 0, c.width, c.height);
      x.globalCompositeOperation = 'destination-in';
      x.drawImage(src, 0, 0);
      WebCanvas.tinted.set(key, c);
      return c;
    },
  },

  dressup_web_canvas_open__deps: ['$WebCanvas'],
  dressup_web_canvas_open: function() {
    var canvas = Module['canvas'] || document.getElementById('game');
    WebCanvas.canvas = canvas;
    WebCanvas.tinted = new Map();
    WebCanvas.gone = new Set();
    WebCanvas.ctx = canvas.getContext('2d', { alpha: false });
    WebCanvas.measure = WebCanvas.blank(4, 4).getContext('2d');
    WebCanvas.openDb();
    // For measuring: pictures the browser made, read back from the cache, or could not make.
    Module['pictureStats'] = function() { return WebCanvas.stats; };
    return WebCanvas.ctx ? 1 : 0;
  },

  // The canvas's backing store follows its size on the page times the device's pixel ratio;
  // the safe area's insets come from the page (env(safe-area-inset-*)) in CSS pixels.
  dressup_web_canvas_measure__deps: ['$WebCanvas'],
  dressup_web_canvas_measure: function(out) {
    var canvas = WebCanvas.canvas;
    var ratio = window.devicePixelRatio || 1;
    var rect = canvas.getBoundingClientRect();
    var w = Math.max(1, Math.round(rect.width * ratio)), h = Math.max(1, Math.round(rect.height * ratio));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    var inset = (Module['safeAreaInsets'] && Module['safeAreaInsets']()) || { left: 0, top: 0, right: 0, bottom: 0 };
    HEAPF32[(out >> 2) + 0] = w;
    HEAPF32[(out >> 2) + 1] = h;
    HEAPF32[(out >> 2) + 2] = ratio;
    HEAPF32[(out >> 2) + 3] = inset.left * ratio;
    HEAPF32[(out >> 2) + 4] = inset.top * ratio;
    HEAPF32[(out >> 2) + 5] = inset.right * ratio;
    HEAPF32[(out >> 2) + 6] = inset.bottom * ratio;
    HEAPF32[(out >> 2) + 7] = rect.left;
    HEAPF32[(out >> 2) + 8] = rect.top;
  },

  dressup_web_picture_request__deps: ['$WebCanvas'],
  dressup_web_picture_request: function(owner, ticket, bytes, length, svg, rw, rh, cx, cy, cw, ch, key, urgent) {
    var job = {
      owner: owner,
      ticket: ticket,
      bytes: HEAPU8.slice(bytes, bytes + length),
      svg: !!svg, rw: rw, rh: rh, cx: cx, cy: cy, cw: cw, ch: ch,
      key: UTF8ToString(key),
    };
    (urgent ? WebCanvas.urgent : WebCanvas.ahead).push(job);
    WebCanvas.pump();
  },

  dressup_web_picture_forget__deps: ['$WebCanvas'],
  dressup_web_picture_forget: function(owner) {
    WebCanvas.gone.add(owner);
    WebCanvas.urgent = WebCanvas.urgent.filter(function(j) { return j.owner !== owner; });
    WebCanvas.ahead = WebCanvas.ahead.filter(function(j) { return j.owner !== owner; });
  },

  dressup_web_picture_free__deps: ['$WebCanvas'],
  dressup_web_picture_free: function(handle) {
    if (!WebCanvas.pictures[handle]) return;
    if (WebCanvas.pictures[handle].close) WebCanvas.pictures[handle].close();
    WebCanvas.pictures[handle] = null;
    WebCanvas.freeHandles.push(handle);
    var prefix = handle + ':';
    WebCanvas.tinted.forEach(function(_, key) { if (key.startsWith(prefix)) WebCanvas.tinted.delete(key); });
  },

  dressup_web_text_width__deps: ['$WebCanvas'],
  dressup_web_text_width: function(text, px) {
    var m = WebCanvas.measure;
    m.font = WebCanvas.font(px);
    return Math.ceil(m.measureText(UTF8ToString(text)).width);
  },

  // Ascent and descent of the font at a size: the height of a line.
  dressup_web_text_height__deps: ['$WebCanvas'],
  dressup_web_text_height: function(px) {
    var m = WebCanvas.measure;
    m.font = WebCanvas.font(px);
    var t = m.measureText('Hg');
    var ascent = t.fontBoundingBoxAscent !== undefined ? t.fontBoundingBoxAscent : px * 0.93;
    var descent = t.fontBoundingBoxDescent !== undefined ? t.fontBoundingBoxDescent : px * 0.24;
    return Math.ceil(ascent + descent);
  },

  // A laid out text as a picture: `layout` is JSON of its lines, each of coloured pieces.
  dressup_web_text_make__deps: ['$WebCanvas'],
  dressup_web_text_make: function(layout) {
    var block = JSON.parse(UTF8ToString(layout));
    if (block.w <= 0 || block.h <= 0) return 0;
    var c = WebCanvas.blank(block.w, block.h);
    var x = c.getContext('2d');
    x.font = WebCanvas.font(block.px);
    x.textBaseline = 'top';
    block.lines.forEach(function(line, i) {
      var left = block.align === 1 ? Math.round((block.w - line.w) / 2) : block.align === 2 ? block.w - line.w : 0;
      var y = i * block.skip;
      line.p.forEach(function(piece) {
        x.fillStyle = 'rgba(' + piece.c[0] + ',' + piece.c[1] + ',' + piece.c[2] + ',' + (piece.c[3] / 255) + ')';
        x.fillText(piece.t, left, y);
        left += x.measureText(piece.t).width;
      });
    });
    return WebCanvas.store(c);
  },

  // One frame: `commands` holds `count` records of 18 floats (see WebBackend.cpp), `clips`
  // holds clip rectangles of 4.
  dressup_web_draw__deps: ['$WebCanvas'],
  dressup_web_draw: function(commands, count, clips, clipCount, background, clears) {
    WebCanvas.drawList(WebCanvas.ctx, commands, count, clips, clipCount, background, clears);
  },

  // The same drawn into a picture of its own, `scale` times the canvas's size, written as PNG
  // to `path` in the page's file system. Its size goes to out[0] and out[1]; 0 on failure.
  dressup_web_capture__deps: ['$WebCanvas', '$FS'],
  dressup_web_capture: function(commands, count, clips, clipCount, background, clears, scale, path, out) {
    try {
      var w = WebCanvas.canvas.width, h = WebCanvas.canvas.height;
      var full = WebCanvas.blank(w, h);
      WebCanvas.drawList(full.getContext('2d', { alpha: false }), commands, count, clips, clipCount, background, clears);
      var sw = Math.max(1, Math.round(w * scale)), sh = Math.max(1, Math.round(h * scale)), shot = full;
      if (sw !== w || sh !== h) {
        shot = WebCanvas.blank(sw, sh);
        var g = shot.getContext('2d');
        g.imageSmoothingQuality = 'high';
        g.drawImage(full, 0, 0, sw, sh);
      }
      var url = shot.toDataURL('image/png');
      var bytes = Uint8Array.from(atob(url.substring(url.indexOf(',') + 1)), function(c) { return c.charCodeAt(0); });
      FS.writeFile(UTF8ToString(path), bytes);
      HEAP32[out >> 2] = sw;
      HEAP32[(out >> 2) + 1] = sh;
      return 1;
    } catch (e) {
      err('cannot capture the canvas: ' + e);
      return 0;
    }
  },

  // A field wants typed text: a transparent <input> over it takes the focus (a phone's
  // keyboard opens for it) and hands on what is typed.
  dressup_web_typing_start__deps: ['$WebCanvas', 'malloc', 'free'],
  dressup_web_typing_start: function(owner, x, y, w, h) {
    var field = WebCanvas.field;
    if (!field) {
      field = WebCanvas.field = document.createElement('input');
      field.type = 'text';
      field.autocomplete = 'off';
      field.autocapitalize = 'characters';
      field.spellcheck = false;
      field.setAttribute('aria-label', 'Text');
      field.style.cssText = 'position:fixed;opacity:0;border:0;padding:0;margin:0;background:transparent;color:transparent;font-size:16px;z-index:1';
      field.addEventListener('input', function() {
        var text = field.value;
        field.value = '';
        if (!text || !WebCanvas.typingOwner) return;
        var n = lengthBytesUTF8(text) + 1, p = _malloc(n);
        stringToUTF8(text, p, n);
        Module['_dressup_web_typed'](WebCanvas.typingOwner, p);
        _free(p);
      });
      document.body.appendChild(field);
    }
    WebCanvas.typingOwner = owner;
    var box = WebCanvas.canvas.getBoundingClientRect();
    field.style.left = (box.left + x) + 'px';
    field.style.top = (box.top + y) + 'px';
    field.style.width = Math.max(1, w) + 'px';
    field.style.height = Math.max(1, h) + 'px';
    field.style.display = '';
    field.focus({ preventScroll: true });
  },

  dressup_web_typing_stop__deps: ['$WebCanvas'],
  dressup_web_typing_stop: function() {
    WebCanvas.typingOwner = 0;
    if (!WebCanvas.field) return;
    WebCanvas.field.blur();
    WebCanvas.field.style.display = 'none';
    if (WebCanvas.canvas) WebCanvas.canvas.focus({ preventScroll: true });
  },

  dressup_web_picture_stats__deps: ['$WebCanvas'],
  dressup_web_picture_stats: function() { return WebCanvas.stats.made + WebCanvas.stats.cached; },

};

autoAddDeps(WebCanvasLibrary, '$WebCanvas');
mergeInto(LibraryManager.library, WebCanvasLibrary);
