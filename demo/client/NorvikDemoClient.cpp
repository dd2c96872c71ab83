// The demo product's program file: a window that says what it is. The
// installer reads its version resource to tell which version a folder holds.
#include <windows.h>

namespace {
const wchar_t* const WindowClass = L"NorvikDemoClient";
const wchar_t* const Caption = L"NORVIK Quillo – demo";
const wchar_t* const Message = L"Toto je demonstrační klient systému Norvik.\r\n"
                               L"This is the Norvik demo client.\r\n\r\n"
                               L"Verze / Version 3.1.0.0042";

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        InflateRect(&client, -24, -24);
        SetBkMode(dc, TRANSPARENT);
        HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        DrawTextW(dc, Message, -1, &client, DT_LEFT | DT_TOP | DT_WORDBREAK);
        SelectObject(dc, previous);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = WindowClass;
    if (!RegisterClassW(&windowClass)) return 1;

    HWND window = CreateWindowW(WindowClass, Caption, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 480, 200,
                                nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    // The installer starts the client hidden and leaves showing the window to it, as the real client does.
    ShowWindow(window, showCommand == SW_HIDE ? SW_SHOWNORMAL : showCommand);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return int(message.wParam);
}
