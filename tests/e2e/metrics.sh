#!/usr/bin/env bash
# The Prometheus endpoint under Wine, on loopback only.
# 1. With metricsListen empty, no process of the program's Wine session
#    holds a listening TCP socket.
# 2. With metricsListen on 127.0.0.1, a real Prometheus (Debian's package,
#    scraping every 2 s, its own storage folder) scrapes the program while
#    loopback traffic moves: its query API has the vuko_ series of every
#    adapter, and the loopback adapter's receive counter equals the rise of
#    today's loopback bytes in traffic-usage.json within one monitor pass.
# 3. Bad inputs (over 8 KiB of headers, binary garbage, nothing sent for
#    5 s, nine connections at once, a client that reads nothing) are each
#    closed; a normal scrape still answers, and the program's RssAnon after
#    bad inputs and good scrapes is within 1 MB of that after good scrapes
#    alone.
E2E_OWN_LOOPBACK=1
source "$(dirname "$0")/lib.sh"
command -v prometheus >/dev/null || fail "prometheus missing: run scripts/deps.sh"
prepare_prefix
here=$(dirname "$0")
client() { python3 "$here/metrics_client.py" "$@"; }
data=$(data_dir)
mkdir -p "$data"
settings="$data/settings.json"
usage="$data/traffic-usage.json"

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
port=$(free_port)
prom_port=$(free_port)
[ "$port" != "$prom_port" ] || prom_port=$(free_port)

prom_pid=""
stop_prometheus() {
  if [ -n "$prom_pid" ]; then
    kill "$prom_pid" 2>/dev/null || true
    wait "$prom_pid" 2>/dev/null || true
    prom_pid=""
  fi
}
trap 'stop_prometheus; cleanup' EXIT

# The Linux processes of this test's Wine session, and the one running the
# program.
session_pids() {
  python3 - "$WINEPREFIX" "${1:-}" <<'PY'
import os, sys
prefix, name = sys.argv[1], sys.argv[2]
# Not this reader and the shell that started it: their command lines hold
# the name too.
readers = {str(os.getpid()), str(os.getppid())}
for pid in filter(str.isdigit, os.listdir("/proc")):
    if pid in readers:
        continue
    try:
        env = open("/proc/%s/environ" % pid, "rb").read().split(b"\0")
        cmd = open("/proc/%s/cmdline" % pid, "rb").read()
    except OSError:
        continue
    if ("WINEPREFIX=" + prefix).encode() in env and (not name or name.encode() in cmd):
        print(pid)
PY
}
product_pid() { session_pids "$(basename "$VUKO_EXE")" | sed -n 1p; }

# The local ports of the session's TCP sockets (IPv4 and IPv6) in state $1
# (0A listening, 01 established), one a line.
session_ports() {
  python3 - "$1" $(session_pids) <<'PY'
import os, sys
state, pids = sys.argv[1], sys.argv[2:]
inodes = set()
for pid in pids:
    try:
        for fd in os.listdir("/proc/%s/fd" % pid):
            try:
                link = os.readlink("/proc/%s/fd/%s" % (pid, fd))
            except OSError:
                continue
            if link.startswith("socket:["):
                inodes.add(link[8:-1])
    except OSError:
        pass
for table in ("/proc/net/tcp", "/proc/net/tcp6"):
    with open(table) as f:
        next(f)
        for row in f:
            cols = row.split()
            if cols[3] == state and cols[9] in inodes:
                print(int(cols[1].rsplit(":", 1)[1], 16))
PY
}
session_listening_ports() { session_ports 0A; }

write_settings() {
  test_settings "{\"metricsListen\": \"$1\", \"metricsAllow\": []}"
}

