/*
 * Paints the list of programs with network endpoints, along with the details of the chosen one,
 * and gives assistive readers an element for what it draws. connectionsPage lays out the card from
 * the client height, brings the scroll position back into range, then draws the rows that fit and,
 * at the card's bottom, the details. Its row count comes from connectionRowsShown, which shares
 * its height helpers, so the list ends where the details begin. Clicks and wheel turns leave as
 * commands; the state they change is read at the next paint.
 */
#include "desktop/connections_page.hpp"

#include <algorithm>
#include <array>

#include "desktop/failure_lines.hpp"
#include "desktop/palette.hpp"
#include "desktop/text_fit.hpp"
#include "desktop/text_format.hpp"
#include "desktop/widgets.hpp"

namespace vuko {

namespace {

constexpr int32_t kCardTop = 174;
constexpr int32_t kRowPitch = 26;
constexpr int32_t kListHeader = 40;  // column titles above the first row
constexpr int32_t kFooter = 52;      // the line under the card

// At H = 720 the card is 720 - 174 - 52 = 494 high.
int32_t cardHeight(int32_t H) { return H - kCardTop - kFooter; }
// The details take 45 percent of the card but at least 150: a card of 494 gives them 222.
int32_t detailsHeight(int32_t H) { return std::max(150, cardHeight(H) * 45 / 100); }

struct Column {
    std::string_view title;
    int32_t x = 0, w = 0;
};

// Program, PID, established, listening, UDP, remote addresses. The number
// columns are as wide as their titles or their largest figure; the name and
// the addresses share the rest.
std::array<Column, 6> columns(painter& p, int32_t x, int32_t w) {
    std::array<Column, 6> c{{{"Program"}, {"PID"}, {"Bağlı"}, {"Dinleyen"}, {"UDP"}, {"Uzak adresler"}}};
    const int32_t gap = 12;
    int32_t fixed = 0;
    // Only the four number columns are measured; indexes 0 and 5 share what is left.
    for (size_t i = 1; i <= 4; ++i) {
        c[i].w = std::max(p.measure(c[i].title, 11, true), p.measure("0000000", 12, false)) + gap;
        fixed += c[i].w;
    }
    // With w = 900 and fixed = 300, the name gets 270 of the remaining 600 and the addresses 330.
    // The last column takes the difference, not a percentage, so rounding loses no pixel.
    const int32_t rest = w - fixed;
    c[0].w = rest * 45 / 100;
    c[5].w = rest - c[0].w;
    int32_t at = x;
    for (Column& k : c) {
        k.x = at;
        at += k.w;
    }
    return c;
}

// As many of the first three addresses as fit, then "+N" for the rest; when
// not even one fits (a long IPv6 address), the address is cut, never "+N".
void drawRemotes(painter& p, int32_t x, int32_t y, int32_t w, int32_t h, const std::vector<std::string>& remotes) {
    if (remotes.empty()) return;
    // Tries the longest summary first and drops one address at a time until the text fits.
    for (size_t shown = std::min<size_t>(3, remotes.size()); shown > 0; --shown) {
        const std::string text = remoteSummary(remotes, shown);
        // A lone address has no "+N" to keep: it is drawn, cut if need be.
        if (p.measure(text, 12, false) <= w || remotes.size() == 1) {
            p.text(x, y, w, h, text, 12, false, p.colors().muted);
            return;
        }
    }
    // Reached only with two or more addresses, when not even one fits beside its count. The
    // count's width is set aside first and the address gets the rest: with five addresses, the
    // first is cut and followed by +4.
    const std::string more = " +" + std::to_string(remotes.size() - 1);
    const int32_t moreW = p.measure(more, 12, false);
    p.text(x, y, w - moreW, h, remotes[0], 12, false, p.colors().muted);
    p.text(x + w - moreW, y, moreW, h, more, 12, false, p.colors().muted);
}

void listHeader(painter& p, const std::array<Column, 6>& cols, int32_t y) {
    for (const Column& c : cols) p.text(c.x, y, c.w - 8, 24, c.title, 11, true, p.colors().muted);
}

// What a reader hears of a row: its figures with their column titles, the
// remote addresses in full.
std::string rowValue(const ProgramConnections& program) {
    std::string value = "PID " + std::to_string(program.pid) + ", bağlı " + std::to_string(program.established) +
                        ", dinleyen " + std::to_string(program.listening) + ", UDP " + std::to_string(program.udp);
    if (!program.remotes.empty()) value += ", uzak adresler: " + remoteSummary(program.remotes, program.remotes.size());
    return value;
}

void programRow(const FrameContext& f, const std::array<Column, 6>& cols, const ProgramConnections& program,
                int32_t x, int32_t y, int32_t w, bool selected, const std::string& list) {
    painter& p = f.p;
    if (selected) p.round(x - 8, y, w + 16, kRowPitch - 2, 8, p.colors().highlight);
    p.text(cols[0].x, y, cols[0].w - 8, kRowPitch - 2, program.name, 12, true, p.colors().text);
    // The order must match columns 1 to 4, since figure i goes into column i + 1. Index 1 is the
    // established count, drawn in teal when it is not zero.
    const int64_t figures[] = {program.pid, program.established, program.listening, program.udp};
    for (size_t i = 0; i < 4; ++i)
        drawFigure(p, cols[i + 1].x, y, cols[i + 1].w - 8, kRowPitch - 2, std::to_string(figures[i]), 12, 9,
                   false, i == 1 && program.established ? p.colors().teal : p.colors().text);
    drawRemotes(p, cols[5].x, y, cols[5].w, kRowPitch - 2, program.remotes);
    Element row;
    row.role = Role::listItem;
    row.name = program.name;
    row.value = rowValue(program);
    row.rect = {x - 8, y, w + 16, kRowPitch - 2};
    row.command = SelectConnection{program.pid};
    row.selected = selected;
    row.list = list;
    f.ui.elements.add(std::move(row));
}

// A thin bar at the list's right edge: where the shown rows are in the list.
void scrollBar(painter& p, int32_t x, int32_t y, int32_t h, int32_t first, int32_t shown, int32_t total) {
    // Nothing is drawn when the whole list fits. The return also guarantees that total is above
    // zero for the division below.
    if (total <= shown || h <= 0) return;
    p.round(x, y, 4, h, 2, p.colors().barTrack);
    // With h = 260, 10 of 40 rows shown and first = 30, the thumb is 65 high and its top lies 195
    // below y, so it ends flush with the track. The minimum of 16 keeps it visible in a very long
    // list.
    const int32_t thumb = std::max(16, h * shown / total);
    const int32_t top = y + (h - thumb) * first / std::max(1, total - shown);
    p.round(x, top, 4, thumb, 2, p.colors().accent);
}

void details(const FrameContext& f, const ProgramConnections& program, int32_t x, int32_t y, int32_t w, int32_t h) {
    painter& p = f.p;
    p.line(x, y, x + w, y, p.colors().line, 1);
    label(p, f.ui, x, y + 8, w, 24, program.name + "  ·  PID " + std::to_string(program.pid), 13, true,
          p.colors().text);
    label(p, f.ui, x, y + 32, w, 22,
          program.path.empty() ? std::string("Dosya yolu okunamadı: başka bir kullanıcının ya da sistemin işlemi")
                               : program.path,
          11, false, p.colors().muted);
    const int32_t proto = 48, state = 96;
    // The local and the remote address get equal halves of what the protocol and state columns
    // leave.
    const int32_t addr = (w - proto - state) / 2;
    int32_t row = y + 58;
    // Keeps one line free at the bottom for the count of endpoints not drawn.
    const int32_t last = y + h - 22;
    size_t drawn = 0;
    for (const OwnedEndpoint& e : program.endpoints) {
        // The last endpoint may use the reserved line, because no count follows it. With h = 138,
        // two rows fit above that line: three endpoints are all drawn, while of five the first two
        // are drawn and the line says +3.
        if (row + 22 > last && drawn + 1 < program.endpoints.size()) break;
        if (row + 22 > y + h) break;
        p.text(x, row, proto - 6, 22, e.udp ? "UDP" : "TCP", 11, true, p.colors().muted);
        p.text(x + proto, row, addr - 8, 22, endpointText(e.localAddress, e.localPort), 11, false, p.colors().text);
        // A listening endpoint has no remote side.
        if (!e.udp && e.state != TcpState::Listen)
            p.text(x + proto + addr, row, addr - 8, 22, "→ " + endpointText(e.remoteAddress, e.remotePort), 11,
                   false, p.colors().text);
        p.text(x + proto + 2 * addr, row, state, 22, endpointStateText(e), 11, false,
               e.state == TcpState::Established ? p.colors().teal : p.colors().muted);
        // Each drawn endpoint becomes one text element, so a reader hears the whole row at once
        // and not three or four separate cells.
        std::string said = std::string(e.udp ? "UDP " : "TCP ") + endpointText(e.localAddress, e.localPort);
        if (!e.udp && e.state != TcpState::Listen) said += " → " + endpointText(e.remoteAddress, e.remotePort);
        addText(f.ui.elements, said, endpointStateText(e), {x, row, w, 22});
        row += 22;
        ++drawn;
    }
    if (drawn < program.endpoints.size()) {
        std::string more = "+";
        more += std::to_string(program.endpoints.size() - drawn);
        more += " uç nokta daha";
        label(p, f.ui, x, row, w, 22, more, 11, false, p.colors().muted);
    }
}

// Null when nothing is chosen or the chosen process is not in the latest reading. selectedPid
// itself stays, so the details return if that PID is listed again. The result points into
// s.programs and is valid only until that list changes.
const ProgramConnections* selectedProgram(const ConnectionsPageState& s) {
    if (!s.selectedPid) return nullptr;
    for (const ProgramConnections& p : s.programs)
        if (p.pid == *s.selectedPid) return &p;
    return nullptr;
}

}  // namespace

// One notch away from the user, delta 120, gives -3 rows and leaves nothing pending. Two steps of
// 30 give none at first, then 60 * 3 / 120 = 1 row upwards; that row uses up 40, and 20 stay
// pending for the next turn.
std::optional<Command> wheelCommand(int32_t& pending, int32_t delta) {
    constexpr int32_t kRowsPerNotch = 3;
    pending += delta;
    const int32_t rows = -pending * kRowsPerNotch / 120;
    if (rows == 0) return std::nullopt;
    pending += rows * 120 / kRowsPerNotch;
    return ScrollConnections{rows};
}

// At H = 720 the list shows (494 - 40 - 8) / 26 = 17 rows, or 8 when the details take 222. A
// window too low for a row gives 0, not a negative count.
int32_t connectionRowsShown(int32_t H, bool withDetails) {
    const int32_t listH = cardHeight(H) - (withDetails ? detailsHeight(H) : 0);
    return std::max(0, (listH - kListHeader - 8) / kRowPitch);
}

void connectionsPage(const FrameContext& f) {
    painter& p = f.p;
    ConnectionsPageState& s = f.ui.connections;
    const int32_t W = f.W, H = f.H, CW = f.CW();
    const PixelRect& page = f.page;
    sectionTitle(p, f.ui, page.x, page.y, CW - 150, "Bağlantılar", "Ağ bağlantısı olan programlar, 2 saniyede bir okunur");
    button(p, f.ui, CopyConnections{}, "Kopyala", W - 148, 107, 118, 37, p.colors().teal);
    // The failure is shown above the card while the list below still draws the programs held from
    // the last good reading.
    if (!s.error.empty()) failureText(p, f.ui, page.x, 148, CW, 22, "Bağlantılar okunamadı: " + s.error);

    const int32_t cardH = cardHeight(H);
    p.round(page.x, kCardTop, CW, cardH, 17, p.colors().card);
    const int32_t x = 256, w = CW - 36;
    const auto cols = columns(p, x, w);
    // An empty list means two things: before the first good reading it is still loading, after it
    // no program has a connection.
    if (!s.haveReading || s.programs.empty()) {
        label(p, f.ui, x, kCardTop + 20, w, 28,
              s.haveReading ? "Şu anda ağ bağlantısı olan program yok." : "Bağlantılar okunuyor…", 13, false,
              p.colors().muted);
    } else {
        const ProgramConnections* chosen = selectedProgram(s);
        const int32_t shown = connectionRowsShown(H, chosen != nullptr);
        const int32_t total = int32_t(s.programs.size());
        // The stored position is corrected at each paint, since the list may have shrunk or the
        // details may have taken rows. With 20 programs and 8 rows shown, it goes no further than
        // 12.
        s.firstRow = std::clamp(s.firstRow, 0, std::max(0, total - shown));
        listHeader(p, cols, kCardTop + 10);
        Element list;
        list.key = std::string(kConnectionsListKey);
        list.role = Role::list;
        list.name = "Bağlantılar";
        list.value = std::to_string(total) + " program";
        list.rect = {x - 8, kCardTop + kListHeader, w + 16, shown * kRowPitch};
        // The list element is added before its rows, which refer to it by the same key.
        f.ui.elements.add(std::move(list));
        int32_t y = kCardTop + kListHeader;
        for (int32_t i = s.firstRow; i < total && i < s.firstRow + shown; ++i, y += kRowPitch) {
            const ProgramConnections& program = s.programs[size_t(i)];
            // Comparing addresses works because chosen points into the same vector as program.
            programRow(f, cols, program, x, y, w, chosen == &program, std::string(kConnectionsListKey));
        }
        scrollBar(p, page.x + CW - 10, kCardTop + kListHeader, shown * kRowPitch, s.firstRow, shown, total);
        if (chosen) {
            // Anchored to the card's bottom with the same height that connectionRowsShown
            // subtracted, so the details do not cover the rows.
            const int32_t top = kCardTop + cardH - detailsHeight(H);
            details(f, *chosen, x, top, w, detailsHeight(H) - 12);
        }
    }
    label(p, f.ui, page.x, H - 42, CW, 23,
          "Program başına gönderilen ve alınan bayt yönetici hakkı gerektirir; burada gösterilmez.", 11, false,
          p.colors().muted);
}

}  // namespace vuko
