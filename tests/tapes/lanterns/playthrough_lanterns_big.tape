#! tavrona-tape 2
#! game 1.0.0
#! levels lanterns sha256=2c3570fe54ce73d4a775cfbc9817af2be902ccf94919ac9e73e027d07cf56de0
# The lanterns pack played through by a grown hero, never hit: the mushroom
# from the meadow's first question blocks (the first 80 ticks, tried out
# with the replay tool), then tools/plan_tape.py --goal power --prefix on
# from there; on the cinder steps the star from the middle one of three
# bricks (ticks 918 to 951, tried out the same way, caught in the air at
# tick 949), and through the crowd after it, knocking walkers and shells
# over.
# expect: tick=81 level=0 scroll=127 hero=136,192,5,0,2,1
# expect: tick=323 level=1 scroll=0 hero=64,0,0,0,2,1
# expect: tick=751 level=2 scroll=0 hero=64,0,0,0,2,1
# expect: tick=949 level=2 scroll=1133 hero=136,140,5,-10,2,1
# expect: end ticks=1207 level=3 hero=none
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
5 RQ
1 RQW
2 L
18 -
6 R
1 RW
5 R
24 RQ
4 RQW
21 RQ
#! at tick=1000 state=1663e08808058b79
11 RQ
4 RQW
12 RQ
4 RQW
16 RQ
4 RQW
20 RQ
4 RQW
12 RQ
4 RQW
9 RQ
#! at tick=1100 state=388ac12d5cb78c74
39 RQ
4 RQW
16 RQ
4 RQW
37 RQ
#! at tick=1200 state=acfaa35f2a410a04
7 RQ
#! end ticks=1207 level=3 hero=none state=5594ec6cd15c6e01
