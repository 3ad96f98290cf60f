#!/usr/bin/env python3
"""The race bench: plays every race (content/levels/hard/) headless with the expert autopilot, and with the novice
bot over a few seeds, and reports how close the racing is: passes among all cars per race, the gap between the
first and the last car at the line, and the expert's winning margin over the first opponent home.

    cmake --build build --target novice_bot
    python3 tools/race_bench.py                 # every race, the expert and 4 novice seeds; writes docs/race_bench.md
    python3 tools/race_bench.py --levels 3 7    # those races only, nothing written

Goals it checks: at least 4 passes a race on average, the expert winning every race, and by 0.5-3 s on the late
races (levels 11-15). --check exits 1 when one is missed.
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(bot, level, seeds, expert):
    cmd = [bot, "--mode", "hard", "--level", str(level), "--race"] + (["--expert"] if expert else ["--seeds", str(seeds)])
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    return [json.loads(line) for line in out.splitlines() if line.startswith("{")]


def summary(r):
    """Passes, the first-to-last gap (None when a car had not arrived) and the bot's margin (+ ahead of the first
    opponent home, - behind it)."""
    times = [t for _, t in r["finish"]]
    me = times[r["player"]] if r["player"] >= 0 else None
    others = [t for i, t in enumerate(times) if i != r["player"] and t is not None]
    gap = None if None in times else max(times) - min(times)
    margin = None
    if me is not None and others:
        margin = min(others) - me
    elif me is not None:
        margin = 30.0  # nobody else home within 30 s
    return r["overtakes"], gap, margin, r["amongOpponents"]


def fmt(x, unit=" s"):
    return "—" if x is None else "%.2f%s" % (x, unit)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bot", default=os.path.join(ROOT, "build/tools/novice_bot"))
    ap.add_argument("--seeds", type=int, default=4, help="novice seeds per race (0: the expert only)")
    ap.add_argument("--levels", type=int, nargs="*", default=list(range(1, 16)))
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--check", action="store_true")
    a = ap.parse_args()
    if not os.path.exists(a.bot):
        sys.exit("no %s: cmake --build build --target novice_bot" % a.bot)
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        expert = {n: pool.submit(run, a.bot, n, 0, True) for n in a.levels}
        novice = {n: pool.submit(run, a.bot, n, a.seeds, False) for n in a.levels} if a.seeds else {}
        expert = {n: f.result()[0] for n, f in expert.items()}
        novice = {n: f.result() for n, f in novice.items()}
    rows, passes, among, missed = [], [], [], []
    for n in a.levels:
        e = expert[n]
        o, gap, margin, ao = summary(e)
        passes.append(o)
        among.append(ao)
        nov = [summary(r)[:3] + (r["won"], summary(r)[3]) for r in novice.get(n, [])]
        for x in nov:
            passes.append(x[0])
            among.append(x[4])
        nov_passes = sum(x[0] for x in nov) / len(nov) if nov else None
        nov_gaps = [x[1] for x in nov if x[1] is not None]
        nov_wins = sum(1 for x in nov if x[3])
        rows.append("| %d | %s | %s | %d (%d) | %s | %s | %s | %s |" % (
            n, "won" if e["won"] else e["outcome"], fmt(margin), o, ao, fmt(gap), fmt(nov_passes, ""),
            fmt(sum(nov_gaps) / len(nov_gaps) if nov_gaps else None), "%d/%d" % (nov_wins, len(nov)) if nov else "—"))
        if not e["won"]:
            missed.append("level %d: the expert does not win (%s)" % (n, e["outcome"]))
        elif n >= 11 and margin is not None and not 0.5 <= margin <= 3.0:
            missed.append("level %d: the expert wins by %.2f s (goal 0.5-3 s)" % (n, margin))
    mean = sum(passes) / len(passes) if passes else 0.0
    if mean < 4.0:
        missed.append("%.1f passes a race on average (goal: at least 4)" % mean)
    head = ("| race | expert | expert's margin | passes in the expert's race (among the opponents) | first to last | passes (novice, mean) | "
            "first to last (novice, mean) | novice wins |\n|---|---|---|---|---|---|---|---|")
    text = "\n".join([head] + rows)
    text += ("\n\nPasses per race among all cars, over every race above: %.1f on average (%d races); between two computer "
             "cars: %.1f.\n" % (mean, len(passes), sum(among) / max(1, len(among))))
    text += "\nGoals: at least 4 passes a race, the expert winning every race, by 0.5-3 s on races 11-15. "
    text += ("Missed:\n\n" + "".join("- %s\n" % m for m in missed)) if missed else "All met.\n"
    print(text)
    if a.levels == list(range(1, 16)):
        with open(os.path.join(ROOT, "docs/race_bench.md"), "w") as f:
            f.write("# Race bench\n\nHow close the races are: every race played headless by the expert autopilot and by the "
                    "novice bot with %d seeds, each with its three computer opponents (`platform/vehicle/ai_driver.hpp`). "
                    "A pass counts when one car gets %d m ahead of a car that was ahead of it 3 s after \"GO!\" or later (measured along the track's "
                    "driving line); times are from \"GO!\" to the line; the margin is the expert's lead over the first "
                    "opponent home. Made by `python3 tools/race_bench.py` (after `cmake --build build --target novice_bot`).\n\n"
                    % (a.seeds, 3) + text)
    if a.check and missed:
        sys.exit(1)


if __name__ == "__main__":
    main()
