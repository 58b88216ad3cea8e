// The browser's preferred languages for WebLanguage.cpp, one tag a line.
mergeInto(LibraryManager.library, {
  dressup_browser_languages__deps: ['malloc'],
  dressup_browser_languages: function () {
    var list = [];
    if (typeof navigator !== 'undefined') {
      if (navigator.languages && navigator.languages.length) list = Array.prototype.slice.call(navigator.languages);
      else if (navigator.language) list = [navigator.language];
    }
    var text = list.filter(function (t) { return typeof t === 'string' && t.indexOf('\n') < 0; }).join('\n');
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
  },
});
