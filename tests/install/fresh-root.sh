#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
# The README's two set-up commands, `./bootstrap.sh run` and `./bootstrap.sh test`, on a fresh
# Debian 12: each scenario starts in a root of its own made from nothing but the base system
# (mmdebstrap bookworm) and a clone of the repository's last commit, as a new user gets it.
#
#   fresh-root.sh [--only root|user] [--quick] [--keep] [--jobs N] [--variant V] [--new-base]
#                 REPOSITORY [WORKDIR]
#
#   REPOSITORY   a git repository, a path or an address: its HEAD is cloned, committed work
#                only
#   WORKDIR      the base root (a tarball, made once and kept for the next run), the roots
#                and the log; /var/tmp/tent-lesson-fresh-root unless given. Not inside the
#                tracked files of a git tree; about 6 GB a root.
#   --only S     only the scenario S, root or user (both unless given)
#   --quick      the cheap steps only: every `./bootstrap.sh run`, no `./bootstrap.sh test`
#   --keep       keep the roots in WORKDIR for inspection (they are removed otherwise)
#   --jobs N     make nproc(1) in the roots answer N (it reads OMP_NUM_THREADS), so that the
#                builds and ctest run N at a time; otherwise nproc counts the processors that
#                this script may run on
#   --variant V  mmdebstrap's variant of the base root: minbase (unless given) is Essential
#                and apt; important is what the installer and debootstrap give
#   --new-base   make the base root again although WORKDIR holds one
#
# The scenarios, each with no display (neither DISPLAY nor WAYLAND_DISPLAY), no terminal and
# nothing on standard input:
#   root  as root: `./bootstrap.sh run` installs, builds, and the program says in one line,
#         its last, that there is no display, and exits with 1; then `./bootstrap.sh test`
#         exits with 0
#   user  as a normal user: without sudo, `./bootstrap.sh run` stops at once with 1 and one
#         line that says what to install and how, and installs nothing; then, with sudo
#         installed and passwordless for that user, the same two steps as root
# For each step it gives the wall time, the packages installed, the disk the root grew by,
# and every test that ctest did not run or skipped, which fails the step as much as a wrong
# status does. The whole log goes to WORKDIR/fresh-root-DATE.log, a table ends it.
#
# Run by hand as root, with the network to deb.debian.org and the npm registry: it takes
# about half an hour a scenario. It is not a part of the CI. To keep it to some processors,
# start it under taskset, whose mask every process in the roots inherits:
#     taskset -c 8-14 tests/install/fresh-root.sh . /var/tmp/fresh
# Exits 0 when every check passed, 1 when one failed, 2 when called wrongly.
set -eu

usage() {
    echo "usage: $0 [--only root|user] [--quick] [--keep] [--jobs N] [--variant V] [--new-base] REPOSITORY [WORKDIR]" >&2
    exit 2
}

only='' quick='' keep='' jobs='' variant=minbase new_base=''
while [ $# -gt 0 ]; do
    case "$1" in
    --only) [ $# -ge 2 ] || usage; only=$2; shift 2 ;;
    --quick) quick=1; shift ;;
    --keep) keep=1; shift ;;
    --jobs) [ $# -ge 2 ] || usage; jobs=$2; shift 2 ;;
    --variant) [ $# -ge 2 ] || usage; variant=$2; shift 2 ;;
    --new-base) new_base=1; shift ;;
    --) shift; break ;;
    -*) usage ;;
    *) break ;;
    esac
done
[ $# -ge 1 ] && [ $# -le 2 ] || usage
case "$only" in '' | root | user) ;; *) usage ;; esac
case "$jobs" in '' | [1-9] | [1-9][0-9] | [1-9][0-9][0-9]) ;; *) usage ;; esac
repository=$1
work=${2:-/var/tmp/tent-lesson-fresh-root}

if [ "$(id -u)" -ne 0 ]; then
    echo "$0: run it as root: it makes roots and mounts in them" >&2
    exit 2
fi
# A local repository is cloned by its full path, whatever the roots' folders are.
if [ -d "$repository" ]; then repository=$(cd "$repository" && pwd); fi
mkdir -p "$work"
work=$(cd "$work" && pwd)
# The mount table names its paths with spaces escaped; a plain path is compared as it is.
case "$work" in *[[:space:]]*) echo "$0: WORKDIR must not hold white space: $work" >&2; exit 2 ;; esac
# The roots must never be taken for the tree's own files, nor be in a tree's commit.
if top=$(git -C "$work" rev-parse --show-toplevel 2>/dev/null) && ! git -C "$top" check-ignore -q "$work"; then
    echo "$0: $work is a part of the git tree $top: give a WORKDIR outside it, or an ignored one (build/...)" >&2
    exit 2
