#! tavrona-tape 1
#! game 1.0.0
# A whole game as the small hero: no power-ups; it stomps or jumps over
# whatever is in the way. Found with tools/plan_tape.py, then checked in the
# frames. The sections name where the hero is (map columns).
#
# expect: tick=18 level=0 scroll=0 hero=64,208,0,0,1,1
# The view stops at 200 * 16 - 288 = 2912 and the hero walks on to the
# right edge; level 2 starts at once, the hero dropping in at column 4.
# expect: tick=381 level=0 scroll=2912 hero=144
# expect: tick=394 level=0 scroll=2912 hero=269,208,5,0,1,1
# expect: tick=395 level=1 scroll=0 hero=64,0,0,0,1,1
# Level 2's view stops at 412 * 16 - 288 = 6304.
# expect: tick=1388 level=1 scroll=6304 hero=144
# expect: tick=1399 level=1 scroll=6304 hero=254,208,10,0,1,1
# After level 2 the game is complete: no hero, the help screen.
# expect: tick=1401 level=2 scroll=6304 hero=none objects=0
# expect: end ticks=1401 level=2 hero=none

# Enter: the hero drops in at column 4
1 E

# level 1: the opening ground
20 -
6 RQ
6 RQW
12 RQ
6 RQW
18 RQ

# level 1: the first pipes and walkers
6 RW
18 RQ
6 RQW
1 R
#! at tick=100 state=d718bd747f4f68d3
5 R
6 RQW
12 RQ
6 RQW
36 RQ

# level 1: the brick row above and the second gap (81-83)
6 RQW
12 RQ
6 R
6 RQ
5 RQW
#! at tick=200 state=2c4b3e0df0cb3290
1 RQW

# level 1: blocks, the tortoise and walkers
6 R
6 RQ
6 RQW
24 RQ
6 RQW
6 -
6 RQW
6 RQ

# level 1: the stone steps and the third gap (148-149)
6 RQW
12 RQ
6 R
6 RQW
3 RQ
#! at tick=300 state=5a3ac0c5f241a5ae
9 RQ
6 RQW

# level 1: the last pipes
12 RQ
6 RQW
12 RQ
6 -

# level 1: the big staircase and the run to the right edge
6 RQW
6 R
6 RQW
24 RQ
6 R

# level 2: the opening ground
1 -
#! at tick=400 state=b139ecc40f33cc1c
5 -
6 RQ
6 RQW
18 RQ
6 RQW
12 RQ
6 R
6 RQW

# level 2: the first pipes with plants
12 RQ
6 L
6 RQ
6 LW
5 RQ
#! at tick=500 state=152244d22f58e12b
1 RQ
6 L
6 RQW
6 RQ
6 RQW
18 RQ

# level 2: tortoises and the broken ground (60-68)
6 RQW
6 L
6 RQ
6 R
6 RQW
27 RQ
#! at tick=600 state=08cd6ed3e620b038
21 RQ
6 RQW
6 RQ

# level 2: more pipes and plants
6 RQW
24 RQ
6 L
6 RQ
6 LW
6 RQ
6 L
6 RQW
1 R
#! at tick=700 state=21ef3bcb37ad7a07
5 R
12 RQ
6 R
6 L
6 RQ
6 L
6 RQ
6 L
6 RQW
18 RQ
6 R

# level 2: tortoises in a row
6 L
6 -
5 RQW
#! at tick=800 state=04e1f40152987fc9
1 RQW
18 RQ
6 R
6 RQ
6 R
6 RQW
12 RQ
6 RW
6 RQ
6 R
12 RQ
6 RW

# level 2: the stone pillars and winged tortoises
9 RQ
#! at tick=900 state=14bec2746eb60106
15 RQ
6 RQW

# level 2: the broken ground (181-191)
48 RQ

# level 2: bricks overhead and the star brick
6 RQW
18 RQ
6 R

# level 2: the wide gap (232-239) and the pipes beyond
1 RQW
#! at tick=1000 state=bfd5bea70b1c34ac
5 RQW
12 RQ
6 RW
6 R
6 RQ
6 L
6 RQ
12 L
6 RQ
6 RQW

# level 2: the plants over the tall pipes
6 L
6 R
6 RQW
11 RQ
#! at tick=1100 state=290d043079391b3d
1 RQ
6 R
6 RW
12 RQ
6 RQW
6 R
12 RQ
6 RQW
12 RQ

# level 2: the stone steps
6 RQW
6 RQ
6 RQW
15 RQ
#! at tick=1200 state=f32511e6a258522f
3 RQ

# level 2: coins over broken ground
6 RQW
12 RQ
6 -
6 RW
18 RQ
6 RQW

# level 2: more plants and tortoises
12 RQ
6 R
6 RQW
6 R
6 RQ
6 RQW
1 RQ
#! at tick=1300 state=be4e606db6faa7b7
17 RQ
6 RQW
6 RQ
6 R
6 RQ
6 RQW
6 R

# level 2: the last broken ground
6 -
6 RQW
6 R

# level 2: the stepped pillars and the end
6 RQW
23 RQ
#! at tick=1400 state=2c2549d78b40b262
1 RQ
#! end ticks=1401 level=2 hero=none state=cdace8e47eb793c2
