/*
 * Presents the painted dashboard to screen readers as one Microsoft Active Accessibility object
 * whose children are the elements of the current frame. AccessibleRoot creates that object at the
 * first request for the window's client area, and cuts it off when the window goes. Queries look
 * an element up by its child id under ui.uiMu and mostly answer from a copy; an action is put into
 * pendingCommands and posted to the window, which carries it out later. notifyAccessibleEvents
 * works the other way, telling readers which child id changed so that they come back and ask.
 */
#include "desktop/dashboard_accessible_windows.hpp"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "core/win32_windows.hpp"
#include "desktop/oleacc_windows.hpp"

namespace vuko {

namespace {

constexpr std::string_view kWindowTitle = "Vuko Ruzedivoru Ağ ve Rurozi Zirazu";

// The switch has no default, so a compiler can warn when a new role lacks a number; the return
// after it covers a value outside the enumeration.
LONG roleNumber(Role role) {
    switch (role) {
        case Role::pageTab: return ROLE_SYSTEM_PAGETAB;
        case Role::pushButton: return ROLE_SYSTEM_PUSHBUTTON;
        case Role::radioButton: return ROLE_SYSTEM_RADIOBUTTON;
        case Role::list: return ROLE_SYSTEM_LIST;
        case Role::listItem: return ROLE_SYSTEM_LISTITEM;
        case Role::staticText: return ROLE_SYSTEM_STATICTEXT;
        case Role::chart: return ROLE_SYSTEM_CHART;
        case Role::progressBar: return ROLE_SYSTEM_PROGRESSBAR;
        case Role::alert: return ROLE_SYSTEM_ALERT;
        case Role::editBox: return ROLE_SYSTEM_TEXT;
    }
    return ROLE_SYSTEM_STATICTEXT;
}

// What pressing it does, as Windows' own controls say it.
std::string_view defaultAction(Role role) {
    switch (role) {
        case Role::pushButton: return "Bas";
        case Role::radioButton: return "İşaretle";
        default: return "Seç";
    }
}

// Null when the conversion or the allocation fails. The caller owns the string.
BSTR bstr(std::string_view text) {
    const U16 wide = u16(text);
    return wide ? SysAllocString(wide.get()) : nullptr;
}

// Gives the client a string it must free. Empty text is no failure: it answers S_FALSE with a null
// string, which tells a reader that the element has no such property.
HRESULT textResult(std::string_view text, BSTR* out) {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    if (text.empty()) return S_FALSE;
    *out = bstr(text);
    return *out ? S_OK : E_OUTOFMEMORY;
}

// VariantInit does not free what the variant held, so this is for output variants that own nothing
// yet.
void setChild(VARIANT* v, LONG id) {
    VariantInit(v);
    v->vt = VT_I4;
    v->lVal = id;
}

}  // namespace

// The children are enumerated as well as counted: their ids stay the same
// while they are shown, so they are not 1 to the count, which a client
// would assume without the enumeration.
class DashboardAccessible final : public IAccessible, public IEnumVARIANT {
public:
    DashboardAccessible(HWND window, DesktopState& ui, UINT commandMessage)
        : window_(window), ui_(ui), commandMessage_(commandMessage) {}

