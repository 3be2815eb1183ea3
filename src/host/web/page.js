// The page around the quiz: the canvas and its scale, the player's input, the speaker on Web
// Audio, printing and downloads. Built into the one script of the page (the program's own
// script is appended to this), so the page loads nothing but that script and the .wasm.
'use strict';

var QuorvelPage = (function() {
  var kWidth = 720;
  var kHeight = 400;
  // The text mode fills a 4:3 monitor: 720x400 is shown 720 wide and 540 high at scale 1.
  var kShownHeight = 540;
  var kSampleRate = 48000;
  // A stretch of sound starts this far ahead of the audio clock, so its first tone is never cut;
  // a tone queued within the guard of the end of the one before follows it without a gap.
  var kStartAhead = 0.02;
  var kGuard = 0.003;
  // A running audio context costs CPU even when silent: it rests this long after its last tone.
  var kRestAfterMs = 2000;
  var kKinds = {key: 1, press: 2, release: 3, motion: 4};
  // The keys that the prompts take, offered on the page to a player without a keyboard: each
  // types as the real key does, placed on the keyboard by the program as a key that names no
  // physical key is.
  var kKeys = '1234567890.,-pf'.split('').map(function(key) {
    return {key: key};
  }).concat([{key: 'Backspace', wide: true}, {key: 'Enter', wide: true}]);

  var canvas = document.getElementById('screen');
  var context2d = canvas.getContext('2d', {alpha: false});
  var soundLine = document.getElementById('sound');
  var endLine = document.getElementById('ended');
  var hooks = new URLSearchParams(window.location.search).has('test') ? {} : null;

  var keysWanted = false;
  var keyboardSeen = false;
  var lastTouch = false;
  var queue = [];
  var wake = null;
  var waitingForInput = false;
  var ended = false;
  var audio = null;
  var nextFrame = 0;
  var printFrame = null;
  var resting = false;
  var restTimer = null;

  // Whole device-pixel scales where one fills this much of the room; any scale below that.
  var kWholeShare = 0.9;
  // Below this many device pixels to a VGA pixel nearest-neighbour sampling would drop strokes.
  var kCrispFrom = 2;
  // A portrait screen narrower than this gets the line that suggests turning it.
  var kNarrow = 600;
  var kKeySmallest = 44;
  var kKeyLargest = 64;
  var kKeyGap = 6;

  var under = document.getElementById('under');
  var turnLine = document.getElementById('turn');
  var keyRow = document.getElementById('keys');

  // The largest keys that fit `width` by `height` CSS pixels, with their columns; null where
  // keys big enough for a thumb do not fit. The two wide keys take two cells each.
  function keyGrid(width, height) {
    var cells = kKeys.length + kKeys.filter(function(key) { return key.wide; }).length;
    var best = null;
    for (var columns = 2; columns <= cells; ++columns) {
      var rows = Math.ceil(cells / columns);
      var key = Math.min(kKeyLargest, Math.floor(Math.min((width - kKeyGap) / columns,
                                                          (height - kKeyGap) / rows) - kKeyGap));
      if (key >= kKeySmallest && (!best || key >= best.key)) {
        best = {columns: columns, key: key, height: rows * (key + kKeyGap) + kKeyGap};
      }
    }
    return best;
  }

  function placeKeys(grid, left, top, width, height, over) {
    keyRow.style.gridTemplateColumns = 'repeat(' + grid.columns + ', ' + grid.key + 'px)';
    keyRow.style.gridAutoRows = grid.key + 'px';
    keyRow.style.left = left + 'px';
    keyRow.style.top = top + 'px';
    keyRow.style.width = width + 'px';
    keyRow.style.height = height + 'px';
    keyRow.classList.toggle('over', over);
  }

  // The 4:3 screen as large as the viewport lets it be, the lines under it, and the room for the
  // key row: below the screen, beside it, or over it where neither has room.
  function fit() {
    var width = window.innerWidth;
    var height = window.innerHeight;
    var density = window.devicePixelRatio || 1;
    turnLine.hidden = !(width < height && width < kNarrow);
    under.style.width = width + 'px';
    var lines = under.offsetHeight;
    var shown = Math.max(1, Math.min(width, (height - lines) * 4 / 3));
    // Device pixels to a VGA pixel across; down the screen each is 1.35 times that.
    var ratio = shown * density / kWidth;
    var whole = Math.floor(ratio);
    var crisp = whole >= 1 && whole >= ratio * kWholeShare;
    if (crisp) {
      shown = whole * kWidth / density;
    }
    canvas.classList.toggle('smooth', !crisp && ratio < kCrispFrom);
    var shownHeight = shown * kShownHeight / kWidth;
    var side = (width - shown) / 2;
    var onDevice = function(length) { return Math.round(length * density) / density; };
    var left = onDevice(side);
    var spare = height - lines - shownHeight;
    var below = keyGrid(width, spare);
    var beside = keyGrid(side, height);
    var top = onDevice(spare / 2);
    if (below) {
      top = onDevice((spare - below.height) / 2);
      placeKeys(below, 0, height - below.height, width, below.height, false);
    } else if (beside) {
      placeKeys(beside, left + shown, 0, width - left - shown, height, false);
    } else {
      // Over the middle of the screen: the prompts are on its top and bottom rows.
      var over = keyGrid(width, height / 2) ||
          {columns: 10, key: kKeySmallest, height: 2 * (kKeySmallest + kKeyGap) + kKeyGap};
      placeKeys(over, 0, Math.max(0, top + (shownHeight - over.height) / 2), width, over.height,
                true);
    }
    canvas.style.width = shown + 'px';
    canvas.style.height = shownHeight + 'px';
    canvas.style.left = left + 'px';
    canvas.style.top = top + 'px';
    under.style.left = '0px';
    under.style.top = top + shownHeight + 'px';
  }

  function push(event) {
    if (ended) {
      return;
    }
    queue.push(event);
    if (wake) {
      wake();
    }
  }

  function showSound() {
    if (!audio) {
      soundLine.textContent = window.AudioContext ? 'Audio starts with the first click.' :
                                                    'No audio: this browser has no Web Audio.';
    } else {
      soundLine.textContent = audio.state === 'running' || resting ?
          'Audio on.' :
          'Audio held by the browser: click the screen.';
    }
  }

  function openAudio() {
    if (!audio && window.AudioContext) {
      try {
        audio = new AudioContext({sampleRate: kSampleRate, latencyHint: 'interactive'});
      } catch (notThatRate) {
        // Web Audio resamples a 48000 Hz buffer on a device of another rate.
        audio = new AudioContext({latencyHint: 'interactive'});
      }
      audio.onstatechange = showSound;
      restWhenSilent();
    }
    return audio;
  }

  // Browsers start audio only for a click or a key: tones queued before wait in the audio's own
  // timeline, which starts with it, so none is lost.
  function unlockAudio() {
    var started = openAudio();
    if (started && started.state === 'suspended' && !resting) {
      started.resume().then(showSound, showSound);
    }
    showSound();
  }

  function restWhenSilent() {
    clearTimeout(restTimer);
    var left = Math.max(0, nextFrame / kSampleRate - audio.currentTime);
    restTimer = setTimeout(function() {
      if (audio.state === 'running' && nextFrame / kSampleRate <= audio.currentTime) {
        resting = true;
        audio.suspend();
      }
    }, left * 1000 + kRestAfterMs);
  }

  // For the tests: an FNV-1a hash of the 16-bit samples a buffer plays.
  function waveHash(wave) {
    var hash = 2166136261;
    for (var index = 0; index < wave.length; ++index) {
      hash = Math.imul(hash ^ (Math.round(wave[index] * 32768) & 0xffff), 16777619) >>> 0;
    }
    return hash;
  }

  function mouse(kind, event) {
    var box = canvas.getBoundingClientRect();
    push([kind, event.clientX - box.left, event.clientY - box.top, box.width, box.height]);
  }

  // The modifier bits of host/web/web_input.h.
  function modifiers(event) {
    var state = function(name) { return event.getModifierState && event.getModifierState(name); };
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
        (event.metaKey ? 8 : 0) | (state('NumLock') ? 16 : 0) | (state('CapsLock') ? 32 : 0);
  }

  canvas.addEventListener('pointerdown', function(event) {
    unlockAudio();
    lastTouch = event.pointerType === 'touch' || event.pointerType === 'pen';
    showKeys();
    if (event.button !== 0) {
      return;
    }
    event.preventDefault();
    canvas.setPointerCapture(event.pointerId);
    // A tap lands where it was made, even where no motion came before it.
    mouse(kKinds.motion, event);
    mouse(kKinds.press, event);
  });
  canvas.addEventListener('pointerup', function(event) {
    if (event.button === 0) {
      event.preventDefault();
      mouse(kKinds.release, event);
    }
  });
  canvas.addEventListener('pointermove', function(event) { mouse(kKinds.motion, event); });
  canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
  // The key row shows while the program waits for typing, to a player who taps or has typed
  // nothing yet.
  function showKeys() {
    keyRow.hidden = !(keysWanted && !ended && (lastTouch || !keyboardSeen));
  }

  // Hands a key, by its physical key's `code` and what it types, to the program's keyboard queue;
  // false for a key the quiz does not take.
  function typeKey(code, key, modifierBits) {
    // Not through ccall, which defers its answer while the program sleeps.
    stringToUTF8(code, Module._quorvel_web_key_name(0), 32);
    stringToUTF8(key, Module._quorvel_web_key_name(1), 32);
    var packed = Module._quorvel_web_key(modifierBits);
    if (packed < 0) {
      return false;
    }
    push([kKinds.key, packed & 255, (packed >> 8) & 255, (packed >> 16) & 255, 0]);
    return true;
  }

  window.addEventListener('keydown', function(event) {
    unlockAudio();
    // A key on the page's link is the link's; a key that composes text is the input method's.
    if (ended || !Module.calledRun || event.target instanceof HTMLAnchorElement ||
        event.isComposing) {
      return;
    }
    keyboardSeen = true;
    lastTouch = false;
    showKeys();
    // A key that names no physical key is the program's to place, as the key row's are.
    if (typeKey(event.code || '', event.key, modifiers(event))) {
      event.preventDefault();
    }
  });
  kKeys.forEach(function(entry) {
    var button = document.createElement('button');
    button.type = 'button';
    button.textContent = entry.key;
    button.tabIndex = -1;
    if (entry.wide) {
      button.className = 'wide';
    }
    // The button never takes the focus, so that a real key never presses it too.
    button.addEventListener('pointerdown', function(event) {
      event.preventDefault();
      unlockAudio();
      lastTouch = event.pointerType !== 'mouse';
    });
    button.addEventListener('click', function() {
      if (!ended && Module.calledRun) {
        typeKey('', entry.key, 0);
      }
    });
    keyRow.appendChild(button);
  });

  var fullScreen = document.getElementById('fullscreen');
  var fullScreenLink = fullScreen.querySelector('a');
  fullScreen.hidden = !document.fullscreenEnabled;
  fullScreenLink.addEventListener('click', function(event) {
    event.preventDefault();
    // The keys typed next are the quiz's, not the link's.
    fullScreenLink.blur();
    if (document.fullscreenElement) {
      document.exitFullscreen();
      return;
    }
    document.documentElement.requestFullscreen({navigationUI: 'hide'}).then(function() {
      // A phone shows the screen largest sideways; where the browser cannot lock, it stays.
      if (window.matchMedia('(pointer: coarse)').matches && screen.orientation &&
          screen.orientation.lock) {
        screen.orientation.lock('landscape').catch(function() {});
      }
    }, function() {});
  });
  document.addEventListener('fullscreenchange', function() {
    fullScreenLink.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
    fit();
  });

  // After one visit the page loads and plays with no network. A page opened from a file has
  // everything inside it already.
  if (navigator.serviceWorker && /^https?:$/.test(window.location.protocol)) {
    navigator.serviceWorker.register('quorvel-offline.js').catch(function() {});
  }

  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  fit();
  showSound();

  function downloadBlob(name, blob) {
    try {
      var url = URL.createObjectURL(blob);
      var link = document.createElement('a');
      link.href = url;
      link.download = name;
      link.style.display = 'none';
      document.body.appendChild(link);
      link.click();
      link.remove();
      // The browser has taken the file by then; the object is freed.
      setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
      return true;
    } catch (cannot) {
      return false;
    }
  }

  function printText(text) {
    if (hooks) {
      hooks.printed.push(text);
    }
    try {
      if (!printFrame) {
        printFrame = document.createElement('iframe');
        printFrame.title = 'printout';
        printFrame.style.cssText = 'position:fixed;width:0;height:0;border:0;visibility:hidden';
        document.body.appendChild(printFrame);
      }
      var sheet = printFrame.contentDocument;
      sheet.open();
      sheet.write(
          '<!doctype html><title>Quorvel</title><style>@page{margin:15mm}' +
          'pre{font:10pt/1.25 monospace;margin:0}</style><pre></pre>');
      sheet.close();
      sheet.querySelector('pre').textContent = text.replace(/\r\n/g, '\n');
      printFrame.contentWindow.print();
      return true;
    } catch (refused) {
      return downloadBlob(
          'quorvel-printout.txt', new Blob([text], {type: 'text/plain;charset=utf-8'}));
    }
  }

  var page = {
    wait: function(timeoutMs, wakeUp) {
      var timer = null;
      waitingForInput = timeoutMs < 0;
      wake = function() {
        wake = null;
        waitingForInput = false;
        if (timer !== null) {
          clearTimeout(timer);
        }
        wakeUp();
      };
      if (timeoutMs >= 0) {
        timer = setTimeout(wake, timeoutMs);
      }
    },
    nextEvent: function(out) {
      var event = queue.shift();
      if (!event) {
        return false;
      }
      for (var index = 0; index < 5; ++index) {
        HEAPF64[(out >> 3) + index] = event[index];
      }
      return true;
    },
    show: function(rgba, cells) {
      var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, kWidth * kHeight * 4);
      context2d.putImageData(new ImageData(pixels, kWidth, kHeight), 0, 0);
      if (hooks) {
        hooks.cells = HEAPU8.slice(cells, cells + 80 * 25 * 3);
        hooks.frames += 1;
        if (hooks.firstFrameMs === null) {
          hooks.firstFrameMs = performance.now();
        }
      }
    },
    play: function(frequency, samples, count) {
      var sound = openAudio();
      if (!sound) {
        if (hooks) {
          hooks.tones.push([frequency, count, null]);
        }
        return;
      }
      if (resting) {
        // Its clock stands still until it runs again: the tone waits in its timeline meanwhile.
        resting = false;
        sound.resume();
      }
      var buffer = sound.createBuffer(1, count, kSampleRate);
      var wave = buffer.getChannelData(0);
      var first = samples >> 1;
      for (var index = 0; index < count; ++index) {
        wave[index] = HEAP16[first + index] / 32768;
      }
      var now = sound.currentTime * kSampleRate;
      if (nextFrame < now + kGuard * kSampleRate) {
        nextFrame = Math.ceil(now + kStartAhead * kSampleRate);
      }
      var source = sound.createBufferSource();
      source.buffer = buffer;
      source.connect(sound.destination);
      source.start(nextFrame / kSampleRate);
      if (hooks) {
        hooks.tones.push([frequency, count, nextFrame, waveHash(buffer.getChannelData(0))]);
      }
      nextFrame += count;
      restWhenSilent();
    },
    print: printText,
    download: function(name, bytes, size) {
      return downloadBlob(
          name, new Blob([HEAPU8.slice(bytes, bytes + size)], {type: 'text/plain'}));
    },
    keysWanted: function(wanted) {
      keysWanted = wanted;
      showKeys();
    },
    end: function(line) {
      ended = true;
      queue.length = 0;
      showKeys();
      canvas.style.cursor = 'default';
      endLine.textContent = line;
      endLine.hidden = false;
      fit();
      if (hooks) {
        hooks.ended = true;
      }
    },
  };

  if (hooks) {
    // For the browser tests: the screen's cells, what was played and printed, and whether the
    // quiz is waiting for the player with nothing left to do.
    hooks.cells = null;
    hooks.frames = 0;
    hooks.firstFrameMs = null;
    hooks.tones = [];
    hooks.printed = [];
    hooks.ended = false;
    hooks.idle = function() { return waitingForInput && queue.length === 0; };
    hooks.audioState = function() { return audio ? (resting ? 'resting' : audio.state) : 'none'; };
    window.quorvelHooks = hooks;
  }
  return page;
})();
