/*
 * Lists scratch folders and runs test steps in a forked child whose text returns through a pipe.
 * DropPrivileges gives up root for good, so it belongs in the body passed to RunInChild, not in
 * the test process itself.
 */
#include "doc_test_support.h"

#include <dirent.h>
#include <grp.h>

#include <algorithm>

std::vector<std::string> ScratchDir::Entries(const std::string& sub) const {
    std::vector<std::string> names;
    std::string dir = sub.empty() ? m_path : m_path + "/" + sub;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..")
                names.push_back(n);
        }
        ::closedir(d);
    }
    // readdir promises no order; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

int RunInChild(const std::function<std::string()>& body, std::string& childText) {
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        ::close(fds[0]);
        std::string text = body();
        size_t off = 0;
        while (off < text.size()) {
            ssize_t n = ::write(fds[1], text.data() + off, text.size() - off);
            if (n <= 0)
                break;
            off += size_t(n);
        }
        ::close(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    childText.clear();
    char buf[4096];
    ssize_t n;
    // Read to the end before waiting: a child with more text than the pipe holds would block in
    // write and never exit.
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        childText.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool DropPrivileges() {
    if (::geteuid() != 0)
        return true;  // already without the superuser's overrides
    // The user ID goes last, since without root the groups can no longer be changed.
    return ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
}
