#! tavrona-tape 2
#! game 1.0.0
#! levels lanterns sha256=2c3570fe54ce73d4a775cfbc9817af2be902ccf94919ac9e73e027d07cf56de0
# The lanterns pack played through by a grown hero: the mushroom from the
# meadow's first question blocks (taken by hand, the first 80 ticks), then
# tools/plan_tape.py --goal power --prefix on from there, never hit, big to
# the end of the cinder steps.
# expect: tick=81 level=0 scroll=127 hero=136,192,5,0,2,1
# expect: tick=323 level=1 scroll=0 hero=64,0,0,0,2,1
# expect: tick=751 level=2 scroll=0 hero=64,0,0,0,2,1
# expect: end ticks=1241 level=3 hero=none
1 E
20 -
23 R
1 RW
25 -
11 R
4 RQ
4 RQW
11 RQ
#! at tick=100 state=8c4cda6599d1d44d
17 RQ
4 R
4 RQW
8 RQ
8 R
4 RQW
4 R
4 L
4 RQ
4 -
4 RQW
20 RQ
4 RQW
11 RQ
#! at tick=200 state=04b421ee96d8b9dc
17 RQ
4 RQW
12 RQ
4 R
4 RQW
16 RQ
4 RQW
8 RQ
4 R
4 RQW
16 RQ
4 RQW
3 RQ
#! at tick=300 state=e5fe4997b267d00d
45 RQ
4 RQW
16 RQ
4 RW
4 RQ
4 L
4 R
4 RQ
4 RQW
4 RQ
7 R
#! at tick=400 state=ddf9330c8dac68af
1 R
20 RQ
4 R
4 RQ
4 L
4 RQ
4 L
4 RQ
4 L
4 RQ
4 L
4 RQW
8 RQ
4 RQW
20 RQ
4 RQW
3 RQ
#! at tick=500 state=6126d6f27c0406c7
9 RQ
4 R
4 LW
4 RQ
4 L
4 RQ
4 -
4 RQW
4 R
12 RQ
4 RQW
16 RQ
4 RQW
20 RQ
3 RQW
#! at tick=600 state=4ea7621154b8d6cb
1 RQW
4 RQ
4 L
4 R
4 RQ
4 RQW
12 RQ
4 L
4 RQW
8 RQ
4 RQW
12 RQ
4 L
4 -
4 RQW
4 R
4 RQ
4 RQW
11 RQ
#! at tick=700 state=2966757f1e64474b
9 RQ
4 RQW
4 RQ
4 L
4 -
4 RQW
36 RQ
4 RQW
20 RQ
4 RQW
7 R
#! at tick=800 state=9e0ef9097bd3d928
1 R
4 -
4 RQW
24 RQ
4 RQW
12 RQ
4 R
4 L
4 RQ
4 L
4 RQ
4 L
4 RQ
4 L
4 RQW
8 RQ
4 RQW
3 RQ
#! at tick=900 state=13ca99b56cb5461a
9 RQ
4 R
12 RQ
4 RQW
16 RQ
4 RQW
12 RQ
4 R
4 RQ
4 L
4 RQ
4 R
8 RQ
4 RQW
7 RQ
#! at tick=1000 state=90c9a022e8aec5a0
17 RQ
4 RQW
4 RQ
4 R
4 RQ
4 R
4 RQW
24 RQ
4 R
4 RQW
4 R
12 RQ
8 R
3 LW
#! at tick=1100 state=a53bf13c01ca5653
1 LW
8 -
4 LW
4 RQ
4 R
4 RQ
4 RQW
36 RQ
4 RQW
20 RQ
4 RQW
7 RQ
#! at tick=1200 state=9dc2627255e9fb4f
41 RQ
#! end ticks=1241 level=3 hero=none state=5594ec6cd15c6e01
