"""Par times of the driving tracks: the gold time of a level's medal on the level grid (silver and bronze
follow from it in core/best_times.cpp). The level generators (tools/megaramp_levels.py, tools/mode_levels.py)
store it in each level file as "par".

Par is the expert autopilot's time from "GO!" to the finish, measured by the tests that let it drive every
level (tests/driving/level/levels_test.cpp, mode_scenes_test.cpp print "par MODE/N: expert ... s"), with 3 %
to spare so a run on another build still takes gold. Those tests fail when a changed track moves the expert's
time off its par: measure again and update EXPERT below.
"""
import math

# The expert autopilot's times (s), levels 1 to 15.
EXPERT = {
    "MegaRamp": [13.00, 20.43, 12.58, 14.57, 17.57, 23.10, 22.78, 16.10, 22.03, 24.68, 19.38, 38.47, 24.82, 17.08, 48.98],
    "GT_STUNTS": [14.52, 13.04, 14.97, 26.02, 24.17, 44.62, 39.20, 22.52, 16.30, 13.57, 25.97, 25.36, 25.98, 38.80, 66.83],
    "Challege": [11.48, 18.98, 19.70, 20.82, 32.90, 46.83, 57.23, 57.62, 65.97, 66.78, 78.20, 78.28, 93.42, 82.88, 90.58],
    "Hard": [12.28, 17.25, 19.15, 27.77, 27.52, 29.58, 38.55, 42.02, 32.03, 43.38, 31.65, 48.62, 50.37, 59.37, 62.78],
}


def par_of(mode, level):
    return math.ceil(EXPERT[mode][level - 1] * 1.03 * 10) / 10
