#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace gemfall::server::test {

// A program the test starts, its output going to a log file; stopped with
// SIGKILL if the test forgot to stop it.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& arguments, const std::filesystem::path& log);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    void Signal(int signal) const;
    // The exit code, or 128 + the signal that ended it.
    int Wait();

private:
    pid_t pid_ = -1;
};

// A loopback port nothing listens on right now.
int FindFreePort();
// Waits up to ten seconds until something accepts on the loopback port.
bool WaitForPort(int port);

}  // namespace gemfall::server::test
