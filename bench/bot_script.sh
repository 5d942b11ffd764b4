#!/usr/bin/env bash
# Writes the input script for a long run of the automatic player (bot_memory.sh) to standard output: a
# new player's first start (the name, then the how-to-play pages shown before the first game), then for
# each of GAMES games the windows the player answers while the bot plays every round: the message of each
# of the three harder stages, the message of the won game, "play again" on the results screen, and the
# question whether the player likes the game when it is due (after the 3rd, 8th, 18th, 28th and 38th
# game). The first press waits until second START (default 1), as a player looks at the main menu first.
#   bash bench/bot_script.sh GAMES [START]
set -euo pipefail
games=${1:?the number of games}
start=${2:-1}
cat <<START
$start press "Main Screen" StartClick
$start type "Personalization" _nameInput Robot
$start press "Personalization" Done
$start press "How To Play" CloseClick
START
for ((game = 1; game <= games; game++)); do
    for _ in 1 2 3; do echo "$start press \"Generic Yes No\" Click true"; done
    echo "$start press \"Generic Yes No\" Click true"
    echo "$start press \"Results\" PlayAgainClick"
    case $game in 3 | 8 | 18 | 28 | 38) echo "$start press \"Do You Like Game\" CloseClick" ;; esac
done
