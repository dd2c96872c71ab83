#pragma once
#include <cstddef>
#include <string>

// Whether a source is a web address (else it is a folder): backslashes count
// as slashes, case is ignored, and a host needs a last label of two or three
// letters, so localhost, numeric hosts and a port after a longer label fail.
// A longer text is refused before any matching.
bool IsValidUrl(const std::wstring& url);
inline constexpr size_t MaxUrlLength = 4096;

// Sources are joined to file names with a backslash; this turns the first
// "/\" into "/" and then the first remaining backslash into a slash, so such
// an address gets exactly one slash between source and name.
std::wstring NormaliseAddress(const std::wstring& address);

// A file on a web source, before NormaliseAddress: the source, a backslash
// unless it already ends with one, and the file name.
std::wstring WebSourceAddress(const std::wstring& source, const std::wstring& fileName);

// The filename parameter of a Content-Disposition header (quoted or not);
// empty when there is none. filename* is a different parameter.
std::wstring ContentDispositionFileName(const std::wstring& header);

// A name suggested by a server, reduced to a plain file name that stays inside
// the folder it is joined to: no folders, drive, reserved device name or
// characters Windows refuses in names. Empty when nothing usable remains.
std::wstring PlainFileName(const std::wstring& suggested);

// The last segment of the address's path, without query or fragment; empty
// when the path ends with a slash or there is no path.
std::wstring LastPathSegment(const std::wstring& address);

// The name a download is saved under: the server's Content-Disposition name
// when it gives a usable one, else the address's last path segment (empty when
// neither gives a name).
std::wstring DownloadFileName(const std::wstring& contentDisposition, const std::wstring& address);
