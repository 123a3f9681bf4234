#pragma once

#include <functional>

namespace tyx {

// A repeating timer of the console's event loop. The console's work runs in the fired callback, one
// piece at a time on the one thread; tests fire a timer by hand instead of waiting for it.
class Timer {
public:
    virtual ~Timer() = default;

    // Sets the time between two firings.
    virtual void setInterval(int milliseconds) = 0;
    virtual int interval() const = 0;
    // Starts (or restarts) the timer: it fires every interval until stopped.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    // What runs at each firing; replaces the previous callback.
    virtual void setFiredCallback(std::function<void()> fired) = 0;
};

} // namespace tyx
