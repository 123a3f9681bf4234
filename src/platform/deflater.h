#pragma once

#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

struct libdeflate_compressor;

namespace tyx {

// Compresses data into the zlib format (PDF's FlateDecode filter) with libdeflate, which at zlib's
// default level makes a smaller stream than zlib in about half its time. One compressor is used by one
// thread at a time.
class Deflater {
public:
    Deflater();
    std::string deflate(std::string_view data);

private:
    struct Deleter {
        void operator()(libdeflate_compressor* compressor) const;
    };
    std::unique_ptr<libdeflate_compressor, Deleter> m_compressor;
    std::string m_output; // reused: the bound is larger than what most data compress to
};

// A Deflater on a thread of its own, taking data in the order given, so that compressing one page
// overlaps drawing the next.
class DeflateThread {
public:
    DeflateThread();
    // Waits for the data being compressed; what was not started is dropped.
    ~DeflateThread();
    DeflateThread(const DeflateThread&) = delete;
    DeflateThread& operator=(const DeflateThread&) = delete;

    // The compressed data, once the thread has come to it.
    std::future<std::string> deflate(std::string data);

private:
    void run();

    Deflater m_deflater;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::packaged_task<std::string()>> m_tasks;
    bool m_stopping = false;
    std::thread m_thread; // last: starts once the rest is ready
};

} // namespace tyx
