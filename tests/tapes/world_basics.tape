#! tavrona-tape 1
#! game 1.0.0
# The hero's moves on level 1's opening ground, as a player sees them.

# Enter: the small hero drops in from the top at column 4 and lands.
1 E
# expect: tick=1 level=0 scroll=0 hero=64,2,0,2,1,1
22 -
# expect: tick=18 level=0 scroll=0 hero=64,208,0,0,1,1

# A standing jump rises 72 pixels (to y = 136) and comes back down.
1 W
1 -
25 -
# expect: tick=24 level=0 scroll=0 hero=64,192,0,-16,1,1
# expect: tick=32 level=0 scroll=0 hero=64,136,0,0,1,1
# expect: tick=41 level=0 scroll=0 hero=64,208,0,0,1,1

# Walking: one more pixel per tick up to 5.
10 R
# expect: tick=51 level=0 scroll=0 hero=65,208,1,0,1,1
# expect: tick=56 level=0 scroll=0 hero=84,208,5,0,1,1

# Letting go: friction takes 1 per block under the feet (two blocks here).
6 -
# expect: tick=61 level=0 scroll=0 hero=109,208,3,0,1,1
# expect: tick=62 level=0 scroll=0 hero=112,208,1,0,1,1
# expect: tick=63 level=0 scroll=0 hero=113,208,0,0,1,1

# Running with Q held: up to 10, and the view scrolls with the hero at x = 136.
24 RQ
# expect: tick=73 level=0 scroll=5 hero=136,208,7,0,1,1
# expect: tick=76 level=0 scroll=32 hero=136,208,10,0,1,1

# A jump at full running speed starts at -20 (the trace shows it after one
# step of gravity); the hero's head meets the row of bricks above.
1 RQW
9 RQ
#! at tick=100 state=1193c7542c3deb9f
31 RQ
# expect: tick=91 level=0 scroll=182 hero=136,190,10,-18,1,1
# expect: tick=92 level=0 scroll=192 hero=136,176,10,0,1,1

# Coming down on the first walking mushroom: a stomp and a bounce.
# expect: tick=96 level=0 scroll=232 hero=136,196,10,-10,1,1
#! end ticks=131 level=0 hero=136,208,0,0,1,1 state=99f658a8b4263b3f
