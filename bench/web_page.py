#!/usr/bin/python3
"""What the browser edition costs, measured in headless Chromium: the page's files, the time to
its first frame, and the CPU it takes while a question screen waits for the player.

Usage: bench/web_page.py measure [SITE]          (SITE: build-web/site)
       bench/web_page.py screenshot PNG [SITE]   the page on the question screen, at 2x
       bench/web_page.py phone PNG [SITE]        a phone in landscape, typing a jump by touch
"""

import gzip
import os
import pathlib
import statistics
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / 'tests' / 'host' / 'web'))
sys.dont_write_bytecode = True  # nothing written into the source tree
import browser_test  # noqa: E402  (the test's server, browser and page helpers)

LOADS = 10
# What a visit downloads, and the single file beside the site.
PAGE_FILES = ('index.html', 'quorvel.js', 'quorvel.wasm', 'quorvel.webmanifest',
              'quorvel-icon.svg', 'quorvel-offline.js')
SLOWDOWN = 4
IDLE_SECONDS = 10
CLOCK_TICKS = os.sysconf('SC_CLK_TCK')


def browser_cpu_seconds(driver):
    """User and system CPU of every process of the browser that chromedriver started."""
    parents = {}
    for stat in pathlib.Path('/proc').glob('[0-9]*/stat'):
        try:
            fields = stat.read_text().rsplit(')', 1)[1].split()
        except OSError:
            continue
        parents[int(stat.parent.name)] = (int(fields[1]), int(fields[11]) + int(fields[12]))
    family = {driver.service.process.pid}
    grown = True
    while grown:
        grown = False
        for pid, (parent, _) in parents.items():
            if parent in family and pid not in family:
                family.add(pid)
                grown = True
    return sum(parents[pid][1] for pid in family if pid in parents) / CLOCK_TICKS


def idle_cost(driver, page_setup):
    """CPU seconds of the browser and the page's task time over IDLE_SECONDS."""
    page_setup()
    driver.execute_cdp_cmd('Performance.enable', {})
    metrics = lambda: {m['name']: m['value']
                       for m in driver.execute_cdp_cmd('Performance.getMetrics', {})['metrics']}
    before, cpu_before = metrics(), browser_cpu_seconds(driver)
    time.sleep(IDLE_SECONDS)
    after, cpu_after = metrics(), browser_cpu_seconds(driver)
    return (cpu_after - cpu_before, after['TaskDuration'] - before['TaskDuration'],
            after['ScriptDuration'] - before['ScriptDuration'])


def measure(site):
    print('files:')
    total = total_gzipped = 0
    for name in PAGE_FILES:
        data = (site / name).read_bytes()
        gzipped = len(gzip.compress(data, 9))
        total += len(data)
        total_gzipped += gzipped
        print(f'  {name}: {len(data)} bytes, {gzipped} gzipped')
    print(f'  the page, all of these: {total} bytes, {total_gzipped} gzipped')
    single = (site.parent / 'quorvel.html').read_bytes()
    print(f'  the single file quorvel.html: {len(single)} bytes, '
          f'{len(gzip.compress(single, 9))} gzipped')
    server = browser_test.serve(site)
    url = f'http://127.0.0.1:{server.server_address[1]}/?test'
    with tempfile.TemporaryDirectory() as profile:
        driver = browser_test.start_browser(profile)
        try:
            firsts = []
            for _ in range(LOADS):
                page = browser_test.Page(driver, url)
                firsts.append(page.hook('firstFrameMs'))
            print(f'first frame after navigation start, {LOADS} loads: median '
                  f'{statistics.median(firsts):.1f} ms, longest {max(firsts):.1f} ms '
                  f'(first load {firsts[0]:.1f} ms)')
            # A slow phone: the same with the CPU slowed down, in a fresh profile, so that the
            # first load comes over the network and the later ones from the offline worker.
            with tempfile.TemporaryDirectory() as slow_profile:
                slow = browser_test.start_browser(slow_profile)
                try:
                    slow.execute_cdp_cmd('Emulation.setCPUThrottlingRate', {'rate': SLOWDOWN})
                    slow_firsts = [browser_test.Page(slow, url).hook('firstFrameMs')
                                   for _ in range(LOADS)]
                finally:
                    slow.quit()
            print(f'the same with the CPU slowed {SLOWDOWN}x: median '
                  f'{statistics.median(slow_firsts):.1f} ms, longest {max(slow_firsts):.1f} ms '
                  f'(first load {slow_firsts[0]:.1f} ms)')

            def question_screen():
                page = browser_test.Page(driver, url)
                page.click(browser_test.NEXT)
                # The first click started audio; it rests two seconds after it has nothing to play.
                page.wait(lambda: page.hook('audioState()') == 'resting', 'audio at rest')

            def blank_canvas():
                driver.get('data:text/html,<canvas width=720 height=400></canvas>')

            for what, setup in (('question screen', question_screen),
                                ('a page with a bare canvas', blank_canvas)):
                cpu, tasks, script = idle_cost(driver, setup)
                print(f'{what}, {IDLE_SECONDS} s: browser CPU {cpu:.2f} s '
                      f'({100 * cpu / IDLE_SECONDS:.1f} % of a core), page tasks '
                      f'{1000 * tasks:.1f} ms, script {1000 * script:.1f} ms')
        finally:
            driver.quit()
            server.shutdown()


def screenshot(png, site):
    server = browser_test.serve(site)
    url = f'http://127.0.0.1:{server.server_address[1]}/?test'
    with tempfile.TemporaryDirectory() as profile:
        driver = browser_test.start_browser(profile, 1600, 1300)
        try:
            page = browser_test.Page(driver, url)
            page.click(browser_test.NEXT)
            page.click(browser_test.ANSWER['c'])
            driver.save_screenshot(str(png))
        finally:
            driver.quit()
            server.shutdown()


def phone(png, site):
    server = browser_test.serve(site)
    url = f'http://127.0.0.1:{server.server_address[1]}/?test'
    with tempfile.TemporaryDirectory() as profile:
        driver = browser_test.start_browser(profile)
        try:
            browser_test.emulate_phone(driver, 844, 390, 3)
            page = browser_test.Page(driver, url)
            page.tap(browser_test.NEXT)
            page.tap(browser_test.ANSWER['b'])
            page.tap(browser_test.JUMP)
            page.tap_key('1')
            page.tap_key('2')
            time.sleep(1)  # the tapped key shows pressed a moment longer
            driver.save_screenshot(str(png))
        finally:
            driver.quit()
            server.shutdown()


def main(arguments):
    built = ROOT / 'build-web' / 'site'
    if arguments[:1] == ['measure'] and len(arguments) <= 2:
        measure(pathlib.Path(arguments[1]) if len(arguments) > 1 else built)
    elif arguments[:1] == ['screenshot'] and 2 <= len(arguments) <= 3:
        screenshot(pathlib.Path(arguments[1]),
                   pathlib.Path(arguments[2]) if len(arguments) > 2 else built)
    elif arguments[:1] == ['phone'] and 2 <= len(arguments) <= 3:
        phone(pathlib.Path(arguments[1]),
              pathlib.Path(arguments[2]) if len(arguments) > 2 else built)
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main(sys.argv[1:])
