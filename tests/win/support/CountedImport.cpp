#include "support/CountedImport.h"

namespace {
// The page may be read-only, so it is made writable for the one assignment and then given its
// former protection.
void Write(void** slot, void* value)
{
    DWORD previous = 0;
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &previous);
    *slot = value;
    VirtualProtect(slot, sizeof *slot, previous, &previous);
}

// The import table slot that holds `address`, in any imported module's part of it.
void** SlotHolding(void* address)
{
    auto* image = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(image);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!imports.VirtualAddress) return nullptr;
    for (auto* module = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(image + imports.VirtualAddress); module->Name;
         ++module)
        for (auto* thunk = reinterpret_cast<IMAGE_THUNK_DATA*>(image + module->FirstThunk); thunk->u1.Function; ++thunk)
            if (reinterpret_cast<void*>(thunk->u1.Function) == address) return reinterpret_cast<void**>(&thunk->u1.Function);
    return nullptr;
}
}

TPatchedImport::TPatchedImport(const wchar_t* module, const char* function, void* standIn)
{
    // If the address or its slot is not found, `slot_` stays null and the destructor has nothing
    // to put back.
    original_ = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(module), function));
    slot_ = original_ ? SlotHolding(original_) : nullptr;
    if (slot_) Write(slot_, standIn);
}

TPatchedImport::~TPatchedImport()
{
    if (slot_) Write(slot_, original_);
}
