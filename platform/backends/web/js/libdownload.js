// The gallery export's download for WebScreenshots.cpp: a Blob of the picture and a click on
// a hidden <a download>. The Blob's address is let go once the browser has started saving.
mergeInto(LibraryManager.library, {
  dressup_download: function (name, bytes, size, error, errorSize) {
    var fail = function (why) {
      stringToUTF8(String(why), error, errorSize);
      return 0;
    };
    try {
      if (typeof document === 'undefined' || typeof Blob === 'undefined' || typeof URL === 'undefined') return fail('no document to download from');
      var fileName = UTF8ToString(name);
      // A copy: the game's memory may move as it grows.
      var data = HEAPU8.slice(bytes, bytes + size);
      var blob = new Blob([data], { type: 'image/png' });
      var address = URL.createObjectURL(blob);
      var link = document.createElement('a');
      link.href = address;
      link.download = fileName;
      link.rel = 'noopener';
      link.style.display = 'none';
      document.body.appendChild(link);
      link.click();
      document.body.removeChild(link);
      setTimeout(function () { URL.revokeObjectURL(address); }, 60000);
      return 1;
    } catch (e) {
      return fail(e && e.message ? e.message : e);
    }
  },
});
