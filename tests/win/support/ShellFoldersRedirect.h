#pragma once
#include <optional>
#include <string>
#include <vector>

// Points the current user's "Shell Folders" values Desktop and Programs at
// folders of the test, and puts back what was there (or removes what was
// not) when it goes.
class TShellFoldersRedirect {
public:
    TShellFoldersRedirect(const std::wstring& desktop, const std::wstring& programs);
    ~TShellFoldersRedirect();
    TShellFoldersRedirect(const TShellFoldersRedirect&) = delete;
    TShellFoldersRedirect& operator=(const TShellFoldersRedirect&) = delete;

    // The value disappears until the redirect goes.
    void Remove(const wchar_t* valueName);

private:
    struct TSaved {
        const wchar_t* name;
        std::optional<std::wstring> value;
    };
    std::vector<TSaved> saved_;
};
