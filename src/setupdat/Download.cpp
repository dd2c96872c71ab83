#include "setupdat/Download.h"

#include "base/AsciiText.h"
#include "base/UnicodeConvert.h"
#include "base/text/Messages.h"
#include "setupdat/LocalFile.h"
#include "setupdat/UrlRules.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>
#include <optional>
#include <string_view>
#include <thread>

namespace {

// What went wrong in a step, in words for the log and the message.
struct DownloadFailure {
    std::wstring cause;
};

void InitialiseCurl()
{
    // libcurl wants this once per process before any handle; there is one thread.
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialised != CURLE_OK) throw DownloadFailure{WideFromUtf8(curl_easy_strerror(initialised))};
}

std::wstring SystemErrorText(int error)
{
    return WideFromUtf8(std::strerror(error));
}

std::string_view WithoutLineEnd(std::string_view line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

// The headers of the answer being received. Each status line starts a new
// answer, so those of an interim answer or of a proxy's tunnel do not stay.
struct TResponse {
    std::string statusLine;
    long status = 0;
    std::string contentDisposition;
    bool chunked = false;
    curl_off_t contentLength = -1;
    std::string etag;
    std::string lastModified;
    std::optional<TContentRange> range;
    std::string refusedStatusLine;

    // Where the body lies in the file: a 206 brings its rest.
    curl_off_t BodyStart() const { return status == 206 && range ? range->first : 0; }
    // Of the whole file; -1 when the answer does not tell.
    curl_off_t FileLength() const
    {
        // A 206 names the whole length in its range whatever the transfer coding.
        if (status == 206) return range ? range->total : -1;
        if (chunked) return -1;
        return contentLength;
    }
};

// The answer of one request, and what a resumed request asked for.
struct TAnswerReader {
    TResponse response;
    curl_off_t askedFrom = 0;
    curl_off_t knownLength = -1;
};

void ReadHeader(TResponse& response, std::string_view line)
{
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return;
    const std::string name = AsciiLowered(Trimmed(line.substr(0, colon)));
    const std::string_view value = Trimmed(line.substr(colon + 1));
    if (name == "content-disposition") {
        response.contentDisposition = value;
    } else if (name == "transfer-encoding") {
        response.chunked = AsciiLowered(value).find("chunked") != std::string::npos;
    } else if (name == "etag") {
        response.etag = value;
    } else if (name == "last-modified") {
        response.lastModified = value;
    } else if (name == "content-range") {
        response.range = ParseContentRange(value);
    } else if (name == "content-length") {
        curl_off_t length;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
        if (error == std::errc{} && end == value.data() + value.size()) response.contentLength = length;
    }
}

// A part of a file is only taken where the file ends, and only of a file of the same length.
bool RangeFits(const TAnswerReader& reader)
{
    const TResponse& response = reader.response;
    return response.status != 206 || (response.range && response.range->first == reader.askedFrom &&
                                       (reader.knownLength < 0 || response.range->total == reader.knownLength));
}

// Redirects are not followed and error answers are not files: an answer of 300
// or more ends the transfer before its body reaches the file.
size_t OnHeaderLine(char* data, size_t size, size_t count, void* context)
{
    auto& reader = *static_cast<TAnswerReader*>(context);
    TResponse& response = reader.response;
    const std::string_view line = WithoutLineEnd({data, size * count});
    if (line.starts_with("HTTP/")) {
        response = TResponse{};
        response.statusLine = line;
        const size_t space = line.find(' ');
        if (space != std::string_view::npos)
            std::from_chars(line.data() + space + 1, line.data() + line.size(), response.status);
    } else if (line.empty()) {
        if (response.status >= 300) {
            response.refusedStatusLine = response.statusLine;
            return 0;
        }
        if (!RangeFits(reader)) {
            response.refusedStatusLine = response.statusLine + ", but not the rest of the file";
            return 0;
        }
    } else {
        ReadHeader(response, line);
    }
    return size * count;
}

// A proxy named by the caller replaces libcurl's choice from the environment,
// with no exceptions from no_proxy either. A proxy that asks who is there is
// offered the signed-in user where the system can do that without asking
// (SSPI on Windows); basic authentication would need a password we do not have.
void ChooseProxy(CURL* handle, const TProxyChoice& proxy)
{
    if (proxy.Kind == TProxyChoice::FromEnvironment) return;
    curl_easy_setopt(handle, CURLOPT_NOPROXY, "");
    const std::string address = proxy.Kind == TProxyChoice::Through ? Utf8FromWide(proxy.Proxy) : "";
    curl_easy_setopt(handle, CURLOPT_PROXY, address.c_str());
    if (proxy.Kind != TProxyChoice::Through) return;
    curl_easy_setopt(handle, CURLOPT_PROXYAUTH, CURLAUTH_NEGOTIATE | CURLAUTH_NTLM);
    curl_easy_setopt(handle, CURLOPT_PROXYUSERPWD, ":");
}

class TCurlRequest {
public:
    TCurlRequest(const std::string& url, const TProxyChoice& proxy, std::chrono::seconds stallLimit)
        : handle_(curl_easy_init()), proxy_(proxy)
    {
        if (!handle_) throw DownloadFailure{L"libcurl cannot create a request"};
        curl_easy_setopt(handle_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(handle_, CURLOPT_CONNECTTIMEOUT_MS, 30000L);
        // Less than a byte a second for that long counts as nothing received.
        curl_easy_setopt(handle_, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(handle_, CURLOPT_LOW_SPEED_TIME, long(stallLimit.count()));
        curl_easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle_, CURLOPT_FOLLOWLOCATION, 0L);
        // Windows' TLS refuses a certificate whose revocation it cannot check,
        // and company firewalls often keep the revocation servers out of
        // reach: a certificate known to be revoked is still refused.
        curl_easy_setopt(handle_, CURLOPT_SSL_OPTIONS, long(CURLSSLOPT_REVOKE_BEST_EFFORT));
        curl_easy_setopt(handle_, CURLOPT_ERRORBUFFER, errorText_);
        curl_easy_setopt(handle_, CURLOPT_HEADERFUNCTION, OnHeaderLine);
        curl_easy_setopt(handle_, CURLOPT_HEADERDATA, &reader_);
        ChooseProxy(handle_, proxy);
    }
    ~TCurlRequest()
    {
        curl_easy_cleanup(handle_);
        curl_slist_free_all(headers_);
    }
    TCurlRequest(const TCurlRequest&) = delete;
    TCurlRequest& operator=(const TCurlRequest&) = delete;

    CURL* Handle() const { return handle_; }
    const TResponse& Response() const { return reader_.response; }

    // Asks for the file from byte `from` on, if it still is the file that `validator` names.
    void AskForRest(curl_off_t from, curl_off_t length, const std::string& validator)
    {
        reader_.askedFrom = from;
        reader_.knownLength = length;
        curl_easy_setopt(handle_, CURLOPT_RANGE, (std::to_string(from) + "-").c_str());
        headers_ = curl_slist_append(headers_, ("If-Range: " + validator).c_str());
        if (!headers_) throw DownloadFailure{L"libcurl cannot create a request"};
        curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, headers_);
    }

    CURLcode Perform() { return curl_easy_perform(handle_); }

    std::wstring FailureText(CURLcode code) const
    {
        if (ProxyWantsCredentials()) return Text(msgDownloadProxyAuthentication) + proxy_.Proxy;
        if (!Response().refusedStatusLine.empty()) return WideFromUtf8(Response().refusedStatusLine);
        return WideFromUtf8(errorText_[0] ? errorText_ : curl_easy_strerror(code));
    }

private:
    // Asked for the request itself, or for the tunnel of an HTTPS request.
    bool ProxyWantsCredentials() const
    {
        if (proxy_.Kind != TProxyChoice::Through) return false;
        long tunnelStatus = 0;
        curl_easy_getinfo(handle_, CURLINFO_HTTP_CONNECTCODE, &tunnelStatus);
        return Response().status == 407 || tunnelStatus == 407;
    }

    CURL* handle_;
    TProxyChoice proxy_;
    char errorText_[CURL_ERROR_SIZE] = {};
    TAnswerReader reader_;
    curl_slist* headers_ = nullptr;
};

// The local file of one download: deleted again unless the download completes.
class TSavedFile {
public:
    explicit TSavedFile(const std::wstring& path)
        : path_(path), file_(CreateLocalFile(path))
    {
        if (!file_) throw DownloadFailure{L"Cannot create file \"" + path + L"\". " + SystemErrorText(errno)};
    }
    ~TSavedFile()
    {
        if (!file_) return;
        std::fclose(file_);
        DeleteLocalFile(path_);
    }
    TSavedFile(const TSavedFile&) = delete;
    TSavedFile& operator=(const TSavedFile&) = delete;

    std::FILE* File() const { return file_; }
    const std::wstring& Path() const { return path_; }

    void StartOver() const
    {
        if (!EmptyLocalFile(file_)) throw DownloadFailure{WriteFailure(path_, errno)};
    }

    // Closing flushes the last data, so a full disk can show up only here.
    void Keep()
    {
        const int closed = std::fclose(file_);
        file_ = nullptr;
        if (closed != 0) {
            const int error = errno;
            DeleteLocalFile(path_);
            throw DownloadFailure{WriteFailure(path_, error)};
        }
    }

    static std::wstring WriteFailure(const std::wstring& path, int error)
    {
        return L"Cannot write file \"" + path + L"\". " + SystemErrorText(error);
    }

private:
    std::wstring path_;
    std::FILE* file_;
};

// The file as far as it arrived over every request of one download, and what
// the server promised about it.
struct TPartialFile {
    curl_off_t size = 0;
    curl_off_t furthest = 0;  // the most it ever held
    curl_off_t length = -1;   // of the whole file, when a server told it
    std::string validator;    // for If-Range; empty: a next request starts over
};

struct TBodySink {
    const TSavedFile* target;
    TPartialFile* partial;
    const TResponse* response;
    bool begun = false;
    std::wstring failure;
};

// An answer from the first byte replaces what an earlier request brought, and
// its validator is the one a later request names; the rest of the file (a 206
// that RangeFits) continues it, and tells the whole length if nothing did before.
void BeginAnswer(TBodySink& sink)
{
    sink.begun = true;
    TPartialFile& partial = *sink.partial;
    const TResponse& response = *sink.response;
    if (response.BodyStart() > 0) {
        if (partial.length < 0) partial.length = response.FileLength();
        return;
    }
    if (partial.size > 0) sink.target->StartOver();
    partial.size = 0;
    partial.length = response.FileLength();
    partial.validator = ResumeValidator(response.etag, response.lastModified);
}

// The file did not arrive at the length that its server told.
std::wstring LengthFailure(curl_off_t received, curl_off_t length)
{
    return Text(msgDownloadWrongLength) + std::to_wstring(received) + L" / " + std::to_wstring(length);
}

size_t OnBody(char* data, size_t size, size_t count, void* context)
{
    auto& sink = *static_cast<TBodySink*>(context);
    try {
        if (!sink.begun) BeginAnswer(sink);
    } catch (const DownloadFailure& failure) {
        sink.failure = failure.cause;
        return 0;
    }
    // More than the whole file is no file at all, however it goes on.
    const TPartialFile& partial = *sink.partial;
    const curl_off_t arriving = curl_off_t(size * count);
    if (partial.length >= 0 && partial.size + arriving > partial.length) {
        sink.failure = LengthFailure(partial.size + arriving, partial.length);
        return 0;
    }
    const size_t written = std::fwrite(data, 1, size * count, sink.target->File());
    if (written != size * count) sink.failure = TSavedFile::WriteFailure(sink.target->Path(), errno);
    sink.partial->size += curl_off_t(written);
    sink.partial->furthest = std::max(sink.partial->furthest, sink.partial->size);
    return written;
}

// A caller that emptied ShouldStop never wants to stop.
bool StopWanted(const TDownloadCallbacks& caller)
{
    return caller.ShouldStop && caller.ShouldStop();
}

struct TProgress {
    const TDownloadCallbacks* caller;
    const TResponse* response;
    bool fillsBar;  // the GET; the HEAD's length is not what is received
    std::exception_ptr error;
};

// libcurl calls this on every piece of data and about once a second while it
// waits, so a stop is seen even while a server keeps silent. Only the GET with
// a known length gives a percentage, counted over the whole file, so that a
// resumed transfer continues the bar.
int OnProgress(void* context, curl_off_t, curl_off_t received, curl_off_t, curl_off_t)
{
    auto& progress = *static_cast<TProgress*>(context);
    if (StopWanted(*progress.caller)) return 1;
    const TResponse& response = *progress.response;
    const TDownloadCallbacks& caller = *progress.caller;
    // What the caller does meanwhile (a window handling its messages) must not unwind through libcurl.
    try {
        if (progress.fillsBar && response.FileLength() > 0) {
            if (caller.Progress) caller.Progress(int((response.BodyStart() + received) * 100 / response.FileLength()));
        } else if (caller.Waiting) {
            caller.Waiting();
        }
    } catch (...) {
        progress.error = std::current_exception();
        return 1;
    }
    return 0;
}

void WatchProgress(const TCurlRequest& request, TProgress& progress)
{
    curl_easy_setopt(request.Handle(), CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(request.Handle(), CURLOPT_XFERINFODATA, &progress);
    curl_easy_setopt(request.Handle(), CURLOPT_NOPROGRESS, 0L);
}

std::wstring LocalFileName(const std::string& url, const std::wstring& address, const TProxyChoice& proxy,
                           const TDownloadCallbacks& caller, std::chrono::seconds stallLimit)
{
    TCurlRequest head(url, proxy, stallLimit);
    TProgress progress{&caller, &head.Response(), false, nullptr};
    curl_easy_setopt(head.Handle(), CURLOPT_NOBODY, 1L);
    WatchProgress(head, progress);
    const CURLcode code = head.Perform();
    if (progress.error) std::rethrow_exception(progress.error);
    if (code != CURLE_OK) throw DownloadFailure{head.FailureText(code)};
    return DownloadFileName(WideFromUtf8(head.Response().contentDisposition), address);
}

// Failures of the connection, which a new request may get past; a refused
// answer, a full disk, a stop or a certificate would fail the same way again.
bool BrokenConnection(CURLcode code)
{
    switch (code) {
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return true;
    default:
        return false;
    }
}

struct TBreak {
    std::wstring cause;
    bool mendable;
};

// One GET: the rest of the file when the server promised the same file, else all of it.
std::optional<TBreak> ReceiveOnce(const TSavedFile& file, TPartialFile& partial, const std::string& url,
                                  const TProxyChoice& proxy, const TDownloadCallbacks& caller,
                                  std::chrono::seconds stallLimit)
{
    TCurlRequest get(url, proxy, stallLimit);
    if (partial.size > 0 && !partial.validator.empty()) get.AskForRest(partial.size, partial.length, partial.validator);
    TBodySink sink{&file, &partial, &get.Response()};
    TProgress progress{&caller, &get.Response(), true, nullptr};
    // Larger reads than libcurl's 16 KiB: SQL Server installers of several hundred MiB
    // take fewer system calls and progress calls (the curl tool reads 100 KiB).
    curl_easy_setopt(get.Handle(), CURLOPT_BUFFERSIZE, 256L * 1024);
    curl_easy_setopt(get.Handle(), CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(get.Handle(), CURLOPT_WRITEDATA, &sink);
    WatchProgress(get, progress);
    const CURLcode code = get.Perform();
    if (progress.error) std::rethrow_exception(progress.error);
    if (!sink.failure.empty()) return TBreak{sink.failure, false};
    if (code != CURLE_OK) return TBreak{get.FailureText(code), BrokenConnection(code)};
    // An empty whole file still replaces what an earlier request brought.
    if (!sink.begun) BeginAnswer(sink);
    // An answer that ended as complete, short of the known length, brought only
    // a part: the rest can be asked for only of a file its server promised to keep.
    if (partial.length >= 0 && partial.size < partial.length)
        return TBreak{LengthFailure(partial.size, partial.length), !partial.validator.empty()};
    return std::nullopt;
}

// Waits in short steps, so that a window keeps handling its messages and a
// stop ends the pause at once; false when stopped.
bool PauseUnlessStopped(std::chrono::milliseconds pause, const TDownloadCallbacks& caller)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point ends = Clock::now() + pause;
    while (!StopWanted(caller)) {
        const Clock::duration left = ends - Clock::now();
        if (left <= left.zero()) return true;
        std::this_thread::sleep_for(std::min<Clock::duration>(left, std::chrono::milliseconds(100)));
        if (caller.Waiting) caller.Waiting();
    }
    return false;
}

void ReceiveInto(const TSavedFile& file, const std::string& url, const TProxyChoice& proxy,
                 const TDownloadCallbacks& caller, const TDownloadLimits& limits)
{
    TPartialFile partial;
    TResumePlan plan(limits.resume, limits.stall);
    curl_off_t furthestBefore = 0;
    while (const std::optional<TBreak> broken = ReceiveOnce(file, partial, url, proxy, caller, limits.stall)) {
        // Only a transfer that brought data is continued; one that never started fails as it did.
        if (!broken->mendable || partial.furthest == 0) throw DownloadFailure{broken->cause};
        const std::optional<std::chrono::milliseconds> pause = plan.NextPause(partial.furthest > furthestBefore);
        if (!pause) throw DownloadFailure{broken->cause};
        furthestBefore = partial.furthest;
        const curl_off_t from = partial.validator.empty() ? 0 : partial.size;
        if (caller.Resuming) caller.Resuming({plan.Resumptions(), from, *pause, broken->cause});
        if (!PauseUnlessStopped(*pause, caller)) throw DownloadFailure{broken->cause};
    }
}

} // namespace

TOutcome FetchFile(const std::wstring& URLFileName, const std::wstring& folder, std::wstring& SaveFileName,
                   const TDownloadCallbacks& caller, const TDownloadLimits& limits, const TProxyChoice& proxy)
{
    const std::wstring address = NormaliseAddress(URLFileName);
    if (!IsValidUrl(address)) return TOutcome::Failure();
    try {
        InitialiseCurl();
        const std::string url = Utf8FromWide(address);
        SaveFileName = folder + LocalFileName(url, address, proxy, caller, limits.stall);
        TSavedFile file(SaveFileName);
        ReceiveInto(file, url, proxy, caller, limits);
        // A stop that came after the last byte still means the caller does not want the file.
        if (StopWanted(caller)) return TOutcome::Failure();
        file.Keep();
        return TOutcome::Success();
    } catch (const DownloadFailure& failure) {
        return TOutcome::Failure(failure.cause);
    }
}
