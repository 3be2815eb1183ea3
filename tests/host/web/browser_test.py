#!/usr/bin/python3
"""The page in headless Chromium, played with clicks at the pixels of cells and typed keys, and
held against the same run of the native quiz on the headless host (quorvel_native_run).

The screen is read through the page's test hooks (loaded with ?test): the cells of the frame the
page drew last; and once, after an answer, as the canvas's pixels against the native renderer's
image of the native run's frame. Tones and print jobs are what the page scheduled and printed.

Environment: QUORVEL_WEB_SITE, the built page; QUORVEL_NATIVE_RUN, the native twin.
"""

import base64
import functools
import http.server
import os
import pathlib
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[3] / 'tools'))
from serve_site import SiteHandler  # noqa: E402  (the server ./play.sh --web runs)

TIMEOUT = 60  # seconds for any one condition; the longest sound of the run takes a few
POLL = 0.02

# The buttons' cells: one inside each, row then column.
NEXT, EXIT, JUMP, BEEP, COPY = (22, 4), (22, 72), (22, 62), (16, 72), (22, 52)
ANSWER = {'a': (4, 4), 'b': (7, 4), 'c': (10, 4), 'd': (13, 4)}
# The native twin's script lines of the keys that are named rather than typed.
SCRIPT_KEYS = {'Enter': 'enter', 'Backspace': 'backspace', 'Escape': 'escape'}


def serve(site):
    """The page's own server (that of ./play.sh --web) on a free port of the loopback."""
    handler = functools.partial(SiteHandler, directory=str(site))
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_browser(profile, width=1600, height=1300):
    options = webdriver.ChromeOptions()
    options.binary_location = '/usr/bin/chromium'
    for argument in ('--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                     '--disable-background-networking', '--disable-component-update',
                     '--disable-sync', f'--user-data-dir={profile}',
                     f'--window-size={width},{height}'):
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument('--no-sandbox')
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    return webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)


def emulate_screen(driver, width, height, density, mobile=False):
    """A screen of that size in CSS pixels, at `density` device pixels to the CSS pixel. Chromium
    may send the page its resize before the new density holds, and never tells it of the density
    itself: once it holds, the page gets a resize again, as a browser sends one after a zoom."""
    driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
        'width': width, 'height': height, 'deviceScaleFactor': density, 'mobile': mobile})
    deadline = time.monotonic() + TIMEOUT
    while driver.execute_script('return devicePixelRatio;') != density:
        if time.monotonic() > deadline:
            raise AssertionError(f'the density is not {density}')
        time.sleep(POLL)
    driver.execute_script('window.dispatchEvent(new Event("resize"));')


def emulate_phone(driver, width, height, density):
    """A touch screen of that size in CSS pixels, at `density` device pixels to the CSS pixel."""
    emulate_screen(driver, width, height, density, mobile=True)
    driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled',
                           {'enabled': True, 'maxTouchPoints': 5})


def square_wave_hashes(tones):
    """The FNV-1a hash of each tone's 16-bit samples, as the speaker makes them: a square wave of
    amplitude 8192 whose phase, counted in 48000ths of a cycle, runs on from tone to tone and
    starts again at the top after a silence."""
    hashes = []
    phase = 0
    for frequency, samples in tones:
        value = 2166136261
        for _ in range(samples):
            if frequency <= 0:
                phase, sample = 0, 0
            else:
                sample = 8192 if phase < 24000 else -8192
                phase = (phase + frequency) % 48000
            value = ((value ^ (sample & 0xffff)) * 16777619) & 0xffffffff
        hashes.append(value)
    return hashes


def decode(codes):
    return bytes(codes).decode('cp437')


