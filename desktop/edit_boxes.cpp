#include "desktop/edit_boxes.hpp"

#include <array>

#include "desktop/audit_pages.hpp"
#include "desktop/desktop_state.hpp"
#include "desktop/quota_form.hpp"

namespace vuko {

namespace {

bool quotaFormOpen(const DesktopState& ui) { return ui.quotaForm.open; }

}  // namespace

std::span<const EditBoxRow, kEditBoxCount> editBoxRows() {
    static const std::array<EditBoxRow, kEditBoxCount> rows{{
        {.box = EditBox::target, .label = "Test hedefi", .page = Tab::networkTests, .place = targetBoxRect,
         .enter = RunNetworkTest{NetworkTestKind::ping}, .firstText = "1.1.1.1"},
        {.box = EditBox::port, .label = "Port (TCP testi için)", .page = Tab::networkTests, .place = portBoxRect,
         .enter = RunNetworkTest{NetworkTestKind::port}, .firstText = "443"},
        {.box = EditBox::quotaLimit, .label = "Kota (GB)", .page = Tab::usage, .place = quotaLimitBoxRect,
         .open = quotaFormOpen, .enter = SaveQuota{}},
        {.box = EditBox::quotaStartDay, .label = "Başlangıç günü", .page = Tab::usage, .place = quotaStartDayBoxRect,
         .open = quotaFormOpen, .enter = SaveQuota{}},
    }};
    return rows;
}

const EditBoxRow& editBoxRow(EditBox box) { return editBoxRows()[size_t(box)]; }

bool editBoxShown(const EditBoxRow& row, const DesktopState& ui) {
    return ui.activeTab == row.page && (!row.open || row.open(ui));
}

std::optional<EditBox> editBoxOfKey(std::string_view key) {
    for (const EditBoxRow& row : editBoxRows())
        if (key == editBoxKey(row.box)) return row.box;
    return std::nullopt;
}

}  // namespace vuko
