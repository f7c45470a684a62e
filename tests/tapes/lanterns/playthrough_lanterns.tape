#! tavrona-tape 2
#! game 1.0.0
#! levels lanterns sha256=538df391f86540edc40a23b1e3dc24edba42a037215e31b8c8ede7ef3a3ad697
# The lanterns pack played through by a small hero, running and jumping as
# tools/plan_tape.py --levels found it: over the meadow's gaps and stairs,
# past the clay pipes' plants, across the cinder pillars and through the
# brick tunnel where a kicked shell clears the walkers.
# expect: tick=299 level=1 scroll=0 hero=64,0,0,0,1,1
# expect: tick=726 level=2 scroll=0 hero=64,0,0,0,1,1
# expect: end ticks=1245 level=3 hero=none
1 E
20 -
8 RQ
4 RQW
16 RQ
4 RQW
20 RQ
4 RQW
4 RQ
4 R
12 RQ
3 L
#! at tick=100 state=47c00b7fd74cad7c
5 L
4 -
4 RQ
4 RW
4 RQ
4 R
4 RQ
4 R
4 RQ
4 RQW
16 RQ
4 RW
24 RQ
4 RQW
11 RQ
#! at tick=200 state=1059ef5078cb12ee
5 RQ
4 RQW
16 RQ
4 RQW
12 RQ
4 RQW
20 RQ
4 RQW
28 RQ
3 R
#! at tick=300 state=dd6720dffc776645
5 R
16 RQ
4 RQW
16 RQ
4 RW
4 RQ
12 R
4 RQW
4 RQ
4 R
27 RQ
#! at tick=400 state=59360c3b9fe0911b
1 RQ
4 L
4 RQ
4 L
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
7 RQ
#! at tick=500 state=592e9eca76b58e89
13 RQ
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
3 RQ
#! at tick=600 state=0b9cdde1f63d9d89
5 RQ
4 RQW
16 RQ
4 R
4 RQW
40 RQ
4 RQW
12 RQ
4 RQW
7 RQ
#! at tick=700 state=2333b4cbcd83a699
61 RQ
4 RQW
4 RQ
8 R
4 RQW
19 RQ
#! at tick=800 state=8a1674241caaa2f2
5 RQ
4 RQW
44 RQ
4 RQW
8 RQ
4 R
4 RQW
20 RQ
4 R
3 RQ
#! at tick=900 state=432bcdd2ae96fa67
1 RQ
4 RQW
16 RQ
4 RQW
16 RQ
4 R
8 -
4 R
4 RQ
4 RQW
24 RQ
4 RQW
7 RQ
#! at tick=1000 state=7d99d64914464a70
5 RQ
4 R
4 RQW
24 RQ
4 R
4 RW
4 R
36 RQ
4 RQW
8 RQ
3 RQW
#! at tick=1100 state=50f638bbb95b20d4
1 RQW
12 RQ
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
3 RQ
#! at tick=1200 state=ecb45d3e054a7ea2
45 RQ
#! end ticks=1245 level=3 hero=none state=943dd1c2256a415e