fi
for tool in git mmdebstrap chroot flock; do
    if ! command -v "$tool" >/dev/null; then
        if [ "$tool" = mmdebstrap ]; then
            apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends mmdebstrap
        else
            echo "$0: $tool is not installed" >&2
            exit 2
        fi
    fi
done

# One run at a time in a WORKDIR: the roots' names are fixed.
exec 9>"$work/.lock"
if ! flock -n 9; then
    echo "$0: another run is using $work" >&2
    exit 2
fi

log=$work/fresh-root-$(date +%Y%m%d-%H%M%S).log
: >"$log"
# What is said goes to the log and to the terminal, also from a trap that interrupts a step
# whose output is going to the log alone.
exec 3>&1
say() { printf '%s\n' "$*" | tee -a "$log" >&3; }
note() { printf '%s\n' "$*" >>"$log"; }

# ---- the roots, their mounts and their processes --------------------------------------

made_roots=()
root=''

# The mount points at ROOT and below, the last mounted first.
mounts_under() {
    awk -v r="$1" '$5 == r || index($5, r "/") == 1 { print $5 }' /proc/self/mountinfo | tac
}

# Processes whose root is ROOT: what a step started and left running.
processes_in() {
    local p r
    for p in /proc/[0-9]*; do
        r=$(readlink "$p/root" 2>/dev/null) || continue
        if [ "$r" = "$1" ]; then echo "${p#/proc/}"; fi
    done
}

# Ends what runs in ROOT, by process id: first asked to, then killed.
end_processes() {
    local pids tries=0
    pids=$(processes_in "$1")
    [ -n "$pids" ] || return 0
    note "Still running in $1, ended now:"
    # shellcheck disable=SC2086
    ps -o pid=,args= -p "$(echo $pids | tr ' ' ,)" >>"$log" 2>&1 || true
    # shellcheck disable=SC2086
    kill -TERM $pids 2>/dev/null || true
    # Up to ten seconds to exit on its own, then SIGKILL, whose end is waited for too.
    while [ -n "$(processes_in "$1")" ] && [ $tries -lt 50 ]; do sleep 0.2; tries=$((tries + 1)); done
    pids=$(processes_in "$1")
    # shellcheck disable=SC2086
    [ -z "$pids" ] || kill -KILL $pids 2>/dev/null || true
    while [ -n "$(processes_in "$1")" ]; do sleep 0.2; done
}

mount_root() {
    # The root is a mount of its own, private, so that nothing mounted in it reaches the
    # host's mounts through propagation, and all of it is found again in the mount table.
    mount --bind "$1" "$1"
    mount --make-private "$1"
    mount -t proc proc "$1/proc"
    mount --bind /sys "$1/sys"
    mount --make-private "$1/sys"
    mount --bind /dev "$1/dev"
    mount --make-private "$1/dev"
    mount --bind /dev/pts "$1/dev/pts"
    mount --make-private "$1/dev/pts"
    # Shared memory of the root's own: the browsers and X servers use it.
    mount -t tmpfs -o mode=1777,nosuid,nodev shm "$1/dev/shm"
}

unmount_root() {
    local m
    end_processes "$1"
    for m in $(mounts_under "$1"); do
        umount "$m" 2>/dev/null || { end_processes "$1"; umount "$m" 2>/dev/null; } || umount -l "$m"
    done
}

remove_root() {
    [ -e "$1" ] || return 0
    unmount_root "$1"
    # Never remove a root that still has the host's /dev or /sys mounted in it.
    if [ -n "$(mounts_under "$1")" ]; then
        say "Not removed, still mounted: $(mounts_under "$1" | tr '\n' ' ')"
        return 1
    fi
    rm -rf --one-file-system "$1"
}

cleanup() {
    local r
    set +e
    for r in "${made_roots[@]}"; do
        if [ -n "$keep" ]; then unmount_root "$r"; else remove_root "$r"; fi
    done
    rm -rf "$work/source.git"
    rm -f "$work"/step*.before "$work"/step*.after "$work"/step*.out
}
trap cleanup EXIT
trap 'say "Interrupted."; exit 130' INT
trap 'say "Terminated."; exit 143' TERM
trap 'say "Hung up."; exit 129' HUP

