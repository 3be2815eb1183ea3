#!/usr/bin/python3
"""Serves the built page to this machine only (127.0.0.1), and nothing but the page's folder.

Usage: serve_site.py SITE [--port N]      (N: 8080 when not given)
"""

import errno
import functools
import http.server
import sys

DEFAULT_PORT = 8080


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    # The types that browsers check: a wasm of another type cannot be compiled as it arrives.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript',
                      '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml'}

    def list_directory(self, path):
        self.send_error(404)

    def log_message(self, *args):
        pass


def fail(line):
    print(f'play.sh: {line}', file=sys.stderr)
    sys.exit(1)


def port_from(arguments):
    if not arguments:
        return DEFAULT_PORT
    if len(arguments) != 2 or arguments[0] != '--port':
        fail(f'unknown option {" ".join(arguments)}; --web takes only --port N')
    try:
        port = int(arguments[1])
    except ValueError:
        port = 0
    if not 1 <= port <= 65535:
        fail(f'--port needs a number from 1 to 65535, not "{arguments[1]}"')
    return port


def main(arguments):
    if not arguments:
        sys.exit(__doc__)
    site, port = arguments[0], port_from(arguments[1:])
    handler = functools.partial(SiteHandler, directory=site)
    try:
        server = http.server.ThreadingHTTPServer(('127.0.0.1', port), handler)
    except OSError as error:
        if error.errno == errno.EADDRINUSE:
            fail(f'port {port} on 127.0.0.1 is taken; choose another with --port N')
        fail(f'cannot serve on 127.0.0.1 port {port}: {error.strerror}')
    print(f'Quorvel is at http://127.0.0.1:{port}/ (Ctrl+C stops the server)', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == '__main__':
    main(sys.argv[1:])