# --- 1. Off: no listening socket --------------------------------------------
write_settings ""
start_product --portable
wait_window 30 "no dashboard window"
# The window of the check: a listener would be up by the first pass.
sleep 6
[ -n "$(product_pid)" ] || fail "the program's process was not found"
listening=$(session_listening_ports)
[ -z "$listening" ] || fail "with metricsListen empty the session listens on: $listening"
pass "metricsListen empty: no listening socket"
drv tray-command 102 || fail "no tray window for the exit command"
wait_product_exit 15 || fail "the program did not end"
before=$(usage_today "$usage")

# --- 2. A real Prometheus scrapes the program -------------------------------
write_settings "127.0.0.1:$port"
start_product --portable
wait_window 30 "no dashboard window with the endpoint on"
endpoint_listens() { grep -qx "$port" <<<"$(session_listening_ports)"; }
wait_for 10 endpoint_listens || fail "nothing listens on 127.0.0.1:$port"
pass "the endpoint listens on 127.0.0.1:$port"

mkdir -p "$E2E_DIR/prometheus"
cat >"$E2E_DIR/prometheus/prometheus.yml" <<YML
global:
  scrape_interval: 2s
  scrape_timeout: 1s
scrape_configs:
  - job_name: vuko
    static_configs:
      - targets: ["127.0.0.1:$port"]
YML
prometheus --config.file="$E2E_DIR/prometheus/prometheus.yml" \
  --storage.tsdb.path="$E2E_DIR/prometheus/data" \
  --web.listen-address="127.0.0.1:$prom_port" >"$E2E_DIR/prometheus/log" 2>&1 &
prom_pid=$!

# A query's result as JSON lines: {"metric": {...}, "value": [t, "v"]}.
query() {
  python3 - "$prom_port" "$1" <<'PY'
import json, sys, urllib.parse, urllib.request
url = "http://127.0.0.1:%s/api/v1/query?%s" % (sys.argv[1], urllib.parse.urlencode({"query": sys.argv[2]}))
try:
    with urllib.request.urlopen(url, timeout=5) as r:
        answer = json.load(r)
except OSError:
    sys.exit(1)
for series in answer["data"]["result"]:
    print(json.dumps(series))
PY
}
scraped() { [ -n "$(query 'up{job="vuko"} == 1')" ]; }
wait_for 30 scraped || fail "Prometheus did not scrape the program: $(tail -5 "$E2E_DIR/prometheus/log")"
pass "Prometheus scrapes the program"

drv traffic 12 >/dev/null || true

# Every adapter that moved bytes today has all its per-adapter series.
adapters_of() { query "$1" | python3 -c 'import json, sys; print("\n".join(sorted(json.loads(l)["metric"]["adapter"] for l in sys.stdin)))'; }
loopback_scraped() { adapters_of vuko_network_receive_bytes_total | grep -qxE 'lo|Loopback Pseudo-Interface 1'; }
wait_for 20 loopback_scraped || fail "no loopback adapter among the series: $(adapters_of vuko_network_receive_bytes_total)"
received=$(adapters_of vuko_network_receive_bytes_total)
for family in vuko_network_transmit_bytes_total vuko_network_up; do
  [ "$(adapters_of "$family")" = "$received" ] || fail "$family has other adapters than the byte counters"
done
moved=$(python3 - "$usage" <<'PY'
import json, sys
try:
    days = json.load(open(sys.argv[1], encoding="utf-8-sig")).get("days") or []
except (OSError, ValueError):
    days = []
print("\n".join(sorted({a["name"] for d in days for a in d.get("adapters") or []})))
PY
)
while IFS= read -r name; do
  [ -z "$name" ] || grep -qxF "$name" <<<"$received" || fail "adapter $name of traffic-usage.json has no series"
done <<<"$moved"
lo=$(grep -xE 'lo|Loopback Pseudo-Interface 1' <<<"$received" | head -1)
[ -n "$lo" ] || fail "no loopback adapter among the series: $received"
for family in vuko_cpu_usage_ratio vuko_memory_used_bytes vuko_memory_total_bytes vuko_data_usage_today_bytes \
              vuko_data_usage_month_bytes vuko_build_info; do
  [ -n "$(query "$family")" ] || fail "no $family series"
