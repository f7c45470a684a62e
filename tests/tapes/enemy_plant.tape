#! tavrona-tape 1
#! game 1.0.0
# The first pipe plant of level 2 (map column 48, over the pipe whose top is
# in row 10): the small hero lands on the pipe while the plant is sinking,
# walks over its hiding place while it is hidden, and is killed when it rises
# again under the hero's feet. Standing on a pipe is not safe.

1 E
20 -

# Level 1 as the small hero, the way the whole-game tape went when this tape
# was made (a route found by search and checked in the frames).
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
# around column 53
6 RQW
30 RQ
6 RW
6 L
12 -
6 RW
11 RQ
#! at tick=200 state=9d791a5670195a77
1 RQ
# around column 86
6 RQW
12 R
12 -
# around column 94
6 L
6 RQW
6 RQ
6 RQW
12 RQ
# around column 105
6 RQW
18 RQ
6 RQW
3 RQ
#! at tick=300 state=52e6f61acbc0c5ec
9 RQ
# around column 131: the staircases
6 R
6 RQW
12 RQ
6 RQW
6 RQ
6 R
6 RQ
6 RQW
12 RQ
# around column 164
6 RQW
18 RQ
1 RQW
#! at tick=400 state=b1e596bd53c5c93f
5 RQW
6 RQ
6 RQW
24 RQ
# the last staircase; the hero walks on to the view's right edge
18 R
# expect: tick=449 level=0 scroll=2912 hero=269,208,5,0,1,1
# Level 2 starts in the same tick, with the hero dropping in at column 4.
# expect: tick=450 level=1 scroll=0 hero=64,0,0,0,1,1 objects=42

# Level 2, columns 6 to 45: over the beetle and the two rows of walkers.
6 L
6 RQW
18 RQ
6 RQW
5 RQ
#! at tick=500 state=7fff50a084d05c83
1 RQ
6 L
12 RQ
6 L
6 -
6 RQW
6 RQ
6 R
6 RQ
# The plant is built as the view reaches column 48 (tick 545) and stands
# fully out of its pipe for 30 ticks. A jump over the last walker...
6 RQW
# ...drifting to the left while falling: the hero lands on the left edge of
# the pipe top, beside the plant, which starts to sink.
4 L
35 -
#! at tick=600 state=8375b82c092b8b60
4 -
# expect: tick=575 level=1 scroll=624 hero=136,144,0,0,1,1
# The plant is hidden from tick 600 on; the hero has stood beside it since.
# expect: tick=600 level=1 scroll=624 hero=136,144,0,0,1,1
# A few steps right, over the middle of the pipe, right above the plant.
4 R
60 -
# expect: tick=612 level=1 scroll=644 hero=136,144,0,0,1,1
# Standing still there: nothing happens while the plant stays hidden...
# expect: tick=631 level=1 scroll=644 hero=136,144,0,0,1,1
# ...until it rises into the hero's feet: the small hero dies (state 2) and
# falls through the pipe; the game is over.
# expect: tick=632 level=1 scroll=644 hero=136,146,0,-20,1,2
# expect: tick=658 level=1 scroll=644 hero=none objects=51
# expect: end ticks=668 level=1 hero=none
#! end ticks=668 level=1 hero=none state=e64690b72dff973c
