#!/usr/bin/python3
"""Finishes the built page: its service worker, named for this build's files, and the page as one
file (quorvel.html) that plays opened straight from disk, the program and its WebAssembly inside.

Usage: finish_site.py SITE WORKER_TEMPLATE SINGLE_FILE
"""

import base64
import hashlib
import pathlib
import re
import sys

# The files the worker keeps, and so the ones whose change makes a new cache.
KEPT = ('index.html', 'quorvel.js', 'quorvel.wasm', 'quorvel.webmanifest', 'quorvel-icon.svg')


def replace_once(text, pattern, replacement):
    """`text` with the one match of `pattern` replaced; a page that no longer has it is a fault
    of the build, not something to pass over."""
    result, count = re.subn(pattern, lambda _: replacement, text)
    if count != 1:
        sys.exit(f'finish_site.py: index.html has {count} matches of {pattern!r}, not one')
    return result


def single_file(site):
    page = (site / 'index.html').read_text(encoding='utf-8')
    script = (site / 'quorvel.js').read_text(encoding='utf-8')
    # The script goes inside the page: nothing in it may end the script element early.
    for ending in ('</script', '<!--'):
        if ending in script.lower():
            sys.exit(f'finish_site.py: quorvel.js holds {ending!r}')
    wasm = base64.b64encode((site / 'quorvel.wasm').read_bytes()).decode('ascii')
    icon = base64.b64encode((site / 'quorvel-icon.svg').read_bytes()).decode('ascii')
    # A file has no site around it: no manifest, no worker, no source archive beside it.
    page = replace_once(page, r'<link rel="manifest"[^>]*>\n', '')
    page = replace_once(page, r'href="quorvel-icon\.svg"', f'href="data:image/svg+xml;base64,{icon}"')
    page = replace_once(page, r'<span id="source">.*?</span>', '')
    # The program takes its WebAssembly from Module.wasmBinary instead of fetching it.
    loader = ('<script>var Module = {wasmBinary: (function(text) {\n'
              '  var bytes = new Uint8Array(text.length);\n'
              '  for (var at = 0; at < text.length; ++at) {\n'
              '    bytes[at] = text.charCodeAt(at);\n'
              '  }\n'
              '  return bytes;\n'
              f'}})(atob("{wasm}"))}};</script>\n')
    return replace_once(page, r'<script src="quorvel\.js"></script>',
                        loader + '<script>' + script + '</script>')


def main(arguments):
    if len(arguments) != 3:
        sys.exit(__doc__)
    site, template, single = (pathlib.Path(argument) for argument in arguments)
    digest = hashlib.sha256()
    for name in KEPT:
        digest.update((site / name).read_bytes())
    worker = template.read_text(encoding='utf-8').replace('@SITE_VERSION@', digest.hexdigest()[:16])
    (site / 'quorvel-offline.js').write_text(worker, encoding='utf-8')
    single.write_text(single_file(site), encoding='utf-8')


if __name__ == '__main__':
    main(sys.argv[1:])
