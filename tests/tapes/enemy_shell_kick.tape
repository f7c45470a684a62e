#! tavrona-tape 1
#! game 1.0.0
# The tortoise of level 1 (map column 104): stomped into its shell, kicked,
# and the sliding shell knocks out the six walking mushrooms of columns 109
# to 128 ahead of the running hero, turns at the stone staircase (column 130)
# and slides back under the jumping hero and out of the view.

1 E
20 -

# The small hero's way from column 4 to column 94: over the pipes, the first
# pit and the walkers (a route found by search and checked in the frames).
6 RQ
6 RQW
12 RQ
6 RQW
# around column 19
18 RQ
6 RW
18 RQ
# around column 42
6 RQW
1 R
#! at tick=100 state=d718bd747f4f68d3
5 R
6 RQW
12 RQ
# around column 53: the last pipe, then the pits at columns 63 and 81
6 RQW
30 RQ
6 RW
6 L
12 -
6 RW
11 RQ
#! at tick=200 state=9d791a5670195a77
1 RQ
# around column 86: a walker stomped on the way down
6 RQW
12 R
12 -
# expect: tick=231 level=0 scroll=1376 hero=136,208,0,0,1,1

# Step back left, out from under the bricks of columns 94 and 95, and wait
# for the tortoise walking towards the hero.
8 L
58 -
# expect: tick=242 level=0 scroll=1376 hero=97,208,0,0,1,1
# A straight jump; coming down on the tortoise (its back is at y = 200, so
# the hero stands at y = 184) puts it into its shell and bounces the hero.
1 W
2 -
#! at tick=300 state=c97a69c24c392eb3
24 -
# expect: tick=312 level=0 scroll=1376 hero=97,178,0,12,1,1
# expect: tick=313 level=0 scroll=1376 hero=97,184,0,-10,1,1
# Landing on the still shell again kicks it (to the right: the hero's left
# edge is not right of the shell's middle) and bounces the hero once more.
# expect: tick=322 level=0 scroll=1376 hero=97,184,0,8,1,1
# expect: tick=323 level=0 scroll=1376 hero=97,184,0,-10,1,1

# Run after the shell at full speed. It slides 10 pixels per tick, as fast as
# the hero, and knocks out each walker coming the other way, so the hero runs
# on along the ground past columns 109 to 128 untouched.
57 RQ
# expect: tick=341 level=0 scroll=1407 hero=136,208,10,0,1,1
# expect: tick=361 level=0 scroll=1607 hero=136,208,10,0,1,1
# expect: tick=381 level=0 scroll=1807 hero=136,208,10,0,1,1
# The shell turns at the staircase and comes back: a running jump (-20) over
# it, landing on the bricks of columns 125 and 126 and walking off them.
1 RQW
18 -
#! at tick=400 state=35a57c8db3be48ff
42 -
# expect: tick=382 level=0 scroll=1817 hero=136,190,10,-18,1,1
# expect: tick=396 level=0 scroll=1887 hero=136,144,4,0,1,1
# The shell has slid out of the view to the left; the hero is still small and
# alive.
# expect: tick=407 level=0 scroll=1904 hero=136,208,0,0,1,1
# expect: end ticks=442 level=0 hero=136,208,0,0,1,1
#! end ticks=442 level=0 hero=136,208,0,0,1,1 state=a39269b723ef8735
