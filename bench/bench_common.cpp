/*
 * Finds and reads benchmark inputs, loads them straight into a document's text block, and reads
 * the process's memory use from /proc. BenchMain comes first: it settles the input folder and the
 * smoke flag in two file-level variables, which ReadInput and the benchmarks use afterwards.
 * GetDocumentText gives back the bytes SetDocumentText put in, or what a pass has made of them
 * since.
 */
#include "bench_common.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "document/vellora_doc.h"
#include "framework/base/memory.h"

const InputSize kInputSizes[3] = {{"quarter", "-q"}, {"half", "-h"}, {"full", ""}};

namespace {
bool g_smoke = false;
std::string g_inputs;

// The key carries its colon and must start the line; atol skips the blanks and stops at the unit,
// so "VmRSS:   2048 kB" gives 2048. A key not found gives -1.
long ProcStatusKiB(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, n, key) == 0)
            return std::atol(line.c_str() + n);
    return -1;
}
}  // namespace

double StopWatch::ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

bool BenchSmoke() { return g_smoke; }
const std::string& BenchInputDir() { return g_inputs; }

std::string InputName(const char* stem, const InputSize& size, const char* ext) {
    return std::string(stem) + size.suffix + ext;
}

std::vector<BYTE> ReadInput(const std::string& name) {
    const std::string path = g_inputs + "/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "bench: cannot read %s (make the inputs with scripts/bench_inputs.py)\n",
                     path.c_str());
        std::exit(2);
    }
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void SetDocumentText(CVelloraDoc& doc, const std::vector<BYTE>& bytes) {
    // Freed before the new block is allocated, so the two never exist together; an empty text
    // allocates none.
    doc.m_hText = GlobalFree(doc.m_hText);
    const DWORD n = static_cast<DWORD>(bytes.size());
    DWORD breaks = 0;
    if (n) {
        doc.m_hText = GlobalAlloc(GMEM_MOVEABLE, n);
        BYTE* p = GlobalLock(doc.m_hText);
        std::memcpy(p, bytes.data(), n);
        GlobalUnlock(doc.m_hText);
        for (BYTE b : bytes)
            breaks += (b == '\n' || b == '\r');
    }
    doc.m_dwCapacity = n;
    doc.m_dwLength = n;
    doc.m_dwCaret = 0;
    doc.m_dwCaretLine = 0;
    // CR and LF each count, so "a\r\nb" has two breaks and three lines.
    doc.m_dwLineCount = 1 + breaks;
}

std::vector<BYTE> GetDocumentText(const CVelloraDoc& doc) {
    if (!doc.m_hText)
        return {};
    const BYTE* p = GlobalLock(doc.m_hText);
    std::vector<BYTE> bytes(p, p + doc.m_dwLength);
    GlobalUnlock(doc.m_hText);
    return bytes;
}

benchmark::internal::Benchmark* WholeText(benchmark::internal::Benchmark* b) {
    // The fastest repetition, for the growth figures: the one least
    // disturbed by other programs on the machine.
    b->ComputeStatistics("min", [](const std::vector<double>& v) {
        return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
    });
    // The time reported is what the benchmark hands to SetIterationTime, so its set-up stays out.
    return b->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

long PeakResidentBytes() { return ProcStatusKiB("VmHWM:") * 1024; }
long CurrentResidentBytes() { return ProcStatusKiB("VmRSS:") * 1024; }

BOOL ResetPeakResident() {
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f)
        return FALSE;
    const bool ok = std::fputs("5", f) >= 0;
    // The "5" may sit in the stdio buffer until fclose, so a refusal by the kernel can show up
    // only here; fclose comes first so that it runs even after a failed fputs.
    return (std::fclose(f) == 0 && ok) ? TRUE : FALSE;
}

int BenchMain(int argc, char** argv, void (*registerAll)()) {
    if (const char* env = std::getenv("VELLORA_BENCH_INPUTS"))
        g_inputs = env;
    else
        g_inputs = "bench-inputs";
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--inputs=", 9) == 0)
            g_inputs = argv[i] + 9;
        else if (std::strcmp(argv[i], "--smoke") == 0)
            g_smoke = true;
        else
            rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());
    // Initialize takes its own flags out of rest and lowers restCount; an argument left after the
    // program name ends the run with 1.
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data()))
        return 1;
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
