#include "transfer/ftp_poller.h"

#include "common/call_if_set.h"
#include "common/file_name.h"
#include "common/files.h"
#include "common/language.h"
#include "common/line_reader.h"
#include "common/text.h"
#include "common/timer.h"
#include "connect/connection_file.h"
#include "connect/ftp_failure_text.h"
#include "queue/queue_arrival.h"
#include "report/attachment_container.h"
#include "report/packed_report.h"
#include "report/xtod.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

namespace tyx {

namespace {

// A listing holding one of these is worth fetching.
constexpr std::array<std::string_view, 6> kKnownTypes = {".TYX", ".TYD", ".TXT", ".LST", ".PRN", ".CMD"};
// These are text files whose line ends are repaired after download.
constexpr std::array<std::string_view, 7> kTextTypes = {".TYX", ".TYD", ".TXT", ".LST",
                                                        ".PRN", ".CMD", ".INS"};
// A report in transit carries the first letter of its extension only; the rest follows at the end.
constexpr std::string_view kShortTyxExtension = ".T";
constexpr std::string_view kRestOfTyxExtension = "YX";
// A download lands under this suffix until it is complete.
constexpr std::string_view kPartSuffix = ".part";

template <std::size_t N> bool HasType(std::string_view name, const std::array<std::string_view, N>& types) {
    return std::any_of(types.begin(), types.end(),
                       [name](std::string_view type) { return EndsWithNoCase(name, type); });
}

} // namespace

FtpPoller::FtpPoller(FtpClient& client, Timer& pollTimer, Timer& transferTimer, std::string queueDirectory,
                     UserDialogs& dialogs, FtpPollerHooks hooks)
    : m_client(client), m_pollTimer(pollTimer), m_transferTimer(transferTimer),
      m_queueDirectory(std::move(queueDirectory)), m_dialogs(dialogs), m_hooks(std::move(hooks)) {
    m_pollTimer.setInterval(m_pollMilliseconds);
    m_pollTimer.setFiredCallback([this] { pollNow(); });
    m_transferTimer.setInterval(kTransferMilliseconds);
    m_transferTimer.setFiredCallback([this] { transferStep(); });
}

FtpPoller::~FtpPoller() {
    *m_alive = false;
    m_pollTimer.setFiredCallback({});
    m_transferTimer.setFiredCallback({});
}

template <typename Work> auto FtpPoller::whileAlive(Work work) {
    return [alive = std::weak_ptr<bool>(m_alive), work = std::move(work)](const auto&... args) {
        if (const auto living = alive.lock(); living && *living)
            work(args...);
    };
}

void FtpPoller::setConnection(const ConnectionFile& connection) {
    m_server = {connection.host, connection.user, connection.password};
    m_remoteDirectory = connection.remoteDirectory;
    m_pollingOn = true;
}

void FtpPoller::setCheckEvery(int seconds) {
    if (seconds < 1)
        return;
    m_pollMilliseconds = seconds * 1000;
    m_pollTimer.setInterval(m_pollMilliseconds);
}

void FtpPoller::stopPolling() {
    m_pollingOn = false;
    m_pollTimer.stop();
}

void FtpPoller::pausePolling() {
    m_pollTimer.stop();
}

void FtpPoller::resumePolling() {
    if (m_pollingOn)
        m_pollTimer.start();
}

void FtpPoller::pollNow() {
    if (!m_pollingOn || busy())
        return;
    // No second poll may start while this one lists or transfers.
    m_pollTimer.stop();
    if (!m_nextQueueDirectory.empty())
        m_queueDirectory = std::exchange(m_nextQueueDirectory, {});
    m_keptStatus = CallIfSet(m_hooks.statusText);
    CallIfSet(m_hooks.showStatus, Message(Msg::CheckingTheFTPServer));
    m_phase = Phase::Listing;
    m_operationRunning = true;
    m_client.setServer(m_server);
    m_client.listNames(m_remoteDirectory,
                       whileAlive([this](bool ok, const std::string& names) { listed(ok, names); }));
}

void FtpPoller::listed(bool ok, const std::string& names) {
    m_operationRunning = false;
    CallIfSet(m_hooks.showStatus, m_keptStatus);
    const std::string listingPath = localPath("dir.tmp");
    if (!ok || !WriteFileBytes(listingPath, names)) {
        CallIfSet(m_hooks.showStatus,
                  Message(Msg::FTPFolderCannotBeListed) + FtpFailureText(m_client.lastFailure()));
        m_phase = Phase::Idle;
        resumePolling();
        return;
    }
    m_entries.clear();
    bool work = false;
    {
        LineReader reader(listingPath);
        std::string line;
        while (m_entries.size() < kMaximumNames && reader.next(line)) {
            const std::string name = Trim(line);
            if (name.empty() || name == "./" || name == "../")
                continue;
            // A listed name may only ever become a file directly inside the queue directory.
            const auto bare = BareFileName(name);
            // A refused command file stays on the server, untouched.
            if (!bare || IsReservedQueueName(*bare) ||
                (!m_takesCommandFiles && EndsWithNoCase(*bare, ".CMD")))
                continue;
            work = work || HasType(*bare, kKnownTypes);
            m_entries.push_back({*bare, *bare, false});
        }
    }
    std::remove(listingPath.c_str());
    if (!work) {
        m_entries.clear();
        m_phase = Phase::Idle;
        resumePolling();
        return;
    }
    // Pictures first, as a sending console sends them: a report from the server may read from the queue
    // only the files that came before it in its poll.
    std::stable_partition(m_entries.begin(), m_entries.end(),
                          [](const Entry& entry) { return !HasType(entry.name, kKnownTypes); });
    m_index = 0;
    m_phase = Phase::Downloading;
    m_transferTimer.start();
    // The first download starts at once, as each next one does: waiting for the tick would add half a
    // second to every poll that finds work.
    transferStep();
}

void FtpPoller::transferStep() {
    if (m_operationRunning)
        return;
    if (m_phase == Phase::Downloading)
        downloadNext();
    else if (m_phase == Phase::Deleting)
        deleteNext();
}

void FtpPoller::downloadNext() {
    if (m_index == m_entries.size()) {
        giveShortNamesFullExtension();
        m_index = 0;
        m_phase = Phase::Deleting;
        deleteNext();
        return;
    }
    const std::size_t index = m_index++;
    const std::string& name = m_entries[index].name;
    CallIfSet(m_hooks.showStatus, Message(Msg::DownloadingFromFTPServer) + " " + name);
    m_operationRunning = true;
    m_client.download(remotePath(name), partPath(m_entries[index]),
                      whileAlive([this, index](bool ok) { downloaded(index, ok); }));
}

void FtpPoller::downloaded(std::size_t index, bool ok) {
    m_operationRunning = false;
    Entry& entry = m_entries[index];
    // The file keeps its part name until its remote copy is deleted: a console ended before then
    // fetches it again instead of printing it twice.
    entry.fetched = ok;
    if (!entry.fetched)
        std::remove(partPath(entry).c_str());
    // The next file starts as soon as this one is done, without waiting for the next tick.
    transferStep();
}

void FtpPoller::giveShortNamesFullExtension() {
    CallIfSet(m_hooks.refreshDownloadList);
    for (Entry& entry : m_entries) {
        if (!entry.fetched || !EndsWithNoCase(entry.localName, kShortTyxExtension))
            continue;
        // The move into the queue (deleteNext) gives it a free name if the full one is taken.
        entry.localName += std::string(kRestOfTyxExtension);
    }
}

void FtpPoller::deleteNext() {
    while (m_index < m_entries.size() && !m_entries[m_index].fetched)
        ++m_index;
    if (m_index == m_entries.size()) {
        endPoll();
        return;
    }
    const Entry& entry = m_entries[m_index++];
    // Repaired and in the queue before the remote copy goes: a console ended between the two finds the
    // report twice rather than nowhere.
    if (HasType(entry.localName, kTextTypes))
        repairLineEnds(partPath(entry));
    const std::optional<std::string> stored =
        MoveIntoQueue(partPath(entry), localPath(entry.localName), m_hooks.showStatus);
    if (!stored) {
        std::remove(partPath(entry).c_str());
        deleteNext();
        return;
    }
    CallIfSet(m_hooks.arrived, *stored, "FTP " + m_server.host);
    CallIfSet(m_hooks.showStatus, Message(Msg::DeletingOnFTPServer) + " " + entry.name);
    m_operationRunning = true;
    m_client.remove(remotePath(entry.name), whileAlive([this](bool) { operationFinished(); }));
}

void FtpPoller::operationFinished() {
    m_operationRunning = false;
    transferStep();
}

void FtpPoller::repairLineEnds(const std::string& copy) {
    // A packed report or an attachment container is binary: a CR added before each LF byte breaks it.
    if (IsPackedReport(copy) || IsAttachmentContainer(copy))
        return;
    const std::string repaired = localPath("XTOD");
    // The rename replaces the copy at once: there is no moment without it.
    if (Xtod(copy, repaired, m_dialogs))
        std::rename(repaired.c_str(), copy.c_str());
}

void FtpPoller::endPoll() {
    m_transferTimer.stop();
    m_entries.clear();
    m_phase = Phase::Idle;
    resumePolling();
    CallIfSet(m_hooks.runProcessingPass);
}

std::string FtpPoller::remotePath(const std::string& name) const {
    return m_remoteDirectory + "/" + name;
}

std::string FtpPoller::partPath(const Entry& entry) const {
    return localPath(entry.name) + std::string(kPartSuffix);
}

std::string FtpPoller::localPath(const std::string& name) const {
    return JoinPath(m_queueDirectory, name);
}

} // namespace tyx
