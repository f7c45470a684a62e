#! tavrona-tape 1
#! game 1.0.0
# Stomping the first walking mushroom of level 1 (map column 24, on the
# ground), as a player sees it: the walker is flattened, stays flat for 10
# ticks and is gone; the hero bounces off it and is not hurt.

# Enter: the small hero drops in at column 4 and lands on the ground.
1 E
20 -
# expect: tick=15 level=0 scroll=0 hero=64,208,0,0,1,1 objects=43

# Walk right until the view reaches column 24: the walker is built at the
# right edge of the view (three objects more: two ground cells and the
# walker) and starts walking left.
33 R
# expect: tick=54 level=0 scroll=83 hero=136,208,5,0,1,1 objects=55
# Let go, then step back left so that nothing hangs over the hero's head
# (the question block at column 15 is 40 pixels to the right).
8 -
6 L
# expect: tick=71 level=0 scroll=93 hero=107,208,0,0,1,1 objects=53

# Wait for the walker and jump straight up as it comes close.
32 -
#! at tick=100 state=c90791490c208833
30 -
1 W
40 -
# expect: tick=131 level=0 scroll=93 hero=107,192,0,-16,1,1 objects=53
# Coming down on the walker's head: a stomp. The hero bounces (vy -10) in
# the same tick; the flattened walker no longer blocks it, so it also reaches
# the ground there.
# expect: tick=146 level=0 scroll=93 hero=107,192,0,14,1,1 objects=53
# expect: tick=147 level=0 scroll=93 hero=107,208,0,-10,1,1 objects=53
# The flattened walker is still there 9 ticks later, gone after 10.
# expect: tick=156 level=0 scroll=93 hero=107,208,0,8,1,1 objects=53
# expect: tick=157 level=0 scroll=93 hero=107,208,0,0,1,1 objects=52
# The hero is unhurt: still small and alive, back on the ground.
# expect: end ticks=171 level=0 hero=107,208,0,0,1,1
#! end ticks=171 level=0 hero=107,208,0,0,1,1 state=c1eb65e6ee9d5760
