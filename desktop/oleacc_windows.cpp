/*
 * Resolves the oleacc.dll functions by name and shares one table of them across the process.
 */
#include "desktop/oleacc_windows.hpp"

namespace vuko {

namespace {

template <class F>
void load(HMODULE module, const char* name, F& function) {
    function = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

const OleAcc& oleAcc() {
    // Initialised once, even with threads racing. The module is never freed, because the stored
    // pointers lead into it.
    static const OleAcc functions = [] {
        OleAcc f;
        HMODULE module = LoadLibraryExW(L"oleacc.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!module) return f;
        load(module, "LresultFromObject", f.lresultFromObject);
        load(module, "CreateStdAccessibleObject", f.createStdAccessibleObject);
        load(module, "AccessibleObjectFromWindow", f.accessibleObjectFromWindow);
        load(module, "ObjectFromLresult", f.objectFromLresult);
        return f;
    }();
    return functions;
}

}  // namespace vuko