# ---- the base root and the source ----------------------------------------------------

say "fresh-root: $(date -R), on $(nproc) processors ($(taskset -pc $$ 2>/dev/null | sed 's/.*: //'))"
say "Log: $log"
df -h "$work" | tee -a "$log"

base=$work/base-bookworm-$variant.tar
if [ -n "$new_base" ] || [ ! -s "$base" ]; then
    say "Making the base root ($variant) in $base"
    # The archive a fresh Debian 12 installs from, as this machine's apt sources name it.
    # The root has no /etc/hosts of its own otherwise: the installer writes one, so does
    # this, and the host's name is added to it when a root is laid out.
    if ! mmdebstrap --variant="$variant" --format=tar \
        --customize-hook='printf "127.0.0.1\tlocalhost\n::1\t\tlocalhost ip6-localhost ip6-loopback\nff02::1\t\tip6-allnodes\nff02::2\t\tip6-allrouters\n" >"$1/etc/hosts"' \
        bookworm "$base.part" \
        "deb http://deb.debian.org/debian bookworm main" \
        "deb http://deb.debian.org/debian bookworm-updates main" \
        "deb http://deb.debian.org/debian-security bookworm-security main" >>"$log" 2>&1; then
        say "FAILED: mmdebstrap could not make the base root; see $log"
        exit 1
    fi
    mv "$base.part" "$base"
else
    say "Base root: $base, made $(date -r "$base" -R)"
fi

# One clone for every scenario, so that all of them test the same commit.
rm -rf "$work/source.git"
git clone -q --bare --no-hardlinks "$repository" "$work/source.git"
commit=$(git -C "$work/source.git" rev-parse HEAD)
say "Repository: $repository at $(git -C "$work/source.git" log -1 --format='%h %s')"

