// Pages outside the game, for WebAppServices.cpp. The address was checked in C++ (plain https);
// the new tab gets no handle on the game's page.
mergeInto(LibraryManager.library, {
  dressup_open_page: function (url) {
    var address = UTF8ToString(url);
    if (address.indexOf('https://') !== 0) return 0;
    var page = window.open(address, '_blank');
    if (!page) return 0;
    try { page.opener = null; } catch (e) {}
    return 1;
  },
});
