// The web host's calls into the page (host/web/page.h); QuorvelPage is in page.js.
mergeInto(LibraryManager.library, {
  quorvel_page_wait: function(timeoutMs) {
    return Asyncify.handleSleep(function(wakeUp) { QuorvelPage.wait(timeoutMs, wakeUp); });
  },
  quorvel_page_next_event: function(out) { return QuorvelPage.nextEvent(out); },
  quorvel_page_show: function(rgba, cells) { QuorvelPage.show(rgba, cells); },
  quorvel_page_keys_wanted: function(wanted) { QuorvelPage.keysWanted(wanted); },
  quorvel_page_play: function(
      frequency, samples, count) { QuorvelPage.play(frequency, samples, count); },
  quorvel_page_print: function(text) { return QuorvelPage.print(UTF8ToString(text)); },
  quorvel_page_download: function(
      name, bytes, size) { return QuorvelPage.download(UTF8ToString(name), bytes, size); },
  quorvel_page_end: function(line) { QuorvelPage.end(UTF8ToString(line)); },
});