# The extra certificate authorities this host trusts (/usr/local/share/ca-certificates),
# for a network that reaches the registries through a TLS proxy: the root trusts them too,
# in the system's store once ca-certificates is installed and in node's (npm's) from the
# start. A network without such a proxy needs none, and nothing is changed then.
host_cas=(/usr/local/share/ca-certificates/*.crt)
[ -e "${host_cas[0]}" ] || host_cas=()

# Lays out a fresh root NAME from the base root, in $root.
new_root() {
    root=$work/root-$1
    remove_root "$root"
    mkdir "$root"
    made_roots+=("$root")
    tar -xpf "$base" -C "$root" --numeric-owner
    # A chroot is not a booted machine: a daemon that a package starts as it is installed
    # would run on beside the host's, in its network. policy-rc.d keeps them from starting,
    # as in Debian's build chroots; the tests start the buses and servers they need.
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod 755 "$root/usr/sbin/policy-rc.d"
    rm -f "$root/etc/resolv.conf"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    # The root shares the host's name (sudo looks it up).
    printf '127.0.1.1\t%s\n' "$(hostname)" >>"$root/etc/hosts"
    node_ca=''
    if [ ${#host_cas[@]} -gt 0 ]; then
        mkdir -p "$root/usr/local/share/ca-certificates"
        cp "${host_cas[@]}" "$root/usr/local/share/ca-certificates/"
        cat "${host_cas[@]}" >"$root/usr/local/share/host-ca.pem"
        node_ca=/usr/local/share/host-ca.pem
    fi
    mount_root "$root"
}

# Clones the repository into the root, at FOLDER (a path inside the root), owned by USER.
clone_into() {
    git clone -q --no-hardlinks "$work/source.git" "$root$1"
    # As a clone of the repository itself would be.
    git -C "$root$1" remote set-url origin "$repository"
    chroot "$root" chown -R "$2:" "$1"
}

# Runs COMMAND (a bash command) in the root as WHO, in WHO's home, with an environment of
# its own: no display, a UTF-8 locale, the usual PATH.
in_root() {
    local who=$1 cmd=$2 env
    env=(LANG=C.UTF-8 SHELL=/bin/bash USER="$who" LOGNAME="$who")
    [ -z "$jobs" ] || env+=(OMP_NUM_THREADS="$jobs")
    [ -z "$node_ca" ] || env+=(NODE_EXTRA_CA_CERTS="$node_ca")
    if [ "$who" = root ]; then
        chroot "$root" /usr/bin/env -i "${env[@]}" HOME=/root \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            /bin/bash -c "cd && $cmd"
    else
        chroot "$root" /usr/sbin/runuser -u "$who" -- /usr/bin/env -i "${env[@]}" HOME="/home/$who" \
            PATH=/usr/local/bin:/usr/bin:/bin /bin/bash -c "cd && $cmd"
    fi
}

# Runs COMMAND in the background and waits for it: a signal to this script then ends the
# wait at once, and the trap ends what runs in the root, instead of waiting for a step of
# half an hour to end first.
in_background() {
    "$@" &
    wait $!
}

# The installed packages, one a line with version and architecture.
package_list() {
    dpkg-query --admindir="$root/var/lib/dpkg" -W \
        -f='${db:Status-Abbrev} ${binary:Package} ${Version}\n' | awk '$1 == "ii"' | sort
}

disk_mb() { du -sxm "$root" | cut -f1; }

# ---- the steps -------------------------------------------------------------------------

rows=()
failed=0
step_no=0

# step SCENARIO NAME WHO COMMAND CHECK: runs COMMAND as WHO in the root, with nothing on
# standard input, its output in the log; then CHECK (a function) judges it from $status and
# the files $out (the output), $before and $after (the package lists).
step() {
    local scenario=$1 name=$2 who=$3 cmd=$4 check=$5 start t0 t1 du0 du1 n0 n1 result skips why
    step_no=$((step_no + 1))
    before=$work/step$step_no.before after=$work/step$step_no.after out=$work/step$step_no.out
    say ""
    say "==== $scenario: $name (as $who): $cmd"
    package_list >"$before"
    du0=$(disk_mb)
    start=$(stat -c %s "$log")
    t0=$(date +%s%N)
    if in_background in_root "$who" "$cmd" </dev/null >>"$log" 2>&1; then status=0; else status=$?; fi
    t1=$(date +%s%N)
    tail -c +"$((start + 1))" "$log" >"$out"
    package_list >"$after"
    du1=$(disk_mb)
    n0=$(wc -l <"$before")
    n1=$(wc -l <"$after")
    # Whatever the step left running is ended now, and named in the log.
    end_processes "$root"

    why=$("$check") || true
    # ctest's words for a test that it did not run: any is a failure of the check.
    skips=$(grep -E 'Skipped|Not Run|SKIPPED' "$out" || true)
    if [ -n "$skips" ]; then
        why="${why:+$why; }$(printf '%s\n' "$skips" | wc -l) skipped or not run"
    fi
    result=ok
    [ -z "$why" ] || { result=FAILED; failed=1; }
    local failed_tests
    failed_tests=$(sed -n '/The following tests FAILED:/,/^Errors while running CTest/p' "$out")

    say "---- $scenario: $name: $result, status $status, $(seconds $((t1 - t0))), packages $n0 -> $n1 (+$((n1 - n0))), disk +$((du1 - du0)) MB"
    [ -z "$why" ] || say "     why: $why"
    [ -z "$skips" ] || printf '%s\n' "$skips" | sed 's/^/     skipped: /' | tee -a "$log"
    [ -z "$failed_tests" ] || printf '%s\n' "$failed_tests" | sed 's/^/     /' | tee -a "$log"
    rows+=("$scenario|$name|$result|$status|$(seconds $((t1 - t0)))|$n0 -> $n1 (+$((n1 - n0)))|+$((du1 - du0)) MB|$(printf '%s' "$skips" | grep -c . || true)")
    rm -f "$before" "$after" "$out"
}

# A step that is not run, because an earlier one it needs went wrong.
not_run() {
    say "---- $1: $2: FAILED, not run: $3"
    rows+=("$1|$2|FAILED|-|-|-|-|-")
    failed=1
}

# A step reported, not run, because of --quick.
left_out() { rows+=("$1|$2|left out|-|-|-|-|-"); }

seconds() { # NANOSECONDS as minutes:seconds
    local s=$(($1 / 1000000000))
    printf '%d:%02d' $((s / 60)) $((s % 60))
}

last_line() { grep -v '^[[:space:]]*$' "$out" | tail -n 1; }

# Adds a reason to the calling check's $why.
add() { why="${why:+$why; }$*"; }

# `./bootstrap.sh run` without a display: the program's own one line, last, and status 1.
check_no_display() {
    local why=''
    [ "$status" -eq 1 ] || add "status $status, not 1"
    last_line | grep -qi 'display' || add "the last line is not about the display: $(last_line)"
    echo "$why"
}

# `./bootstrap.sh run` as a user without sudo: one line that names sudo, status 1, and
# nothing installed.
check_no_sudo() {
    local why='' lines
    [ "$status" -eq 1 ] || add "status $status, not 1"
    lines=$(grep -c -v '^[[:space:]]*$' "$out" || true)
    [ "$lines" -eq 1 ] || add "$lines lines of output, not 1"
    last_line | grep -q 'sudo' || add "the last line does not name sudo: $(last_line)"
    cmp -s "$before" "$after" ||
        add "the installed packages changed: $(diff "$before" "$after" | grep -c '^[<>]') lines of dpkg's list"
    echo "$why"
}

check_passes() {
    [ "$status" -eq 0 ] || echo "status $status, not 0"
}

# ---- the scenarios ---------------------------------------------------------------------

scenario_root() {
    say ""
    say "######## scenario root: as root, in /root/tent-lesson"
    new_root root
    clone_into /root/tent-lesson root
    step root "bootstrap.sh run" root "cd tent-lesson && ./bootstrap.sh run" check_no_display
    if [ -n "$quick" ]; then
        left_out root "bootstrap.sh test"
    else
        step root "bootstrap.sh test" root "cd tent-lesson && ./bootstrap.sh test" check_passes
    fi
    finish_root
}

scenario_user() {
    local user=tent
    say ""
    say "######## scenario user: as $user, in /home/$user/tent-lesson"
    new_root user
    chroot "$root" useradd --create-home --shell /bin/bash "$user"
    clone_into "/home/$user/tent-lesson" "$user"
    if chroot "$root" sh -c 'command -v sudo' >/dev/null; then
        not_run user "bootstrap.sh run, no sudo" "the base root has sudo"
    else
        step user "bootstrap.sh run, no sudo" "$user" "cd tent-lesson && ./bootstrap.sh run" check_no_sudo
    fi
    say ""
    say "==== user: installing sudo, passwordless for $user"
    if in_background in_root root "apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends sudo" \
        </dev/null >>"$log" 2>&1 &&
        printf '%s ALL=(ALL:ALL) NOPASSWD: ALL\n' "$user" >"$root/etc/sudoers.d/$user" &&
        chmod 0440 "$root/etc/sudoers.d/$user" &&
        in_root "$user" "sudo -n true" </dev/null >>"$log" 2>&1; then
        step user "bootstrap.sh run" "$user" "cd tent-lesson && ./bootstrap.sh run" check_no_display
        if [ -n "$quick" ]; then
            left_out user "bootstrap.sh test"
        else
            step user "bootstrap.sh test" "$user" "cd tent-lesson && ./bootstrap.sh test" check_passes
        fi
    else
        say "sudo could not be set up; see $log"
        not_run user "bootstrap.sh run" "no sudo"
        if [ -n "$quick" ]; then left_out user "bootstrap.sh test"; else not_run user "bootstrap.sh test" "no sudo"; fi
    fi
    finish_root
}

# Ends a scenario: its root is unmounted, and removed unless --keep says otherwise, to
# free its disk for the next.
finish_root() {
    if [ -n "$keep" ]; then
        unmount_root "$root"
        say "Kept: $root"
    else
        remove_root "$root"
    fi
}

[ "$only" = user ] || scenario_root
[ "$only" = root ] || scenario_user

# ---- the summary -----------------------------------------------------------------------

{
    echo ""
    echo "Summary: $repository at ${commit:0:12}, base $variant${jobs:+, jobs $jobs}"
    printf '%-9s %-26s %-9s %-6s %-7s %-20s %-9s %s\n' scenario step result status time packages disk skipped
    for row in "${rows[@]}"; do
        IFS='|' read -r s n r st t p d k <<<"$row"
        printf '%-9s %-26s %-9s %-6s %-7s %-20s %-9s %s\n' "$s" "$n" "$r" "$st" "$t" "$p" "$d" "$k"
    done
    [ -z "$quick" ] || echo "left out: --quick runs no ./bootstrap.sh test"
    echo "Log: $log"
    if [ "$failed" -eq 0 ]; then echo "All checks passed."; else echo "A check FAILED."; fi
} | tee -a "$log"
exit "$failed"