class Page:
    """The quiz's page in the browser, driven as a player would."""

    def __init__(self, driver, url):
        self.driver = driver
        self.script = []
        driver.get(url)
        self.canvas = driver.find_element(By.ID, 'screen')
        self.wait_idle()

    def hook(self, expression):
        return self.driver.execute_script(f'return window.quorvelHooks.{expression};')

    def wait(self, condition, what):
        deadline = time.monotonic() + TIMEOUT
        while not condition():
            if time.monotonic() > deadline:
                raise AssertionError(f'timed out waiting for {what}; screen:\n' +
                                     '\n'.join(self.rows()))
            time.sleep(POLL)

    def wait_idle(self):
        self.wait(lambda: self.driver.execute_script(
            'var h = window.quorvelHooks; return !!h && (h.ended || (h.frames > 0 && h.idle()));'),
            'the quiz to wait for the player')

    def rows(self):
        cells = self.hook('cells') or []
        return [decode(cells[row * 240:(row + 1) * 240:3]) for row in range(25)]

    def text(self, row, column, length):
        return self.rows()[row - 1][column - 1:column - 1 + length]

    def click(self, cell):
        row, column = cell
        box = self.canvas.rect
        # Selenium's offsets count from the middle of the element.
        x = box['width'] * (column - 0.5) / 80 - box['width'] / 2
        y = box['height'] * (row - 0.5) / 25 - box['height'] / 2
        ActionChains(self.driver).move_to_element_with_offset(self.canvas, x, y).click().perform()
        self.script.append(f'click {row} {column}')
        self.wait_idle()

    def type(self, text):
        ActionChains(self.driver).send_keys(text).perform()
        self.script.append(f'type {text}')
        self.wait_idle()

    def enter(self):
        ActionChains(self.driver).send_keys(Keys.ENTER).perform()
        self.script.append('enter')
        self.wait_idle()

    def jump_by_keyboard(self, number):
        self.click(JUMP)
        self.type(number)
        self.enter()

    def backspace(self):
        ActionChains(self.driver).send_keys(Keys.BACKSPACE).perform()
        self.script.append('backspace')
        self.wait_idle()

    def escape(self):
        ActionChains(self.driver).send_keys(Keys.ESCAPE).perform()
        self.script.append('escape')
        self.wait_idle()

    def ctrl_break(self):
        (ActionChains(self.driver).key_down(Keys.CONTROL).send_keys(Keys.PAUSE)
         .key_up(Keys.CONTROL).perform())
        self.script.append('break')
        self.wait_idle()

    def pixels(self):
        """The canvas's RGBA bytes."""
        return base64.b64decode(self.driver.execute_script(
            'var data = document.getElementById("screen").getContext("2d")'
            '    .getImageData(0, 0, 720, 400).data;'
            'var text = "";'
            'for (var at = 0; at < data.length; at += 8192) {'
            '  text += String.fromCharCode.apply(null, data.subarray(at, at + 8192));'
            '}'
            'return btoa(text);'))

    def touch(self, point):
        """A finger put down at a point of the page and lifted again."""
        for kind, points in (('touchStart', [point]), ('touchEnd', [])):
            self.driver.execute_cdp_cmd('Input.dispatchTouchEvent',
                                        {'type': kind, 'touchPoints': points})

    def tap(self, cell):
        """A finger's tap on the cell."""
        row, column = cell
        box = self.driver.execute_script(
            'var b = document.getElementById("screen").getBoundingClientRect();'
            'return [b.left, b.top, b.width, b.height];')
        self.touch({'x': box[0] + box[2] * (column - 0.5) / 80,
                    'y': box[1] + box[3] * (row - 0.5) / 25})
        self.script.append(f'click {row} {column}')
        self.wait_idle()

    def key_buttons(self):
        """The key row's buttons by their accessible names, each with its box on the page."""
        return {button.accessible_name: button.rect
                for button in self.driver.find_elements(By.CSS_SELECTOR, '#keys button')}

    def keys_shown(self):
        return self.driver.find_element(By.ID, 'keys').is_displayed()

    def tap_key(self, name):
        """A finger's tap on the key row's key of that name."""
        box = self.key_buttons()[name]
        self.touch({'x': box['x'] + box['width'] / 2, 'y': box['y'] + box['height'] / 2})
        self.script.append(SCRIPT_KEYS.get(name, f'type {name}'))
        self.wait_idle()

    def press_unnamed(self, key, text=''):
        """A key event that names no physical key (its `code` empty), as virtual keyboards and
        input methods send them."""
        for kind in ('keyDown', 'keyUp'):
            self.driver.execute_cdp_cmd('Input.dispatchKeyEvent', {
                'type': kind, 'key': key, 'code': '', 'text': text if kind == 'keyDown' else ''})
        self.script.append(SCRIPT_KEYS.get(key, f'type {key}'))
        self.wait_idle()

    def screen_box(self):
        return self.driver.execute_script(
            'var b = document.getElementById("screen").getBoundingClientRect();'
            'return {left: b.left, top: b.top, width: b.width, height: b.height,'
            '        sampling: getComputedStyle(document.getElementById("screen")).imageRendering,'
            '        viewport: [innerWidth, innerHeight]};')

    def line(self, element_id):
        return self.driver.find_element(By.ID, element_id).text

    def errors(self):
        return [entry for entry in self.driver.get_log('browser') if entry['level'] == 'SEVERE']


