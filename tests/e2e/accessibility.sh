#!/usr/bin/env bash
# What a screen reader gets of the dashboard, read by a second process
# through MSAA: the nine page tabs named as the sidebar shows them, the
# current one selected; the overview's four cards with their figures as
# values; a tab's default action switches the page; "Kotayı ayarla" on the
# data-usage page and "Kopyala" on the connections page are push buttons,
# and the connections list has a row per program; after a Tab key a focus
# event arrives and accFocus names the same element; Turkish letters arrive
# intact; a client that holds the object while the program exits gets
# failing results and lives on.
source "$(dirname "$0")/lib.sh"
prepare_prefix
holder="$VUKO_BUILD/tests/e2e/vuko_socket_holder.exe"
shots="$VUKO_BUILD/e2e-screens"
mkdir -p "$shots"
win() { winepath -w "$1"; }

start_product --portable
wait_window 30 "no dashboard window"
drv waitname "${TAB_NAMES[0]}" 10 pagetab || fail "no page tab in the accessible tree"

# The tabs: role page tab (37), in the sidebar's order, only the first selected.
tabs=$(tree_rows | awk -F'\t' '$1 == 37 { print $5 "\t" $3 }')
[ "$(cut -f1 <<<"$tabs")" = "$(printf '%s\n' "${TAB_NAMES[@]}")" ] ||
  fail "the page tabs are not the sidebar's nine: $(cut -f1 <<<"$tabs" | paste -sd'|')"
selected=$(while IFS=$'\t' read -r name state; do if (( state & 0x2 )); then echo "$name"; fi; done <<<"$tabs")
[ "$selected" = "${TAB_NAMES[0]}" ] || fail "selected tabs: \"$selected\", not only ${TAB_NAMES[0]}"
pass "nine page tabs, ${TAB_NAMES[0]} selected"

# Turkish letters as painted: no replacement character, no question mark
# where a letter was.
names=$(tree_rows | cut -f5,6)
if grep -q $'\xEF\xBF\xBD' <<<"$names"; then fail "a name or value holds U+FFFD"; fi
for word in "Ağ Trafiği" "Bağlantılar" "Veri Kullanımı"; do
  grep -qF "$word" <<<"$names" || fail "\"$word\" did not arrive intact"
done
pass "Turkish letters intact"

# The overview's four cards carry their figures as values, with units.
card_value() { tree_rows | awk -F'\t' -v n="$1" '$5 == n { print $6; exit }'; }
figures() {
  [[ "$(card_value İndirme)" =~ ^[0-9]+[.,][0-9]+\ Mbps$ ]] && [[ "$(card_value Yükleme)" =~ ^[0-9]+[.,][0-9]+\ Mbps$ ]] &&
    [[ "$(card_value "Bağlı ağ")" =~ ^[0-9]+$ ]] &&
    [[ "$(card_value "TCP bağlantısı")$(card_value RAM)" =~ [0-9] ]]
}
wait_for 20 figures ||
  fail "the cards' values: İndirme \"$(card_value İndirme)\", Yükleme \"$(card_value Yükleme)\", Bağlı ağ \"$(card_value "Bağlı ağ")\", TCP bağlantısı \"$(card_value "TCP bağlantısı")\", RAM \"$(card_value RAM)\""
pass "cards: İndirme $(card_value İndirme), Yükleme $(card_value Yükleme), Bağlı ağ $(card_value "Bağlı ağ"), TCP bağlantısı/RAM $(card_value "TCP bağlantısı")$(card_value RAM)"

# A tab's default action switches the page.
drv press "${TAB_NAMES[1]}" pagetab || fail "no default action on ${TAB_NAMES[1]}"
wait_for 5 tab_shown 1 || fail "the default action of ${TAB_NAMES[1]} did not select it"
if tab_shown 0; then fail "${TAB_NAMES[0]} stayed selected"; fi
drv waitname "Tüm adaptörler" 5 pushbutton || fail "the traffic page's button is not there"
pass "the default action of ${TAB_NAMES[1]} switches the page"

