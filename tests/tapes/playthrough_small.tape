# A whole game as the small hero: no power-ups, stomping or jumping over
# what is in the way. Found with tools/plan_tape.py and checked by eye in
# the frames; each section names where the hero is (map columns).
#
# expect: tick=18 level=0 scroll=0 hero=64,208,0,0,1,1
# The view stops at 200 * 16 - 288 = 2912 and the hero walks on to the
# right edge, where level 2 starts at once with the hero dropping in.
# expect: tick=432 level=0 scroll=2912 hero=139
# expect: tick=449 level=0 scroll=2912 hero=269,208,5,0,1,1
# expect: tick=450 level=1 scroll=0 hero=64,0,0,0,1,1
# Level 2's view stops at 412 * 16 - 288 = 6304.
# expect: tick=1454 level=1 scroll=6304 hero=144
# expect: tick=1466 level=1 scroll=6304 hero=264,208,10,0,1,1
# After level 2 the game is complete: no hero, the help screen.
# expect: tick=1467 level=2 scroll=6304 hero=none objects=0
# expect: end ticks=1467 level=2 hero=none

# Enter, and the hero drops in at column 4
1 E

# level 1, around column 8
20 -
6 RQ
6 RQW
12 RQ
6 RQW
18 RQ

# level 1, around column 31
6 RW
18 RQ
6 RQW
6 R
6 RQW
12 RQ

# level 1, around column 53
6 RQW
30 RQ

# level 1, around column 76
6 RW
6 L
12 -
6 RW
12 RQ
6 RQW
12 R
12 -
6 L
6 RQW
6 RQ
6 RQW
12 RQ

# level 1, around column 105
6 RQW
18 RQ
6 RQW
12 RQ

# level 1, around column 131
6 R
6 RQW
12 RQ
6 RQW
6 RQ

# level 1, around column 151
6 R
6 RQ
6 RQW
12 RQ
6 RQW
18 RQ

# level 1, around column 177
6 RQW
6 RQ
6 RQW
24 RQ
18 R

# level 2, around column 8
6 L
6 RQW
18 RQ
6 RQW
6 RQ

# level 2, around column 25
6 L
12 RQ
6 L
6 -
6 RQW
6 RQ
6 R
6 RQ
6 RQW
18 RQ

# level 2, around column 57
6 L
6 R
6 RQW
66 RQ

# level 2, around column 83
6 RQW
6 RQ
6 RQW
24 RQ

# level 2, around column 100
6 L
6 RQ
6 LW
6 RQ
6 L
6 RQW
6 R
12 RQ
6 R
6 L
6 RQ
6 L
6 RQ
6 L
6 RQW
18 RQ
6 R
6 L
6 -
6 RQW
18 RQ

# level 2, around column 132
6 R
6 L
6 RQW
24 RQ

# level 2, around column 150
6 RW
6 RQ
6 R
18 RQ
6 RQW
12 RQ
6 R
6 RW
60 RQ

# level 2, around column 210
6 RQW
24 RQ

# level 2, around column 229
6 R
6 RQW
6 RQ
6 R
6 RW
6 RQ
6 L
6 -
12 RQ
6 L
6 -
6 RQW

# level 2, around column 250
6 L
6 R
6 RQW
12 RQ
6 R
6 RW
12 RQ
6 RQW

# level 2, around column 277
6 R
12 RQ
6 RQW
12 RQ
6 RQW
6 RQ

# level 2, around column 301
6 RQW
18 RQ
6 RQW
12 RQ
6 -
6 RW

# level 2, around column 325
18 RQ
6 RQW
12 RQ
6 R
6 RQW

# level 2, around column 352
6 R
6 RQ
6 RQW
18 RQ
6 RQW
6 RQ

# level 2, around column 375
6 R
6 RQ
6 RQW
6 R
6 -
6 RQW
6 R
6 RQW
24 RQ
