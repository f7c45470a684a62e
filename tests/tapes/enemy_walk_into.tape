#! tavrona-tape 1
#! game 1.0.0
# Walking into the first walking mushroom of level 1 as the small hero: the
# hero dies, hops up and falls out of the view, the game is over and the help
# screen is back. Enter then starts a new game from the beginning.

1 E
20 -

# Walk right along the ground and keep walking. The walker (map column 24)
# comes the other way under the row of blocks; the two meet side to side.
60 R
# expect: tick=75 level=0 scroll=188 hero=136,208,5,0,1,1 objects=55
# The touch kills the small hero at once: dying (state 2), standing still,
# starting its death hop. The view stops scrolling.
# expect: tick=76 level=0 scroll=193 hero=136,208,0,-20,1,2
# The hop rises 90 pixels and turns at tick 86, whatever keys are held.
# expect: tick=86 level=0 scroll=193 hero=136,118,0,0,1,2

# Enter while the hero is still dying does nothing: the game runs on.
5 E
14 -
#! at tick=100 state=998959ccbf821652
6 -
# expect: tick=87 level=0 scroll=193 hero=136,120,0,2,1,2
# It falls through the ground and is removed once below the view: no hero,
# the help screen is drawn (the level's objects stay until the next game).
# expect: tick=98 level=0 scroll=193 hero=136,268,0,20,1,2
# expect: tick=99 level=0 scroll=193 hero=none objects=54
# expect: tick=106 level=0 scroll=193 hero=none objects=54

# Enter on the help screen: a new game on level 1, the leftovers are gone
# and the small hero drops in at column 4 again.
1 E
20 -
# expect: tick=107 level=0 scroll=0 hero=64,2,0,2,1,1 objects=43
# expect: end ticks=127 level=0 hero=64,208,0,0,1,1
#! end ticks=127 level=0 hero=64,208,0,0,1,1 state=f1a9e5765fbfbd14
