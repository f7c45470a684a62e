#! tavrona-tape 2
#! game 1.0.0
#! levels lanterns sha256=8e17b97e06903b3c595bedbcfc67c9f8ac0b4f3f6f4ebfed1c3a62b256929816
# The lanterns pack played through: the meadow, the clay pipes and the
# cinder steps, running and jumping, as tools/plan_tape.py --levels found it.
# expect: tick=216 level=1 scroll=0 hero=64,0,0,0,1,1
# expect: tick=502 level=2 scroll=0 hero=64,0,0,0,1,1
# expect: end ticks=817 level=3 hero=none
1 E
20 -
24 RQ
4 RQW
16 RQ
4 RQW
20 RQ
4 RQW
7 RQ
#! at tick=100 state=5197282aa2ff615e
21 RQ
4 RQW
8 RQ
4 L
4 R
4 RQW
16 RQ
4 RQW
35 RQ
#! at tick=200 state=869db214e4735af8
41 RQ
4 RQW
20 RQ
4 L
4 RQ
4 RW
20 RQ
3 RQW
#! at tick=300 state=7bffbe188a69fcdc
1 RQW
52 RQ
4 RQW
4 RQ
4 R
4 RQW
20 RQ
4 RQW
7 RQ
#! at tick=400 state=b22b54eb84798ab6
9 RQ
4 RQW
28 RQ
4 RQW
16 RQ
4 RQW
35 RQ
#! at tick=500 state=91009ecebbff8ee6
29 RQ
4 RQW
24 RQ
4 RQW
28 RQ
4 R
4 RQ
3 RQW
#! at tick=600 state=cea40f1cbe906d23
1 RQW
4 RQ
8 R
4 -
4 RQ
4 RQW
12 RQ
4 RQW
4 RQ
4 R
12 RQ
4 RQW
16 RQ
4 RQW
4 R
8 RQ
3 -
#! at tick=700 state=1447bd2e21529fe3
1 -
4 RQW
24 RQ
4 RQW
12 RQ
4 RQW
24 RQ
4 R
23 RQ
#! at tick=800 state=6f46f239ac9573d8
17 RQ
#! end ticks=817 level=3 hero=none state=e29793320d3483e5