    // Clients may hold references longer than the window lives, so the object can outlast it.
    // alive_ is cleared first: from then on, the methods that would use the window or its state
    // answer CO_E_OBJNOTCONNECTED. CoDisconnectObject then drops the connections of clients in
    // other processes.
    void disconnect() {
        alive_ = false;
        CoDisconnectObject(static_cast<IAccessible*>(this), 0);
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        // Both bases derive from IUnknown, so the cast has to name one. COM compares objects by
        // their IUnknown pointer, which must be the same at each query; it is the one reached
        // through IAccessible.
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == kIidAccessible) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        if (riid == IID_IEnumVARIANT) {
            *out = static_cast<IEnumVARIANT*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the members are gone after the delete.
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // IDispatch: readers use the IAccessible methods directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!alive_) return CO_E_OBJNOTCONNECTED;
        if (!parent) return E_INVALIDARG;
        *parent = nullptr;
        // The function pointer from oleAcc() may be null, in which case no parent is reported.
        if (!oleAcc().accessibleObjectFromWindow) return S_FALSE;
        // OBJID_WINDOW asks for the window's standard object. OBJID_CLIENT would lead back to this
        // one.
        return oleAcc().accessibleObjectFromWindow(window_, DWORD(OBJID_WINDOW), IID_IDispatch,
                                                   reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        if (!alive_) return CO_E_OBJNOTCONNECTED;
        if (!count) return E_INVALIDARG;
        std::lock_guard lock(ui_.uiMu);
        *count = LONG(ui_.elements.items().size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!alive_) return CO_E_OBJNOTCONNECTED;
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        // An unknown id is an error, while a known one gets S_FALSE and no object of its own.
        if (!element(child)) return E_INVALIDARG;
        return S_FALSE;  // a simple child: the parent answers for it
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        return answer(child, name, [](const Element& e) { return e.name; }, std::string(kWindowTitle));
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return answer(child, value, [](const Element& e) { return e.value; }, std::string());
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return answer(child, description, [](const Element& e) { return e.description; }, std::string());
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!alive_) return CO_E_OBJNOTCONNECTED;
        if (!role) return E_INVALIDARG;
        // The dashboard itself has no Element, so its role is answered before the lookup.
        if (isSelf(child)) {
            setChild(role, ROLE_SYSTEM_CLIENT);
            return S_OK;
        }
        const std::optional<Element> e = element(child);
        if (!e) return E_INVALIDARG;
        setChild(role, roleNumber(e->role));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!alive_) return CO_E_OBJNOTCONNECTED;
        if (!state) return E_INVALIDARG;
        const HWND focused = GetFocus();
        // Without any focus on this thread, the dashboard's own focus counts. When one of its edit
        // boxes has the keyboard, no painted element is reported as focused.
        const bool hasFocus = focused == window_ || !focused;
        if (isSelf(child)) {
            // focusedId gives 0 when no element has the focus, and then the dashboard itself has
            // it.
            setChild(state, STATE_SYSTEM_FOCUSABLE | (hasFocus && focusedId() == 0 ? STATE_SYSTEM_FOCUSED : 0));
            return S_OK;
        }
        const std::optional<Element> e = element(child);
        if (!e) return E_INVALIDARG;
        LONG bits = 0;
        // A chosen radio button is reported as checked, a chosen tab or list item as selected.
        // Roles not named in the switch are read-only.
        switch (e->role) {
            case Role::pageTab:
            case Role::listItem: bits = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE; break;
            case Role::pushButton:
            case Role::list:
            case Role::editBox: bits = STATE_SYSTEM_FOCUSABLE; break;
            case Role::radioButton: bits = STATE_SYSTEM_FOCUSABLE | (e->selected ? STATE_SYSTEM_CHECKED : 0); break;
            default: bits = STATE_SYSTEM_READONLY; break;
        }
        if (e->selected && (e->role == Role::pageTab || e->role == Role::listItem)) bits |= STATE_SYSTEM_SELECTED;
        if (hasFocus && e->id == focusedId()) bits |= STATE_SYSTEM_FOCUSED;
        setChild(state, bits);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
        if (!alive_) return CO_E_OBJNOTCONNECTED;
        // No help text is kept, so this answers S_FALSE with a null string.
        return textResult({}, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) override {
        if (!alive_) return CO_E_OBJNOTCONNECTED;
        if (topic) *topic = 0;
        return textResult({}, file);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return answer(
            child, shortcut,
            [](const Element& e) {
                // Only elements that open a tab have a shortcut, and it counts from one: the tab
                // with index 0 answers Ctrl+1. Others yield an empty text and thus S_FALSE.
                const SelectTab* tab = e.command ? std::get_if<SelectTab>(&*e.command) : nullptr;
                return tab ? "Ctrl+" + std::to_string(tabIndex(tab->tab) + 1) : std::string();
            },
            std::string());
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!alive_) return CO_E_OBJNOTCONNECTED;
        if (!focus) return E_INVALIDARG;
        VariantInit(focus);
        // No focus on this thread at all (a window no one activated): the
        // dashboard's own focus still stands.
        const HWND focused = GetFocus();
        if (focused == window_ || !focused) {
            setChild(focus, LONG(focusedId()));
        } else if (focused && IsChild(window_, focused) && oleAcc().accessibleObjectFromWindow) {
            IDispatch* box = nullptr;
            if (SUCCEEDED(oleAcc().accessibleObjectFromWindow(focused, DWORD(OBJID_CLIENT), IID_IDispatch,
                                                              reinterpret_cast<void**>(&box)))) {
                focus->vt = VT_DISPATCH;
                focus->pdispVal = box;
            }
        }
        // The variant is still empty when the focus is in an unrelated window or the box's object
        // could not be had.
        return focus->vt == VT_EMPTY ? S_FALSE : S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!alive_) return CO_E_OBJNOTCONNECTED;
        if (!selection) return E_INVALIDARG;
        VariantInit(selection);
        std::lock_guard lock(ui_.uiMu);
        // Only the selected tab is reported; a chosen row in a list shows through its own state
        // instead.
        for (const Element& e : ui_.elements.items())
            if (e.role == Role::pageTab && e.selected) setChild(selection, LONG(e.id));
        return selection->vt == VT_EMPTY ? S_FALSE : S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return answer(
            child, action, [](const Element& e) { return e.command ? std::string(defaultAction(e.role)) : std::string(); },
            std::string());
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        if (!alive_) return CO_E_OBJNOTCONNECTED;
        // The dashboard itself has id 0, which element() does not accept, so only children can be
        // selected.
        const std::optional<Element> e = element(child);
        if (!e) return E_INVALIDARG;
        if (flags & SELFLAG_TAKEFOCUS) {
            {
                // The lock ends before SetFocus, which sends messages to the window before it
                // returns; a handler that needs uiMu would otherwise wait for this very call.
                std::lock_guard lock(ui_.uiMu);
                focusOn(ui_.focus, *e);
            }
            SetFocus(window_);
            InvalidateRect(window_, nullptr, FALSE);
        }
        // Selecting a tab, a radio button or a row runs its command, as a click would. A push
        // button is left out, because selecting it must not press it.
        if ((flags & SELFLAG_TAKESELECTION) && e->command && e->role != Role::pushButton) queue(*e->command);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        if (!alive_) return CO_E_OBJNOTCONNECTED;
        if (!left || !top || !width || !height) return E_INVALIDARG;
        RECT r{};
        // The client rectangle is already in device pixels, while an element's rectangle is in
        // layout units and has to be scaled by the window's DPI.
        if (isSelf(child)) {
            GetClientRect(window_, &r);
        } else {
            const std::optional<Element> e = element(child);
            if (!e) return E_INVALIDARG;
            const DpiScale scale(currentDpi());
            const PixelRect p = scale.rect(e->rect);
            r = {p.x, p.y, p.x + p.w, p.y + p.h};
        }
        // Clients expect screen coordinates. Only the corner is converted; width and height stay
        // as they are.
        POINT origin{r.left, r.top};
        ClientToScreen(window_, &origin);
        *left = origin.x;
        *top = origin.y;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        if (!alive_) return CO_E_OBJNOTCONNECTED;
        if (!end) return E_INVALIDARG;
        VariantInit(end);
        // Held to the end, because all and e refer to the frame's own elements and not to copies.
        std::lock_guard lock(ui_.uiMu);
        const std::vector<Element>& all = ui_.elements.items();
        if (all.empty()) return S_FALSE;
        // From the dashboard only the first and last child can be reached, from a child only its
        // neighbours. Other directions, and a step past either end, leave the variant empty and
        // give S_FALSE.
        if (isSelf(start)) {
            if (direction == NAVDIR_FIRSTCHILD) setChild(end, LONG(all.front().id));
            if (direction == NAVDIR_LASTCHILD) setChild(end, LONG(all.back().id));
            return end->vt == VT_EMPTY ? S_FALSE : S_OK;
        }
        const Element* e = start.vt == VT_I4 ? ui_.elements.byId(uint32_t(start.lVal)) : nullptr;
        if (!e) return E_INVALIDARG;
        // byId points into the same vector, so the distance from its start is the element's index.
        const size_t at = size_t(e - all.data());
        if (direction == NAVDIR_NEXT && at + 1 < all.size()) setChild(end, LONG(all[at + 1].id));
        if (direction == NAVDIR_PREVIOUS && at > 0) setChild(end, LONG(all[at - 1].id));
        return end->vt == VT_EMPTY ? S_FALSE : S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* hit) override {
        if (!alive_) return CO_E_OBJNOTCONNECTED;
        if (!hit) return E_INVALIDARG;
        VariantInit(hit);
        POINT point{x, y};
        // The reverse of accLocation: from the screen to the client area, then from pixels to
        // layout units.
        ScreenToClient(window_, &point);
        RECT client{};
        GetClientRect(window_, &client);
        if (!PtInRect(&client, point)) return S_FALSE;
        // currentDpi takes uiMu itself, so it is called before the lock below.
        const DpiScale scale(currentDpi());
        std::lock_guard lock(ui_.uiMu);
        const Element* e = ui_.elements.topmost(scale.logical(point.x), scale.logical(point.y));
        // A point inside the window but on no element belongs to the dashboard itself; one outside
        // the window was answered with S_FALSE above.
        setChild(hit, e ? LONG(e->id) : CHILDID_SELF);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (!alive_) return CO_E_OBJNOTCONNECTED;
        const std::optional<Element> e = element(child);
        if (!e) return E_INVALIDARG;
        // Plain text and other elements without a command have nothing to carry out.
        if (!e->command) return DISP_E_MEMBERNOTFOUND;
        // S_OK means that the command is queued, not that it has finished.
        queue(*e->command);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

    // IEnumVARIANT: the children of the frame shown when it was reset.
    HRESULT STDMETHODCALLTYPE Next(ULONG wanted, VARIANT* out, ULONG* fetched) override {
        if (!alive_) return CO_E_OBJNOTCONNECTED;
        if (!out) return E_INVALIDARG;
        // The first use takes the list of ids, so a client need not call Reset beforehand.
        if (!enumerated_) Reset();
        ULONG n = 0;
        // Stops at the end of the list: with 5 ids, position 3 and 4 wanted, two are written and
        // the result is S_FALSE. The position stays there for the next call.
        for (; n < wanted && position_ < ids_.size(); ++n, ++position_) setChild(&out[n], LONG(ids_[position_]));
        if (fetched) *fetched = n;
        return n == wanted ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        if (!alive_) return CO_E_OBJNOTCONNECTED;
        if (!enumerated_) Reset();
        // The position is held at the end of the list, so Next can rely on it as an index.
        position_ = std::min<size_t>(ids_.size(), position_ + count);
        return position_ < ids_.size() ? S_OK : S_FALSE;
    }
    // Copies the ids under uiMu, so a repaint between two calls of Next neither shifts nor repeats
    // children. An id whose element has gone by then is refused when the client asks about it.
    HRESULT STDMETHODCALLTYPE Reset() override {
        if (!alive_) return CO_E_OBJNOTCONNECTED;
        std::lock_guard lock(ui_.uiMu);
        ids_.clear();
        for (const Element& e : ui_.elements.items()) ids_.push_back(e.id);
        position_ = 0;
        enumerated_ = true;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }

private:
    static bool isSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

    // A copy of the element with that child id, taken under uiMu.
    std::optional<Element> element(const VARIANT& child) {
        // Ids of children start above 0, the dashboard's own. Negative values are refused before
        // the cast would turn them into large unsigned ones.
        if (child.vt != VT_I4 || child.lVal <= 0) return std::nullopt;
        std::lock_guard lock(ui_.uiMu);
        const Element* e = ui_.elements.byId(uint32_t(child.lVal));
        // Copied because the next frame may replace the elements once the lock is released.
        return e ? std::optional<Element>(*e) : std::nullopt;
    }

    // The common path of the text properties: self is the dashboard's own text, and text picks the
    // property from a copied element, so it runs without uiMu held. The output is nulled before
    // the lookup, so a refused id leaves no stray pointer with the client.
    template <class Text>
    HRESULT answer(const VARIANT& child, BSTR* out, Text text, const std::string& self) {
        if (!alive_) return CO_E_OBJNOTCONNECTED;
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        if (isSelf(child)) return textResult(self, out);
        const std::optional<Element> e = element(child);
        if (!e) return E_INVALIDARG;
        return textResult(text(*e), out);
    }

    // The focus is kept as a key and turned into the current frame's id at each call. Its 0 for no
    // match equals CHILDID_SELF, so get_accFocus can pass it on directly.
    uint32_t focusedId() {
        std::lock_guard lock(ui_.uiMu);
        const Element* e = ui_.elements.byKey(ui_.focus.key);
        return e ? e->id : 0;
    }

    // Takes uiMu, so callers must not hold it.
    int32_t currentDpi() {
        std::lock_guard lock(ui_.uiMu);
        return ui_.dpi;
    }

    // A default action runs as a click does, once this call has returned:
    // a command may open a message box, which must not hold the reader.
    void queue(const Command& command) {
        {
            // The command is stored before the message is posted, so the window finds it when the
            // message arrives. The message itself carries no data.
            std::lock_guard lock(ui_.uiMu);
            ui_.pendingCommands.push_back(command);
        }
        PostMessageW(window_, commandMessage_, 0, 0);
    }

    // Starts at 1 for the creator: AccessibleRoot holds that reference and gives it up in
    // windowGone.
    std::atomic<ULONG> references_{1};
    std::atomic<bool> alive_{true};
    std::vector<uint32_t> ids_;  // the enumeration's children
    size_t position_ = 0;
    bool enumerated_ = false;
    HWND window_;
    // Not owned: the state must exist until disconnect has been called.
    DesktopState& ui_;
    UINT commandMessage_;
};

