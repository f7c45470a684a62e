#! tavrona-tape 1
#! game 1.0.0
# Blocks and power-ups of level 1, as a player meets them: coin blocks, a
# used block, bricks bumped by the small hero and broken by the big one, the
# mushroom (big), the flower (fire) and bullets, a ten-coin brick, and the
# star, whose power lets the hero walk through six walkers unhurt.
#
# While the view stands still the object count changes only through what the
# blocks let out: +1 for a coin or a power-up, +3 for a broken brick (four
# pieces of debris for the brick), and back down as they leave.

1 E
20 -

# The first walker (column 24) is out of the way first: stomped from a
# standing jump at column 12, as in enemy_stomp.tape.
33 R
8 -
6 L
32 -
#! at tick=100 state=c90791490c208833
30 -
1 W
40 -
# expect: tick=157 level=0 scroll=93 hero=107,208,0,0,1,1 objects=52

# Column 15, a coin block. A standing jump under it: the head stops at the
# block's underside (y = 176), a coin pops out of the top, spins up 36
# pixels and back, and is gone 18 ticks later. The block is used up.
7 R
10 -
1 W
11 -
#! at tick=200 state=ee36a306bacd9c8d
19 -
# expect: tick=188 level=0 scroll=98 hero=136,208,0,0,1,1 objects=52
# expect: tick=191 level=0 scroll=98 hero=136,176,0,0,1,1 objects=53
# expect: tick=208 level=0 scroll=98 hero=136,208,0,0,1,1 objects=53
# expect: tick=209 level=0 scroll=98 hero=136,208,0,0,1,1 objects=52
# A second jump: the used block still stops the head, but gives nothing.
1 W
25 -
# expect: tick=222 level=0 scroll=98 hero=136,176,0,0,1,1 objects=52
# expect: tick=230 level=0 scroll=98 hero=136,208,0,0,1,1 objects=52

# Column 19, a plain brick: the small hero only bumps it (it hops up 4
# pixels and comes back); nothing is added and nothing breaks.
14 R
10 -
1 W
20 -
# expect: tick=272 level=0 scroll=167 hero=136,176,0,0,1,1 objects=54
# expect: tick=290 level=0 scroll=167 hero=136,208,0,0,1,1 objects=54

# Column 20, the power-up block (the hero also touches the brick at column
# 19 by one pixel, which only bumps). The small hero gets a mushroom: it
# rises out of the block, slides right along the bricks, drops to the
# ground, turns at the pipe of column 27 and comes back to the waiting hero,
# who grows (form 2, 16 pixels taller: y = 192).
4 R
6 -
#! at tick=300 state=dd1bdaf99fd1befd
4 -
1 W
80 -
# expect: tick=307 level=0 scroll=183 hero=136,176,0,0,1,1 objects=55
# expect: tick=383 level=0 scroll=183 hero=136,208,0,0,1,1 objects=55
# expect: tick=384 level=0 scroll=183 hero=136,192,0,0,2,1 objects=54

# Column 21, a plain brick again: the big hero breaks it into four pieces,
# which fly off and fall out of the view (two and two).
4 R
10 -
1 W
#! at tick=400 state=0132cb3ba105f144
30 -
# expect: tick=400 level=0 scroll=199 hero=136,176,0,-16,2,1 objects=54
# expect: tick=401 level=0 scroll=199 hero=136,176,0,0,2,1 objects=57
# expect: tick=417 level=0 scroll=199 hero=136,192,0,0,2,1 objects=55
# expect: tick=422 level=0 scroll=199 hero=136,192,0,0,2,1 objects=53
# Column 22, a coin block: for the big hero too, one coin.
4 R
10 -
1 W
30 -
# expect: tick=446 level=0 scroll=215 hero=136,176,0,0,2,1 objects=54
# expect: tick=464 level=0 scroll=215 hero=136,192,0,0,2,1 objects=53
# Column 23, the last brick of the row: broken too.
4 R
10 -
1 W
10 -
#! at tick=500 state=c6119f6901f82963
20 -
# expect: tick=491 level=0 scroll=231 hero=136,176,0,0,2,1 objects=56
# expect: tick=512 level=0 scroll=231 hero=136,192,0,0,2,1 objects=52

# Up through the gap of column 23 and left onto the used block of column 22
# (the hero stands on the row: y = 128), then a jump into the coin block of
# column 21, row 6: one more coin.
1 R
1 W
9 L
15 -
1 W
30 -
# expect: tick=533 level=0 scroll=233 hero=117,128,-3,0,2,1 objects=52
# expect: tick=548 level=0 scroll=233 hero=111,112,0,0,2,1 objects=53
# expect: tick=566 level=0 scroll=233 hero=111,128,0,0,2,1 objects=52

