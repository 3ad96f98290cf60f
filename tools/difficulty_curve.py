#!/usr/bin/env python3
"""The difficulty curve of the driving game: plays every level of the four track modes headless with the novice bot
(driving/level/novice_bot.hpp) over many seeds and once with the expert autopilot, then writes the novice win rate per
level and mode as a table (docs/difficulty_curve.md) and a plot (docs/difficulty_curve.png, matplotlib from Debian's
python3-matplotlib).

    cmake --build build --target novice_bot
    python3 tools/difficulty_curve.py --seeds 20

Goals it checks: levels 1-3 of each mode won by the novice at least 90 % of the time, every level at least 20 %,
the rate falling across a mode (each third of a mode no easier than the one after it), the expert winning every level.
--check exits 1 when a goal is missed. --modes and --levels play a part only (the files are then not written).
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MODES = [("megaramp", "Career"), ("gt_stunts", "GT stunts"), ("challege", "Challenge"), ("hard", "Race")]


def run(bot, mode, level, seeds, expert):
    cmd = [bot, "--mode", mode, "--level", str(level)] + (["--expert"] if expert else ["--seeds", str(seeds)])
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    return [json.loads(line) for line in out.splitlines() if line.startswith("{")]


def goals(rates, expert):
    missed = []
    for mode, label in MODES:
        if mode not in rates:
            continue
        r = rates[mode]
        for n, rate in sorted(r.items()):
            if n <= 3 and rate < 0.9:
                missed.append("%s level %d: novice wins %.0f %% (goal: 90 %% on levels 1-3)" % (label, n, rate * 100))
            if rate < 0.2:
                missed.append("%s level %d: novice wins %.0f %% (goal: at least 20 %%)" % (label, n, rate * 100))
        if len(r) == 15:
            thirds = [sum(r[n] for n in range(a, a + 5)) / 5 for a in (1, 6, 11)]
            if not (thirds[0] >= thirds[1] >= thirds[2]):
                missed.append("%s: the rate does not fall across the mode (levels 1-5, 6-10, 11-15: %s)" %
                              (label, ", ".join("%.0f %%" % (t * 100) for t in thirds)))
    for (mode, n), won in sorted(expert.items()):
        if not won:
            missed.append("%s level %d: the expert autopilot loses it" % (dict(MODES)[mode], n))
    return missed


def write_table(path, rates, expert, seeds, missed, outcomes):
    with open(path, "w") as f:
        f.write("# Difficulty curve\n\n")
        f.write("How often a new player wins each driving level: the novice bot (`driving/level/novice_bot.hpp`: it sees the "
                "road 60 m ahead, acts 0.2-0.3 s late, drives with the keys and misjudges by its seed) played every level "
                "with %d seeds, and the expert autopilot once. Made by `python3 tools/difficulty_curve.py --seeds %d` "
                "(after `cmake --build build --target novice_bot`); the plot is `difficulty_curve.png`.\n\n" % (seeds, seeds))
        f.write("| level | " + " | ".join(label for _, label in MODES) + " |\n")
        f.write("|---|" + "---|" * len(MODES) + "\n")
        for n in range(1, 16):
            cells = []
            for mode, _ in MODES:
                rate = rates.get(mode, {}).get(n)
                cell = "—" if rate is None else "%.0f %%" % (rate * 100)
                if expert.get((mode, n)) is False:
                    cell += " (expert loses)"
                cells.append(cell)
            f.write("| %d | %s |\n" % (n, " | ".join(cells)))
        f.write("\nThe expert autopilot wins %d of %d levels.\n\n" % (sum(expert.values()), len(expert)))
        f.write("How the novice's lost runs ended (fell off, a place behind first in a race, stuck): %s.\n\n" %
                ", ".join("%s %d" % (k, v) for k, v in sorted(outcomes.items())))
        f.write("Goals: levels 1-3 of each mode at least 90 %, every level at least 20 %, the rate falling across a mode, "
                "the expert winning every level. ")
        if missed:
            f.write("Missed:\n\n" + "".join("- %s\n" % m for m in missed))
        else:
            f.write("All met.\n")


def write_plot(path, rates, seeds):
    try:
        import matplotlib
    except ImportError:
        # Debian's python3-matplotlib, when this Python is another one (a pyenv build, say).
        sys.path.append("/usr/lib/python3/dist-packages")
        try:
            import matplotlib
        except ImportError:
            sys.exit("the plot needs matplotlib: apt-get install python3-matplotlib")
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    fig, ax = plt.subplots(figsize=(8, 4.5), dpi=100)
    for mode, label in MODES:
        if mode in rates:
            levels = sorted(rates[mode])
            ax.plot(levels, [rates[mode][n] * 100 for n in levels], marker="o", label=label)
    ax.axhline(90, color="#2f9e44", linestyle="--", linewidth=1)
    ax.axhline(20, color="#e03131", linestyle="--", linewidth=1)
    ax.text(15.2, 90, "90 %", va="center", fontsize=8, color="#2f9e44")
    ax.text(15.2, 20, "20 %", va="center", fontsize=8, color="#e03131")
    ax.set_xlim(0.5, 15.8)
    ax.set_ylim(-3, 103)
    ax.set_xticks(range(1, 16))
    ax.set_xlabel("level")
    ax.set_ylabel("novice wins (%)")
    ax.set_title("Novice win rate per level (%d seeds a level)" % seeds)
    ax.grid(alpha=0.3)
    ax.legend(loc="lower left")
    fig.tight_layout()
    fig.savefig(path)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bot", default=os.path.join(ROOT, "build/tools/novice_bot"))
    ap.add_argument("--seeds", type=int, default=20)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--modes", nargs="*", default=[m for m, _ in MODES])
    ap.add_argument("--levels", nargs="*", type=int, default=list(range(1, 16)))
    ap.add_argument("--out", default=os.path.join(ROOT, "docs"))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    if not os.path.exists(args.bot):
        sys.exit("%s is missing: cmake --build build --target novice_bot" % args.bot)
    rates, expert, outcomes = {}, {}, {}
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        jobs = {}
        for mode in args.modes:
            for n in args.levels:
                jobs[pool.submit(run, args.bot, mode, n, args.seeds, False)] = (mode, n, False)
                jobs[pool.submit(run, args.bot, mode, n, 1, True)] = (mode, n, True)
        for fut in concurrent.futures.as_completed(jobs):
            mode, n, is_expert = jobs[fut]
            runs = fut.result()
            if is_expert:
                expert[(mode, n)] = bool(runs and runs[0]["won"])
            else:
                rates.setdefault(mode, {})[n] = sum(r["won"] for r in runs) / max(1, len(runs))
                for r in runs:
                    if not r["won"]:
                        key = "place" if r["outcome"].startswith("place") else r["outcome"]
                        outcomes[key] = outcomes.get(key, 0) + 1
    missed = goals(rates, expert)
    print("level  " + "  ".join("%10s" % label for _, label in MODES))
    for n in args.levels:
        print("%5d  " % n + "  ".join("%10s" % ("%.0f %%" % (rates[m][n] * 100) if n in rates.get(m, {}) else "-") for m, _ in MODES))
    print("expert wins %d of %d" % (sum(expert.values()), len(expert)))
    for m in missed:
        print("missed: " + m)
    if len(args.modes) == len(MODES) and len(args.levels) == 15:
        write_table(os.path.join(args.out, "difficulty_curve.md"), rates, expert, args.seeds, missed, outcomes)
        write_plot(os.path.join(args.out, "difficulty_curve.png"), rates, args.seeds)
        print("wrote %s and %s" % (os.path.join(args.out, "difficulty_curve.md"), os.path.join(args.out, "difficulty_curve.png")))
    return 1 if args.check and missed else 0


if __name__ == "__main__":
    sys.exit(main())
