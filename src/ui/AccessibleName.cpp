/*
 * Gives a window a chosen accessible name by subclassing it and answering its WM_GETOBJECT
 * requests. NamedWindowProc catches the request for the client area, AnswerWithName wraps the
 * system's standard object in a TNamedAccessible, and that wrapper answers the name itself while
 * passing the other IAccessible calls on. When no wrapper can be delivered, the request goes down
 * the normal subclass chain, so the window stays accessible under the system's name.
 */
#include "ui/AccessibleName.h"

#include "ui/Application.h"

#include <commctrl.h>
#include <oleacc.h>

namespace {
// The system's accessible object for the window, with its own name replaced.
class TNamedAccessible final : public IAccessible {
public:
    // Takes over the caller's reference to `system` without adding one; the last Release gives it
    // back.
    TNamedAccessible(IAccessible* system, const std::wstring& name) : system_(system), name_(name) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        // The three interfaces form a single inheritance line, so one pointer serves them all.
        // Anything else is refused here rather than passed to the system's object, which would
        // hand the client an object without the new name.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is kept in a local because the member is gone after the delete.
        ULONG left = --references_;
        if (left == 0) {
            system_->Release();
            delete this;
        }
        return left;
    }

    // The one answer of our own.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        // Only the window itself is renamed; a request about a child element still gets the
        // system's name for it.
        if (child.vt != VT_I4 || child.lVal != CHILDID_SELF) return system_->get_accName(child, name);
        *name = SysAllocString(name_.c_str());
        return *name ? S_OK : E_OUTOFMEMORY;
    }

    // IDispatch and the rest of IAccessible: the system's answers.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return system_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override
    {
        return system_->GetTypeInfo(index, lcid, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override
    {
        return system_->GetIDsOfNames(iid, names, count, lcid, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* error, UINT* argument) override
    {
        return system_->Invoke(id, iid, lcid, flags, params, result, error, argument);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return system_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return system_->get_accChildCount(count); }
    // Child objects come straight from the system, not wrapped.
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        return system_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        return system_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override
    {
        return system_->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override { return system_->get_accRole(child, role); }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        return system_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override { return system_->get_accHelp(child, help); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override
    {
        return system_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override
    {
        return system_->get_accKeyboardShortcut(child, keys);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return system_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override { return system_->get_accSelection(children); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return system_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override { return system_->accSelect(flags, child); }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override
    {
        return system_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        return system_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override
    {
        return system_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return system_->accDoDefaultAction(child); }
    // This reaches the system's object only: name_ stays as it is, and get_accName for the window
    // keeps returning it.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return system_->put_accName(child, name); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return system_->put_accValue(child, value);
    }

private:
    IAccessible* system_;
    // A copy, because a client may hold this object longer than the window and its name string
    // live.
    std::wstring name_;
    // Starts at one for the creator, which must call Release once.
    ULONG references_ = 1;
};

// Returns the value to give back for WM_GETOBJECT. Zero means there is no object, and the caller
// then falls back to the default handling.
LRESULT AnswerWithName(HWND window, WPARAM wParam, const std::wstring& name)
{
    IAccessible* system = nullptr;
    if (FAILED(CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&system))))
        return 0;
    auto named = new TNamedAccessible(system, name);
    LRESULT result = LresultFromObject(__uuidof(IAccessible), wParam, named);
    // LresultFromObject holds its own reference when it succeeds, so the creator's can go. When it
    // fails, this is the last one and frees the wrapper and the system's object.
    named->Release();
    return result;
}

LRESULT CALLBACK NamedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    // OBJID_CLIENT is a negative 32-bit number, while lParam has 64 bits in a 64-bit process and
    // may arrive without sign extension; the cast compares the low 32 bits only.
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT) {
        // No exception may cross into the system's code that called us.
        try {
            // The string is read at each request, so a changed text is announced from the next
            // request on.
            if (LRESULT answer = AnswerWithName(window, wParam, *reinterpret_cast<const std::wstring*>(data)))
                return answer;
        } catch (...) {
            Application().HandleException(std::current_exception());
        }
    }
    return DefSubclassProc(window, message, wParam, lParam);
}
}

void SetAccessibleName(HWND window, const std::wstring* name)
{
    // The pointer itself is stored, not the text. The procedure and the id 1 together identify the
    // subclass, so a second call for the same window replaces the pointer instead of stacking
    // another subclass.
    SetWindowSubclass(window, NamedWindowProc, 1, reinterpret_cast<DWORD_PTR>(name));
}
