#!/usr/bin/env python3
"""Web server and forward proxy on loopback for the download tests.

The tests address the server as dl.norvik.lan:8080 (and dl.norvik.lan:8443 for
TLS), names that pass the installer's web-address test; libcurl reaches them
through the forward proxy named in http_proxy/https_proxy, which maps exactly
those names to the loopback ports and refuses every other host, so nothing
leaves the machine.

Two tinyproxy instances stand in front of that proxy as a company's proxy
would: one open, one that wants basic authentication. The /proxied/ routes
serve only what such a proxy forwarded (tinyproxy adds a Via header), and
/proxy.pac is a configuration script that sends everything to the open one.

    download_servers.py start DIR   serve in the background; DIR/state then holds
                                    proxy=, base=, tls_base=, origin=, tinyproxy=,
                                    tinyproxy_auth=, pac= lines
    download_servers.py stop DIR    end the servers started for DIR
    download_servers.py serve DIR   serve in the foreground
"""
import os
import select
import signal
import socket
import socketserver
import ssl
import subprocess
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

HOST = "dl.norvik.lan"
BODY_SIZE = 300_000
SLOW_SIZE = 64 << 20


def body_bytes(size):
    """The bytes every file route serves; the tests compute the same pattern."""
    return bytes(((i * 31) + (i >> 9)) & 0xFF for i in range(size))


BODY = body_bytes(BODY_SIZE)


