#!/usr/bin/env python3
"""Plants small faults in a copy of the tree, one at a time, and tells which of them the test suite lets through.

Each mutant of tools/mutants.json names a file, a piece of its text and what to put there instead; the text must
occur exactly once in the file, so a mutant that no longer fits the code is reported instead of silently planted
somewhere else. The copy is a detached git worktree of HEAD (with the uncommitted changes of the work tree applied),
built once, then for each mutant: plant, rebuild, run the suite, put the file back. A mutant is "killed" when at least
one test fails, "survived" when the whole suite passes, "no build" when the planted fault does not compile.

    python3 tools/mutation_test.py                 # every mutant, the whole suite each time
    python3 tools/mutation_test.py --only ranking  # mutants whose name contains a word
    python3 tools/mutation_test.py --quick         # each mutant's own tests only (its "tests" pattern)

Not part of CI: a full round costs a rebuild and a suite run per mutant (about a minute each on 15 cores).
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(cmd, cwd, log=None, env=None):
    with open(log or os.devnull, "w") as out:
        return subprocess.run(cmd, cwd=cwd, stdout=out, stderr=subprocess.STDOUT, env=env).returncode


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--list", default=os.path.join(ROOT, "tools", "mutants.json"))
    ap.add_argument("--only", help="run only the mutants whose name contains this")
    ap.add_argument("--quick", action="store_true", help="run each mutant's own tests only")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--keep", action="store_true", help="keep the copy of the tree (its path is printed)")
    args = ap.parse_args()

    with open(args.list) as f:
        mutants = json.load(f)
    if args.only:
        mutants = [m for m in mutants if args.only in m["name"]]
    if not mutants:
        sys.exit("no mutants to run")

    work = tempfile.mkdtemp(prefix="sy-mutants-")
    tree = os.path.join(work, "tree")
    subprocess.run(["git", "worktree", "add", "--detach", "-q", tree, "HEAD"], cwd=ROOT, check=True)
    try:
        diff = subprocess.run(["git", "diff", "HEAD", "--binary"], cwd=ROOT, check=True, capture_output=True).stdout
        if diff:
            subprocess.run(["git", "apply", "--whitespace=nowarn"], cwd=tree, input=diff, check=True)
        env = dict(os.environ)
        print(f"copy of the tree: {tree}; building it once...", flush=True)
        if run(["bash", "scripts/dev.sh", "test", "-N"], tree, os.path.join(work, "build.log"), env) != 0:
            sys.exit(f"the unchanged tree does not build: {work}/build.log")
        ctest = ["ctest", "--test-dir", "build", f"-j{args.jobs}", "--stop-on-failure"]
        if not os.environ.get("DISPLAY"):
            ctest = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24"] + ctest
        results = []
        for m in mutants:
            path = os.path.join(tree, m["file"])
            with open(path) as f:
                original = f.read()
            count = original.count(m["find"])
            if count != 1:
                results.append((m["name"], f"does not fit ({count} matches)", 0.0))
                print(f"{m['name']}: does not fit the code ({count} matches of its text)", flush=True)
                continue
            start = time.time()
            with open(path, "w") as f:
                f.write(original.replace(m["find"], m["replace"]))
            try:
                log = os.path.join(work, m["name"] + ".log")
                if run(["cmake", "--build", "build", f"-j{args.jobs}"], tree, log, env) != 0:
                    verdict = "no build"
                else:
                    cmd = list(ctest)
                    if args.quick and m.get("tests"):
                        cmd += ["-R", m["tests"]]
                    verdict = "killed" if run(cmd, tree, log, env) != 0 else "SURVIVED"
            finally:
                with open(path, "w") as f:
                    f.write(original)
            results.append((m["name"], verdict, time.time() - start))
            print(f"{m['name']}: {verdict} ({time.time() - start:.0f} s)", flush=True)
        # The last mutant's file is back; rebuild so a kept copy matches its sources.
        run(["cmake", "--build", "build", f"-j{args.jobs}"], tree, None, env)

        width = max(len(n) for n, _, _ in results)
        print("\n| mutant" + " " * (width - 6) + " | result |")
        print("|" + "-" * (width + 2) + "|--------|")
        for name, verdict, _ in results:
            print(f"| {name.ljust(width)} | {verdict} |")
        survivors = [n for n, v, _ in results if v != "killed"]
        print(f"\n{len(results) - len(survivors)} of {len(results)} killed" +
              (f"; not killed: {', '.join(survivors)}" if survivors else ""))
        return 1 if survivors else 0
    finally:
        if args.keep:
            print(f"kept: {tree}")
        else:
            subprocess.run(["git", "worktree", "remove", "--force", tree], cwd=ROOT)
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
