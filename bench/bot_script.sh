#!/usr/bin/env bash
# Writes the input script for a long run of the automatic player (bot_memory.sh) to standard output: a
# new player's first start (the name, then the how-to-play pages shown before the first game), then for
# each of GAMES games the windows the player answers while the bot plays every round: the message of each
# of the three harder stages, the message of the won game, "play again" on the results screen, and the
# question whether the player likes the game when it is due (after the 3rd, 8th, 18th, 28th and 38th
# game).
#   bash bench/bot_script.sh GAMES
set -euo pipefail
games=${1:?the number of games}
cat <<'START'
1 press "Main Screen" StartClick
1 type "Personalization" _nameInput Robot
1 press "Personalization" Done
1 press "How To Play" CloseClick
START
for ((game = 1; game <= games; game++)); do
    for _ in 1 2 3; do echo '1 press "Generic Yes No" Click true'; done
    echo '1 press "Generic Yes No" Click true'
    echo '1 press "Results" PlayAgainClick'
    case $game in 3 | 8 | 18 | 28 | 38) echo '1 press "Do You Like Game" CloseClick' ;; esac
done
