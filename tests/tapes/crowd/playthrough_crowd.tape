#! tavrona-tape 2
#! game 1.0.0
#! levels crowd sha256=ab6e7ed5eb22c4993b681cea916cf9c1af6e170d62694268497e4a90c5e6b596
# The crowd pack played through: the soak's level, then the throng, where a
# tortoise is stomped and its shell kicked into the packed walkers; found by
# tools/plan_tape.py --levels, the kick in the throng by hand.
# expect: tick=535 level=1 scroll=0 hero=16,192,0,0,2,1
# expect: end ticks=764 level=2 hero=none
1 E
20 -
4 RQ
4 R
16 RQ
4 RQW
12 RQ
4 RQW
12 RQ
4 R
4 RQ
4 RQW
11 RQ
#! at tick=100 state=c3be6d4ce662fcc6
21 RQ
4 R
8 RQ
4 RQW
24 RQ
4 RQW
4 R
8 RQ
4 RQW
8 RQ
4 L
4 RQ
3 RQW
#! at tick=200 state=58aecd3b03255dc4
1 RQW
16 RQ
4 RQW
16 RQ
4 RQW
16 RQ
4 RQW
4 RQ
4 L
8 R
4 RQW
16 RQ
3 RQW
#! at tick=300 state=e05b293d32dab213
1 RQW
8 R
8 RQ
4 RW
4 RQ
4 R
4 RQ
4 RQW
4 RQ
4 R
28 RQ
4 RQW
4 RQ
4 R
8 RQ
4 R
3 RQW
#! at tick=400 state=bab264326df1c2ef
1 RQW
8 RQ
4 R
4 RQ
4 RQW
4 RQ
4 R
24 RQ
4 RQW
8 RQ
4 R
31 -
#! at tick=500 state=00d8ae9776fed523
29 -
7 RQ
12 -
8 W
36 -
8 RQ
#! at tick=600 state=35cc8fb1916dac25
24 RQ
4 RQW
4 L
4 RQ
8 L
4 -
4 L
4 -
4 RQ
4 RQW
4 RQ
8 L
4 -
12 RQ
4 RQW
4 RQ
#! at tick=700 state=a87a6a19618b3738
8 RQ
4 R
4 RQ
4 RQW
4 R
40 RQ
#! end ticks=764 level=2 hero=none state=d87b205afa23e526