# Columns 23 to 69 as the big hero: the pipes, the walkers of columns 40 to
# 51 and the first pit (a route found by search and checked in the frames).
16 RQ
4 RQW
3 RQ
#! at tick=600 state=2fe22816eca23cc3
13 RQ
4 L
4 RQW
4 R
4 RQ
4 RQW
20 RQ
4 RQW
6 RQ
10 -
# expect: tick=673 level=0 scroll=966 hero=136,192,3,0,2,1
# The two walkers of the upper bricks (columns 75 and 76) drop down and come
# along side by side: one standing jump comes down on both at once, and both
# are gone 10 ticks later.
25 -
1 W
1 -
#! at tick=700 state=e5801e30cfe1beb2
39 -
# expect: tick=715 level=0 scroll=970 hero=136,192,0,-10,2,1 objects=51
# expect: tick=724 level=0 scroll=970 hero=136,192,0,8,2,1 objects=51
# expect: tick=725 level=0 scroll=970 hero=136,192,0,0,2,1 objects=49

# Column 73, the second power-up block: the big hero gets a flower, which
# rises and stays on top of the block.
12 R
2 -
1 R
12 -
1 W
33 -
#! at tick=800 state=e5e5afcc6d52dd09
7 -
# expect: tick=768 level=0 scroll=1032 hero=136,176,0,0,2,1 objects=47
# expect: tick=807 level=0 scroll=1032 hero=136,192,0,0,2,1 objects=47
# Back left, a jump onto the brick of column 72 from its left side, and on to
# the right into the flower: the fire form (3), on top of the row (y = 128).
8 L
4 -
1 W
9 R
10 -
# expect: tick=831 level=0 scroll=1032 hero=122,128,3,0,2,1 objects=46
# expect: tick=832 level=0 scroll=1032 hero=125,128,1,0,3,1 objects=46

# Off the row and over the second pit (columns 81 to 83).
20 R
1 RW
16 R
10 -
# expect: tick=886 level=0 scroll=1211 hero=136,192,0,0,3,1 objects=56
# Two walkers (columns 91 and 93) come at the hero: Q throws a fireball each
# time it is pressed. The first knocks out the first walker; the second stops
# against it as it falls, and so does the second walker, which turns back;
# the third catches that walker up and knocks it out, the fourth flies off.
# The hero has not been touched.
1 Q
5 -
1 Q
7 -
#! at tick=900 state=978ce9ffceee0f57
2 -
1 Q
5 -
1 Q
30 -
# expect: tick=887 level=0 scroll=1211 hero=136,192,0,0,3,1 objects=57
# expect: tick=939 level=0 scroll=1211 hero=136,192,0,0,3,1 objects=54

# Column 88, the ten-coin brick: three blows, three coins (two in the air at
# once), and the brick stays.
11 R
2 -
1 R
12 -
1 W
12 -
1 W
12 -
1 W
8 -
#! at tick=1000 state=d9db0946b3f1a620
12 -
# expect: tick=967 level=0 scroll=1272 hero=136,176,0,0,3,1 objects=52
# expect: tick=980 level=0 scroll=1272 hero=136,176,0,0,3,1 objects=53
# expect: tick=1011 level=0 scroll=1272 hero=136,192,0,0,3,1 objects=51

# Column 95, the star brick (a plain brick at 94 beside it is not touched):
# the star rises out of it and bounces away to the right.
22 R
2 -
1 R
12 -
1 W
8 -
# expect: tick=1051 level=0 scroll=1384 hero=136,176,0,0,3,1 objects=56
# Two fireballs at the tortoise of column 104 coming along: the first knocks
# it out (it falls away as a shell), the second stops against it.
1 Q
5 -
1 Q
10 -
# Walk after the star and catch it: the star music plays and the hero
# flashes. Walking on, it knocks out the six walkers of columns 109 to 128
# by touching them and walks on at full walking speed, still in fire form.
25 R
#! at tick=1100 state=d58e61622e51014f
85 R
10 -
# expect: tick=1088 level=0 scroll=1439 hero=136,192,5,0,3,1
# expect: tick=1110 level=0 scroll=1549 hero=136,192,5,0,3,1
# expect: tick=1150 level=0 scroll=1749 hero=136,192,5,0,3,1
# expect: tick=1175 level=0 scroll=1874 hero=136,192,5,0,3,1
# The staircase of column 130 stops it.
# expect: end ticks=1195 level=0 hero=136,192,0,0,3,1
#! end ticks=1195 level=0 hero=136,192,0,0,3,1 state=89ae3a21a1245d88
