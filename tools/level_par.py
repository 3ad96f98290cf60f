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
    "MegaRamp": [13.18, 20.88, 12.67, 14.97, 18.30, 23.27, 23.28, 16.50, 22.43, 27.42, 19.88, 40.87, 24.98, 17.72, 50.37],
    "GT_STUNTS": [14.50, 15.03, 14.97, 26.07, 24.17, 44.67, 39.20, 22.50, 16.30, 13.33, 25.70, 29.72, 25.47, 41.23, 67.80],
    "Challege": [11.47, 14.37, 19.70, 17.42, 28.80, 42.73, 51.28, 53.33, 59.82, 62.70, 73.30, 76.77, 89.30, 73.10, 92.27],
    "Hard": [12.28, 17.25, 19.15, 27.77, 27.52, 29.58, 38.55, 42.02, 32.03, 43.38, 31.65, 48.62, 50.37, 59.37, 62.78],
}


def par_of(mode, level):
    return math.ceil(EXPERT[mode][level - 1] * 1.03 * 10) / 10