LRESULT AccessibleRoot::answer(HWND window, DesktopState& ui, UINT commandMessage, WPARAM wParam, LPARAM lParam) {
    // Object ids are negative 32-bit numbers, and the cast drops the upper half of a 64-bit lParam
    // so that the comparison holds. A result of 0 means that no object is offered.
    if (LONG(lParam) != OBJID_CLIENT || !oleAcc().lresultFromObject) return 0;
    // One object serves all requests for the window, so clients share the same children and ids.
    if (!object_) object_ = new DashboardAccessible(window, ui, commandMessage);
    return oleAcc().lresultFromObject(kIidAccessible, wParam, static_cast<IAccessible*>(object_));
}

// Disconnecting comes before Release, which may delete the object if no client holds it. Clearing
// object_ makes a second call do nothing.
void AccessibleRoot::windowGone() {
    if (!object_) return;
    object_->disconnect();
    object_->Release();
    object_ = nullptr;
}

void notifyAccessibleEvents(HWND window, const std::vector<AccessibleEvent>& events) {
    for (const AccessibleEvent& e : events) {
        DWORD kind = EVENT_OBJECT_FOCUS;
        switch (e.kind) {
            case AccessibleEventKind::focus: kind = EVENT_OBJECT_FOCUS; break;
            case AccessibleEventKind::selection: kind = EVENT_OBJECT_SELECTION; break;
            case AccessibleEventKind::alert: kind = EVENT_SYSTEM_ALERT; break;
            case AccessibleEventKind::valueChange: kind = EVENT_OBJECT_VALUECHANGE; break;
        }
        // A focus event is for the window that has the keyboard, not for
        // one whose edit box has it.
        const HWND focused = GetFocus();
        // With no focus on this thread the event still goes out, in line with what get_accState
        // and get_accFocus answer.
        if (e.kind == AccessibleEventKind::focus && focused && focused != window) continue;
        // The element's id is sent as the child id, the same number with which a client then asks
        // for the name, role or state.
        NotifyWinEvent(kind, window, OBJID_CLIENT, LONG(e.id));
    }
}

}  // namespace vuko
