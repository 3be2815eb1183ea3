#!/usr/bin/python3
"""The server of ./play.sh --web: the page's folder on 127.0.0.1 alone, at the port asked for,
and one line on standard error, no traceback, when it cannot serve."""

import http.client
import pathlib
import shutil
import socket
import subprocess
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[3]
SERVER = ROOT / 'tools' / 'serve_site.py'


def free_port():
    with socket.socket() as probe:
        probe.bind(('127.0.0.1', 0))
        return probe.getsockname()[1]


class ServerTest(unittest.TestCase):
    def setUp(self):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix='quorvel-server-'))
        self.addCleanup(shutil.rmtree, self.folder)
        self.site = self.folder / 'site'
        self.site.mkdir()
        (self.site / 'index.html').write_text('<!doctype html><title>page</title>')
        (self.site / 'quorvel.wasm').write_bytes(b'\0asm')
        (self.folder / 'secret.txt').write_text('not the page')

    def serve(self, *arguments):
        return subprocess.Popen(['/usr/bin/python3', str(SERVER), str(self.site), *arguments],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def assert_fails_with_one_line(self, process, *words):
        _, errors = process.communicate(timeout=30)
        self.assertEqual(process.returncode, 1)
        self.assertEqual(len(errors.splitlines()), 1, errors)
        self.assertTrue(errors.startswith('play.sh: '), errors)
        for word in words:
            self.assertIn(word, errors)

    def test_a_taken_port_is_one_line_and_status_1(self):
        with socket.socket() as holder:
            holder.bind(('127.0.0.1', 0))
            holder.listen()
            port = holder.getsockname()[1]
            self.assert_fails_with_one_line(self.serve('--port', str(port)), str(port), 'taken')

    def test_options_other_than_a_port_are_refused_in_one_line(self):
        for arguments in (['--port', 'abc'], ['--port', '0'], ['--port', '70000'], ['--port'],
                          ['--bind', '0.0.0.0']):
            with self.subTest(arguments=arguments):
                self.assert_fails_with_one_line(self.serve(*arguments))
        play = subprocess.run([str(ROOT / 'play.sh'), '--web', '--bind', '0.0.0.0'],
                              capture_output=True, text=True, timeout=60)
        self.assertEqual((play.returncode, play.stderr), (1, 'play.sh: --web takes only --port N\n'))

    def test_the_page_is_served_on_the_loopback_only_and_nothing_beside_it(self):
        port = free_port()
        server = self.serve('--port', str(port))
        try:
            self.assertEqual(server.stdout.readline(),
                             f'Quorvel is at http://127.0.0.1:{port}/ (Ctrl+C stops the server)\n')

            def get(path):
                connection = http.client.HTTPConnection('127.0.0.1', port, timeout=10)
                connection.request('GET', path)
                response = connection.getresponse()
                return response.status, response.getheader('Content-Type'), response.read()

            self.assertEqual(get('/')[::2], (200, (self.site / 'index.html').read_bytes()))
            self.assertEqual(get('/quorvel.wasm'), (200, 'application/wasm', b'\0asm'))
            self.assertEqual(get('/../secret.txt')[0], 404)
            self.assertEqual(get('/%2e%2e/secret.txt')[0], 404)
            (self.site / 'folder').mkdir()
            self.assertEqual(get('/folder/')[0], 404, 'no listings')
            # Another address of the loopback reaches nothing: the server is bound to 127.0.0.1.
            with self.assertRaises(ConnectionRefusedError):
                socket.create_connection(('127.0.0.2', port), timeout=10).close()
        finally:
            server.terminate()
            server.communicate(timeout=30)


if __name__ == '__main__':
    unittest.main()
