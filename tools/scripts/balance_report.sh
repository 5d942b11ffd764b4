#!/usr/bin/env bash
# Plays many simulated games at several misclick rates and prints how far they got: the distribution
# of the round reached (the round the game ended in) and of the stage reached, and how many were won.
#
#   tools/scripts/balance_report.sh [--cli PATH] [--assets DIR] [--games N] [--rates "0 0.03 0.08 0.15"]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cli="${MAIVOR_CLI:-}"
assets="$root/assets"
games=200
rates="0 0.03 0.08 0.15"

while [[ $# -gt 0 ]]; do
    case "$1" in
        --cli) cli="$2"; shift 2 ;;
        --assets) assets="$2"; shift 2 ;;
        --games) games="$2"; shift 2 ;;
        --rates) rates="$2"; shift 2 ;;
        -h|--help) sed -n '2,5p' "$0"; exit 0 ;;
        *) echo "balance_report: unknown argument '$1'" >&2; exit 2 ;;
    esac
done
if [[ -z "$cli" ]]; then
    cli="$(find "$root/build" -path '*/tools/maivor-cli' -type f -perm -u+x 2>/dev/null | head -n 1 || true)"
fi
if [[ -z "$cli" || ! -x "$cli" ]]; then
    echo "balance_report: maivor-cli not found; build the maivor-cli target or pass --cli PATH" >&2
    exit 2
fi
if ! [[ "$games" =~ ^[1-9][0-9]*$ ]]; then
    echo "balance_report: --games needs a positive whole number" >&2
    exit 2
fi

for rate in $rates; do
    # One line per game: last round, its stage, final state.
    results=""
    for ((seed = 1; seed <= games; seed++)); do
        last="$("$cli" simulate --assets "$assets" --seed "$seed" --misclick "$rate" | tail -n 1)"
        if [[ -z "$last" ]]; then
            echo "balance_report: simulate printed nothing for seed $seed" >&2
            exit 1
        fi
        results+="$(awk '{ print $1, $2, $9 }' <<<"$last")"$'\n'
    done
    printf '%s' "$results" | awk -v rate="$rate" -v games="$games" '
        { round[$1]++; stage[$2]++; sum += $1
          if ($3 == "WonWholeGame") won++; else if ($3 == "LostByTime") byTime++; else if ($3 == "LostByAction") byMistakes++
          if ($1 > maxRound) maxRound = $1; if ($2 > maxStage) maxStage = $2 }
        END {
            printf "misclick %s: %d games, %d won the whole game, %d lost by time, %d by mistakes, mean round reached %.1f\n",
                   rate, games, won, byTime, byMistakes, sum / games
            printf "  stage reached:"
            for (s = 0; s <= maxStage; s++) printf "  %d: %d", s, stage[s] + 0
            printf "\n  round reached:"
            n = 0
            for (r = 1; r <= maxRound; r++) if (round[r] > 0) { if (n++ % 10 == 0) printf "\n   "; printf " %2d: %-4d", r, round[r] }
            printf "\n"
        }'
done
