/*
 * Spawns a program with this process's environment, then hands its pid to a detached thread that
 * waits for it, so the caller never blocks on the program's exit.
 */
#include "game/detached_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace qv {

bool StartDetached(const std::vector<std::string>& argv, std::string& error) {
    if (argv.empty() || argv[0].empty()) {
        error = "no program given";
        return false;
    }
    std::vector<std::string> copies = argv;
    // These pointers reach into `copies`, which must stay unchanged until the spawn; the closing
    // null ends the list.
    std::vector<char*> args;
    args.reserve(copies.size() + 1);
    for (std::string& a : copies) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so errno is not consulted.
    const int failed = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (failed != 0) {
        error = argv[0] + ": " + std::strerror(failed);
        return false;
    }
    // The program runs on; its exit is collected when it comes.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait, which is then taken up again.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace qv
