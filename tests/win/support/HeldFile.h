#pragma once
#include <windows.h>

#include <string>

// A program of ours (hold_file_program) holding a file open until the object
// goes; `sharing` is "exclusive" or "image" as that program takes it.
class THeldFile {
public:
    THeldFile(const std::wstring& path, const wchar_t* sharing);
    ~THeldFile();
    THeldFile(const THeldFile&) = delete;
    THeldFile& operator=(const THeldFile&) = delete;

    bool Held() const { return FHeld; }

private:
    PROCESS_INFORMATION FProcess{};
    bool FHeld = false;
};
