// The clipboard for WebClipboard.cpp. `text` is what the page last knew to be on the
// clipboard; null when it knows nothing.
var LibraryDressupClipboard = {
  $DressupClipboard: {
    text: null,
    listening: false,
    canRead: function () {
      return typeof navigator !== 'undefined' && navigator.clipboard && navigator.clipboard.readText && window.isSecureContext;
    },
    // Only where the player has granted it: asking would put a prompt over the game at
    // every press.
    refresh: function () {
      if (!DressupClipboard.canRead() || !navigator.permissions || !navigator.permissions.query) return;
      navigator.permissions.query({ name: 'clipboard-read' }).then(function (status) {
        if (status.state !== 'granted') return;
        return navigator.clipboard.readText().then(function (t) {
          if (typeof t === 'string' && t.length) DressupClipboard.text = t;
        });
      }).catch(function () {});
    },
    // The old way, for pages without navigator.clipboard (plain http from another machine):
    // works during a tap.
    copyBySelection: function (text) {
      if (typeof document === 'undefined' || !document.execCommand) return false;
      var area = document.createElement('textarea');
      area.value = text;
      area.setAttribute('readonly', '');
      area.style.position = 'fixed';
      area.style.opacity = '0';
      document.body.appendChild(area);
      area.select();
      var ok = false;
      try { ok = document.execCommand('copy'); } catch (e) { ok = false; }
      document.body.removeChild(area);
      return ok;
    },
  },

  dressup_clipboard_listen__deps: ['$DressupClipboard'],
  dressup_clipboard_listen: function () {
    if (DressupClipboard.listening || typeof document === 'undefined') return;
    DressupClipboard.listening = true;
    document.addEventListener('paste', function (e) {
      var t = e.clipboardData && e.clipboardData.getData('text/plain');
      if (t) DressupClipboard.text = t;
    }, true);
    window.addEventListener('focus', DressupClipboard.refresh);
    document.addEventListener('pointerdown', DressupClipboard.refresh, true);
    DressupClipboard.refresh();
  },

  dressup_clipboard_write__deps: ['$DressupClipboard'],
  dressup_clipboard_write: function (ptr) {
    var text = UTF8ToString(ptr);
    DressupClipboard.text = text;
    if (typeof navigator !== 'undefined' && navigator.clipboard && navigator.clipboard.writeText && window.isSecureContext) {
      navigator.clipboard.writeText(text).catch(function (e) {
        if (!DressupClipboard.copyBySelection(text)) console.warn('cannot put the share code on the clipboard: ' + e);
      });
      return 1;
    }
    return DressupClipboard.copyBySelection(text) ? 1 : 0;
  },

  dressup_clipboard_text__deps: ['$DressupClipboard', 'malloc'],
  dressup_clipboard_text: function () {
    var text = DressupClipboard.text;
    if (text === null) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
  },
};
mergeInto(LibraryManager.library, LibraryDressupClipboard);