class Origin(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    request_log = None
    log_lock = threading.Lock()

    def log_message(self, *args):
        pass

    def do_HEAD(self):
        self.answer(head=True)

    def do_GET(self):
        self.answer(head=False)

    def answer(self, head):
        self.close_connection = True
        # A proxy passes the absolute form on unchanged; the benchmark talks to us directly that way.
        target = urlsplit(self.path)
        path, query = target.path, parse_qs(target.query)
        with Origin.log_lock, open(Origin.request_log, "a") as log:
            log.write(f"{self.command} {self.path}\n")
        route, _, name = path[1:].partition("/")
        handler = {
            "pkg": self.file if path == "/pkg/base.zip" else self.missing,
            "files": self.file if name else self.listing,
            "cd": self.file,
            "redirect": self.redirect,
            "get-fails": self.get_fails,
            "chunked": self.chunked,
            "cut": self.cut,
            "slow": self.slow,
            "zeros": self.zeros,
            "silent": self.silent,
            "stalls": self.stalls,
            "resume": self.resume,
            "proxied": self.proxied,
            "proxy.pac": self.pac,
        }.get(route, self.missing)
        try:
            handler(head, name, query)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def headers_only(self, status, headers):
        self.send_response(status)
        for key, value in headers:
            self.send_header(key, value)
        self.send_header("Connection", "close")
        self.end_headers()

    def file(self, head, name, query):
        headers = [("Content-Length", str(BODY_SIZE)), ("Content-Type", "application/octet-stream")]
        headers += [("Content-Disposition", value) for value in query.get("cd", [])]
        self.headers_only(200, headers)
        if not head:
            self.wfile.write(BODY)

    def proxied(self, head, name, query):
        if "Via" in self.headers:
            return self.file(head, name, query)
        self.send_response(403, "Direct request refused")
        self.send_header("Content-Length", "0")
        self.send_header("Connection", "close")
        self.end_headers()

    pac_proxy = None

    def pac(self, head, name, query):
        text = ('function FindProxyForURL(url, host) { return "PROXY %s"; }' % Origin.pac_proxy).encode()
        self.headers_only(200, [("Content-Length", str(len(text))),
                                ("Content-Type", "application/x-ns-proxy-autoconfig")])
        if not head:
            self.wfile.write(text)

    def listing(self, head, name, query):
        text = b"<html>files</html>"
        self.headers_only(200, [("Content-Length", str(len(text)))])
        if not head:
            self.wfile.write(text)

    def missing(self, head, name, query):
        text = b"not here"
        self.headers_only(404, [("Content-Length", str(len(text)))])
        if not head:
            self.wfile.write(text)

    def redirect(self, head, name, query):
        self.headers_only(302, [("Location", f"/files/{name}"), ("Content-Length", "0")])

    def get_fails(self, head, name, query):
        if head:
            self.headers_only(200, [("Content-Length", str(BODY_SIZE))])
        else:
            text = b"server error"
            self.headers_only(500, [("Content-Length", str(len(text)))])
            self.wfile.write(text)

    def chunked(self, head, name, query):
        self.headers_only(200, [("Transfer-Encoding", "chunked")])
        if head:
            return
        for start in range(0, BODY_SIZE, 4096):
            piece = BODY[start:start + 4096]
            self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
            self.wfile.flush()
        self.wfile.write(b"0\r\n\r\n")

    def cut(self, head, name, query):
        self.headers_only(200, [("Content-Length", str(BODY_SIZE))])
        if not head:
            self.wfile.write(BODY[:BODY_SIZE // 2])
            self.wfile.flush()
            self.connection.shutdown(socket.SHUT_RDWR)

    def slow(self, head, name, query):
        self.headers_only(200, [("Content-Length", str(SLOW_SIZE))])
        if head:
            return
        piece = body_bytes(65536)
        for _ in range(SLOW_SIZE // len(piece)):
            self.wfile.write(piece)
            self.wfile.flush()
            time.sleep(0.02)

    def silent(self, head, name, query):
        """Takes the request and never answers, neither HEAD nor GET."""
        self.keep_silent()

    def stalls(self, head, name, query):
        """Answers the HEAD; the GET sends half the body and then nothing."""
        self.headers_only(200, [("Content-Length", str(BODY_SIZE))])
        if not head:
            self.wfile.write(BODY[:BODY_SIZE // 2])
            self.wfile.flush()
            self.keep_silent()

    def keep_silent(self):
        """Holds the connection open until the client leaves, or for two minutes at most."""
        ends = time.monotonic() + 120
        while time.monotonic() < ends:
            readable, _, _ = select.select([self.connection], [], [], ends - time.monotonic())
            if readable and not self.connection.recv(65536):
                return

    def zeros(self, head, name, query):
        size = int(name)
        self.headers_only(200, [("Content-Length", str(size))])
        if not head:
            self.send_zeros(size, 0, size)

    def send_zeros(self, size, start, count):
        # A sparse file: the kernel sends its zeros without the disk or this process copying them.
        zeros = os.path.join(os.path.dirname(Origin.request_log), f"zeros-{size}")
        if not os.path.exists(zeros):
            with open(zeros + ".new", "wb") as out:
                out.truncate(size)
            os.replace(zeros + ".new", zeros)
        with open(zeros, "rb") as source:
            return self.connection.sendfile(source, start, count)

    resumed = {}
    VALIDATORS = {"etag": ("ETag", '"v{}"'), "weak": ("ETag", 'W/"v{}"'),
                  "date": ("Last-Modified", "Mon, 0{} Dec 2026 10:00:00 GMT"), "none": None}

    def resume(self, head, name, query):
        """A file that the first `cuts` GETs send only `every` bytes of before the
        connection breaks; Range and If-Range as a web server answers them.
        validator=etag|weak|date|none says what the server promises about the file,
        changes=1 gives it another content and validator after the first break,
        ranges=0 ignores Range, size=N serves N zeros instead of the body.
        short=N makes each 206 a complete answer of at most N bytes of the rest, as
        its Content-Range says; shorts=K only the first K of them. first=206 answers
        a GET without Range with a 206 of the whole file. extra=N has each 206 send
        N zero bytes more than its Content-Range names, its Content-Length counting them.
        served/NAME counts the body bytes sent."""
        option = lambda key, default: query.get(key, [default])[0]
        with Origin.log_lock:
            state = Origin.resumed.setdefault(name, {"breaks": 0, "served": 0, "shorts": 0})
        version = 2 if option("changes", "0") == "1" and state["breaks"] > 0 else 1
        size = int(option("size", str(BODY_SIZE)))
        validator = Origin.VALIDATORS[option("validator", "etag")]
        promise = (validator[0], validator[1].format(version)) if validator else None
        start = 0
        asked = self.headers.get("Range", "")
        if asked.startswith("bytes=") and asked.endswith("-") and option("ranges", "1") == "1":
            if_range = self.headers.get("If-Range")
            if if_range is None or (promise and if_range == promise[1] and not if_range.startswith("W/")):
                start = int(asked[6:-1])
        partial = start > 0 or option("first", "200") == "206"
        short = partial and "short" in query and state["shorts"] < int(option("shorts", str(size)))
        end = min(size, start + int(option("short", "0"))) if short else size
        extra = int(option("extra", "0")) if partial else 0
        headers = [("Content-Length", str(end - start + extra))] + ([promise] if promise else [])
        if partial:
            headers.append(("Content-Range", f"bytes {start}-{end - 1}/{size}"))
        self.headers_only(206 if partial else 200, headers)
        if head:
            return
        count = end - start + extra
        breaks = state["breaks"] < int(option("cuts", "0"))
        if breaks:
            count = min(count, int(option("every", "0")))
        if "size" in query:
            self.count_served(name, state, self.send_zeros(size, start, count), breaks, short)
        else:
            # Counted before the bytes go out: a client that has them all asks for the count at once.
            self.count_served(name, state, count, breaks, short)
            body = BODY if version == 1 else BODY[::-1]
            self.wfile.write((body[start:end] + bytes(extra))[:count])
            self.wfile.flush()
        if breaks:
            self.connection.shutdown(socket.SHUT_RDWR)

    @staticmethod
    def count_served(name, state, sent, breaks, short):
        with Origin.log_lock:
            state["served"] += sent
            state["breaks"] += breaks
            state["shorts"] += short
            # Replaced whole, so that a reader never finds it empty.
            served = os.path.join(os.path.dirname(Origin.request_log), "served-" + name)
            with open(served + ".new", "w") as out:
                out.write(str(state["served"]))
            os.replace(served + ".new", served)


class Proxy(socketserver.BaseRequestHandler):
    routes = {}

    def handle(self):
        client = self.request
        head = b""
        while b"\r\n\r\n" not in head:
            data = client.recv(65536)
            if not data or len(head) > 65536:
                return
            head += data
        head, _, rest = head.partition(b"\r\n\r\n")
        request_line, *header_lines = head.split(b"\r\n")
        method, target, version = request_line.split(b" ", 2)
        if method == b"CONNECT":
            host, _, port = target.decode().rpartition(":")
            destination = self.routes.get((host.lower(), int(port)))
            if not destination:
                return self.refuse(client)
            upstream = socket.create_connection(destination)
            client.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
        else:
            url = urlsplit(target.decode())
            destination = self.routes.get(((url.hostname or "").lower(), url.port or 80))
            if not destination:
                return self.refuse(client)
            path = (url.path or "/") + ("?" + url.query if url.query else "")
            kept = [line for line in header_lines
                    if line.split(b":", 1)[0].strip().lower() not in (b"connection", b"proxy-connection")]
            upstream = socket.create_connection(destination)
            upstream.sendall(b"\r\n".join([b"%s %s %s" % (method, path.encode(), version), *kept,
                                           b"Connection: close", b"", b""]))
        if rest:
            upstream.sendall(rest)
        self.pipe(client, upstream)

    @staticmethod
    def refuse(client):
        client.sendall(b"HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")

    @staticmethod
    def pipe(client, upstream):
        sockets = [client, upstream]
        try:
            while True:
                readable, _, _ = select.select(sockets, [], [])
                for source in readable:
                    data = source.recv(1 << 18)
                    if not data:
                        return
                    (upstream if source is client else client).sendall(data)
        except OSError:
            pass
        finally:
            upstream.close()


class ProxyServer(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def make_certificate(directory):
    key, cert = os.path.join(directory, "server.key"), os.path.join(directory, "server.crt")
    if not os.path.exists(cert):
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "30",
                        "-subj", f"/CN={HOST}", "-addext", f"subjectAltName=DNS:{HOST}",
                        "-keyout", key, "-out", cert], check=True, capture_output=True)
    return cert, key


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def start_tinyproxy(directory, name, upstream, extra):
    """A tinyproxy in the foreground with a configuration of its own; it logs
    every request it takes to DIR/NAME.log."""
    port = free_port()
    config, log = (os.path.join(directory, name + extension) for extension in (".conf", ".log"))
    # tinyproxy appends to its log; each run starts it empty.
    open(log, "w").close()
    with open(config, "w") as out:
        out.write(f"Port {port}\nListen 127.0.0.1\nAllow 127.0.0.1\nTimeout 120\nMaxClients 50\n"
                  f"LogLevel Info\nLogFile \"{log}\"\n"
                  f"Upstream http 127.0.0.1:{upstream}\n{extra}")
    child = subprocess.Popen(["tinyproxy", "-d", "-c", config], stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(200):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return child, f"http://127.0.0.1:{port}"
        except OSError:
            if child.poll() is not None:
                break
            time.sleep(0.05)
    child.kill()
    raise RuntimeError(f"tinyproxy {name} did not start")


def serve(directory):
    Origin.request_log = os.path.join(directory, "requests.log")
    open(Origin.request_log, "w").close()
    origin = ThreadingHTTPServer(("127.0.0.1", 0), Origin)
    tls = ThreadingHTTPServer(("127.0.0.1", 0), Origin)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(*make_certificate(directory))
    tls.socket = context.wrap_socket(tls.socket, server_side=True)
    Proxy.routes = {(HOST, 8080): origin.server_address, (HOST, 8443): tls.server_address}
    proxy = ProxyServer(("127.0.0.1", 0), Proxy)
    for server in (origin, tls, proxy):
        threading.Thread(target=server.serve_forever, daemon=True).start()
    tinyproxies = []

    def end(*_):
        for child in tinyproxies:
            child.kill()
        sys.exit(0)

    signal.signal(signal.SIGTERM, end)
    proxies = {}
    for name, extra in (("tinyproxy", ""), ("tinyproxy-auth", "BasicAuth norvik secret\n")):
        child, proxies[name] = start_tinyproxy(directory, name, proxy.server_address[1], extra)
        tinyproxies.append(child)
    Origin.pac_proxy = proxies["tinyproxy"].removeprefix("http://")

    state = os.path.join(directory, "state")
    with open(state + ".new", "w") as out:
        out.write(f"proxy=http://127.0.0.1:{proxy.server_address[1]}\n"
                  f"base=http://{HOST}:8080\n"
                  f"tls_base=https://{HOST}:8443\n"
                  f"origin=http://127.0.0.1:{origin.server_address[1]}\n"
                  f"tinyproxy={proxies['tinyproxy']}\n"
                  f"tinyproxy_auth={proxies['tinyproxy-auth']}\n"
                  f"pac=http://127.0.0.1:{origin.server_address[1]}/proxy.pac\n")
    os.replace(state + ".new", state)
    # Until stop's SIGTERM ends the process.
    while True:
        signal.pause()


def stop(directory):
    try:
        with open(os.path.join(directory, "pid")) as pid_file:
            pid = int(pid_file.read())
        # A pid left from an earlier boot may belong to someone else by now.
        with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
            ours = cmdline.read().split(b"\0")[-3:-1] == [b"serve", directory.encode()]
        if ours:
            os.kill(pid, signal.SIGTERM)
    except (OSError, ValueError):
        pass
    for name in ("pid", "state"):
        try:
            os.remove(os.path.join(directory, name))
        except OSError:
            pass


def start(directory):
    stop(directory)
    os.makedirs(directory, exist_ok=True)
    log = open(os.path.join(directory, "servers.log"), "w")
    child = subprocess.Popen([sys.executable, os.path.abspath(__file__), "serve", directory],
                             stdin=subprocess.DEVNULL, stdout=log, stderr=log, start_new_session=True)
    with open(os.path.join(directory, "pid"), "w") as pid_file:
        pid_file.write(str(child.pid))
    for _ in range(300):
        if os.path.exists(os.path.join(directory, "state")):
            return 0
        if child.poll() is not None:
            break
        time.sleep(0.05)
    child.kill()
    sys.stderr.write(open(os.path.join(directory, "servers.log")).read())
    sys.stderr.write("download_servers: the servers did not start\n")
    return 1


if __name__ == "__main__":
    command, directory = sys.argv[1], os.path.abspath(sys.argv[2])
    if command == "start":
        sys.exit(start(directory))
    elif command == "stop":
        stop(directory)
    elif command == "serve":
        serve(directory)
    else:
        sys.exit(f"usage: {sys.argv[0]} start|stop|serve DIR")
