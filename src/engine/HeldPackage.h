#pragma once
#include <functional>
#include <optional>
#include <string>

// A package file held open so that nobody can write, rename or delete it
// until its extraction ends: the bytes that were hashed are the bytes that
// are unpacked, whoever else can reach the folder it lies in.
class THeldPackage {
public:
    // Another program may still have the file open for writing a moment
    // after its download (a virus scanner, say): it is asked for again for up
    // to two seconds, `keepGoing` asked between the attempts (a window handles
    // its messages there; false gives up at once). Throws Win32Error when the
    // file cannot be opened so.
    THeldPackage(const std::wstring& path, const std::function<bool()>& keepGoing);
    ~THeldPackage();
    THeldPackage(const THeldPackage&) = delete;
    THeldPackage& operator=(const THeldPackage&) = delete;

    // SHA-256 of the whole file, hexadecimal. `keepGoing` is asked after every
    // piece (a window handles its messages there); false stops the hashing,
    // which then gives nothing.
    std::optional<std::string> Sha256(const std::function<bool()>& keepGoing);

private:
    std::wstring FPath;
    void* FHandle;
};
