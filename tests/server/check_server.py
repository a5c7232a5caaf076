#!/usr/bin/env python3
"""quorvel-server as a process: serve on a free port and stop on SIGTERM;
uploads answered with status 0 survive a kill -9 in the middle of many
clients' uploads; the operators' commands on the same data folder.

usage: check_server.py QUORVEL-SERVER ASSETS-DIR"""
import json
import os
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from game_client import GameClient  # noqa: E402

SERVER, ASSETS = sys.argv[1], sys.argv[2]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)


class Serving:
    """One `quorvel-server serve` on a free port; its log lines are kept."""

    def __init__(self, data, *extra):
        self.lines = []
        self.process = subprocess.Popen([SERVER, "serve", "--port", "0", "--data", data, "--assets", ASSETS, *extra],
                                        stderr=subprocess.PIPE, text=True)
        self.started = threading.Event()
        self.port = None
        threading.Thread(target=self._read, daemon=True).start()
        if not self.started.wait(30):
            self.process.kill()
            raise SystemExit("the server did not start: " + "".join(self.lines))

    def _read(self):
        for line in self.process.stderr:
            self.lines.append(line)
            try:
                event = json.loads(line)
            except ValueError:
                continue
            if event.get("event") == "started":
                self.port = event["port"]
                self.started.set()

    def events(self):
        out = []
        for line in self.lines:
            try:
                out.append(json.loads(line))
            except ValueError:
                pass
        return out


def first_store_document():
    with open(os.path.join(ASSETS, "Seed", "Maps.json"), encoding="utf-8") as f:
        seed = json.load(f)
    return next(m["document"] for m in seed["maps"] if m.get("kind") == "store")


def serve_and_stop(data):
    server = Serving(data)
    client = GameClient(server.port)
    check(client.login().get("status") == 0, "login on a fresh server")
    listed = client.send("GetMapList", sort="New", **{"from": 0}, text="")
    check(len(listed.get("maps", [])) == 20, "the seed maps are listed on the first start")
    check(client.sign_up("processtest", "a password").get("status") == 0, "sign-up")
    server.process.send_signal(signal.SIGTERM)
    check(server.process.wait(20) == 0, "SIGTERM ends serve with 0")
    time.sleep(0.1)
    events = [e.get("event") for e in server.events()]
    check("stopping" in events and "stopped" in events, "the stop is logged: %s" % events)
    text = "".join(server.lines)
    for secret in ("a password", client.user_token, client.api_key, client.login_key):
        check(secret not in text, "the log holds no secret")


def uploads_survive_kill(data):
    document = first_store_document()
    server = Serving(data)
    answered = {}  # nick -> names answered with status 0
    lock = threading.Lock()
    enough = threading.Event()
    clients = []
    for n in range(4):
        c = GameClient(server.port)
        check(c.sign_up("uploader%d" % n, "pw%d" % n).get("status") == 0, "uploader sign-up")
        clients.append(("uploader%d" % n, c))

    def upload_all(nick, client):
        for i in range(10):
            name = "%s map %d" % (nick, i)
            try:
                answer = client.upload(name, document)
            except Exception:  # the server went away mid-request
                return
            if answer.get("status") == 0:
                with lock:
                    answered.setdefault(nick, []).append(name)
                    if sum(len(v) for v in answered.values()) >= 12:
                        enough.set()

    threads = [threading.Thread(target=upload_all, args=c) for c in clients]
    for t in threads:
        t.start()
    enough.wait(60)
    server.process.kill()  # kill -9, uploads still in flight
    server.process.wait()
    for t in threads:
        t.join()
    count = sum(len(v) for v in answered.values())
    check(count >= 12, "uploads were answered before the kill (%d)" % count)
    print("uploads answered before the kill: %d" % count)

    again = Serving(data)
    expected = json.loads(document)
    for nick, names in answered.items():
        client = GameClient(again.port)
        signed = client.send("SignIn", nick=nick, password="pw" + nick[-1])
        check(signed.get("status") == 0, "sign-in after the restart")
        client.user_token = signed.get("userToken", "")
        mine = {}
        page = 0
        while True:
            listed = client.send("GetMapList", sort="MyMap", **{"from": page}, text="")
            if listed.get("status") != 0 or not listed.get("maps"):
                break
            for item in listed["maps"]:
                mine[item["name"]] = item["token"]
            page += 20
        for name in names:
            check(name in mine, "an answered upload is there after kill -9: " + name)
            if name in mine:
                got = client.send("DownloadMap", mapToken=mine[name])
                check(got.get("map") == expected, "an answered upload is intact: " + name)
    again.process.send_signal(signal.SIGTERM)
    again.process.wait(20)


def admin_commands(data):
    def admin(*args):
        return subprocess.run([SERVER, "admin", *args, "--data", data, "--assets", ASSETS],
                              capture_output=True, text=True)

    listed = admin("list-maps")
    check(listed.returncode == 0, "admin list-maps")
    rows = [line.split("\t") for line in listed.stdout.splitlines()[1:]]
    check(len(rows) > 20, "list-maps lists the store")
    token = rows[0][1]
    check(admin("hide-map", token, "Reported by players").returncode == 0, "admin hide-map")
    check(admin("hide-map", "no-such-map", "x").returncode == 2, "hide-map of an unknown map fails")
    server = Serving(data)
    client = GameClient(server.port)
    tokens = [m["token"] for m in client.send("GetMapList", sort="New", **{"from": 0}, text="")["maps"]]
    check(token not in tokens, "a hidden map is not listed")
    check(client.send("DownloadMap", mapToken=token).get("status") == 2, "a hidden map cannot be downloaded")
    server.process.send_signal(signal.SIGTERM)
    server.process.wait(20)
    check(admin("show-map", token).returncode == 0, "admin show-map")
    check(admin("no-such-command").returncode == 1, "an unknown admin command is bad usage")


with tempfile.TemporaryDirectory() as temp:
    serve_and_stop(os.path.join(temp, "a"))
    uploads_survive_kill(os.path.join(temp, "b"))
    admin_commands(os.path.join(temp, "b"))

if failures:
    print("%d check(s) failed" % len(failures), file=sys.stderr)
    sys.exit(1)
print("quorvel-server: every check passed")
