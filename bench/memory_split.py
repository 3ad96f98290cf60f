#!/usr/bin/env python3
"""Splits the peak heap of a heaptrack recording into what our code holds and what libraries (the GL
driver, SDL, fonts, ICU) hold on our behalf. A peak allocation counts as ours when no library frame lies
between our innermost function and the allocator; otherwise it is the library's, named by the call of
ours that led into it.

    heaptrack -o /tmp/hub build/app/stuntyard --start-scene MainMenu --seconds 6 --data-dir "$(mktemp -d)"
    heaptrack_print --flamegraph-cost-type peak -F /tmp/hub.folded /tmp/hub.zst
    python3 bench/memory_split.py /tmp/hub.folded
"""
import collections
import re
import sys

STD = ("std::", "void std::", "operator new", "__gnu", "nlohmann", "malloc", "calloc", "realloc")


def main(path):
    ours, libs = collections.Counter(), collections.Counter()
    for line in open(path, encoding="utf-8", errors="replace"):
        stack, _, cost = line.rstrip("\n").rpartition(" ")
        frames = stack.split(";")
        idx = max((i for i, f in enumerate(frames) if "sy::" in f), default=None)
        if idx is None:
            libs["(no frame of ours) " + (frames[1] if len(frames) > 1 else frames[0])[:50]] += int(cost)
            continue
        name = re.sub(r"\(.*", "", frames[idx])[:60]
        below = [f for f in frames[idx + 1:] if f and not f.startswith(STD)]
        (libs if below else ours)[name] += int(cost)
    mib = lambda v: v / 2**20
    print("ours: %.1f MiB   libraries on our behalf: %.1f MiB" % (mib(sum(ours.values())), mib(sum(libs.values()))))
    print("\nours, biggest:")
    for k, v in ours.most_common(8):
        print("  %6.2f MiB  %s" % (mib(v), k))
    print("\nlibraries, by the call of ours that led there:")
    for k, v in libs.most_common(8):
        print("  %6.2f MiB  %s" % (mib(v), k))


if __name__ == "__main__":
    main(sys.argv[1])
