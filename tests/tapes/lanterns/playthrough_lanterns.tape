#! tavrona-tape 2
#! game 1.0.0
#! levels lanterns sha256=2c3570fe54ce73d4a775cfbc9817af2be902ccf94919ac9e73e027d07cf56de0
# The lanterns pack played through by a small hero, running and jumping as
# tools/plan_tape.py --levels found it: over the meadow's gaps and stairs,
# past the clay pipes' plants, across the cinder pillars and through the
# brick tunnel, where a kicked shell clears the walkers, comes back off the
# pipe at its end and is jumped under the bricks.
# expect: tick=287 level=1 scroll=0 hero=64,0,0,0,1,1
# expect: tick=714 level=2 scroll=0 hero=64,0,0,0,1,1
# expect: end ticks=1233 level=3 hero=none
1 E
20 -
28 RQ
4 RQW
24 RQ
4 R
4 RQW
4 RQ
4 L
4 RQ
3 R
#! at tick=100 state=09b8e7da9dc73f21
1 R
12 RQ
4 RQW
16 RQ
4 RQW
12 RQ
4 RQW
12 RQ
4 R
4 RQ
4 RQW
16 RQ
4 RW
3 RQ
#! at tick=200 state=403fffe84f705a43
9 RQ
4 -
4 RQW
12 RQ
4 RQW
20 RQ
4 RQW
28 RQ
8 R
7 RQ
#! at tick=300 state=a2afe7fa5c4d4a78
9 RQ
4 RQW
16 RQ
4 RW
4 RQ
12 R
4 RQW
4 RQ
4 R
28 RQ
4 L
4 RQ
3 L
#! at tick=400 state=e9328b41d71f451f
1 L
4 RQ
4 L
4 RQ
4 L
4 RQ
4 LW
8 RQ
4 RQW
20 RQ
4 RQW
16 RQ
4 RQW
19 RQ
#! at tick=500 state=caae506639066ccc
1 RQ
4 RQW
12 RQ
4 R
4 RQW
16 RQ
4 RQW
8 RQ
4 R
4 RQ
4 RQW
16 RQ
4 RQW
8 RQ
4 RQW
3 RQ
#! at tick=600 state=58acbef6e297cc1b
13 RQ
4 R
4 RQW
40 RQ
4 RQW
12 RQ
4 RQW
19 RQ
#! at tick=700 state=51e708348e00066f
49 RQ
4 RQW
4 RQ
8 R
4 RQW
24 RQ
4 RQW
3 RQ
#! at tick=800 state=e1d13db1b1426426
41 RQ
4 RQW
8 RQ
4 R
4 RQW
20 RQ
4 R
4 RQ
4 RQW
7 RQ
#! at tick=900 state=173b89876a61aae8
9 RQ
4 RQW
16 RQ
4 R
8 -
4 R
4 RQ
4 RQW
24 RQ
4 RQW
12 RQ
4 R
3 RQW
#! at tick=1000 state=cf1ce13bb1f0c548
1 RQW
24 RQ
4 R
4 RW
4 R
36 RQ
4 RQW
8 RQ
4 RQW
11 RQ
#! at tick=1100 state=bddf4448a1ff4b0c
1 RQ
4 R
4 -
4 L
16 RQ
4 RQW
8 L
4 RQ
4 R
4 RQW
8 RQ
4 RW
16 RQ
4 RQW
15 RQ
#! at tick=1200 state=86a0d4064bc4433d
33 RQ
#! end ticks=1233 level=3 hero=none state=2c8a3a77a500c65d
