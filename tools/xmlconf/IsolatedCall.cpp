/*
 * Runs a callback in a forked child and rebuilds its result in the parent. The child turns
 * exceptions into failed results and writes one message to a pipe. The parent reads until end of
 * file or the deadline, then reaps the child, and only then tells timeout, crash, malformed
 * message and real result apart. Reading comes before waiting, because a child whose message is
 * larger than the pipe holds blocks until it is read.
 */
#include "tools/xmlconf/IsolatedCall.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

ConformanceResult failed(const std::string& reason) {
    ConformanceResult result;
    result.verdict = ConformanceResult::FAILED;
    result.reason = reason;
    return result;
}

// write() may take only part of the bytes or be interrupted by a signal, so it is repeated from
// where it stopped.
void writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

ConformanceResult IsolatedCall::run(const std::function<ConformanceResult()>& work,
                                    int timeoutSeconds) {
    // Text still buffered would be copied into the child and could be printed twice if the work
    // flushes.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    int fds[2];
    if (::pipe(fds) != 0) {
        return failed("cannot make a pipe");
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return failed("cannot fork");
    }
    if (child == 0) {
        ::close(fds[0]);
        ConformanceResult result;
        try {
            result = work();
        } catch (const std::exception& e) {
            result = failed(std::string("exception: ") + e.what());
        } catch (...) {
            result = failed("unknown exception");
        }
        // One byte of verdict, then the reason.
        writeAll(fds[1], std::string(1, static_cast<char>('0' + result.verdict)) + result.reason);
        ::close(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);

    std::string message;
    bool timedOut = false;
    // One deadline covers the whole exchange, on a clock that setting the system time does not
    // move; each turn polls only for what remains.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready == 0) {
            timedOut = true;
            break;
        }
        char buffer[4096];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // End of file comes once the write end is closed, which a crash of the child brings about
        // too. The parent's own copy had to be closed before the loop for this to be seen.
        if (n <= 0) {
            break;
        }
        message.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    if (timedOut) {
        ::kill(child, SIGKILL);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Asked before the signal check, since the SIGKILL sent above would otherwise be reported as a
    // crash.
    if (timedOut) {
        return failed("timed out after " + std::to_string(timeoutSeconds) + " s");
    }
    if (WIFSIGNALED(status)) {
        return failed("crashed with signal " + std::to_string(WTERMSIG(status)));
    }
    // RECORDED is 3, so '0' to '3' are valid first bytes: "1cannot read x" becomes FAILED with the
    // reason "cannot read x".
    if (message.empty() || message[0] < '0' || message[0] > '0' + ConformanceResult::RECORDED) {
        return failed("ended with status " + std::to_string(WEXITSTATUS(status)) +
                      " before giving a result");
    }
    ConformanceResult result;
    result.verdict = static_cast<ConformanceResult::Verdict>(message[0] - '0');
    result.reason = message.substr(1);
    return result;
}
