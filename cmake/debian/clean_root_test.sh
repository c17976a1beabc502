#!/usr/bin/env bash
# The jdesk package as a user installs it on a fresh system: a minimal Debian
# root made with debootstrap, `apt-get install ./jdesk_VERSION_ARCH.deb` in
# it, the packages it pulls in counted and checked (the C and C++ run-times
# and ncurses at most), the installed jdesk run there from an empty
# directory, then `apt-get purge --autoremove jdesk`, after which nothing of
# it may be left. The slbtool package is only counted, not installed: it
# alone brings the image libraries of its PNG pictures.
#
#   bash cmake/debian/clean_root_test.sh DIR     (DIR holds the .deb files)
#
# Needs root, debootstrap and the Debian mirror of this machine's apt
# sources; where one is missing it says so and exits 0 without a verdict.
set -euo pipefail

debs=${1:?usage: clean_root_test.sh DIR-WITH-THE-DEB-FILES}
first_file() { for f in "$@"; do if [ -f "$f" ]; then echo "$f"; return; fi; done; }
jdesk_deb=$(first_file "$debs"/jdesk_*.deb)
slbtool_deb=$(first_file "$debs"/slbtool_*.deb)
[ -n "$jdesk_deb" ] || { echo "clean root: no jdesk_*.deb in $debs" >&2; exit 1; }

skip() {
  echo "clean root: SKIPPED, $*"
  exit 0
}
[ "$(id -u)" = 0 ] || skip "it needs root (debootstrap and chroot)"
command -v debootstrap >/dev/null || skip "debootstrap is not installed"

# The release this machine runs (the package was built against it) and the
# mirror its apt fetches that release from.
. /etc/os-release
release=${VERSION_CODENAME:?/etc/os-release names no release}
mirror_of_release() {
  apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' "RELEASE: $release" 2>/dev/null | awk 'NR == 1'
}
mirror=$(mirror_of_release)
if [ -z "$mirror" ]; then
  apt-get update -qq >/dev/null 2>&1 || true
  mirror=$(mirror_of_release)
fi
[ -n "$mirror" ] || skip "apt's sources name no mirror of $release"

work=$(mktemp -d "${TMPDIR:-/tmp}/jdesk-clean-root.XXXXXX")
root=$work/root
# debootstrap mounts file systems in the root while it works, and one that
# failed may leave them: those go first, and rm stays off any other.
cleanup() {
  awk -v root="$root/" 'index($2, root) == 1 { print $2 }' /proc/mounts | sort -r | while read -r m; do
    umount -l "$m" || true
  done
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT
log=$work/log
if ! debootstrap --variant=minbase "$release" "$root" "$mirror" >"$log" 2>&1; then
  tail -n 5 "$log"
  skip "debootstrap could not make a $release root from the mirror"
fi
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
apt_in_root() {
  in_root env DEBIAN_FRONTEND=noninteractive apt-get -o Dpkg::Use-Pty=false "$@"
}
apt_in_root update -qq >"$log" 2>&1 || { tail -n 5 "$log"; skip "apt-get update failed in the new root"; }

failed=0
fail() {
  echo "clean root: FAILED, $*"
  failed=1
}
packages() { in_root dpkg-query -W -f '${Package}\n' | sort; }
# Everything in the root but the package manager's own records and caches.
tree() {
  (cd "$root" && find . -xdev \( -path ./var/lib/dpkg -o -path ./var/lib/apt -o -path ./var/cache \
    -o -path ./var/log -o -path ./tmp -o -path ./proc -o -path ./dev \) -prune -o -print | sort)
}

cp "$jdesk_deb" "$root/tmp/"
packages >"$work/packages-before"
tree >"$work/tree-before"
apt_in_root install -y "/tmp/$(basename "$jdesk_deb")" >"$log" 2>&1 || { cat "$log"; fail "apt-get install"; exit 1; }
packages >"$work/packages-after"
pulled=$(comm -13 "$work/packages-before" "$work/packages-after" | grep -vx jdesk || true)
size=$(grep -o 'After this operation, .* of additional disk space' "$log" | sed 's/After this operation, //;s/ of .*//')
echo "clean root: apt-get install ./$(basename "$jdesk_deb") into a $release minbase root:" \
  "$(grep -o '[0-9]* newly installed' "$log"), $size;" \
  "pulled besides jdesk: ${pulled:-nothing}" | tr '\n' ' '
echo
for p in $pulled; do
  case "$p" in
    libc6 | libgcc-s1 | gcc-*-base | libstdc++6 | libtinfo6 | libncurses6 | libncursesw6 | ncurses-base) ;;
    *) fail "jdesk pulled $p, which is neither a C or C++ run-time nor ncurses" ;;
  esac
done

# The installed jdesk, from an empty directory, with only the root's libraries.
mkdir "$root/tmp/empty"
help=$(in_root sh -c 'cd /tmp/empty && jdesk --help') || fail "jdesk --help exited with $?"
grep -q '^  /usr/share/jdesk/$' <<<"$help" || fail "jdesk --help does not name /usr/share/jdesk/: $help"
! grep -q '/usr/local' <<<"$help" || fail "jdesk --help names /usr/local: $help"
version=$(in_root jdesk --version) || fail "jdesk --version exited with $?"
[ "$version" = "jdesk $(dpkg-deb -f "$jdesk_deb" Version)" ] ||
  fail "jdesk --version says '$version' for $(basename "$jdesk_deb")"
for f in JDESK.SLB JDESK.DOC GLOSSARY.DOC; do
  [ -f "$root/usr/share/jdesk/$f" ] || fail "the package installed no /usr/share/jdesk/$f"
done
[ -z "$(ls -A "$root/tmp/empty")" ] || fail "jdesk wrote into the current directory"
rmdir "$root/tmp/empty"

in_root dpkg -L jdesk >"$work/installed"
# With what it pulled in: a user's autoremove takes that away as well.
apt_in_root purge -y --autoremove jdesk >"$log" 2>&1 || { cat "$log"; fail "apt-get purge jdesk"; }
tree >"$work/tree-after"
if ! diff -u "$work/tree-before" "$work/tree-after" >"$work/tree-diff"; then
  fail "after apt-get purge jdesk the root differs from before the install" \
    "in $(grep -c '^[-+]\./' "$work/tree-diff") paths, among them:"
  grep '^[-+]\./' "$work/tree-diff" | head -n 20
fi
while read -r path; do
  [ "$path" = /. ] && continue
  if [ -e "$root$path" ] && ! grep -qx ".$path" "$work/tree-before"; then fail "$path is left after the purge"; fi
done <"$work/installed"

if [ -n "$slbtool_deb" ]; then
  cp "$slbtool_deb" "$root/tmp/"
  would=$(apt_in_root install -s "/tmp/$(basename "$slbtool_deb")" 2>&1 | grep -o '[0-9]* newly installed' || true)
  echo "clean root: apt-get install ./$(basename "$slbtool_deb") would install: ${would:-?} (its PNG pictures' libraries)"
fi

if [ "$failed" = 0 ]; then
  echo "clean root: PASSED, jdesk installs, runs and is purged without a trace"
fi
exit "$failed"
