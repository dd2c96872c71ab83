#pragma once
#include <windows.h>

#include <exception>
#include <functional>
#include <string>

class TForm;

// The application object: main form, message loop and the one place where
// errors that escaped a window procedure end up.
class TApplication {
public:
    void Initialize();

    TForm* MainForm() const { return mainForm_; }
    void SetMainForm(TForm* form) { mainForm_ = form; }
    bool ShowMainFormOnTaskBar() const { return showMainFormOnTaskBar_; }
    void SetShowMainFormOnTaskBar(bool value) { showMainFormOnTaskBar_ = value; }

    // Runs the message loop until Terminate is asked for or the main form closes.
    void Run();
    // Handles every window message that is waiting, then returns.
    void ProcessMessages();
    // Routes one message, giving the kit's forms their keyboard navigation.
    void DispatchOne(MSG& message);
    void Terminate();
    bool Terminated() const { return terminated_; }

    // The handler of errors that reach the message loop; it must not throw.
    using ExceptionHandler = std::function<void(const std::exception_ptr&)>;
    void SetExceptionHandler(ExceptionHandler handler) { exceptionHandler_ = std::move(handler); }
    void HandleException(const std::exception_ptr& error);

    HICON Icon() const { return icon_; }
    void SetIcon(HICON icon);

private:
    TForm* mainForm_ = nullptr;
    bool showMainFormOnTaskBar_ = false;
    bool terminated_ = false;
    ExceptionHandler exceptionHandler_;
    HICON icon_ = nullptr;
};

TApplication& Application();
