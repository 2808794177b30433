/*
 * Draws the two pages of live figures from one FrameContext: a title, a row of metric cards, a
 * history chart beside the adapter bars and a line of text at the bottom. The overview shows the
 * totals, while the traffic page can narrow its rates and charts to the selected adapter, whose
 * points come from adapterPoints. Both work out their layout anew from W, H and page on each call.
 */
#include "desktop/live_pages.hpp"

#include <algorithm>
#include <string>

#include "desktop/palette.hpp"
#include "desktop/text_fit.hpp"
#include "desktop/text_format.hpp"
#include "desktop/widgets.hpp"

namespace vuko {

namespace {

constexpr std::string_view kTrafficChartTitle = "Canlı ağ trafiği (Mbps)";
constexpr std::string_view kAllAdapters = "Tüm adaptörler";
// The machine's established TCP connections, said alike on both pages.
constexpr std::string_view kTcpCaption = "TCP bağlantısı";
constexpr std::string_view kTcpNote = "Açık (kurulmuş)";

std::string mbps(double v) { return formatText("%.2f Mbps", v); }

std::string wholeNumber(int64_t v) { return formatText("%lld", static_cast<long long>(v)); }

}  // namespace

std::vector<trafficPoint> adapterPoints(const std::vector<trafficPoint>& history,
                                        std::string_view name) {
    // A sample without the adapter leaves no placeholder: five samples of which two lack it give
    // three points, and a name found in none gives an empty result.
    std::vector<trafficPoint> points;
    for (const trafficPoint& point : history) {
        const auto it = point.perAdapter.find(std::string(name));
        if (it != point.perAdapter.end()) points.push_back(it->second);
    }
    return points;
}

void overviewPage(const FrameContext& f) {
    painter& p = f.p;
    const int32_t W = f.W, H = f.H;
    const Live& live = f.data.live;
    const AdapterTotals& t = f.data.totals;

    const Palette& c = p.colors();
    const PixelRect& page = f.page;
    sectionTitle(p, f.ui, page.x, page.y, page.w, "Rurozi ve ağ genel bakış",
                 "Windows ağ sayaçlarından alınan güncel ölçümler");

    const int32_t d = (page.w - 3 * kCardGap) / 4;
    miniMetric(p, f.ui, f.column(0, d), 159, d, "İndirme", mbps(t.down), c.accent, kAllAdapters);
    miniMetric(p, f.ui, f.column(1, d), 159, d, "Yükleme", mbps(t.up), c.orange, kAllAdapters);
    miniMetric(p, f.ui, f.column(2, d), 159, d, "Bağlı ağ", wholeNumber(t.upCount), c.green, "Etkin adaptör");
    // TCPCount may be empty, and then the fourth card shows RAM instead; %%%.1f puts the percent
    // sign in front, as in %42.5.
    if (live.TCPCount)
        miniMetric(p, f.ui, f.column(3, d), 159, d, kTcpCaption, wholeNumber(*live.TCPCount), c.teal, kTcpNote);
    else
        miniMetric(p, f.ui, f.column(3, d), 159, d, "RAM", formatText("%%%.1f", live.RAM), c.teal,
                   "Windows verisi");

    // 67 percent of W - 266 in whole numbers: W = 1266 gives (84822 - 17822) / 100 = 670. The bars
    // take what page.w leaves after the chart and one gap.
    const int32_t cw = (67 * W - 17822) / 100;
    // The bottom edge, 286 + ch, stays 104 above H until the minimum of 195 takes over below H =
    // 585.
    const int32_t ch = maxInt32(H - 390, 195);
    chart(p, f.ui, page.x, 286, cw, ch, f.ui.trafficHistory, kTrafficChartTitle);
    graphBars(p, f.ui, f.column(1, cw), 286, page.w - cw - kCardGap, ch, live.Adapters, AdapterSelection::hidden);

    label(p, f.ui, page.x, H - 42, page.w, 23, "Turkuaz: indirme  ·  Turuncu: yükleme  ·  Ölçüm aralığı 4 saniye",
          11, false, c.muted);
}

void trafficPage(const FrameContext& f) {
    painter& p = f.p;
    const int32_t W = f.W, H = f.H;
    const Live& live = f.data.live;
    const std::string& selected = f.ui.selectedAdapter;

    double down = f.data.totals.down, up = f.data.totals.up;
    double rx = f.data.totals.rx, tx = f.data.totals.tx;
    if (!selected.empty()) {
        const auto it = std::find_if(live.Adapters.begin(), live.Adapters.end(),
                                     [&](const Adapter& a) { return a.Name == selected; });
        if (it != live.Adapters.end()) {
            down = it->DownMbps;
            up = it->UpMbps;
            rx = it->DownPps;
            tx = it->UpPps;
        }
    }

    const Palette& c = p.colors();
    const PixelRect& page = f.page;
    sectionTitle(p, f.ui, page.x, page.y, page.w, "Ağ hareketleri",
                 "Grafikler adaptör sayaçlarını temel alır, paket içerikleri okunmaz.");

    const int32_t m = (page.w - 2 * kCardGap) / 3;
    miniMetric(p, f.ui, f.column(0, m), 160, m, "İndirme hızı", mbps(down), c.accent, "");
    miniMetric(p, f.ui, f.column(1, m), 160, m, "Yükleme hızı", mbps(up), c.orange, "");
    // The connection count is the machine's, also with an adapter selected.
    if (live.TCPCount)
        miniMetric(p, f.ui, f.column(2, m), 160, m, kTcpCaption, wholeNumber(*live.TCPCount), c.green, kTcpNote);

    // Leaves room for two stacked charts: H = 800 gives 234, so the first ends at 520, and the
    // second starts at 532 and ends at 746.
    const int32_t ch = maxInt32((H - 332) / 2, 130);
    const std::vector<trafficPoint> selectedPoints =
        selected.empty() ? std::vector<trafficPoint>{} : adapterPoints(f.ui.trafficHistory, selected);
    // Both choices are lvalues, so this binds without copying the history; selectedPoints is a
    // named local so that it outlives the chart call below.
    const std::vector<trafficPoint>& points = selected.empty() ? f.ui.trafficHistory : selectedPoints;

    // 65 percent of W - 266 for the chart, and 35 percent less one gap for the bars: W = 1266
    // gives 650 and 350 - kCardGap.
    const int32_t cw = (65 * W - 17290) / 100;
    chart(p, f.ui, page.x, 286, cw, ch, points, kTrafficChartTitle);
    graphBars(p, f.ui, f.column(1, cw), 286, (35 * W - 9310) / 100 - kCardGap, ch, live.Adapters, AdapterSelection::shown);

    const bool anyPackets = std::any_of(live.Adapters.begin(), live.Adapters.end(),
                                        [](const Adapter& a) { return a.HasPackets; });
    // ch passes 145 from H = 624 on; in a lower window the packet chart is left out rather than
    // squeezed.
    if (anyPackets && ch > 145) chart(p, f.ui, page.x, ch + 298, page.w, ch - 20, points, kPacketChartTitle);

    const std::string bottom = (selected.empty() ? std::string(kAllAdapters) : selected) +
                               formatText("  ·  Alınan: %.0f  |  Gönderilen: %.0f paket/sn", rx, tx);
    // Figures in it: shrunk rather than cut, and clear of the button.
    drawFigure(p, page.x, H - 40, W - 425, 25, bottom, 11, 9, false, c.muted);
    // Records the same string and rectangle that were just drawn, so the two calls have to change
    // together.
    addText(f.ui.elements, bottom, "", {page.x, H - 40, W - 425, 25});
    button(p, f.ui, SelectAdapter{}, kAllAdapters, W - 177, H - 42, 147, 28, c.teal);
}

}  // namespace vuko
