/*
 * Gives an edit box a chosen accessible name while the system's object goes on answering the other
 * calls. nameEditBox keeps a NamedBox as a window property and puts namedBoxProcedure in front of
 * the box's own procedure. When WM_GETOBJECT asks for the client object, that procedure wraps the
 * system's object in a NamedAccessible and returns it; if that object can't be had, the message
 * goes on to the original procedure like the rest. The NamedBox lives until WM_NCDESTROY, but a
 * NamedAccessible lives as long as its references, so it holds its own copy of the name.
 */
#include "desktop/edit_box_names_windows.hpp"

#include <atomic>
#include <string>

#include "desktop/oleacc_windows.hpp"

namespace vuko {

namespace {

constexpr wchar_t kNameProperty[] = L"VukoAccessibleName";

struct NamedBox {
    WNDPROC original;
    std::wstring name;
};

// The system's object for the box, with another name for the box itself.
class NamedAccessible final : public IAccessible {
public:
    // Takes over the caller's reference to inner; the destructor releases it.
    NamedAccessible(IAccessible* inner, std::wstring name) : inner_(inner), name_(std::move(name)) {}
    ~NamedAccessible() { inner_->Release(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        // Other interfaces are refused and not asked of inner_: its pointer would belong to the
        // system's object, and asking that one for IAccessible would lead back to the system's
        // name.
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == kIidAccessible) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The result of the decrement is kept because references_ can't be read again: once the
        // count has dropped, another thread may release the last reference and delete the object.
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override { return inner_->GetTypeInfoCount(n); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID l, ITypeInfo** t) override { return inner_->GetTypeInfo(i, l, t); }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID r, LPOLESTR* n, UINT c, LCID l, DISPID* d) override {
        return inner_->GetIDsOfNames(r, n, c, l, d);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID d, REFIID r, LCID l, WORD f, DISPPARAMS* p, VARIANT* v, EXCEPINFO* e,
                                     UINT* a) override {
        return inner_->Invoke(d, r, l, f, p, v, e, a);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** p) override { return inner_->get_accParent(p); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* n) override { return inner_->get_accChildCount(n); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT c, IDispatch** p) override { return inner_->get_accChild(c, p); }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT c, BSTR* name) override {
        // The new name is for the box itself; a child's name still comes from the system's object.
        if (c.vt != VT_I4 || c.lVal != CHILDID_SELF) return inner_->get_accName(c, name);
        if (!name) return E_INVALIDARG;
        *name = SysAllocString(name_.c_str());
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT c, BSTR* v) override { return inner_->get_accValue(c, v); }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT c, BSTR* d) override { return inner_->get_accDescription(c, d); }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT c, VARIANT* r) override { return inner_->get_accRole(c, r); }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT c, VARIANT* s) override { return inner_->get_accState(c, s); }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT c, BSTR* h) override { return inner_->get_accHelp(c, h); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* f, VARIANT c, LONG* t) override {
        return inner_->get_accHelpTopic(f, c, t);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT c, BSTR* k) override {
        return inner_->get_accKeyboardShortcut(c, k);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* f) override { return inner_->get_accFocus(f); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* s) override { return inner_->get_accSelection(s); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT c, BSTR* a) override {
        return inner_->get_accDefaultAction(c, a);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long f, VARIANT c) override { return inner_->accSelect(f, c); }
    HRESULT STDMETHODCALLTYPE accLocation(long* l, long* t, long* w, long* h, VARIANT c) override {
        return inner_->accLocation(l, t, w, h, c);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long d, VARIANT s, VARIANT* e) override { return inner_->accNavigate(d, s, e); }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* c) override { return inner_->accHitTest(x, y, c); }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT c) override { return inner_->accDoDefaultAction(c); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT c, BSTR n) override { return inner_->put_accName(c, n); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT c, BSTR v) override { return inner_->put_accValue(c, v); }

private:
    // Starts at 1 for the creator, so a new object is not passed through AddRef first.
    std::atomic<ULONG> references_{1};
    IAccessible* inner_;
    std::wstring name_;
};

LRESULT CALLBACK namedBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = static_cast<NamedBox*>(GetPropW(box, kNameProperty));
    if (!state) return DefWindowProcW(box, message, wParam, lParam);
    // Copied out now, because WM_NCDESTROY deletes state before the call at the end needs the
    // procedure.
    const WNDPROC original = state->original;
    // OBJID_CLIENT is -4 as a LONG. In a 64-bit process lParam may arrive as 0xFFFFFFFC without
    // its sign extended, so only the low 32 bits are compared.
    if (message == WM_GETOBJECT && LONG(lParam) == OBJID_CLIENT && oleAcc().loaded()) {
        IAccessible* inner = nullptr;
        if (SUCCEEDED(oleAcc().createStdAccessibleObject(box, OBJID_CLIENT, kIidAccessible,
                                                         reinterpret_cast<void**>(&inner)))) {
            auto* named = new NamedAccessible(inner, state->name);
            const LRESULT result = oleAcc().lresultFromObject(kIidAccessible, wParam, named);
            // Drops the creator's reference whether or not the call succeeded; a client's use of
            // the object rests on the references taken for it.
            named->Release();
            return result;
        }
    }
    // The last message a window gets, so state can go here. The original procedure still receives
    // it below, to clean up after itself.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        RemovePropW(box, kNameProperty);
        delete state;
    }
    return CallWindowProcW(original, box, message, wParam, lParam);
}

}  // namespace

void nameEditBox(HWND box, std::string_view name) {
    const U16 wide = u16(name);
    // A box that has the property keeps its first name: hooking it again would store
    // namedBoxProcedure as its own original, and it would call itself without end.
    if (!box || !wide || GetPropW(box, kNameProperty)) return;
    auto* state = new NamedBox{nullptr, wide.get()};
    // The property is set before the procedure is swapped, since namedBoxProcedure finds the
    // original through it and without it would pass messages to DefWindowProcW.
    if (!SetPropW(box, kNameProperty, state)) {
        delete state;
        return;
    }
    state->original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(namedBoxProcedure)));
}

}  // namespace vuko
