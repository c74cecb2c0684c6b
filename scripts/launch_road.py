#!/usr/bin/env python3
"""Runs the launch road of game-client against loopback stand-ins: an update server (the check,
one resource package, the log upload) and a game server that answers the handshake. The client
starts from a clean writable directory; its trace shows each step.

usage: scripts/launch_road.py [--client build/default/host/game-client] [--seconds 20]
"""
import argparse
import http.server
import io
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def resource_zip():
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("update/notes.txt", "资源更新 77\n")
    return out.getvalue()


def serve_updates(port, peer_port, seen):
    package = resource_zip()

    class Handler(http.server.BaseHTTPRequestHandler):
        def log_message(self, fmt, *args):
            seen.append(self.requestline)
            print("update-server: " + self.requestline, flush=True)

        def do_GET(self):
            base = "http://127.0.0.1:%d" % port
            if self.path.startswith("/update"):
                line = ",".join(["1.0.0", "0", base + "/store", base + "/res", base + "/notify", base + "/log",
                                 "2", base + "/pkg/update77.zip", str(max(1, len(package) // 1024)), "77",
                                 "127.0.0.1", str(peer_port), base + "/regist"])
                body = (line + "\n").encode()
            elif self.path == "/pkg/update77.zip":
                body = package
            else:
                self.send_response(404)
                self.end_headers()
                return
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0"))
            self.rfile.read(length)
            self.send_response(200)
            self.send_header("Content-Length", "2")
            self.end_headers()
            self.wfile.write(b"ok")

    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def serve_game(listener):
    """Answers each handshake (20012) with the session handle (40015)."""
    def client(conn):
        data = b""
        with conn:
            while True:
                chunk = conn.recv(4096)
                if not chunk:
                    return
                data += chunk
                while len(data) >= 14:
                    length, mid = struct.unpack_from("<IH", data)
                    if length < 14 or len(data) < length:
                        break
                    data = data[length:]
                    print("game-server: frame %d" % mid, flush=True)
                    if mid == 20012:
                        body = struct.pack("<H", 9)
                        conn.sendall(struct.pack("<IHHHHH", 14 + len(body), 40015, 0, 0, 0, 9) + body)

    def accept():
        while True:
            try:
                conn, _ = listener.accept()
            except OSError:
                return
            threading.Thread(target=client, args=(conn,), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()


def package_for(port, source, target):
    """The built package with the platform table's update address pointing at this run's server."""
    with zipfile.ZipFile(source) as src, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as dst:
        for item in src.infolist():
            data = src.read(item.filename)
            if item.filename == "assets/biz_c.xml":
                data = data.replace(b"http://127.0.0.1:8080/", ("http://127.0.0.1:%d/" % port).encode())
            dst.writestr(item.filename, data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--client", default=os.path.join(ROOT, "build/default/host/game-client"))
    parser.add_argument("--package", default=os.path.join(ROOT, "build/default/host/game-package.zip"))
    parser.add_argument("--seconds", default="20")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="launch-road-")
    try:
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(4)
        peer_port = listener.getsockname()[1]
        serve_game(listener)
        port = free_port()
        seen = []
        serve_updates(port, peer_port, seen)
        package = os.path.join(work, "package.zip")
        package_for(port, args.package, package)
        writable = os.path.join(work, "writable") + "/"
        os.makedirs(writable)
        cmd = [args.client, "--jvm", "--writable", writable, "--package", package, "--run-seconds", args.seconds]
        print("launch-road: " + " ".join(cmd), flush=True)
        result = subprocess.run(cmd)
        print("launch-road: settings " + open(writable + "private/tavel.qorvin.vanu/settings.xml").read()
              if os.path.exists(writable + "private/tavel.qorvin.vanu/settings.xml") else "launch-road: no settings")
        print("launch-road: unpacked update: %s" % os.path.exists(writable + "update/notes.txt"))
        listener.close()
        return result.returncode
    finally:
        if os.environ.get("LAUNCH_ROAD_KEEP"):
            print("launch-road: kept " + work)
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
