#include "cli/input_mapping.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <csignal>

#include "cli/cli_report.h"

namespace {
// The one guarded read at a time (the tool has one thread): where its
// jump goes and the window it reads. Plain objects at namespace scope, not
// in a context behind an accessor: the SIGBUS handler reads them, and a
// signal handler may touch nothing else.
sigjmp_buf* volatile g_pJump = nullptr;
const BYTE* volatile g_window = nullptr;
volatile size_t g_windowLength = 0;
struct sigaction g_before {};
bool g_installed = false;

void OnBusError(int, siginfo_t* info, void*) {
    const BYTE* at = static_cast<const BYTE*>(info->si_addr);
    if (g_pJump && at >= g_window && at < g_window + g_windowLength)
        siglongjmp(*g_pJump, 1);
    // Not a page of the window: the signal's own action, once the faulting
    // read runs again.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigaction(SIGBUS, &plain, nullptr);
}

// True when this call put the handler in place.
bool InstallHandler() {
    if (g_installed)
        return false;
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    g_installed = sigaction(SIGBUS, &action, &g_before) == 0;
    return g_installed;
}

off_t PageSize() {
    static const off_t size = sysconf(_SC_PAGESIZE);
    return size;
}
}  // namespace

CCliMapping::~CCliMapping() {
    Release();
    if (m_bHandler) {
        sigaction(SIGBUS, &g_before, nullptr);
        g_installed = false;
    }
}

bool CCliMapping::Start(int fd, off_t from, const std::string& shown) {
    // A file of no bytes is read: some (those of /proc) have bytes all the
    // same, and an empty file reads as fast.
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
        return false;
    m_fd = fd;
    m_shown = shown;
    m_size = st.st_size;
    Seek(from);
    // The first window is mapped now, so that a file that cannot be mapped
    // at all is read instead from its start.
    const BYTE* first;
    if (Next(&first, 0) < 0)
        return false;
    m_bHandler = m_bHandler || InstallHandler();
    return true;
}

void CCliMapping::Seek(off_t from) {
    m_pos = from;
    if (m_window && (from < m_windowStart || from >= m_windowStart + off_t(m_windowLength)))
        Release();
}

void CCliMapping::Release() {
    if (m_window)
        munmap(m_window, m_windowLength);
    m_window = nullptr;
    m_windowLength = 0;
    g_window = nullptr;
    g_windowLength = 0;
}

long long CCliMapping::Next(const BYTE** ppPiece, size_t n) {
    if (!m_window || m_pos >= m_windowStart + off_t(m_windowLength)) {
        Release();
        if (m_pos >= m_size) {
            struct stat st {};
            if (fstat(m_fd, &st) == 0)
                m_size = st.st_size;
            if (m_pos >= m_size)
                return 0;
        }
        m_windowStart = m_pos / PageSize() * PageSize();
        m_windowLength = size_t(std::min<off_t>(CLI_MAP_WINDOW, m_size - m_windowStart));
        // The pages come in as they are read, each fault mapping the pages
        // around it; putting them all in place at once (MAP_POPULATE) walks
        // them one by one and was slower.
        void* window = mmap(nullptr, m_windowLength, PROT_READ, MAP_PRIVATE, m_fd, m_windowStart);
        if (window == MAP_FAILED) {
            m_windowLength = 0;
            m_fd = -1;
            return -1;
        }
        m_window = static_cast<BYTE*>(window);
        g_window = m_window;
        g_windowLength = m_windowLength;
    }
    const size_t offset = size_t(m_pos - m_windowStart);
    const size_t count = std::min(n, m_windowLength - offset);
    *ppPiece = m_window + offset;
    m_pos += off_t(count);
    return (long long)count;
}

bool CCliMapping::Guarded(const std::function<void()>& fn) {
    sigjmp_buf jump;
    if (sigsetjmp(jump, 1) != 0) {
        g_pJump = nullptr;
        CliError("cannot read %s: it was cut shorter while it was read", m_shown.c_str());
        return false;
    }
    g_pJump = &jump;
    fn();
    g_pJump = nullptr;
    return true;
}
