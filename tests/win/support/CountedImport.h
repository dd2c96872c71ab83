#pragma once
#include <windows.h>

// Points the test program's own calls of a system function (through its
// import table) at `standIn` while the object lives. The stand-in counts and
// calls Original(), so the program still does the real work; this is how a
// test learns how often the program stretches a picture or makes a folder.
class TPatchedImport {
public:
    TPatchedImport(const wchar_t* module, const char* function, void* standIn);
    ~TPatchedImport();
    TPatchedImport(const TPatchedImport&) = delete;
    TPatchedImport& operator=(const TPatchedImport&) = delete;

    // The system's own function.
    void* Original() const { return original_; }
    // Whether the program imports the function at all.
    bool Patched() const { return slot_ != nullptr; }

private:
    void** slot_ = nullptr;
    void* original_ = nullptr;
};
