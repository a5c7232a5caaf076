#!/usr/bin/env bash
# A PostgreSQL cluster of the test run's own: `start STATE` makes one in a
# fresh temporary folder (listening on a unix socket in that folder only, no
# TCP port) with an empty database, and writes its connection URL to
# STATE/url; `stop STATE` stops it and removes the folder.
# initdb and postgres refuse to run as root: as root they run as the
# `postgres` account the server package creates, owning the folder.
set -euo pipefail

command="${1:?usage: postgresql_cluster.sh start|stop STATE}"
state="${2:?usage: postgresql_cluster.sh start|stop STATE}"
port=5432

bindir=""
if command -v pg_config >/dev/null && [ -x "$(pg_config --bindir)/initdb" ]; then
  bindir="$(pg_config --bindir)"
else
  for dir in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
    if [ -x "$dir/initdb" ]; then bindir="$dir"; break; fi
  done
fi
if [ -z "$bindir" ]; then
  echo "postgresql_cluster: no initdb found (install the postgresql package: scripts/install-deps)" >&2
  exit 1
fi

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

stop() {
  if [ -f "$state/cluster" ]; then
    local folder
    folder="$(cat "$state/cluster")"
    if [ -d "$folder/data" ]; then
      as_owner "$bindir/pg_ctl" -D "$folder/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    case "$folder" in
      /tmp/quorvel-pg-*) rm -rf "$folder" ;;
    esac
    rm -f "$state/cluster" "$state/url"
  fi
}

case "$command" in
  start)
    stop
    mkdir -p "$state"
    folder="$(mktemp -d /tmp/quorvel-pg-XXXXXX)"
    echo "$folder" >"$state/cluster"
    if [ "$(id -u)" -eq 0 ]; then
      if ! id postgres >/dev/null 2>&1; then
        echo "postgresql_cluster: running as root and there is no postgres account" >&2
        exit 1
      fi
      chown postgres: "$folder"
    fi
    chmod 0700 "$folder"
    cd "$folder"  # the postgres account may not enter the caller's folder
    locale="C.UTF-8"
    if locale -a 2>/dev/null | grep -qi '^en_US\.utf-\?8$'; then locale="en_US.UTF-8"; fi
    if ! as_owner "$bindir/initdb" -D "$folder/data" -A trust -U quorvel -E UTF8 --locale="$locale" \
        >"$folder/initdb.log" 2>&1; then
      cat "$folder/initdb.log" >&2
      exit 1
    fi
    # Durability is not under test: no waiting for the disk.
    if ! as_owner "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
        -o "-k $folder -p $port -c listen_addresses= -c max_connections=300 -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
        start >/dev/null; then
      cat "$folder/server.log" >&2 || true
      exit 1
    fi
    # The test database orders text by a language's rules where the server
    # has them (ICU), so that a key compared as bytes must say so.
    psql=("$bindir/psql" -h "$folder" -p "$port" -U quorvel -d postgres -q -v ON_ERROR_STOP=1)
    if ! as_owner "${psql[@]}" -c "CREATE DATABASE quorvel_test TEMPLATE template0 LOCALE_PROVIDER icu ICU_LOCALE 'en-US'" \
        2>/dev/null; then
      as_owner "${psql[@]}" -c "CREATE DATABASE quorvel_test"
    fi
    echo "postgresql:///quorvel_test?host=$folder&port=$port&user=quorvel" >"$state/url"
    echo "postgresql_cluster: running in $folder ($locale)"
    ;;
  stop)
    stop
    ;;
  *)
    echo "usage: postgresql_cluster.sh start|stop STATE" >&2
    exit 1
    ;;
esac
