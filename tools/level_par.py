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
    "MegaRamp": [13.18, 20.88, 12.68, 14.96, 18.30, 23.28, 23.30, 16.50, 22.44, 27.46, 19.88, 40.88, 24.92, 17.72, 50.32],
    "GT_STUNTS": [14.50, 13.04, 14.96, 25.38, 24.16, 42.10, 39.02, 22.50, 16.30, 13.36, 25.64, 26.86, 25.46, 41.22, 67.52],
    "Challege": [11.44, 14.36, 19.68, 17.40, 28.78, 42.74, 51.34, 53.36, 59.86, 63.32, 73.34, 76.68, 88.80, 73.00, 92.06],
    "Hard": [12.47, 17.35, 18.78, 99.18, 27.58, 29.57, 45.07, 41.98, 32.18, 43.35, 31.77, 48.58, 50.28, 59.62, 63.17],
}


def par_of(mode, level):
    return math.ceil(EXPERT[mode][level - 1] * 1.03 * 10) / 10
