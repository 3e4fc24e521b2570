// Fontconfig's configuration and font list, loaded on a worker while the UI thread sets up the
// toolkit's settings and theme. The toolkit loads them at its first font, on a thread of its
// own that the UI thread waits for (~7 ms with the desktop's fonts); started earlier, the same
// load runs beside work the UI thread has to do anyway. Fontconfig is thread-safe and keeps
// the first configuration a process loads: the toolkit's load then finds it ready, and one that
// comes first only makes this one redundant, never wrong.
//
// Contract: Start and Wait on the UI thread, Start after the locale is set (the load reads the
// locale's number format), Wait before anything may make a font.
#pragma once

#include <thread>

class CFontConfigLoad {
public:
    CFontConfigLoad() = default;
    CFontConfigLoad(const CFontConfigLoad&) = delete;
    CFontConfigLoad& operator=(const CFontConfigLoad&) = delete;
    // Waits for the load, as Wait does: no thread is left running.
    ~CFontConfigLoad();

    // Starts the load on a worker, once per process; true when this call started it. A later
    // call, or a process with no thread to spare (the toolkit loads the fonts then), starts
    // nothing.
    bool Start();
    // Waits for the load this object started; returns at once when it started none or has
    // waited already. Call it on the thread that started the load, before the first font.
    void Wait();

private:
    std::thread worker_;
};
