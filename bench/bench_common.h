// What every benchmark program shares: where the inputs are, the smoke
// mode, reading an input, putting a text into a document as if loaded, and
// the main routine.
//
// Each program takes, before Google Benchmark's own flags:
//   --inputs=DIR  the folder scripts/bench_inputs.py filled (default: the
//                 environment's VELLORA_BENCH_INPUTS, else ./bench-inputs)
//   --smoke       every benchmark runs once, for a check that it still works
#pragma once
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "framework/base/types.h"

class CVelloraDoc;

// The sizes every whole-text benchmark runs at: a quarter, a half and all of
// its input, named by the input file's suffix.
struct InputSize {
    const char* label;   // "quarter", "half", "full": the benchmark's last name part
    const char* suffix;  // "-q", "-h", ""
};
extern const InputSize kInputSizes[3];

bool BenchSmoke();
const std::string& BenchInputDir();

// The whole input file (a message and exit when it cannot be read).
std::vector<BYTE> ReadInput(const std::string& name);
// "mail" + "-q" + ".txt".
std::string InputName(const char* stem, const InputSize& size, const char* ext);

// Replaces the document's text by the bytes without sending hints: a block
// of exactly their size, caret 0, counters recounted.
void SetDocumentText(CVelloraDoc& doc, const std::vector<BYTE>& bytes);
// The document's text as bytes.
std::vector<BYTE> GetDocumentText(const CVelloraDoc& doc);

// Stop watch for manual timing: wall-clock time, and the CPU time of the
// calling thread, which other programs on a busy machine disturb less.
class StopWatch {
public:
    StopWatch() : m_start(std::chrono::steady_clock::now()), m_cpuStart(ThreadCpuSeconds()) {}
    double Seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }
    double CpuSeconds() const { return ThreadCpuSeconds() - m_cpuStart; }
    static double ThreadCpuSeconds();

private:
    std::chrono::steady_clock::time_point m_start;
    double m_cpuStart;
};

// Registers a whole-text benchmark: one pass per iteration, manually timed,
// one iteration a repetition (repetitions come from the command line).
benchmark::internal::Benchmark* WholeText(benchmark::internal::Benchmark* b);

// Peak resident memory of the process since the last reset, in bytes, and
// the reset (through /proc/self/clear_refs; FALSE where the kernel cannot).
long PeakResidentBytes();
long CurrentResidentBytes();
BOOL ResetPeakResident();

// Parses our flags, registers the benchmarks with registerAll, runs them.
int BenchMain(int argc, char** argv, void (*registerAll)());