done
pass "vuko_ series for every adapter: $(tr '\n' ' ' <<<"$received")"

# --- 3. Bad inputs ---------------------------------------------------------
# The endpoint's connections that the session holds open.
endpoint_connections() { session_ports 01 | grep -cx "$port" || true; }
# The slot counts below hold only without Prometheus's own connection
# (kept alive between scrapes): it is paused until they are done, and the
# endpoint has dropped its idle connection.
kill -STOP "$prom_pid"
no_endpoint_connection() { [ "$(endpoint_connections)" = 0 ]; }
wait_for 20 no_endpoint_connection || fail "the endpoint keeps $(endpoint_connections) connections of a paused scraper"
pid=$(product_pid)
client scrape "$port" 100 >/dev/null || fail "good scrapes"
rss_before=$(client rss "$pid")
client scrape "$port" 100 >/dev/null || fail "good scrapes"
rss_good=$(client rss "$pid")
client bad "$port" || fail "bad inputs"
client scrape "$port" 100 >/dev/null || fail "good scrapes after the bad inputs"
rss_bad=$(client rss "$pid")
kill -0 "$PRODUCT" 2>/dev/null || fail "the program ended under bad input"
kill -CONT "$prom_pid"
grow_good=$((rss_good - rss_before))
grow_bad=$((rss_bad - rss_good))
echo "RssAnon: ${rss_before} kB, after 100 good scrapes ${rss_good} kB, after the bad inputs and 100 good scrapes ${rss_bad} kB"
[ $((grow_bad - grow_good)) -le 1024 ] || fail "bad inputs cost $((grow_bad - grow_good)) kB more than good scrapes"
pass "memory after the bad inputs within 1 MB of good scrapes alone"

# --- The counter against traffic-usage.json --------------------------------
sleep 8  # quiet: only scrapes move loopback bytes now
drv tray-command 102 || fail "no tray window for the exit command"
wait_product_exit 15 || fail "the program did not end"
after=$(usage_today "$usage")
# The last good scrape is stored once the one after the exit has failed.
scrape_failed() { [ -n "$(query 'up{job="vuko"} == 0')" ]; }
wait_for 10 scrape_failed || fail "Prometheus did not see the program go"
python3 - "$prom_port" "$lo" "$((after - before))" <<'PY' || fail "the counter and traffic-usage.json disagree"
import json, sys, time, urllib.parse, urllib.request
port, adapter, file_rise = sys.argv[1], sys.argv[2], int(sys.argv[3])
selector = 'vuko_network_receive_bytes_total{adapter="%s"}' % adapter
url = "http://127.0.0.1:%s/api/v1/query?%s" % (port, urllib.parse.urlencode({"query": selector + "[10m]"}))
with urllib.request.urlopen(url, timeout=5) as r:
    values = [int(float(v)) for _, v in json.load(r)["data"]["result"][0]["values"]]
steps = [b - a for a, b in zip(values, values[1:])]
if any(s < 0 for s in steps):
    sys.exit("the counter went back: %s" % values)
# The program starts its counters at 0; the last scrape is at most one
# pass before the exit, whose totals the file holds. One pass's bytes now
# are those of the scrapes, as the quiet end of the series shows.
one_pass = max(steps[-6:])
rise = values[-1]
print("counter rise %d bytes, traffic-usage.json rise %d bytes, one pass at most %d bytes" % (rise, file_rise, one_pass))
if rise < 1000000:
    sys.exit("the loopback traffic did not show: %d bytes" % rise)
if not (0 <= file_rise - rise <= one_pass):
    sys.exit("differ by %d bytes" % (file_rise - rise))
PY
pass "the loopback counter rose as today's bytes in traffic-usage.json"
stop_prometheus
