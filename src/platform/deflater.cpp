/*
 * Compresses strings to the zlib format with one libdeflate compressor, either directly through
 * Deflater or in order on a worker thread through DeflateThread. DeflateThread queues packaged
 * tasks under a mutex and wakes the worker with a condition variable. The worker runs each task
 * outside the lock, so a caller blocks only on the future it gets back. Only the worker touches
 * its Deflater.
 */
#include "platform/deflater.h"

#include <libdeflate.h>
#include <new>

namespace tyx {

namespace {

// zlib's default level: a stream of pages of text a third of the size level 1 makes.
constexpr int kCompressionLevel = 6;

} // namespace

void Deflater::Deleter::operator()(libdeflate_compressor* compressor) const {
    libdeflate_free_compressor(compressor);
}

Deflater::Deflater() : m_compressor(libdeflate_alloc_compressor(kCompressionLevel)) {
    if (!m_compressor)
        throw std::bad_alloc();
}

std::string Deflater::deflate(std::string_view data) {
    // The bound is the largest output libdeflate can make for this many input bytes, so a buffer
    // of this size cannot run out of room.
    const std::size_t bound = libdeflate_zlib_compress_bound(m_compressor.get(), data.size());
    if (m_output.size() < bound)
        m_output.resize(bound);
    // Never 0: the buffer has the room the bound asks for.
    const std::size_t size = libdeflate_zlib_compress(m_compressor.get(), data.data(), data.size(),
                                                      m_output.data(), m_output.size());
    // substr copies out just the compressed bytes and leaves m_output at its grown size for the
    // next call.
    return m_output.substr(0, size);
}

DeflateThread::DeflateThread() : m_thread([this] { run(); }) {}

DeflateThread::~DeflateThread() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        // Destroying the queued packaged tasks unrun breaks their promises, so a caller waiting on
        // such a future gets a broken_promise error instead of waiting forever.
        m_tasks.clear();
    }
    m_wake.notify_one();
    m_thread.join();
}

std::future<std::string> DeflateThread::deflate(std::string data) {
    std::packaged_task<std::string()> task(
        [this, data = std::move(data)] { return m_deflater.deflate(data); });
    std::future<std::string> result = task.get_future();
    {
        const std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
    return result;
}

void DeflateThread::run() {
    for (;;) {
        std::packaged_task<std::string()> task;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
            if (m_stopping)
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        task();
    }
}

} // namespace tyx
