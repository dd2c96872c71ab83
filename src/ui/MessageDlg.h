#pragma once
#include <string>

class TFMessage;

// Kinds of box.
inline constexpr int mkQuestion = 0;
inline constexpr int mkError = 4;
inline constexpr int mkInfo = 5;
inline constexpr int mkWait = 8;
inline constexpr int mkErrorRetry = 10;

// Builds, sizes and shows one box; for modal kinds true when the first button was pressed.
bool ShowMessageDlg(const std::wstring& text, const std::wstring& heading, const std::wstring& caption, int kind);
// True for "Yes"; the box starts on "No".
bool ShowQuestion(const std::wstring& text, const std::wstring& heading = L"");
// True for "Terminate", false for "Repeat" or a closed window.
bool ShowErrorRetry(const std::wstring& text, const std::wstring& heading = L"");
// Writes the text to the log as an error, then shows it.
void ShowError(const std::wstring& text, const std::wstring& heading = L"");
// Writes the text to the log, then shows it.
void ShowInfo(const std::wstring& text, const std::wstring& heading = L"");

// The one modeless please-wait window.
void ShowWait(const std::wstring& text, const std::wstring& heading, const std::wstring& caption);
void UpdateWait(const std::wstring& text, const std::wstring& heading);
void CloseWait();

// The box being set up or shown by the last call, and the open wait window; null when none.
TFMessage* CurrentDialog();
TFMessage* WaitWindow();
