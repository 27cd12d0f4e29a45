#!/usr/bin/env python3
"""Mutation trial: puts one small fault at a time into a module's sources and
runs the tests that should notice it.

    tools/mutate.py game/economy                 # a sample of 20 mutants, spread over the folder's files
    tools/mutate.py game/economy/Bank.cpp -n 0   # every mutant of one file
    tools/mutate.py engine/nav --list            # what would be tried, without running

Each mutant is one change from the catalogue (OPERATORS below) on one line of
one source file. The tool builds it incrementally in a build folder of its own
(build-mutants/, per-file, not a unity build), runs first the test programs
that include the module's headers, each whole and with a time limit, then,
while the mutant lives, the other test programs and the command-line tests;
then it puts the file back. It prints every mutant as KILLED, SURVIVED,
TIMEOUT (a test ran past its limit: a hang counts as caught) or NOBUILD (did
not compile), with file:line and the change, and a summary at the end.

The file is always put back: the original is saved in the build folder and a
journal names it before the file is touched, so Ctrl-C, a kill or a crash
leaves it to the next start, which restores it first. Mutants listed in
tools/mutants-equivalent.txt (changes nothing a test could see) are reported
as EQUIVALENT and not run.
"""
import argparse
import ctypes
import fcntl
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time
from dataclasses import dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
EQUIVALENT_LIST = ROOT / "tools" / "mutants-equivalent.txt"


# ---- the catalogue -----------------------------------------------------------

@dataclass
class Mutant:
    path: str       # relative to the root
    line: int       # 1-based
    operator: str
    original: str   # the whole line
    mutated: str    # the whole line after the change
    change: str     # what changed, for the report

    def key(self):
        return f"{self.path} | {self.original.strip()} | {self.change}"


RELATIONAL = {"==": "!=", "!=": "==", "<": ">", ">": "<", "<=": ">=", ">=": "<="}
BOUNDARY = {"<": "<=", "<=": "<", ">": ">=", ">=": ">"}
# Lines that open a declaration: removing them only breaks the build.
DECLARATION = re.compile(r"^(const\s+|static\s+|constexpr\s+)*[A-Za-z_][\w:<>,*& ]*[\s*&]+[A-Za-z_]\w*\s*(=|\{|\(|;|\[)")
NOT_A_STATEMENT = re.compile(r"^(return|if|else|for|while|do|switch|case|default|break|continue|goto|co_|"
                             r"using|namespace|template|typedef|public|private|protected|static_assert|[{}.#])")
SIMPLE_ARG = r"(?:[A-Za-z_]\w*(?:(?:\.|->|::)[A-Za-z_]\w*)*|-?\d+(?:\.\d+)?f?)"
# Calls whose arguments may be swapped without a change.
SYMMETRIC = {"hypot", "max", "min", "Distance", "distance", "Dot", "dot", "swap", "Approximately"}
NUMBER = re.compile(r"(?<![\w.])(?<![eE][-+])(\d+\.\d*|\d*\.\d+|\d+)(f?)(?![\w.'])")  # not an exponent


def code_mask(line, in_block):
    """Which characters of the line are code (not a comment or a literal), and
    whether a block comment continues past it."""
    mask = [False] * len(line)
    i = 0
    while i < len(line):
        if in_block:
            end = line.find("*/", i)
            if end < 0:
                return mask, True
            i, in_block = end + 2, False
            continue
        c = line[i]
        if line.startswith("//", i):
            break
        if line.startswith("/*", i):
            in_block = True
            i += 2
            continue
        if c in "\"'":
            if c == '"' and i > 0 and line[i - 1] == "R":  # raw strings: leave the line alone
                return [False] * len(line), in_block
            j = i + 1
            while j < len(line) and line[j] != c:
                j += 2 if line[j] == "\\" else 1
            i = j + 1
            continue
        mask[i] = True
        i += 1
    return mask, in_block


def balanced(text):
    depth = 0
    for c in text:
        depth += {"(": 1, ")": -1}.get(c, 0)
        if depth < 0:
            return False
    return depth == 0


