#!/usr/bin/env python3
"""A notice server for the notice download tests, on 127.0.0.1.

Answers GET .../notify/game/<id>.txt by the game id:
  1 a tagged GBK notice with markup     2 the tag in capitals
  3 404 with a tagged body              4 slow: 2 s, then a tagged notice
  5 200 without the tag                 6 the tag split over two writes
  7 100 KiB after the tag               8 500 with a tagged body
  9 a counted notice that says it may be cached for an hour
Anything else gets 404. Prints "listening on 127.0.0.1:<port>" once ready
and one "GET <path>" line per request.
"""
import argparse
import re
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

GBK = "gbk"


def body(text):
    return text.encode(GBK)


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    counted = 0

    def log_message(self, fmt, *args):
        pass

    def answer(self, status, data):
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        print("GET " + self.path, flush=True)
        m = re.search(r"/notify/game/(\d+)\.txt$", self.path)
        game = int(m.group(1)) if m else 0
        if game == 1:
            self.answer(200, body("<notify>今晚<c=255>八点</c>维护"))
        elif game == 2:
            self.answer(200, body("<NOTIFY>大写标记"))
        elif game == 3:
            self.answer(404, body("<notify>不应显示"))
        elif game == 4:
            time.sleep(2)
            self.answer(200, body("<notify>慢服务器"))
        elif game == 5:
            self.answer(200, body("没有标记的文字"))
        elif game == 6:
            data = body("<notify>分段到达")
            self.send_response(200)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[:3])
            self.wfile.flush()
            time.sleep(0.5)
            self.wfile.write(data[3:])
        elif game == 7:
            self.answer(200, b"<notify>" + b"a" * (100 * 1024))
        elif game == 8:
            self.answer(500, body("<notify>服务器错误"))
        elif game == 9:
            Handler.counted += 1
            data = body("<notify>第%d次" % Handler.counted)
            self.send_response(200)
            self.send_header("Content-Length", str(len(data)))
            self.send_header("Cache-Control", "max-age=3600")
            self.send_header("Last-Modified", "Mon, 01 Jan 2024 00:00:00 GMT")
            self.end_headers()
            self.wfile.write(data)
        else:
            self.answer(404, b"")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    print("listening on 127.0.0.1:%d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
