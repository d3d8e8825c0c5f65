# Sourced by scripts/test.sh: starts a private PostgreSQL 15 on 127.0.0.1 at a free port for
# the remote-catalogue tests, seeds tDirectory, tbDirCategory and tbBrokenLink, and exports
# the connection strings the tests read: VELLORIC_TEST_POSTGRES (the owner of the database)
# and VELLORIC_TEST_POSTGRES_CLIENT (the role the programs use, which may read the catalogue
# and report broken links, nothing else). Tests that change the catalogue make a database
# of their own from the copy "catalogue_template". Adds its stop command to `stop_services`.

pg_bin=$(ls -d /usr/lib/postgresql/15/bin 2>/dev/null || true)

# start_postgres <data folder> <options>: starts the server at a port below the range the
# system hands out to the tests' own servers; when another program took that port first, the
# start fails and the next port is tried. Sets pg_started_port.
start_postgres() {
  local attempt port
  for attempt in $(seq 20); do
    port=$((20000 + RANDOM % 12000))
    if "${pg_run[@]}" "$pg_bin/pg_ctl" -D "$1" -l "$1/../log" -w -o "-c listen_addresses=127.0.0.1 -p $port $2" \
      start >/dev/null 2>&1; then
      pg_started_port=$port
      return 0
    fi
  done
  echo "postgres.sh: no free port for PostgreSQL" >&2
  return 1
}

if [ -z "$pg_bin" ]; then
  echo "postgres.sh: PostgreSQL 15 is not installed; the remote-catalogue tests will be skipped" >&2
else
  pg_dir=$(mktemp -d /tmp/velloric-postgres.XXXXXX)
  if [ "$(id -u)" = 0 ]; then
    chown postgres: "$pg_dir"
    pg_run=(runuser -u postgres --)
  else
    pg_run=()
  fi
  "${pg_run[@]}" "$pg_bin/initdb" -A trust -U postgres -D "$pg_dir/data" >/dev/null
  start_postgres "$pg_dir/data" "-k $pg_dir"
  pg_port=$pg_started_port
  stop_services+=("${pg_run[*]} '$pg_bin/pg_ctl' -D '$pg_dir/data' -m fast stop >/dev/null; rm -rf '$pg_dir'")
  "$pg_bin/createdb" -h 127.0.0.1 -p "$pg_port" -U postgres catalogue
  psql -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p "$pg_port" -U postgres -d catalogue \
    -f scripts/services/postgres-seed.sql >/dev/null
  "$pg_bin/createdb" -h 127.0.0.1 -p "$pg_port" -U postgres -T catalogue catalogue_template
  export VELLORIC_TEST_POSTGRES="Driver=PostgreSQL;Host=127.0.0.1;Port=$pg_port;Database=catalogue;User=postgres"
  export VELLORIC_TEST_POSTGRES_CLIENT="Driver=PostgreSQL;Host=127.0.0.1;Port=$pg_port;Database=catalogue;User=velloric_client"
fi

# A second server that takes only TLS connections, with a certificate made here for
# 127.0.0.1, for the tests of the remote connection's TLS settings. Exports
# VELLORIC_TEST_POSTGRES_TLS (its connection string) and VELLORIC_TEST_POSTGRES_CA (the
# certificate that verifies it).
if [ -n "$pg_bin" ] && command -v openssl >/dev/null; then
  tls_dir=$(mktemp -d /tmp/velloric-postgres-tls.XXXXXX)
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=127.0.0.1" \
    -addext "subjectAltName=IP:127.0.0.1" -keyout "$tls_dir/server.key" -out "$tls_dir/server.crt" 2>/dev/null
  chmod 600 "$tls_dir/server.key"
  chmod 755 "$tls_dir"
  [ "$(id -u)" = 0 ] && chown -R postgres: "$tls_dir"
  "${pg_run[@]}" "$pg_bin/initdb" -A trust -U postgres -D "$tls_dir/data" >/dev/null
  printf 'local all all trust\nhostssl all all 127.0.0.1/32 trust\n' > "$tls_dir/data/pg_hba.conf"
  start_postgres "$tls_dir/data" \
    "-k $tls_dir -c ssl=on -c ssl_cert_file=$tls_dir/server.crt -c ssl_key_file=$tls_dir/server.key"
  tls_port=$pg_started_port
  stop_services+=("${pg_run[*]} '$pg_bin/pg_ctl' -D '$tls_dir/data' -m fast stop >/dev/null; rm -rf '$tls_dir'")
  export VELLORIC_TEST_POSTGRES_TLS="Driver=PostgreSQL;Host=127.0.0.1;Port=$tls_port;Database=postgres;User=postgres"
  export VELLORIC_TEST_POSTGRES_CA="$tls_dir/server.crt"
fi