def mutants_of_line(path, number, line, mask):
    code = "".join(c if m else " " for c, m in zip(line, mask))
    stripped = code.strip()
    found = []

    def add(op, start, end, text, change):
        if all(mask[start:end]):
            found.append(Mutant(path, number, op, line, line[:start] + text + line[end:], change))

    for m in re.finditer(r" (==|!=|<=|>=|<|>) ", code):
        op = m.group(1)
        add("relational", m.start(1), m.end(1), RELATIONAL[op], f"'{op}' -> '{RELATIONAL[op]}'")
        if op in BOUNDARY:
            add("boundary", m.start(1), m.end(1), BOUNDARY[op], f"'{op}' -> '{BOUNDARY[op]}'")
    for m in re.finditer(r" (&&|\|\|) ", code):
        other = "||" if m.group(1) == "&&" else "&&"
        add("negate", m.start(1), m.end(1), other, f"'{m.group(1)}' -> '{other}'")
    for m in re.finditer(r"\b(true|false)\b", code):
        other = "false" if m.group(1) == "true" else "true"
        add("negate", m.start(1), m.end(1), other, f"'{m.group(1)}' -> '{other}'")
    for m in re.finditer(r"!(?=[A-Za-z_(])", code):
        add("negate", m.start(), m.end(), "", "'!' removed")
    m = re.match(r"^(\s*(?:\} else )?if \()(.*)(\)) (?=\S)", code) or re.match(r"^(\s*(?:\} else )?if \()(.*)(\)) \{$", code)
    if m and balanced(m.group(2)) and not DECLARATION.match(m.group(2).strip()) and ";" not in m.group(2):
        cond = line[m.start(2):m.end(2)]
        add("negate", m.start(2), m.end(2), f"!({cond})", "condition negated")
    if not DECLARATION.match(stripped) and not re.search(r"\[\s*\d", code):
        for m in NUMBER.finditer(code):
            text, suffix = m.group(1), m.group(2)
            if "." in text:
                value = float(text)
                for delta in (1, -1):
                    new = f"{value + delta:g}"
                    new = new if "." in new or "e" in new or not suffix else new + ".0"
                    add("constant", m.start(), m.end(), new + suffix, f"{text}{suffix} -> {new}{suffix}")
            else:
                value = int(text)
                for delta in (1, -1):
                    add("constant", m.start(), m.end(), f"{value + delta}", f"{text} -> {value + delta}")
    if re.match(r"^if \(.*\) (return\b.*|continue|break);$", stripped) and balanced(stripped[3:stripped.rfind(")") + 1]):
        start = len(line) - len(line.lstrip())
        add("early-return", start, len(line.rstrip()), "", "early exit removed: " + stripped)
    if (stripped.endswith(";") and not NOT_A_STATEMENT.match(stripped) and not DECLARATION.match(stripped)
            and balanced(stripped) and ("(" in stripped or re.search(r"[-+*/|&]?=|\+\+|--", stripped))):
        start = len(line) - len(line.lstrip())
        add("drop", start, len(line.rstrip()), ";", "statement removed: " + stripped)
    for m in re.finditer(rf"(\w+)\(({SIMPLE_ARG}), ({SIMPLE_ARG})(?=\))", code):
        callee, a, b = m.group(1), m.group(2), m.group(3)
        if callee in SYMMETRIC:
            continue
        # A number and a name are seldom of one type.
        if a != b and a[0].isdigit() == b[0].isdigit():
            add("swap", m.start(2), m.end(3), f"{b}, {a}", f"arguments swapped: ({a}, {b}) -> ({b}, {a})")
    # One name a mutant: the second of two alike on a line says so.
    seen = {}
    for mutant in found:
        seen[mutant.change] = seen.get(mutant.change, 0) + 1
        if seen[mutant.change] > 1:
            mutant.change += f" (#{seen[mutant.change]})"
    return found


def mutants_of_file(path):
    lines = (ROOT / path).read_text().split("\n")
    found, in_block, in_registration = [], False, False
    for number, line in enumerate(lines, 1):
        mask, in_block_after = code_mask(line, in_block)
        stripped = line.strip()
        # The component's registration lists names for content and the console.
        if stripped.startswith("ENGINE_REGISTER"):
            in_registration = True
        if in_registration:
            in_registration = stripped != "}"
        elif not in_block and not stripped.startswith(("#", "//", "static_assert")):
            found += mutants_of_line(path, number, line, mask)
        in_block = in_block_after
    return found


def sources_of(target):
    p = ROOT / target
    if p.is_file():
        return [target]
    if not p.is_dir():
        sys.exit(f"mutate: no such file or folder: {target}")
    return sorted(str(f.relative_to(ROOT)) for f in p.glob("*.cpp"))


