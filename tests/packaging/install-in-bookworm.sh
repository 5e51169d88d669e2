#!/bin/sh
# install-in-bookworm.sh BUILD_DIR
# Installs the packages of this build on a Debian 12 that never saw them: a
# fresh minimal bookworm root made by debootstrap, in a folder of its own,
# where apt fetches their dependencies from Debian's registry. There it makes
# the system working directory, an embedded database, calls order 42 into a
# WAVE file, lists the board's lines, then purges the packages and checks that
# nothing of theirs is left.
#
# Needs root (exit 77, a skip, otherwise) and debootstrap. The registry is the
# one apt uses on this machine (its bookworm entries in /etc/apt/sources.list*);
# KITCHEN_STATION_TEST_MIRROR names another. The base root is made once and
# kept as a tar in KITCHEN_STATION_TEST_CACHE (/var/cache/kitchen-station-test),
# with the packages apt downloaded, so a later run only unpacks a fresh copy of
# it; delete the folder to start over. The base is made again after 30 days.
set -eu
build=$1

if [ "$(id -u)" != 0 ]; then
    echo "SKIP: installing in a debootstrap root needs root"
    exit 77
fi
for tool in debootstrap chroot cpack dpkg-deb flock; do
    command -v "$tool" > /dev/null || { echo "FAIL: $tool is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
done

cache=${KITCHEN_STATION_TEST_CACHE:-/var/cache/kitchen-station-test}
base="$cache/bookworm-minbase.tar"
# a plain path: the clean-up finds the mounts under it in /proc/mounts
work=$(mktemp -d /tmp/kitchen-station-bookworm.XXXXXX)
root="$work/root"

# mounts under $work, the last mounted first (debootstrap's own too, should it stop half-way)
mounts_in_work() {
    awk -v work="$work/" 'index($2, work) == 1 { print $2 }' /proc/mounts | tac
}
cleanup() {
    for point in $(mounts_in_work); do
        umount "$point" 2> /dev/null || umount -l "$point" || true
    done
    # never delete through a mount that is still there: it would reach the host's files
    if [ -n "$(mounts_in_work)" ]; then
        echo "FAIL: mounts are left under $work, which is kept:" >&2
        mounts_in_work >&2
    else
        rm -rf --one-file-system "$work"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' HUP TERM

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# step NAME COMMAND...: runs COMMAND and says how long it took; when it fails,
# says which step, the command and the end of its output
step() {
    name=$1
    shift
    started=$(date +%s)
    if "$@" > "$work/step.log" 2>&1; then
        echo "ok   $name ($(($(date +%s) - started)) s)"
        return 0
    else
        status=$?
    fi
    fail "$name (exit status $status): $*"
    echo "---- its output (last 60 lines):" >&2
    tail -n 60 "$work/step.log" | sed 's/^/    /' >&2
    echo "----" >&2
    return 1
}
# in_root COMMAND...: runs COMMAND inside the root, with a clean environment
in_root() {
    chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}
# in_root_sh SCRIPT: runs a shell script inside the root
in_root_sh() {
    in_root /bin/sh -euc "$1"
}

# --- the registry: Debian 12's entries of apt's sources, as "URI SUITE"
apt_entries() {
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        awk '$1 == "deb" {
                 i = 2
                 if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
                 print $i, $(i + 1)
             }' "$file"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk 'function flush(  n, m, i, j, u, s) {
                 if (types ~ /(^| )deb( |$)/ && enabled != "no") {
                     n = split(uris, u, " "); m = split(suites, s, " ")
                     for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) print u[i], s[j]
                 }
                 types = uris = suites = enabled = key = ""
             }
             /^#/ { next }
             /^[ \t]*$/ { flush(); next }
             /^[ \t]/ { if (key == "uris") uris = uris " " $0; else if (key == "suites") suites = suites " " $0; next }
             {
                 key = tolower(substr($0, 1, index($0, ":") - 1))
                 value = substr($0, index($0, ":") + 1)
                 if (key == "types") types = value
                 else if (key == "uris") uris = value
                 else if (key == "suites") suites = value
                 else if (key == "enabled") { gsub(/[ \t]/, "", value); enabled = tolower(value) }
             }
             END { flush() }' "$file"
    done
}
entries=$(apt_entries | awk '$2 ~ /^bookworm(-updates|-security)?$/' | sort -u)
mirror=${KITCHEN_STATION_TEST_MIRROR:-$(printf '%s\n' "$entries" | awk '$2 == "bookworm" { print $1; exit }')}
if [ -z "$mirror" ]; then
    echo "FAIL: apt's sources on this machine have no bookworm entry; set KITCHEN_STATION_TEST_MIRROR" >&2
    exit 1
