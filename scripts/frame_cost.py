#!/usr/bin/env python3
"""scripts/frame_cost.py — what one frame of the program costs on the virtual display.

    scripts/frame_cost.py [--frames N] [--shots DIR] [--screen WxHxD] [EXE]

Starts EXE (default build/apps/calvix/calvix) with --control 0 under scripts/virtual_display.sh,
asks for N frames ("ui.inspect" round trips) in each of a few states and prints, per state, the
wall milliseconds and the CPU milliseconds (all the program's threads, the software renderer's
among them) per frame drawn, by the frame numbers the replies carry. The states: the empty grid, a grid with text and numbers, the Format Cells
dialog open, the File view. With --shots, a screenshot of each state is written to DIR/STATE.png,
so two builds can be compared pixel for pixel.

Run it pinned (taskset) and interleave the builds compared: the figures move with the machine's load.
"""
import argparse
import base64
import json
import os
import re
import signal
import socket
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTROL_LINE = re.compile(r"control channel on 127\.0\.0\.1:(\d+); its token is in (.+?) \(")


class Program:
    """The program on a virtual display of its own, with a temporary HOME."""

    def __init__(self, exe, screen):
        self.home = tempfile.mkdtemp(prefix="frame-cost-")
        env = {k: v for k, v in os.environ.items()
               if k not in ("CALVIX_CONTROL_TOKEN", "CALVIX_NO_PREFS", "CALVIX_CONTROL_PORT", "DISPLAY")}
        env.update(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, "config"))
        self.out_path = os.path.join(self.home, "out.txt")
        self.out = open(self.out_path, "wb")
        pid_file = os.path.join(self.home, "pid")
        self.proc = subprocess.Popen(
            [os.path.join(ROOT, "scripts", "virtual_display.sh"), "-s", "-screen 0 " + screen,
             "sh", "-c", 'echo $$ > "$0"; exec "$@"', pid_file, exe, "--control", "0"],
            env=env, stdin=subprocess.DEVNULL, stdout=self.out, stderr=subprocess.STDOUT,
            start_new_session=True)
        deadline = time.time() + 90
        while True:
            with open(self.out_path, errors="replace") as f:
                found = CONTROL_LINE.search(f.read())
            if found:
                break
            if self.proc.poll() is not None or time.time() > deadline:
                raise RuntimeError("no control channel; the program said:\n" + open(self.out_path).read())
            time.sleep(0.1)
        self.port = int(found.group(1))
        with open(found.group(2)) as f:
            self.token = f.read().strip()
        with open(pid_file) as f:
            self.pid = int(f.read().split()[0])

    def cpu_seconds(self):
        ticks = 0
        for task in os.listdir("/proc/%d/task" % self.pid):
            try:
                with open("/proc/%d/task/%s/stat" % (self.pid, task)) as f:
                    stat = f.read()
            except OSError:
                continue
            fields = stat[stat.rindex(")") + 2:].split()
            ticks += int(fields[11]) + int(fields[12])
        return ticks / os.sysconf("SC_CLK_TCK")

    def stop(self):
        try:
            os.killpg(self.proc.pid, signal.SIGTERM)
        except OSError:
            pass
        self.proc.wait()
        self.out.close()


class Channel:
    def __init__(self, port, token):
        self.file = socket.create_connection(("127.0.0.1", port)).makefile("rwb")
        self.next_id = 0
        if not self.call("auth", {"token": token}).get("ok"):
            raise RuntimeError("authentication refused")

    def call(self, method, params=None):
        self.next_id += 1
        request = {"id": self.next_id, "method": method}
        if params is not None:
            request["params"] = params
        self.file.write(json.dumps(request).encode() + b"\n")
        self.file.flush()
        return json.loads(self.file.readline())

    def command(self, command, params=None):
        return self.call("command", {"command": command, "params": params or {}})


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("exe", nargs="?", default=os.path.join(ROOT, "build", "apps", "calvix", "calvix"))
    parser.add_argument("--frames", type=int, default=60)
    parser.add_argument("--shots")
    parser.add_argument("--screen", default="1440x900x24")
    args = parser.parse_args()

    program = Program(args.exe, args.screen)
    try:
        channel = Channel(program.port, program.token)

        def measure(state):
            for _ in range(5):
                channel.call("ui.inspect")
            first = channel.call("ui.inspect")["result"]["frame"]
            cpu, wall = program.cpu_seconds(), time.perf_counter()
            for _ in range(args.frames):
                last = channel.call("ui.inspect")["result"]["frame"]
            wall, cpu = time.perf_counter() - wall, program.cpu_seconds() - cpu
            # A round trip waits for a frame, but one frame may answer more than one.
            drawn = max(last - first, 1)
            print("%-7s %7.2f ms/frame %7.2f cpu-ms/frame (%d frames for %d round trips)" %
                  (state, wall * 1000 / drawn, cpu * 1000 / drawn, drawn, args.frames), flush=True)
            if args.shots:
                shot = channel.call("ui.screenshot", {})
                with open(os.path.join(args.shots, state + ".png"), "wb") as f:
                    f.write(base64.b64decode(shot["result"]["base64"]))

        measure("empty")
        for row in range(1, 41):
            for column in "ABCDEFGHIJ":
                text = "text %s%d" % (column, row) if column < "F" else str(row * 3.25)
                channel.command("cell.set", {"cell": "%s%d" % (column, row), "input": text})
        measure("text")
        if not channel.call("ui.dialog", {"name": "formatCells"}).get("ok"):
            raise RuntimeError("the Format Cells dialog did not open")
        measure("dialog")
        channel.call("ui.dialog.cancel")
        if not channel.command("ui.backstage", {"page": "home"}).get("ok"):
            raise RuntimeError("the File view did not open")
        measure("file")
        channel.call("app.quit")
    finally:
        program.stop()


if __name__ == "__main__":
    sys.exit(main())
