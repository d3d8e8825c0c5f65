# Sourced by scripts/test.sh: starts a private PostgreSQL 15 on 127.0.0.1 at a free port for
# the remote-catalogue tests, seeds tDirectory, tbDirCategory and tbBrokenLink, and exports
# the connection strings the tests read: VELLORIC_TEST_POSTGRES (the owner of the database)
# and VELLORIC_TEST_POSTGRES_CLIENT (the role the programs use, which may read the catalogue
# and report broken links, nothing else). Tests that change the catalogue make a database
# of their own from the copy "catalogue_template". Adds its stop command to `stop_services`.

pg_bin=$(ls -d /usr/lib/postgresql/15/bin 2>/dev/null || true)
if [ -z "$pg_bin" ]; then
  echo "postgres.sh: PostgreSQL 15 is not installed; the remote-catalogue tests will be skipped" >&2
else
  pg_dir=$(mktemp -d /tmp/velloric-postgres.XXXXXX)
  # A port nothing answers on.
  pg_port=$((20000 + RANDOM % 40000))
  while (exec 3<>"/dev/tcp/127.0.0.1/$pg_port") 2>/dev/null; do pg_port=$((20000 + RANDOM % 40000)); done
  if [ "$(id -u)" = 0 ]; then
    chown postgres: "$pg_dir"
    pg_run=(runuser -u postgres --)
  else
    pg_run=()
  fi
  "${pg_run[@]}" "$pg_bin/initdb" -A trust -U postgres -D "$pg_dir/data" >/dev/null
  "${pg_run[@]}" "$pg_bin/pg_ctl" -D "$pg_dir/data" -l "$pg_dir/log" -w \
    -o "-c listen_addresses=127.0.0.1 -p $pg_port -k $pg_dir" start >/dev/null
  stop_services+=("${pg_run[*]} '$pg_bin/pg_ctl' -D '$pg_dir/data' -m fast stop >/dev/null; rm -rf '$pg_dir'")
  "$pg_bin/createdb" -h 127.0.0.1 -p "$pg_port" -U postgres catalogue
  psql -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$pg_port" -U postgres -d catalogue \
    -f scripts/services/postgres-seed.sql >/dev/null
  "$pg_bin/createdb" -h 127.0.0.1 -p "$pg_port" -U postgres -T catalogue catalogue_template
  export VELLORIC_TEST_POSTGRES="Driver=PostgreSQL;Host=127.0.0.1;Port=$pg_port;Database=catalogue;User=postgres"
  export VELLORIC_TEST_POSTGRES_CLIENT="Driver=PostgreSQL;Host=127.0.0.1;Port=$pg_port;Database=catalogue;User=velloric_client"
fi