fi
# the root's sources: the same registry, with its updates and security entries
sources=$(printf '%s\n' "$entries" | awk -v mirror="$mirror" '
    $1 != "" { print "deb " $1 " " $2 " main"; seen[$2] = 1 }
    END { if (!seen["bookworm"]) print "deb " mirror " bookworm main" }')
echo "registry: $mirror"

# --- the packages of this build
step "cpack makes the packages" cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" || exit 1
station_deb=$(ls "$work"/out/kitchen-station_*_amd64.deb)
sim_deb=$(ls "$work"/out/kitchen-station-counter-sim_*_amd64.deb)

# --- the root: a fresh copy of the base root, which is made once
mkdir "$root"
# in memory when there is room: unpacking, installing and deleting some 30000
# files of a root on a busy disk takes minutes
available_kb=$(awk '$1 == "MemAvailable:" { print $2 }' /proc/meminfo)
if [ "${available_kb:-0}" -gt 4000000 ]; then
    step "the root in memory (tmpfs)" mount -t tmpfs -o size=3g,mode=755 tmpfs "$root" || exit 1
fi
mkdir -p "$cache/archives"
exec 9> "$cache/lock"
flock 9
if [ -f "$base" ] && [ -n "$(find "$base" -mtime +30)" ]; then
    echo "the base root is over 30 days old: making it again"
    rm -f "$base"
fi
if [ -f "$base" ]; then
    step "a fresh copy of the base root" tar --numeric-owner -C "$root" -xpf "$base" || exit 1
else
    step "debootstrap makes a minimal bookworm root" \
        debootstrap --variant=minbase --cache-dir="$cache/archives" bookworm "$root" "$mirror" || exit 1
    step "the base root is kept in $base" tar --numeric-owner -C "$root" -cf "$base.new" . || exit 1
    mv "$base.new" "$base"
fi
exec 9>&-

printf '%s\n' "$sources" > "$root/etc/apt/sources.list"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
# dpkg does not wait for each file to reach the disk: a throw-away root
printf 'force-unsafe-io\n' > "$root/etc/dpkg/dpkg.cfg.d/unsafe-io"
# no service starts inside the root
printf '#!/bin/sh\nexit 101\n' > "$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
mkdir "$root/root/packages"
cp "$station_deb" "$sim_deb" "$root/root/packages/"

step "/proc mounted in the root" mount -t proc proc "$root/proc" || exit 1
step "/dev mounted in the root" mount --bind /dev "$root/dev" || exit 1
# the dependencies apt downloads are kept between runs (the installed root is not)
step "apt's package cache mounted in the root" \
    mount --bind "$cache/archives" "$root/var/cache/apt/archives" || exit 1

# --- install
step "apt-get update" in_root apt-get update || exit 1
step "apt-get install ./kitchen-station_*.deb" \
    in_root_sh 'cd /root/packages && apt-get install -y ./kitchen-station_*.deb' || exit 1
sed -n 's/^\(Need to get\|After this operation\)/    &/p' "$work/step.log"
step "apt-get install ./kitchen-station-counter-sim_*.deb" \
    in_root_sh 'cd /root/packages && apt-get install -y ./kitchen-station-counter-sim_*.deb' || exit 1
step "dpkg -L lists the packages' files" \
    in_root dpkg -L kitchen-station kitchen-station-counter-sim || exit 1
grep '^/' "$work/step.log" | sort -u > "$work/installed"

# --- the system working directory, an embedded database, the call and the board
station=/var/lib/kitchen-station
if step "kitchen-station-setup (as root: $station)" in_root kitchen-station-setup; then
    for file in Ch.txt station.ini Etat/Etiquette_2X4.fr3 Font/README.txt; do
        [ -f "$root$station/$file" ] || fail "kitchen-station-setup made no $station/$file"
    done
fi
database=$station/station.fdb
if step "counter-sim makes an embedded database with orders of today" \
    in_root counter-sim "$database" --rate 600 --orders 5; then
    [ -s "$root$database" ] || fail "counter-sim made no $database"
fi
printf '%s\r\nBase intégrée\r\n' "$database" > "$root$station/Ch.txt"

if step "kitchen-tool announce 42 --wav" in_root_sh "cd $station && kitchen-tool announce 42 --wav /tmp/42.wav"; then
    file -b "$root/tmp/42.wav" | grep -q "WAVE audio" || fail "announce 42 --wav wrote no WAVE file: $(file -b "$root/tmp/42.wav")"
fi
# the board's lines: one a line, NUM_VENTE, QTE, ARTICLE, CLE_ART, TAILLE between tabs
if step "kitchen-tool pending" in_root_sh "cd $station && kitchen-tool pending > /tmp/pending.txt"; then
    pending="$root/tmp/pending.txt"
    echo "    $(grep -c . "$pending" || true) line(s), the first ones:"
    head -n 3 "$pending" | sed 's/^/    /'
    [ -s "$pending" ] || fail "kitchen-tool pending printed no line for counter-sim's orders"
    awk -F '\t' 'NF != 5 { exit 1 }' "$pending" || fail "kitchen-tool pending printed other lines than the board's"
fi

# --- purge: nothing of ours is left
step "apt-get purge" in_root apt-get purge -y kitchen-station kitchen-station-counter-sim || exit 1
for package in kitchen-station kitchen-station-counter-sim; do
    # shellcheck disable=SC2016
    status=$(in_root dpkg-query -W -f='${db:Status-Status}' "$package" 2> /dev/null || true)
    case "$status" in
    "" | not-installed) ;;
    *) fail "after the purge, dpkg says $package is $status" ;;
    esac
done
while read -r path; do
    if [ -d "$root$path" ] && [ ! -L "$root$path" ]; then
        # a folder another package shares stays
        in_root dpkg -S "$path" > /dev/null 2>&1 || fail "the purge left the folder $path"
    elif [ -e "$root$path" ] || [ -L "$root$path" ]; then
        fail "the purge left $path"
    fi
done < "$work/installed"
[ ! -e "$root$station" ] || fail "the purge left $station"
umount "$root/var/cache/apt/archives"
left=$(cd "$root" && find usr etc var \( -name '*kitchen-station*' -o -name 'kitchen-tool*' -o -name 'counter-sim*' \) -print)
[ -z "$left" ] || fail "the purge left:
$(printf '%s\n' "$left" | sed 's|^|    /|')"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "the packages install, run and purge on a fresh Debian 12"