class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.native_run = os.environ['QUORVEL_NATIVE_RUN']
        cls.server = serve(pathlib.Path(os.environ['QUORVEL_WEB_SITE']))
        cls.url = f'http://127.0.0.1:{cls.server.server_address[1]}/?test'

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()

    def setUp(self):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix='quorvel-browser-'))
        self.downloads = self.folder / 'downloads'
        self.downloads.mkdir()
        self.driver = start_browser(self.folder / 'profile')
        self.driver.execute_cdp_cmd('Page.setDownloadBehavior',
                                    {'behavior': 'allow', 'downloadPath': str(self.downloads)})

    def tearDown(self):
        self.driver.quit()

    def native_twin(self, script, name='native'):
        """The same script on the headless host: what the native quiz plays, prints and exports."""
        twin = self.folder / name
        twin.mkdir()
        (twin / 'script.txt').write_text('\n'.join(script) + '\n')
        subprocess.run([self.native_run, str(twin / 'script.txt'), str(twin)], check=True,
                       timeout=TIMEOUT)
        return twin

    def test_a_whole_run_plays_sounds_prints_and_exports_as_the_native_quiz(self):
        page = Page(self.driver, self.url)
        self.assertIn('next', page.text(22, 1, 12))
        self.assertEqual(page.hook('audioState()'), 'none', 'no audio before the first click')
        self.assertEqual(page.line('sound'), 'Audio starts with the first click.')

        page.click(NEXT)
        self.assertEqual(page.text(1, 1, 3), ' 1.')
        # The first click starts audio; it rests while nothing sounds.
        self.assertIn(page.hook('audioState()'), ('running', 'resting'))
        self.assertEqual(page.line('sound'), 'Audio on.')
        page.ctrl_break()  # trapped from the first question on: swallowed
        self.assertFalse(page.hook('ended'))

        # "a" first; the screen then names the right letter, for a second try at the question.
        page.click(ANSWER['a'])
        right = page.text(17, 9, 1)
        self.assertIn(right, 'abcd')
        self.assertEqual(page.text(16, 31, 17),
                         'a   C O R R E C T' if right == 'a' else 'a   W R O N G    ')
        self.assert_native_frame(page, 'first-answer')
        page.click(COPY)
        page.click(JUMP)
        self.assertIn('Jump to which question number? ', page.rows()[22])
        page.type('15')
        page.backspace()
        self.assertIn('Jump to which question number? 1 ', page.rows()[22])
        page.enter()
        self.assertEqual(page.text(1, 1, 3), ' 1.')
        other = 'b' if right == 'a' else right
        page.click(ANSWER[other])
        self.assertEqual(page.text(16, 31, 17),
                         f'{other}   W R O N G    ' if right == 'a' else f'{other}   C O R R E C T')
        self.assert_native_frame(page, 'second-answer')
        page.click(BEEP)
        self.assertEqual(page.text(19, 70, 9), 'Sound off')
        page.click(NEXT)
        for _ in range(50):  # silent answers, for a rating at the end
            page.click(ANSWER['a'])
            page.click(NEXT)

        page.jump_by_keyboard('87')
        self.assertEqual(page.text(1, 1, 3), '87.')
        self.assert_native_frame(page, 'jumped')
        page.click(BEEP)  # sound on again, for the last answers and the closing tunes
        self.finish_questions(page)
        self.assertIn('Your IQ rating is', '\n'.join(page.rows()))
        self.assert_native_frame(page, 'closing')

        page.click(COPY)
        page.type('f')
        page.enter()
        self.assertEqual(page.text(10, 1, 49), 'Printed to file sucessfully (look under c:\\temp).')
        page.click(COPY)
        page.type('p')
        page.enter()
        self.assertEqual(page.text(10, 1, 40), 'Print job finished -  check the printer.')
        page.click(EXIT)
        self.assertTrue(page.hook('ended'))
        self.assertEqual(page.line('ended'), 'The quiz has ended. Reload the page to play again.')

        twin = self.native_twin(page.script)
        native_tones = [line.split() for line in (twin / 'tones.txt').read_text().splitlines()]
        tones = page.hook('tones')
        self.assertGreater(len(native_tones), 100)
        self.assertEqual([[str(frequency), str(samples)] for frequency, samples, *_ in tones],
                         [[frequency, samples] for frequency, samples, _ in native_tones])
        # Sample for sample the square wave of the native speakers.
        self.assertEqual([tone[3] for tone in tones],
                         square_wave_hashes([(int(f), int(n)) for f, n, _ in native_tones]))
        # Where the native speaker had a tone queued before the one ahead of it ended, the page
        # starts it on the very next sample of the audio clock.
        for index in range(1, len(tones)):
            if native_tones[index][2] == '1':
                previous = tones[index - 1]
                self.assertEqual(tones[index][2], previous[2] + previous[1], f'tone {index}')

        self.assert_native_export(twin)
        printed = page.hook('printed')
        self.assertEqual(len(printed), 2)
        for index, text in enumerate(printed):
            self.assertEqual(text, (twin / f'printed-{index}.txt').read_bytes().decode('utf-8'))
        self.assertEqual(printed[0].count('\r\n'), 66)
        self.assertEqual(page.hook('cells'), list((twin / 'cells.bin').read_bytes()))
        self.assertEqual(page.errors(), [])

    def assert_native_frame(self, page, name):
        """The canvas shows exactly the text mode's image of the frame that the native quiz
        shows after the same script, pointer glyph and all."""
        twin = self.native_twin(page.script, name)
        self.assertEqual(page.pixels(), (twin / 'screen.rgba').read_bytes(), name)

    def assert_native_cells(self, page, twin):
        """The page's screen holds the native quiz's characters and colours, the pointer aside:
        the native run stops where its script ends, with the pointer shown or not."""
        cells = lambda codes: [tuple(codes[at:at + 3]) for at in range(0, len(codes), 3)]
        shown, native = cells(page.hook('cells')), cells((twin / 'cells.bin').read_bytes())
        self.assertEqual(len(shown), len(native))
        pointer = [index for index, (ours, theirs) in enumerate(zip(shown, native))
                   if 64 in (ours[0], theirs[0])]
        self.assertLessEqual(len(pointer), 1)
        for index in pointer:
            shown[index] = native[index] = None
        self.assertEqual(shown, native)

    def finish_questions(self, page):
        """Answers "a" and goes on until the bank runs out and the closing screen shows."""
        for _ in range(10):
            page.click(ANSWER['a'])
            page.click(NEXT)
            if 'Q U O R V E L  -  Finished at last.' in page.rows()[0]:
                return
        self.fail('no closing screen after ten more questions')

    def test_a_break_on_the_introduction_ends_the_quiz_but_not_the_page(self):
        page = Page(self.driver, self.url)
        # The last screen stays, without the pointer (no text of the quiz holds its code 64).
        before = [row.replace('@', ' ') for row in page.rows()]
        page.ctrl_break()
        self.assertTrue(page.hook('ended'))
        self.assertEqual(page.rows(), before)
        self.assertEqual(page.line('ended'), 'The quiz has ended. Reload the page to play again.')
        page.click(NEXT)  # nothing takes input any more
        self.assertEqual(page.rows(), before)
        self.assertEqual(page.errors(), [])

    def test_escape_ends_the_quiz_at_the_next_question_and_leaves_its_screen(self):
        page = Page(self.driver, self.url)
        page.click(NEXT)
        page.escape()  # waits in the keyboard buffer meanwhile
        page.click(ANSWER['c'])
        self.assertEqual(page.text(17, 1, 8), 'Answer: ')
        page.click(NEXT)
        self.assertTrue(page.hook('ended'))
        # The screen the native quiz leaves: the answer's letter wiped for the next question.
        twin = self.native_twin(page.script)
        self.assertEqual(page.hook('cells'), list((twin / 'cells.bin').read_bytes()))
        self.assertEqual(page.text(17, 1, 9), 'Answer:  ')
        self.assertEqual(page.errors(), [])

    def test_keys_a_pc_queues_take_the_turn_of_the_escape_test_as_in_the_window(self):
        page = Page(self.driver, self.url)
        page.click(NEXT)
        # Each question reads one waiting key: the arrow, the function key and Tab come first.
        ActionChains(self.driver).send_keys(Keys.ARROW_UP, Keys.F1, Keys.TAB).perform()
        page.escape()
        for number in (2, 3, 4):
            page.click(ANSWER['a'])
            page.click(NEXT)
            self.assertFalse(page.hook('ended'), f'ended before question {number}')
            self.assertEqual(page.text(1, 1, 3), f'{number:2}.')
        page.click(ANSWER['a'])
        page.click(NEXT)
        self.assertTrue(page.hook('ended'))
        self.assertEqual(page.errors(), [])

    def test_a_tap_is_a_click_where_the_finger_lands(self):
        page = Page(self.driver, self.url)
        page.tap(NEXT)
        self.assertEqual(page.text(1, 1, 3), ' 1.')
        page.tap(ANSWER['b'])
        self.assertIn(page.text(16, 31, 17), ('b   W R O N G    ', 'b   C O R R E C T'))
        twin = self.native_twin(page.script)
        self.assertEqual(page.pixels(), (twin / 'screen.rgba').read_bytes())

    def test_a_refused_print_becomes_a_download_and_a_page_that_cannot_do_either_fails(self):
        page = Page(self.driver, self.url)
        page.click(NEXT)
        page.click(ANSWER['c'])
        # The pointer moves to "copy": the screen is compared without it.
        without_pointer = lambda: [row.replace('@', ' ') for row in page.rows()]
        answered = without_pointer()
        # A browser that refuses to print from the page.
        self.driver.execute_script(
            'Object.defineProperty(HTMLIFrameElement.prototype, "contentWindow", {'
            '  get: function () {'
            '    return {print: function () { throw new Error("printing is off"); }};'
            '  }});')
        page.click(COPY)
        printout = self.downloads / 'quorvel-printout.txt'
        self.wait_for_file(printout)
        self.assertEqual(printout.read_bytes().decode('utf-8'), page.hook('printed')[0])
        self.assertEqual(without_pointer(), answered, 'the screen is as it was')
        # Nor any download: the printer counts as missing, and the copy's failure handler runs.
        self.driver.execute_script(
            'URL.createObjectURL = function () { throw new Error("downloads are off"); };')
        page.click(COPY)
        self.assertEqual(page.text(22, 12, 35), 'PRINTER ERROR - ONLY PRINTS ON LPT1')
        self.assertEqual(page.text(23, 12, 11), 'CLICK NEXT ')
        self.assertEqual(page.errors(), [])

    def test_an_export_the_page_cannot_download_ends_in_the_message_for_a_missing_folder(self):
        page = Page(self.driver, self.url)
        page.click(NEXT)
        page.click(BEEP)  # no sound on the way, nor closing tunes
        page.jump_by_keyboard('87')
        self.finish_questions(page)
        self.assertIn('You have not answered enough questions for an IQ rating!',
                      '\n'.join(page.rows()))
        self.driver.execute_script(
            'URL.createObjectURL = function () { throw new Error("downloads are off"); };')
        page.click(COPY)
        page.type('f')
        page.enter()
        self.assertEqual(page.text(23, 1, 37), 'Cant make or find directory c:\\temp? ')
        self.assertEqual(list(self.downloads.iterdir()), [])
        page.enter()
        self.assertIn('exit', page.text(22, 71, 10), 'the closing buttons are back')

    def test_the_page_shows_the_screen_whole_scaled_crisp_and_loads_only_its_own_files(self):
        page = Page(self.driver, self.url)
        style = self.driver.execute_script(
            'var s = getComputedStyle(document.getElementById("screen"));'
            'return [s.width, s.height, s.imageRendering, s.cursor];')
        self.assertEqual(style, ['1440px', '1080px', 'pixelated', 'none'])
        width = lambda: self.driver.execute_script(
            'return document.getElementById("screen").style.width;')
        # Scale 1 would fill too little of the room: the screen takes all of it, smoothed.
        self.driver.set_window_size(1000, 800)
        page.wait(lambda: page.screen_box()['sampling'] == 'auto', 'a smoothed screen')
        box = page.screen_box()
        room_width, room_height = box['viewport']
        self.assertGreater(box['width'], 720)
        self.assertTrue(box['width'] > 0.95 * room_width or box['height'] > 0.9 * room_height)
        # On a screen of 1.5 device pixels to the CSS pixel, the scale counts device pixels:
        # 1440 of them across are 960 CSS pixels.
        emulate_screen(self.driver, 1000, 800, 1.5)
        page.wait(lambda: width() == '960px', 'twice the size in device pixels')
        resources = self.driver.execute_script(
            'return performance.getEntriesByType("resource").map(function (e) { return e.name; });')
        origin = self.url.split('/?')[0] + '/'
        self.assertTrue(resources)
        for name in resources:
            self.assertTrue(name.startswith(origin), name)
        self.assertEqual(sorted(set(name[len(origin):] for name in resources)),
                         ['quorvel-icon.svg', 'quorvel.js', 'quorvel.wasm', 'quorvel.webmanifest'])

    # Phones and tablets either way up, and a desktop window: (width, height, density).
    SCREENS = ((390, 844, 3), (844, 390, 3), (360, 640, 1), (1280, 800, 1))

    def test_the_screen_fills_every_screen_smoothed_below_two_device_pixels_a_vga_pixel(self):
        page = None
        for width, height, density in self.SCREENS:
            with self.subTest(screen=f'{width}x{height} at {density}'):
                emulate_phone(self.driver, width, height, density)
                if page is None:
                    page = Page(self.driver, self.url)
                    page.tap(NEXT)
                    page.tap(JUMP)  # the key row shows for the rest of this test
                # Resizing and turning refit at once, without a reload.
                page.wait(lambda: page.screen_box()['viewport'] == [width, height], 'the size')
                box = page.screen_box()
                self.assertGreaterEqual(box['left'], 0)
                self.assertGreaterEqual(box['top'], 0)
                self.assertLessEqual(box['left'] + box['width'], width + 0.01)
                self.assertLessEqual(box['top'] + box['height'], height + 0.01)
                self.assertAlmostEqual(box['width'] / box['height'], 4 / 3, places=3)
                if width < height:
                    self.assertGreaterEqual(box['width'], 0.95 * width)
                else:
                    self.assertGreaterEqual(box['height'], 0.85 * height)
                if box['width'] * density / 720 < 2:
                    self.assertNotEqual(box['sampling'], 'pixelated')
                self.assertEqual(self.driver.find_element(By.ID, 'turn').is_displayed(),
                                 width < height and width < 600, 'the line to turn the device')
                self.assertTrue(page.keys_shown())
                keys = page.key_buttons()
                self.assertEqual(sorted(keys), sorted(list('0123456789.,-pf') +
                                                      ['Backspace', 'Enter']))
                for name, key in keys.items():
                    self.assertGreaterEqual(min(key['width'], key['height']), 40, name)
                    self.assertTrue(0 <= key['x'] and key['x'] + key['width'] <= width and
                                    0 <= key['y'] and key['y'] + key['height'] <= height, name)
                    beside = (key['x'] >= box['left'] + box['width'] or
                              key['y'] >= box['top'] + box['height'])
                    self.assertTrue(beside, f'{name} covers the screen')
        self.assertEqual(page.errors(), [])

    def test_a_whole_game_by_touch_types_on_the_key_row_and_exports_as_the_native_quiz(self):
        emulate_phone(self.driver, 844, 390, 3)
        page = Page(self.driver, self.url)
        page.tap(NEXT)
        self.assertFalse(page.keys_shown(), 'no keys while the quiz waits for a tap')
        page.tap(JUMP)
        self.assertTrue(page.keys_shown())
        for key in ('5', 'Backspace', '8', '7'):
            page.tap_key(key)
        self.assertIn('Jump to which question number? 87', page.rows()[22])
        page.tap_key('Enter')
        self.assertFalse(page.keys_shown(), 'the keys go with the prompt')
        self.assertEqual(page.text(1, 1, 3), '87.')
        for number in ('88.', None):
            page.tap(ANSWER['a'])
            page.tap(NEXT)
            if number:
                self.assertEqual(page.text(1, 1, 3), number)
        self.assertIn('Q U O R V E L  -  Finished at last.', page.rows()[0])
        page.tap(COPY)
        self.assertTrue(page.keys_shown(), 'the print dialog asks for p or f')
        page.tap_key('f')
        page.tap_key('Enter')
        self.assertEqual(page.text(10, 1, 49), 'Printed to file sucessfully (look under c:\\temp).')
        self.assertFalse(page.keys_shown())
        twin = self.native_twin(page.script)
        self.assert_native_export(twin)
        self.assert_native_cells(page, twin)
        self.assertEqual(page.errors(), [])

    def test_keys_that_name_no_physical_key_type_as_the_key_they_stand_for(self):
        page = Page(self.driver, self.url)
        page.click(NEXT)
        page.click(JUMP)
        for key in ('5', 'Backspace', '8', '7'):
            page.press_unnamed(key, key if len(key) == 1 else '')
        self.assertIn('Jump to which question number? 87', page.rows()[22])
        page.press_unnamed('Enter', '\r')
        self.assertEqual(page.text(1, 1, 3), '87.')
        page.press_unnamed('Escape')  # ends the quiz at the next question
        page.click(ANSWER['a'])
        page.click(NEXT)
        self.assertTrue(page.hook('ended'))
        self.assert_native_cells(page, self.native_twin(page.script))

    def test_after_one_load_the_page_installs_and_plays_with_the_network_off(self):
        page = Page(self.driver, self.url)
        page.wait(lambda: self.driver.execute_script(
            'return !!navigator.serviceWorker.controller;'), 'the offline worker')
        self.assertEqual(self.driver.execute_cdp_cmd('Page.getInstallabilityErrors', {}),
                         {'installabilityErrors': []})
        self.driver.execute_cdp_cmd('Network.enable', {})
        self.driver.execute_cdp_cmd('Network.emulateNetworkConditions', {
            'offline': True, 'latency': 0, 'downloadThroughput': -1, 'uploadThroughput': -1})
        page = Page(self.driver, self.url)
        page.click(NEXT)
        self.assertEqual(page.text(1, 1, 3), ' 1.')
        page.click(ANSWER['b'])
        self.assertIn(page.text(16, 31, 17), ('b   W R O N G    ', 'b   C O R R E C T'))
        self.assertTrue(page.hook('tones'))

    def test_the_single_file_plays_from_disk_with_sound_print_and_export(self):
        single = pathlib.Path(os.environ['QUORVEL_WEB_SITE']).resolve().parent / 'quorvel.html'
        page = Page(self.driver, single.as_uri() + '?test')
        page.click(NEXT)
        page.click(ANSWER['c'])
        page.click(COPY)
        page.jump_by_keyboard('87')
        for _ in range(2):
            page.click(ANSWER['a'])
            page.click(NEXT)
        page.click(COPY)
        page.type('f')
        page.enter()
        self.assertEqual(page.text(10, 1, 49), 'Printed to file sucessfully (look under c:\\temp).')
        twin = self.native_twin(page.script)
        self.assert_native_export(twin)
        self.assertEqual(page.hook('printed'), [(twin / 'printed-0.txt').read_bytes().decode()])
        native_tones = [line.split()[:2] for line in (twin / 'tones.txt').read_text().splitlines()]
        self.assertEqual([[str(f), str(n)] for f, n, *_ in page.hook('tones')], native_tones)
        self.assertEqual(self.driver.execute_script(
            'return performance.getEntriesByType("resource").length;'), 0, 'nothing loaded')
        self.assertEqual(page.errors(), [])

    def assert_native_export(self, twin):
        """The page's download of the questions, byte for byte the native run's export."""
        exported = self.downloads / 'quorvel.txt'
        self.wait_for_file(exported)
        self.assertEqual(exported.read_bytes(), (twin / 'c' / 'temp' / 'quorvel.txt').read_bytes())

    def wait_for_file(self, path):
        deadline = time.monotonic() + TIMEOUT
        while not path.exists():
            self.assertLess(time.monotonic(), deadline, f'{path.name} was not downloaded')
            time.sleep(POLL)


if __name__ == '__main__':
    unittest.main()
