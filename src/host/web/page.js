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

  var canvas = document.getElementById('screen');
  var context2d = canvas.getContext('2d', {alpha: false});
  var soundLine = document.getElementById('sound');
  var endLine = document.getElementById('ended');
  var hooks = new URLSearchParams(window.location.search).has('test') ? {} : null;

  var queue = [];
  var wake = null;
  var waitingForInput = false;
  var ended = false;
  var audio = null;
  var nextFrame = 0;
  var printFrame = null;
  var resting = false;
  var restTimer = null;

  function fit() {
    var status = document.getElementById('status');
    var room = window.innerHeight - status.offsetHeight - endLine.offsetHeight;
    // Whole scales count in the display's own pixels, so a high-density screen stays crisp.
    var density = window.devicePixelRatio || 1;
    var ratio = Math.min(window.innerWidth * density / kWidth, room * density / kShownHeight);
    // The largest whole scale that fits; a window smaller than scale 1 gets the screen shrunk.
    var scale = ratio >= 1 ? Math.floor(ratio) : Math.max(ratio, 0.1);
    canvas.style.width = kWidth * scale / density + 'px';
    canvas.style.height = kShownHeight * scale / density + 'px';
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
  window.addEventListener('keydown', function(event) {
    unlockAudio();
    // A key on the page's link is the link's.
    if (ended || !Module.calledRun || event.target instanceof HTMLAnchorElement) {
      return;
    }
    // Not through ccall, which defers its answer while the program sleeps.
    stringToUTF8(event.code, Module._quorvel_web_key_name(0), 32);
    stringToUTF8(event.key, Module._quorvel_web_key_name(1), 32);
    var packed = Module._quorvel_web_key(modifiers(event));
    if (packed < 0) {
      return;
    }
    event.preventDefault();
    push([kKinds.key, packed & 255, (packed >> 8) & 255, (packed >> 16) & 255, 0]);
  });
  window.addEventListener('resize', fit);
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
    end: function(line) {
      ended = true;
      queue.length = 0;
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
