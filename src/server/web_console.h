#pragma once

#include "server/job_filter.h"
#include "server/server_control.h"
#include "transfer/peer_allow_list.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tyx {

// An HTTP request as the web adapter hands it over, query and form already decoded.
struct WebRequest {
    std::string method; // "GET", "POST", …
    std::string path;   // without the query
    std::map<std::string, std::string> query;
    std::map<std::string, std::string> form; // a POST's fields
    std::string peer;                        // the client's address
    std::string token;                       // "Authorization: Bearer …", or the form's "token"
    std::string host;                        // the Host header: the name the client asked for
};

struct WebResponse {
    int status = 200;
    std::string contentType = "text/html; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

// The print server's web pages, JSON API, metrics and actions. Pages and answers are read by anybody
// WEB_ALLOW lets in; an action needs a POST that carries the token. Every name shown is escaped, and a
// name in a request only selects an entry of the queue's own listing.
class WebConsole {
public:
    static constexpr std::size_t kJobsPerPage = 50;
    static constexpr std::size_t kMaxApiJobs = 1000;

    // The first page of a queue entry as a PNG file, or nothing when it cannot be drawn.
    using PictureMaker = std::function<std::optional<std::string>(const std::string& report)>;

    // allowSetting is WEB_ALLOW. Without a token, no action is taken at all.
    WebConsole(ServerControl& server, std::string token, const std::string& allowSetting);
    // Without one, a report's page shows no picture.
    void setPictureMaker(PictureMaker maker) { m_pictures = std::move(maker); }
    WebResponse handle(const WebRequest& request);

private:
    WebResponse page(const WebRequest& request);
    WebResponse action(const WebRequest& request);
    std::vector<JobRecord> jobs(const JobFilter& filter, std::size_t skip, std::size_t count,
                                bool* more = nullptr) const;

    ServerControl& m_server;
    std::string m_token;
    PeerAllowList m_allow;
    // Serving this machine only, the pages answer only to its own names: a web page elsewhere that has
    // its name resolve to 127.0.0.1 (DNS rebinding) is not let in.
    bool m_localOnly;
    PictureMaker m_pictures;
};

} // namespace tyx
