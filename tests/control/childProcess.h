// Runs a piece of a test in a child process, as the user nobody when asked: for the cases that need a
// user who may not read or write what root can.
#pragma once

#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs f in a child process with std::cout captured, as nobody (65534) first when asNobody; returns
// what f returns followed by what it printed. status gets the child's wait status: it exited with 3
// when it could not give up root.
inline std::string runInAChild(const std::function<std::string()>& f, bool asNobody, int& status) {
    const uid_t nobody = 65534;
    int channel[2];
    if (pipe(channel) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(channel[0]);
        if (asNobody && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(3);
        std::ostringstream out;
        std::streambuf* console = std::cout.rdbuf(out.rdbuf());
        const std::string result = f();
        std::cout.rdbuf(console);
        const std::string text = result + out.str();
        _exit(write(channel[1], text.data(), text.size()) == ssize_t(text.size()) ? 0 : 4);
    }
    close(channel[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(channel[0], buf, sizeof buf)) > 0;)
        text.append(buf, size_t(n));
    close(channel[0]);
    waitpid(child, &status, 0);
    return text;
}
