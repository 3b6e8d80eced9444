#!/usr/bin/env python3
"""Serves a static folder as a web host would: the right Content-Type for
each file, gzip for the files that shrink when the browser accepts it, and
revalidation (ETag, Cache-Control: no-cache) so a new version is seen at once.

    tools/serve_site.py DIR [PORT] [--bind ADDRESS]
"""
import argparse
import gzip
import hashlib
import http.server
import os
import sys

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm',
    '.webmanifest': 'application/manifest+json',
    '.json': 'application/json',
    '.wav': 'audio/wav',
    '.png': 'image/png',
    '.txt': 'text/plain; charset=utf-8',
}
# Already compressed, or too small to gain.
COMPRESSED = {'.html', '.js', '.css', '.wasm', '.webmanifest', '.json', '.txt', '.wav'}


class Site:
    """The folder's files, read once and kept with their gzip form."""

    def __init__(self, root):
        self.root = os.path.realpath(root)
        self.files = {}

    def get(self, url_path):
        name = url_path.split('?', 1)[0].split('#', 1)[0]
        if name.endswith('/'):
            name += 'index.html'
        path = os.path.realpath(os.path.join(self.root, name.lstrip('/')))
        if not path.startswith(self.root + os.sep) or not os.path.isfile(path):
            return None
        stamp = os.stat(path).st_mtime_ns
        kept = self.files.get(path)
        if kept is None or kept['stamp'] != stamp:
            with open(path, 'rb') as f:
                body = f.read()
            ext = os.path.splitext(path)[1]
            kept = {
                'stamp': stamp,
                'body': body,
                'gzip': gzip.compress(body, 9, mtime=0) if ext in COMPRESSED else None,
                'type': TYPES.get(ext, 'application/octet-stream'),
                'etag': '"%s"' % hashlib.sha256(body).hexdigest()[:32],
            }
            self.files[path] = kept
        return kept


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    server_version = 'serve-site'
    site = None

    def do_GET(self):
        self.answer(with_body=True)

    def do_HEAD(self):
        self.answer(with_body=False)

    def answer(self, with_body):
        try:
            found = self.site.get(self.path)
        except OSError:
            found = None
        if found is None:
            self.send_response(404)
            self.send_header('Content-Type', 'text/plain; charset=utf-8')
            self.send_header('Content-Length', '10')
            self.end_headers()
            if with_body:
                self.wfile.write(b'not found\n')
            return
        use_gzip = found['gzip'] is not None and 'gzip' in self.headers.get('Accept-Encoding', '')
        etag = found['etag'][:-1] + ('-gz"' if use_gzip else '"')
        if self.headers.get('If-None-Match') == etag:
            self.send_response(304)
            self.send_header('ETag', etag)
            self.end_headers()
            return
        body = found['gzip'] if use_gzip else found['body']
        self.send_response(200)
        self.send_header('Content-Type', found['type'])
        self.send_header('Content-Length', str(len(body)))
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('ETag', etag)
        if found['gzip'] is not None:
            self.send_header('Vary', 'Accept-Encoding')
        if use_gzip:
            self.send_header('Content-Encoding', 'gzip')
        self.end_headers()
        if with_body:
            self.wfile.write(body)

    def log_message(self, form, *args):
        sys.stderr.write('serve-site: %s\n' % (form % args))


def main():
    parser = argparse.ArgumentParser(description='Serve a static folder as a web host would.')
    parser.add_argument('root')
    parser.add_argument('port', nargs='?', type=int, default=8000)
    parser.add_argument('--bind', default='127.0.0.1')
    args = parser.parse_args()
    if not os.path.isdir(args.root):
        sys.exit('serve-site: no folder %s' % args.root)
    Handler.site = Site(args.root)
    try:
        server = http.server.ThreadingHTTPServer((args.bind, args.port), Handler)
    except OSError as e:
        sys.exit('serve-site: cannot listen on %s:%d: %s' % (args.bind, args.port, e.strerror))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
