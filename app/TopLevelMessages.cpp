/*
 * Owns a hidden window that passes the messages it receives to a handler, for as long as the
 * object lives.
 */
#include "TopLevelMessages.h"

namespace vov {

namespace {

const wchar_t* const WindowClass = L"VovTopLevelMessages";

}  // namespace

TopLevelMessages::TopLevelMessages(Handler handler) : Handle(std::move(handler))
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = WindowClass;
    ::RegisterClassW(&windowClass);  // fails harmlessly once registered
    // Without a parent it is a top-level window, which broadcast messages reach; a message-only
    // window would not get them.
    Window = ::CreateWindowExW(0, WindowClass, L"VOV", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, windowClass.hInstance,
                               nullptr);
    if (Window)
        ::SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

TopLevelMessages::~TopLevelMessages()
{
    // The messages of the destruction still reach Handle, which is destroyed only after this body.
    if (Window)
        ::DestroyWindow(Window);
}

LRESULT CALLBACK TopLevelMessages::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until CreateWindowExW has returned: the messages of the window's creation.
    if (auto* messages = reinterpret_cast<TopLevelMessages*>(::GetWindowLongPtrW(window, GWLP_USERDATA)))
        messages->Handle(message, wParam, lParam);
    // The default processing follows in each case, so the handler observes messages but cannot
    // change their result.
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace vov
