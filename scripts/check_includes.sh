#!/usr/bin/env bash
# check_includes.sh: every #include follows the layers. A folder may include itself, base/, the folders
# its CMake library links (and what those link in turn), and the outside libraries its own sources link
# PRIVATE. SDL belongs to engine/sdl alone; framework/utility, which the server links, includes nothing of
# the engine. A test folder tests/X may include what X may, X's private libraries, and any test helper.
# Usage: check_includes.sh [ROOT] (default: the repository this script is in).
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# folder | the folders its library links (PUBLIC, the same as its CMake DEPS) | outside libraries it links
# PRIVATE. Sub-folders belong to the nearest folder listed. Keep this in step with the CMakeLists.
table='
base                     |                                                                   |
engine/runtime           | base                                                              | sqlite curl
engine/sdl               | engine/runtime                                                    | sdl
engine/sdl/audio         | engine/runtime                                                    | sdl
framework/utility        | base                                                              |
framework/engine_utility | framework/utility engine/runtime                                  |
framework/localization   | engine/runtime                                                    |
framework/localization_ui| framework/localization engine/sdl                                 |
framework/storage        | framework/utility engine/runtime                                  | nettle
framework/device         | framework/storage engine/runtime                                  |
framework/social         | shared framework/storage framework/engine_utility                 |
framework/common_analytics      | framework/engine_utility                                          |
framework/network        | shared framework/social framework/common_analytics framework/localization |
shared                   | framework/utility engine/runtime                                  | zlib
core                     | framework/localization framework/storage framework/device           |
server                   | shared engine/runtime                                             | sqlite httplib
ui                       | ui/common core framework/localization_ui framework/network framework/device |
ui/common                | engine/sdl/audio engine/sdl framework/storage framework/common_analytics |
app                      | core engine/sdl ui                                                |
app/script               | base engine/runtime ui                                            |
app/startup              | app app/script ui framework/network                               |
tools/cli                | core shared framework/engine_utility                              |
tools/sounds             |                                                                   |
bench                    | core shared server engine/sdl app/startup ui                      | httplib
fuzz                     | core server                                                       |
tests/framework/common_analytics| framework/network                                                 |
tests/framework/network  | server                                                            | httplib
tests/engine/runtime     |                                                                   | httplib
tests/framework/social   |                                                                   | httplib
tests/tools              | core                                                              |
tests/app                | app/startup app/script                                            |
tests/support            | core server engine/sdl                                            | zlib
tests/scripts            | framework/localization_ui                                         | sdl
app/main.cpp             | app/startup app/script                                            |
'

# Outside libraries: the pattern of their headers (an extended regex on the include's name).
declare -A library_pattern=(
    [sdl]='^(SDL[A-Za-z0-9_]*\.h|SDL2/.*|fontconfig/.*)$'
    [sqlite]='^sqlite3\.h$'
    [curl]='^curl/.*'
    [nettle]='^nettle/.*'
    [httplib]='^httplib\.h$'
    [zlib]='^zlib\.h$'
)
# Where each outside library may be reached from, for the fix in a message.
declare -A library_owner=([sdl]=engine/sdl [sqlite]="engine/runtime or server" [curl]=engine/runtime
    [nettle]=framework/storage [httplib]=server [zlib]=shared)

declare -A deps=() privates=()
while IFS='|' read -r folder links libs; do
    folder=$(echo "$folder" | xargs)
    [ -z "$folder" ] && continue
    deps[$folder]=$(echo "$links" | xargs)
    privates[$folder]=$(echo "$libs" | xargs)
done <<<"$table"

