#pragma once

#include <functional>
#include <memory>

namespace tyx {

// The pause and resume of one holder of the processing gate, as hooks a transfer calls.
struct PauseHooks {
    std::function<void()> pause;
    std::function<void()> resume;
};

// Keeps the processing loop off while any holder needs the queue folder left alone: a TCP receive or
// an FTP download writing into it, a forward reading from it. Each holder pauses at most once and only
// a holder that paused can resume, so a resume can neither start the loop during another's hold nor
// leave it off for good; a holder that goes away lets go.
class ProcessingGate {
public:
    // closed runs when the first hold begins, opened when the last one ends.
    ProcessingGate(std::function<void()> closed, std::function<void()> opened);
    ProcessingGate(const ProcessingGate&) = delete;
    ProcessingGate& operator=(const ProcessingGate&) = delete;

    bool isOpen() const { return m_holds == 0; }

    // One holder's hold on the gate.
    class Hold {
    public:
        explicit Hold(ProcessingGate& gate) : m_gate(gate) {}
        ~Hold() { resume(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

        // Holds the gate; nothing when this holder holds it already.
        void pause();
        // Lets go of the gate; nothing when this holder does not hold it.
        void resume();
        bool paused() const { return m_paused; }

    private:
        ProcessingGate& m_gate;
        bool m_paused = false;
    };

    // Hooks of a new holder; the hold lives as long as a copy of the hooks. The gate must outlive them.
    PauseHooks newHolder();

private:
    std::function<void()> m_closed;
    std::function<void()> m_opened;
    int m_holds = 0;
};

} // namespace tyx