def sample(mutants, count, rng):
    """Up to count mutants spread over the files and, within a file, over the operators."""
    if count <= 0 or count >= len(mutants):
        return mutants
    per_file = {}
    for m in mutants:
        per_file.setdefault(m.path, {}).setdefault(m.operator, []).append(m)
    queues = []
    for ops in per_file.values():
        for group in ops.values():
            rng.shuffle(group)
        kinds = list(ops)
        rng.shuffle(kinds)
        interleaved = []
        while any(ops[k] for k in kinds):
            for k in kinds:
                if ops[k]:
                    interleaved.append(ops[k].pop())
        queues.append(interleaved)
    rng.shuffle(queues)
    chosen, used_lines = [], set()
    while len(chosen) < count and any(queues):
        for q in queues:
            while q:
                m = q.pop(0)
                if (m.path, m.line) not in used_lines:
                    used_lines.add((m.path, m.line))
                    chosen.append(m)
                    break
            if len(chosen) == count:
                break
    return sorted(chosen, key=lambda m: (m.path, m.line))


# ---- keeping the tree whole ---------------------------------------------------

class Guard:
    """Saves a file before it changes and puts it back; a journal survives a kill."""

    def __init__(self, build):
        self.journal = build / "mutate-journal.json"
        self.saved = build / "mutate-saved"
        self.lock = open(build / "mutate.lock", "w")
        try:
            fcntl.flock(self.lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            sys.exit(f"mutate: another run holds {build / 'mutate.lock'}")
        self.recover()

    def recover(self):
        if not self.journal.exists():
            return
        entry = json.loads(self.journal.read_text())
        self.put_back(entry["path"])
        print(f"mutate: restored {entry['path']} left changed by an interrupted run")

    def change(self, path, text):
        shutil.copyfile(ROOT / path, self.saved)
        with open(self.journal, "w") as f:
            json.dump({"path": path}, f)
            f.flush()
            os.fsync(f.fileno())
        (ROOT / path).write_text(text)

    def put_back(self, path):
        shutil.copyfile(self.saved, ROOT / path)
        # A fresh time, so every build folder compiles the restored file again.
        os.utime(ROOT / path)
        self.journal.unlink()


# ---- building and testing -----------------------------------------------------

def die_with_parent():
    """In a child: a SIGKILL'd trial takes its tests with it (PR_SET_PDEATHSIG)."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGKILL)


class Runner:
    def __init__(self, build, jobs):
        self.build, self.jobs = build, jobs
        self.env = dict(os.environ, SANDTOWN_BIN=str(build / "bin"), SANDTOWN_SOURCE=str(ROOT))
        self.children = set()

    def run(self, cmd, timeout=None, cwd=None):
        """(returncode or 'timeout', output); the child runs in a group of its own, killed whole."""
        p = subprocess.Popen(cmd, cwd=cwd or ROOT, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             start_new_session=True, preexec_fn=die_with_parent, text=True, errors="replace")
        self.children.add(p)
        try:
            out, _ = p.communicate(timeout=timeout)
            return p.returncode, out
        except subprocess.TimeoutExpired:
            self.kill(p)
            return "timeout", p.communicate()[0]
        finally:
            self.kill(p)
            self.children.discard(p)

    @staticmethod
    def kill(p):
        if p.poll() is None:
            try:
                os.killpg(p.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            p.wait()

    def kill_all(self):
        for p in list(self.children):
            self.kill(p)

    def configure(self):
        if not (self.build / "build.ninja").exists():
            code, out = self.run(["cmake", "--preset", "release", "-B", str(self.build), "-DSANDTOWN_UNITY=OFF",
                                  "-DSANDTOWN_BENCH=OFF"])
            if code != 0:
                sys.exit("mutate: configuring failed:\n" + out)

    def compile(self, target=None):
        cmd = ["nice", "-n", "10", "cmake", "--build", str(self.build), "-j", str(self.jobs)]
        if target:
            cmd += ["--target", target]
        return self.run(cmd)

    def programs(self):
        return sorted(p.name for p in (self.build / "bin").glob("test_*") if os.access(p, os.X_OK))

    def run_programs(self, programs, limits):
        """The first failure as (status, program, detail), or None when all pass."""
        pending = list(programs)
        running = {}
        failure = None
        while (pending or running) and not failure:
            while pending and len(running) < self.jobs:
                name = pending.pop(0)
                p = subprocess.Popen(["nice", "-n", "10", str(self.build / "bin" / name), "--gtest_brief=1"],
                                     cwd=self.build / "tests", env=self.env, stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, start_new_session=True, preexec_fn=die_with_parent, text=True, errors="replace")
                self.children.add(p)
                running[name] = (p, time.monotonic(), [])
            time.sleep(0.05)
            for name, (p, started, _) in list(running.items()):
                if p.poll() is None and time.monotonic() - started > limits[name]:
                    self.kill(p)
                    failure = ("TIMEOUT", name, f"past its limit of {limits[name]:.0f} s")
                elif p.poll() is not None:
                    out = p.stdout.read()
                    if p.returncode != 0 and not failure:
                        failed = re.findall(r"^\[  FAILED  \] (\S+)", out, re.M)
                        failure = ("KILLED", name, failed[0] if failed else f"exit {p.returncode}")
                if p.poll() is not None:
                    self.children.discard(p)
                    del running[name]
        for p, _, _ in running.values():
            self.kill(p)
            self.children.discard(p)
        return failure

    def run_cli(self, limit):
        code, out = self.run(["nice", "-n", "10", "ctest", "--test-dir", str(self.build), "-R", "^cli[.]", "-j",
                              str(self.jobs), "--timeout", str(int(limit))], timeout=limit * 3)
        if code == 0:
            return None
        if code == "timeout":
            return ("TIMEOUT", "cli", "the command-line tests ran past their limit")
        failed = re.findall(r"^\s*\d+ - (\S+) \((\w+)\)", out, re.M)
        if failed and all(why == "Timeout" for _, why in failed):
            return ("TIMEOUT", failed[0][0], "past its limit")
        return ("KILLED", failed[0][0] if failed else "cli", "")


def programs_touching(module):
    """Test programs whose sources include a header of the module (engine/nav -> test_engine_nav, ...)."""
    found = set()
    for source in list((ROOT / "tests").glob("*/*/*.cpp")) + list((ROOT / "tests").glob("*/*/*.h")):
        if f'#include "{module}/' in source.read_text(errors="replace"):
            found.add(f"test_{source.parent.parent.name}_{source.parent.name}")
    return found


# ---- the trial -----------------------------------------------------------------

def load_equivalents():
    known = {}
    if EQUIVALENT_LIST.exists():
        for line in EQUIVALENT_LIST.read_text().splitlines():
            if line.strip() and not line.startswith("#"):
                key, _, why = line.partition("  # ")
                known[key.strip()] = why.strip()
    return known


def survivors_of(report):
    found = set()
    for line in Path(report).read_text().splitlines():
        m = re.match(r"^SURVIVED\s+(\S+?):(\d+): (.*)$", line)
        if m:
            found.add((m.group(1), int(m.group(2)), m.group(3)))
    return found


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("targets", nargs="+", help="source files or module folders (game/economy, engine/nav/NavMesh.cpp)")
    ap.add_argument("-n", "--sample", type=int, default=20, help="mutants per target, spread over its files (0: all)")
    ap.add_argument("--seed", type=int, default=1, help="seed of the sample")
    ap.add_argument("-j", "--jobs", type=int, default=4, help="build jobs and test programs at once (4)")
    ap.add_argument("--operators", help="comma-separated subset of: relational,boundary,constant,negate,drop,"
                                        "early-return,swap")
    ap.add_argument("--quick", action="store_true", help="only the test programs that include the module")
    ap.add_argument("--no-cli", action="store_true", help="every test program, but not the command-line tests")
    ap.add_argument("--list", action="store_true", help="print the mutants and stop")
    ap.add_argument("--build-dir", default="build-mutants", help="its own build folder (build-mutants)")
    ap.add_argument("--report", help="also write the report to this file")
    ap.add_argument("--again", metavar="REPORT", help="run the survivors of an earlier report again (after new tests)")
    args = ap.parse_args()

    again = survivors_of(args.again) if args.again else None
    plan = []
    for target in args.targets:
        target = target.rstrip("/")
        mutants = [m for f in sources_of(target) for m in mutants_of_file(f)]
        if args.operators:
            keep = set(args.operators.split(","))
            mutants = [m for m in mutants if m.operator in keep]
        if again is not None:
            plan.append((target, [m for m in mutants if (m.path, m.line, m.change) in again]))
        else:
            # A sample of its own for each target: the same seed picks the same mutants whatever else is run.
            plan.append((target, sample(mutants, args.sample, random.Random(f"{args.seed}:{target}"))))
    if args.list:
        for target, mutants in plan:
            for m in mutants:
                print(f"{m.path}:{m.line}: [{m.operator}] {m.change}")
        return 0

    build = (ROOT / args.build_dir).resolve()
    build.mkdir(exist_ok=True)
    guard = Guard(build)
    runner = Runner(build, args.jobs)

    def stop(signum, frame):
        raise KeyboardInterrupt
    signal.signal(signal.SIGINT, stop)
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGHUP, stop)

    equivalents = load_equivalents()
    started = time.monotonic()
    lines, totals = [], []
    try:
        runner.configure()
        print("mutate: building the unmutated tree ...", flush=True)
        code, out = runner.compile()
        if code != 0:
            sys.exit("mutate: the unmutated tree does not build:\n" + out[-3000:])
        programs = runner.programs()
        limits = {}
        print("mutate: timing the unmutated tests ...", flush=True)
        for name in programs:
            t0 = time.monotonic()
            failure = runner.run_programs([name], {name: 600})
            if failure:
                sys.exit(f"mutate: {name} fails before any mutant ({failure[2]}); fix that first")
            limits[name] = max(20.0, 10 * (time.monotonic() - t0))
        for target, mutants in plan:
            module = str(Path(target).parent if (ROOT / target).is_file() else Path(target))
            mirror = "test_" + module.replace("/", "_")
            first = sorted(programs_touching(module) & set(programs), key=lambda p: (p != mirror, p))
            rest = [p for p in programs if p not in first]
            counts = dict(made=0, killed=0, survived=0, timeout=0, nobuild=0, equivalent=0)
            t_module = time.monotonic()
            print(f"mutate: {target}: {len(mutants)} mutants; first {', '.join(first) or '(no test program)'}",
                  flush=True)
            for m in mutants:
                where = f"{m.path}:{m.line}: {m.change}"
                if m.key() in equivalents:
                    counts["equivalent"] += 1
                    lines.append(f"EQUIVALENT {where}  ({equivalents[m.key()]})")
                    print(lines[-1], flush=True)
                    continue
                text = (ROOT / m.path).read_text()
                source_lines = text.split("\n")
                source_lines[m.line - 1] = m.mutated
                guard.change(m.path, "\n".join(source_lines))
                try:
                    code, out = runner.compile("sandtown_modules")
                    if code != 0:
                        result = ("NOBUILD", "", "")
                    else:
                        result = runner.run_programs(first, limits)
                        if not result and not args.quick:
                            result = runner.run_programs(rest, limits) or (None if args.no_cli else runner.run_cli(120))
                        result = result or ("SURVIVED", "", "")
                finally:
                    guard.put_back(m.path)
                status = result[0]
                counts[{"KILLED": "killed", "SURVIVED": "survived", "TIMEOUT": "timeout",
                        "NOBUILD": "nobuild"}[status]] += 1
                if status != "NOBUILD":
                    counts["made"] += 1
                by = f"  by {result[1]} {result[2]}".rstrip() if result[1] else ""
                lines.append(f"{status:<9} {where}{by}")
                print(lines[-1], flush=True)
            counts["seconds"] = round(time.monotonic() - t_module)
            totals.append((target, counts))
    except KeyboardInterrupt:
        runner.kill_all()
        if guard.journal.exists():
            guard.recover()
        print("mutate: interrupted; the tree is as it was", file=sys.stderr)
        return 130
    finally:
        runner.kill_all()
        if guard.journal.exists():
            guard.recover()
    summary = ["", "module: made (built) / killed / survived / timed out; not built; equivalent; time"]
    for target, c in totals:
        summary.append(f"{target}: {c['made']} / {c['killed']} / {c['survived']} / {c['timeout']}; "
                       f"{c['nobuild']} not built; {c['equivalent']} equivalent; {c['seconds']} s")
    summary.append(f"run time: {round(time.monotonic() - started)} s")
    print("\n".join(summary))
    if args.report:
        Path(args.report).write_text("\n".join(lines + summary) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
