#include "platform/curl_ftp_client.h"

#include "common/language.h"
#include "common/safe_file.h"

#include <QMetaObject>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace tyx {

namespace {

// The processing loop waits while a poll transfers, so a slow or silent server is given up soon: the
// files it did not deliver stay on the server for the next poll.
constexpr long kConnectSeconds = 10;
constexpr long kResponseSeconds = 10;
// A transfer that moves less than kSlowestBytesPerSecond for kStalledSeconds is given up.
constexpr long kSlowestBytesPerSecond = 1024;
constexpr long kStalledSeconds = 5;
// The waits for socket activity between two steps of a transfer. libcurl 7.x, when a passive reply
// (227/229) arrives in the same read as its predecessor, sets up the data connection without putting
// its socket into the poll set, and curl_easy_perform then sleeps a full second before it connects.
// Driving the transfer here with a short wait takes that stall down to the wait: it starts at the
// shortest, which a poll of many small files meets once every few files, and doubles while nothing
// happens, so that a slow server does not keep the thread waking.
constexpr int kShortestWaitMs = 1;
constexpr int kLongestWaitMs = 16;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct SlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// The most of a listing kept: a poll takes at most a thousand names, so a listing far larger is a
// server's fault or attack, and would otherwise take the memory.
constexpr std::size_t kMaxListingBytes = std::size_t{1} << 20;

struct Listing {
    std::string names;
    bool tooLarge = false;
};

// Ends the transfer (a write error to libcurl) once the listing passes its bound.
size_t AppendToListing(char* data, size_t size, size_t count, void* listing) {
    Listing& kept = *static_cast<Listing*>(listing);
    if (kept.names.size() + size * count > kMaxListingBytes) {
        kept.tooLarge = true;
        return 0;
    }
    kept.names.append(data, size * count);
    return size * count;
}

// Keeps the server's last refusal (a 4xx or 5xx reply line); libcurl hands each FTP reply line here.
// A reply of another kind says nothing about a failure and is passed over.
size_t KeepRefusal(char* data, size_t size, size_t count, void* refusal) {
    constexpr std::size_t kMaxKeptBytes = 512;
    const std::string_view line(data, size * count);
    if (!line.empty() && (line[0] == '4' || line[0] == '5')) {
        std::string& kept = *static_cast<std::string*>(refusal);
        kept.assign(line.substr(0, kMaxKeptBytes));
        while (!kept.empty() && (kept.back() == '\n' || kept.back() == '\r'))
            kept.pop_back();
    }
    return size * count;
}

size_t WriteToFile(char* data, size_t size, size_t count, void* file) {
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

size_t ReadFromFile(char* data, size_t size, size_t count, void* file) {
    return std::fread(data, size, count, static_cast<std::FILE*>(file)) * size;
}

} // namespace

// One curl handle on the worker thread, run through a multi handle whose connection pool keeps the
// control connection open between operations, so a poll logs in once.
class CurlFtpClient::Session {
public:
    explicit Session(std::atomic<bool>& abort)
        : m_multi(curl_multi_init()), m_handle(curl_easy_init()), m_abort(abort) {}
    ~Session() {
        curl_easy_cleanup(m_handle);
        curl_multi_cleanup(m_multi);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Why the last operation failed.
    const FtpFailure& failure() const { return m_failure; }

    bool list(const FtpServer& server, const std::string& remoteDirectory, std::string& names) {
        std::string path = remoteDirectory;
        if (path.empty() || path.back() != '/')
            path += '/';
        if (!prepare(server, path))
            return false;
        curl_easy_setopt(m_handle, CURLOPT_DIRLISTONLY, 1L);
        Listing listing;
        curl_easy_setopt(m_handle, CURLOPT_WRITEFUNCTION, AppendToListing);
        curl_easy_setopt(m_handle, CURLOPT_WRITEDATA, &listing);
        const bool listed = perform();
        if (listing.tooLarge)
            m_failure = {Message(Msg::ListingOfServerLargerThan) + " " + std::to_string(kMaxListingBytes),
                         {}};
        names = std::move(listing.names);
        return listed;
    }

    bool download(const FtpServer& server, const std::string& remotePath, const std::string& localPath) {
        bool ok = false;
        // A download lands under a fixed name in the queue: a link planted there is removed, never
        // written through.
        File file{CreateNewFileStream(localPath)};
        if (!file)
            localFailure(localPath);
        else if (prepare(server, remotePath)) {
            curl_easy_setopt(m_handle, CURLOPT_WRITEFUNCTION, WriteToFile);
            curl_easy_setopt(m_handle, CURLOPT_WRITEDATA, file.get());
            ok = perform();
            if (std::fclose(file.release()) != 0 && ok)
                ok = localFailure(localPath);
        }
        if (!ok)
            std::remove(localPath.c_str());
        return ok;
    }

    bool upload(const FtpServer& server, const std::string& localPath, const std::string& remotePath) {
        const File file{OpenRegularFileStream(localPath)};
        if (!file)
            return localFailure(localPath);
        if (!prepare(server, remotePath))
            return false;
        std::fseek(file.get(), 0, SEEK_END);
        const long size = std::ftell(file.get());
        std::rewind(file.get());
        curl_easy_setopt(m_handle, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(m_handle, CURLOPT_READFUNCTION, ReadFromFile);
        curl_easy_setopt(m_handle, CURLOPT_READDATA, file.get());
        curl_easy_setopt(m_handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
        return perform();
    }

    bool remove(const FtpServer& server, const std::string& remotePath) {
        if (!prepare(server, "/"))
            return false;
        // DELE takes the path as the server spells it, not URL-encoded.
        const std::unique_ptr<curl_slist, SlistFree> commands{
            curl_slist_append(nullptr, ("DELE " + remotePath).c_str())};
        curl_easy_setopt(m_handle, CURLOPT_QUOTE, commands.get());
        curl_easy_setopt(m_handle, CURLOPT_NOBODY, 1L);
        return perform();
    }

private:
    // Notes a local file that could not be opened, with the system's reason.
    bool localFailure(const std::string& path) {
        m_failure = {path + ": " + std::strerror(errno), {}};
        return false;
    }

    // Resets the handle (its open connection stays) and points it at path on the server.
    bool prepare(const FtpServer& server, const std::string& path) {
        m_failure = {};
        m_refusal.clear();
        m_errorText[0] = '\0';
        if (!m_multi || !m_handle) {
            m_failure.error = curl_easy_strerror(CURLE_FAILED_INIT);
            return false;
        }
        curl_easy_reset(m_handle);
        curl_easy_setopt(m_handle, CURLOPT_ERRORBUFFER, m_errorText);
        curl_easy_setopt(m_handle, CURLOPT_HEADERFUNCTION, KeepRefusal);
        curl_easy_setopt(m_handle, CURLOPT_HEADERDATA, &m_refusal);
        const std::string url = "ftp://" + server.host + "/" + encodedPath(path);
        curl_easy_setopt(m_handle, CURLOPT_URL, url.c_str());
        curl_easy_setopt(m_handle, CURLOPT_USERNAME, server.user.c_str());
        curl_easy_setopt(m_handle, CURLOPT_PASSWORD, server.password.c_str());
        curl_easy_setopt(m_handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_handle, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
        curl_easy_setopt(m_handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, kResponseSeconds);
        curl_easy_setopt(m_handle, CURLOPT_LOW_SPEED_LIMIT, kSlowestBytesPerSecond);
        curl_easy_setopt(m_handle, CURLOPT_LOW_SPEED_TIME, kStalledSeconds);
        // The whole path goes with each command: no CWD round trips per file.
        curl_easy_setopt(m_handle, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
        return true;
    }

    // Runs the prepared operation to its end, or until the client goes away.
    bool perform() {
        if (const CURLMcode added = curl_multi_add_handle(m_multi, m_handle); added != CURLM_OK) {
            m_failure.error = curl_multi_strerror(added);
            return false;
        }
        CURLMcode code = CURLM_OK;
        int waitMs = kShortestWaitMs;
        for (int running = 1; running && code == CURLM_OK && !m_abort;) {
            code = curl_multi_perform(m_multi, &running);
            if (!running || code != CURLM_OK)
                break;
            int active = 0;
            code = curl_multi_poll(m_multi, nullptr, 0, waitMs, &active);
            waitMs = active > 0 ? kShortestWaitMs : std::min(2 * waitMs, kLongestWaitMs);
        }
        CURLcode result = CURLE_ABORTED_BY_CALLBACK;
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &queued))
            if (message->msg == CURLMSG_DONE && message->easy_handle == m_handle)
                result = message->data.result;
        curl_multi_remove_handle(m_multi, m_handle);
        if (code != CURLM_OK)
            m_failure.error = curl_multi_strerror(code);
        else if (result != CURLE_OK)
            m_failure = {m_errorText[0] ? m_errorText : curl_easy_strerror(result), m_refusal};
        return code == CURLM_OK && result == CURLE_OK;
    }

    // A path that begins with "/" is absolute on the server ("%2F" in an FTP URL); every piece between
    // slashes is escaped so that blanks and "#" in names survive.
    std::string encodedPath(const std::string& path) const {
        std::string encoded;
        std::size_t start = 0;
        if (!path.empty() && path[0] == '/') {
            encoded = "%2F";
            start = 1;
        }
        while (start <= path.size()) {
            const std::size_t slash = std::min(path.find('/', start), path.size());
            const std::string piece = path.substr(start, slash - start);
            if (char* escaped = curl_easy_escape(m_handle, piece.c_str(), static_cast<int>(piece.size()))) {
                encoded += escaped;
                curl_free(escaped);
            }
            if (slash < path.size())
                encoded += '/';
            start = slash + 1;
        }
        return encoded;
    }

    CURLM* m_multi;
    CURL* m_handle;
    std::atomic<bool>& m_abort;
    char m_errorText[CURL_ERROR_SIZE] = {};
    std::string m_refusal;
    FtpFailure m_failure;
};

CurlFtpClient::CurlFtpClient() {
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_worker = std::thread([this] { run(); });
}

CurlFtpClient::~CurlFtpClient() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_abort = true;
    m_wake.notify_one();
    m_worker.join();
}

void CurlFtpClient::setServer(const FtpServer& server) {
    m_server = server;
}

void CurlFtpClient::listNames(const std::string& remoteDirectory, Listed done) {
    enqueue([this, server = m_server, remoteDirectory, done = std::move(done)](Session& session) {
        auto names = std::make_shared<std::string>();
        const bool ok = session.list(server, remoteDirectory, *names);
        post(ok, session.failure(), [done, ok, names] { done(ok, *names); });
    });
}

void CurlFtpClient::download(const std::string& remotePath, const std::string& localPath, Done done) {
    enqueue([this, server = m_server, remotePath, localPath, done = std::move(done)](Session& session) {
        const bool ok = session.download(server, remotePath, localPath);
        post(ok, session.failure(), [done, ok] { done(ok); });
    });
}

void CurlFtpClient::upload(const std::string& localPath, const std::string& remotePath, Done done) {
    enqueue([this, server = m_server, localPath, remotePath, done = std::move(done)](Session& session) {
        const bool ok = session.upload(server, localPath, remotePath);
        post(ok, session.failure(), [done, ok] { done(ok); });
    });
}

void CurlFtpClient::remove(const std::string& remotePath, Done done) {
    enqueue([this, server = m_server, remotePath, done = std::move(done)](Session& session) {
        const bool ok = session.remove(server, remotePath);
        post(ok, session.failure(), [done, ok] { done(ok); });
    });
}

void CurlFtpClient::enqueue(Job job) {
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void CurlFtpClient::run() {
    Session session(m_abort);
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job(session);
    }
}

FtpFailure CurlFtpClient::lastFailure() const {
    return m_lastFailure;
}

void CurlFtpClient::post(bool ok, FtpFailure failure, std::function<void()> report) {
    // Queued to the receiver's thread; Qt drops it when the receiver is destroyed first.
    QMetaObject::invokeMethod(
        &m_receiver,
        [this, ok, failure = std::move(failure), report = std::move(report)] {
            m_lastFailure = ok ? FtpFailure{} : failure;
            report();
        },
        Qt::QueuedConnection);
}

} // namespace tyx
