"""wrenhold-host on pipes, for the scripts that test a subsystem through the
headless command host (see README: one JSON object per line each way).

Answers and events arrive on a reader thread; every wait has a deadline, so a
host that stops answering fails the script instead of hanging it.
"""
import json
import os
import subprocess
import sys
import threading
import time

SKIP = 77  # ctest's SKIP_RETURN_CODE for the scripts


class Host:
    def __init__(self, program, env, cwd):
        # A list is a whole command, such as the Windows host under Wine.
        command = program if isinstance(program, list) else [program]
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, env=env, cwd=cwd, text=True,
                                        encoding="utf-8")
        self.events = []  # (arrival time, name, payload)
        self.answers = {}
        self.lock = threading.Condition()
        self.next_id = 0
        threading.Thread(target=self._read, daemon=True).start()
        threading.Thread(target=self.process.stderr.read, daemon=True).start()

    def _read(self):
        for text in self.process.stdout:
            line = json.loads(text)
            with self.lock:
                if "event" in line:
                    self.events.append((time.monotonic(), line["event"], line["payload"]))
                elif "id" in line:
                    self.answers[line["id"]] = line
                self.lock.notify_all()

    def answer(self, cmd, args=None, timeout=20):
        """The whole answer line: {"id", "result"} or {"id", "error"}."""
        self.next_id += 1
        ident = self.next_id
        self.process.stdin.write(json.dumps({"id": ident, "cmd": cmd, "args": args or {}}) + "\n")
        self.process.stdin.flush()
        with self.lock:
            if not self.lock.wait_for(lambda: ident in self.answers, timeout=timeout):
                raise AssertionError(f"no answer to {cmd}")
            return self.answers.pop(ident)

    def call(self, cmd, args=None, timeout=20):
        """The result of a call that must succeed."""
        answer = self.answer(cmd, args, timeout)
        if "error" in answer:
            raise AssertionError(f"{cmd} rejected: {answer['error']}")
        return answer["result"]

    def wait_event(self, predicate, after=0, timeout=20):
        """The first (arrival time, name, payload) from index `after` on for which
        predicate(name, payload) holds, or None after the timeout."""
        def found():
            return next((e for e in self.events[after:] if predicate(e[1], e[2])), None)
        with self.lock:
            self.lock.wait_for(lambda: found() is not None, timeout=timeout)
            return found()

    def payloads(self, name):
        with self.lock:
            return [payload for _, event, payload in self.events if event == name]

    def event_count(self):
        with self.lock:
            return len(self.events)

    def close(self, timeout=20):
        """Closes the input and waits for the end: (exit code, seconds it took)."""
        self.process.stdin.close()
        started = time.monotonic()
        try:
            code = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise AssertionError("the host did not end after its input closed")
        return code, time.monotonic() - started

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=10)


def check(condition, message):
    if not condition:
        raise AssertionError(message)
    print("ok -", message)


def bin_dir():
    """The folder of the built programs: the first argument, $WRENHOLD_BIN or build/bin."""
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    return os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.environ.get("WRENHOLD_BIN", os.path.join(root, "build", "bin")))


def run(main):
    """Exits with main's code; a failed check is a failure, not a traceback."""
    try:
        sys.exit(main())
    except AssertionError as failure:
        print("FAILED:", failure)
        sys.exit(1)
