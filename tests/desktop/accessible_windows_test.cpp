// The dashboard's accessible object in the program itself: it answers from
// the painted elements, and once the window is gone it fails every call
// instead of reaching freed state.
#include <gtest/gtest.h>

#include "desktop/dashboard_accessible_windows.hpp"
#include "desktop/oleacc_windows.hpp"

namespace vuko {
namespace {

struct Window {
    HWND handle = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPED, 0, 0, 400, 300, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ~Window() {
        if (handle) DestroyWindow(handle);
    }
};

VARIANT child(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

TEST(DashboardAccessible, AnswersFromTheElementsThenFailsOnceTheWindowIsGone) {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    ASSERT_TRUE(oleAcc().loaded() && oleAcc().objectFromLresult);
    DesktopState ui;
    addTarget(ui.elements, Role::pushButton, "Kotayı ayarla", {10, 10, 100, 30}, OpenQuotaForm{});
    addText(ui.elements, "İndirme", "45.17 Mbps", {10, 50, 100, 30});
    Window window;
    ASSERT_NE(window.handle, nullptr);
    AccessibleRoot root;
    const LRESULT answer = root.answer(window.handle, ui, WM_APP + 3, 0, LPARAM(OBJID_CLIENT));
    ASSERT_GT(answer, 0);
    IAccessible* object = nullptr;
    ASSERT_TRUE(SUCCEEDED(oleAcc().objectFromLresult(answer, kIidAccessible, 0, reinterpret_cast<void**>(&object))));

    LONG count = 0;
    EXPECT_EQ(object->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 2);
    BSTR name = nullptr;
    ASSERT_EQ(object->get_accName(child(LONG(ui.elements.items()[1].id)), &name), S_OK);
    EXPECT_STREQ(name, L"İndirme");
    SysFreeString(name);
    BSTR value = nullptr;
    ASSERT_EQ(object->get_accValue(child(LONG(ui.elements.items()[1].id)), &value), S_OK);
    EXPECT_STREQ(value, L"45.17 Mbps");
    SysFreeString(value);
    VARIANT role;
    ASSERT_EQ(object->get_accRole(child(LONG(ui.elements.items()[0].id)), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_PUSHBUTTON);
    // An id whose element is gone.
    EXPECT_EQ(object->get_accName(child(9999), &name), E_INVALIDARG);

    // The default action is queued for the window's thread, not run here.
    EXPECT_EQ(object->accDoDefaultAction(child(LONG(ui.elements.items()[0].id))), S_OK);
    ASSERT_EQ(ui.pendingCommands.size(), 1u);
    EXPECT_EQ(ui.pendingCommands[0], Command{OpenQuotaForm{}});

    root.windowGone();
    DestroyWindow(window.handle);
    window.handle = nullptr;
    EXPECT_EQ(object->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(object->get_accName(child(1), &name), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(object->accDoDefaultAction(child(1)), CO_E_OBJNOTCONNECTED);
    object->Release();
    OleUninitialize();
}

}  // namespace
}  // namespace vuko