# The data-usage page's button.
show_tab 6 || fail "the data-usage page was not shown"
drv waitname "Kotayı ayarla" 5 pushbutton || fail "no push button \"Kotayı ayarla\""
pass "\"Kotayı ayarla\" is a push button"

# The connections page: "Kopyala", and a row (list item, 34) per program,
# among them a program holding loopback connections.
wine "$holder" listen "$(win "$E2E_DIR/port")" "$(win "$E2E_DIR/stop-listener")" >/dev/null 2>&1 &
wait_for 20 test -s "$E2E_DIR/port" || fail "the listener did not start"
wine "$holder" hold "$(tr -d '\r\n' <"$E2E_DIR/port")" "$(win "$E2E_DIR/pid")" "$(win "$E2E_DIR/stop-holder")" >/dev/null 2>&1 &
wait_for 20 test -s "$E2E_DIR/pid" || fail "the holder did not connect"
show_tab 7 || fail "the connections page was not shown"
drv waitname "Kopyala" 5 pushbutton || fail "no push button \"Kopyala\""
rows() { tree_rows | awk -F'\t' '$1 == 34 { print $5 }'; }
# What "Kopyala" copies: a header line, then a line per program.
copied_programs() { drv press Kopyala pushbutton >/dev/null && drv clipboard | tr -d '\r' | tail -n +2 | grep -c .; }
a_row_per_program() {
  local listed
  listed=$(rows)
  [ "$(grep -c 'vuko_socket_holder\.exe' <<<"$listed")" -ge 1 ] && [ "$(grep -c . <<<"$listed")" = "$(copied_programs)" ]
}
wait_for 15 a_row_per_program || fail "rows: $(rows | paste -sd'|'); copied programs: $(copied_programs)"
pass "\"Kopyala\" is a push button; $(rows | grep -c .) rows for $(copied_programs) programs"
capture_png "$shots/accessibility-connections.png"
touch "$E2E_DIR/stop-holder" "$E2E_DIR/stop-listener"

# A Tab key moves the focus: a second process hears the focus event, and
# accFocus names the same element.
events="$E2E_DIR/events.log"
# Straight to the file: the driver flushes each line, a pipe would hold them.
wine "$VUKO_DRIVER" events 15 >"$events" 2>>"$E2E_DIR/driver.log" &
watcher=$!
wait_for 10 grep -q '^watching' "$events" || fail "no event hook: $(cat "$events")"
drv keys tab || fail "Tab"
focus_event() { tr -d '\r' <"$events" | grep -q $'^focus\t.'; }
wait_for 5 focus_event || fail "no focus event with a name after Tab: $(paste -sd'|' "$events")"
heard=$(tr -d '\r' <"$events" | grep $'^focus\t.' | tail -1 | cut -f2)
focused=$(drv focus) || fail "accFocus names no element"
[ "$focused" = "$heard" ] || fail "accFocus names \"$focused\", the focus event \"$heard\""
pass "Tab: focus event and accFocus both name \"$focused\""
kill "$watcher" 2>/dev/null || true

# A client holding the object while the program exits.
hold="$E2E_DIR/hold.log"
wine "$VUKO_DRIVER" holdobject 30 >"$hold" 2>&1 &
client=$!
wait_for 10 grep -q '^held' "$hold" || fail "the client did not get the object: $(cat "$hold")"
drv tray-command 102 || fail "no tray window for the exit command"
wait_product_exit 15 || fail "the program did not end"
client_gone() { ! kill -0 "$client" 2>/dev/null; }
wait_for 40 client_gone || fail "the client holding the object hangs: $(cat "$hold")"
set +e; wait "$client"; client_exit=$?; set -e
tr -d '\r' <"$hold" >"$hold.txt"
[ "$client_exit" -eq 0 ] || fail "the client holding the object ended with $client_exit: $(cat "$hold.txt")"
for call in accName accChildCount; do
  result=$(awk -v c="$call" '$1 == c { print $2 }' "$hold.txt")
  [[ "$result" =~ ^0x[89a-fA-F] ]] || fail "$call after the exit answered $result, not a failure"
done
pass "after the exit: $(grep -v '^held' "$hold.txt" | paste -sd' '); the client lived on"