# The folders a folder may include: itself, base/ and the closure of its links.
declare -A allowed=()
closure() {
    local start=$1 seen=" " queue=("$1") next
    while [ ${#queue[@]} -gt 0 ]; do
        next=${queue[0]}
        queue=("${queue[@]:1}")
        case "$seen" in *" $next "*) continue ;; esac
        seen+="$next "
        for dep in ${deps[$next]:-}; do queue+=("$dep"); done
    done
    allowed[$start]="${seen}base "
}
for folder in "${!deps[@]}"; do closure "$folder"; done

# The table entry a path belongs to, in OWNER: the path itself or its nearest listed parent folder.
declare -A owner_cache=()
owner_of() {
    local path=$1
    if [ -n "${owner_cache[$1]+x}" ]; then
        OWNER=${owner_cache[$1]}
        return
    fi
    OWNER=""
    while [ "$path" != "." ] && [ -n "$path" ]; do
        if [ -n "${deps[$path]+x}" ]; then
            OWNER=$path
            break
        fi
        [[ $path == */* ]] && path=${path%/*} || path=""
    done
    owner_cache[$1]=$OWNER
}

status=0
fail() {
    echo "check_includes: $1: #include $2: $3" >&2
    status=1
}

mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc')
declare -A file_owner=() file_test=() file_source=()
for file in "${files[@]}"; do
    dir=${file%/*}
    [ "$dir" = "$file" ] && dir=.
    owner_of "$file"
    owner=$OWNER
    source_dir=$dir
    test=""
    if [[ $dir == tests/* ]]; then
        test=1
        source_dir=${dir#tests/}
        # A test folder's own entry (tests/X) adds to what its source folder X may include.
        if [[ $owner != tests/* ]]; then
            owner_of "$source_dir"
            owner=$OWNER
        fi
    fi
    if [ -z "$owner" ]; then
        fail "$file" "(any)" "its folder is not in the layer table: add $dir to the table in scripts/check_includes.sh"
        continue
    fi
    file_owner[$file]=$owner
    file_test[$file]=$test
    file_source[$file]=$source_dir
done

while IFS= read -r line; do
    file=${line%%:*}
    rest=${line#*:}
    owner=${file_owner[$file]:-}
    [ -z "$owner" ] && continue
    if [[ $rest =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]+)[\"\>] ]]; then
        name=${BASH_REMATCH[2]}
    else
        continue
    fi
    test=${file_test[$file]}
    source_owner=$owner
    may=${allowed[$owner]}
    libs=${privates[$owner]}
    if [ -n "$test" ]; then
        # tests/X: what X may include and X's private libraries, plus the test entry's own additions.
        owner_of "${file_source[$file]}"
        source_owner=$OWNER
        if [ -n "$source_owner" ] && [ "$source_owner" != "$owner" ]; then
            may+="${allowed[$source_owner]}"
            libs+=" ${privates[$source_owner]}"
        fi
    fi

    # Outside libraries.
    for lib in "${!library_pattern[@]}"; do
        if [[ $name =~ ${library_pattern[$lib]} ]]; then
            case " $libs " in
                *" $lib "*) ;;
                *)
                    fail "$file" "<$name>" "only ${library_owner[$lib]} uses $lib: call the engine or library API that wraps it, or move the code into ${library_owner[$lib]}"
                    ;;
            esac
        fi
    done

    # Our own folders: a quoted include with a folder in it.
    [[ $name == */* ]] || continue
    top=${name%%/*}
    case "$top" in base | engine | framework | shared | core | server | app | tools | bench | tests | ui) ;; *) continue ;; esac
    target_dir=${name%/*}
    if [ "$top" = tests ]; then
        [ -n "$test" ] || [ "$owner" = bench ] && continue  # test helpers serve tests and benchmarks
        fail "$file" "\"$name\"" "only tests and benchmarks include test helpers: move what is shared into a library"
        continue
    fi
    owner_of "$target_dir"
    target=$OWNER
    if [ -z "$target" ]; then
        fail "$file" "\"$name\"" "$target_dir is not in the layer table: add it to scripts/check_includes.sh"
        continue
    fi
    case "$may" in
        *" $target "*) ;;
        *)
            if [ "$owner" = framework/utility ] && [[ $target == engine/* ]]; then
                fail "$file" "\"$name\"" "framework/utility stays engine-free (the server links it): move the code to framework/engine_utility"
            else
                fail "$file" "\"$name\"" "$owner does not link $target: include only the layers below it (scripts/check_includes.sh), or link $target in its CMakeLists and add it to the table"
            fi
            ;;
    esac
done < <(printf '%s\0' "${files[@]}" | xargs -0 grep -H '^[[:space:]]*#[[:space:]]*include' || true)

exit $status
