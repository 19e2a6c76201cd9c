// The whole-text passes, each at a quarter, a half and all of its input, so
// that the growth of the time with the size shows whether the pass is linear:
// the wrap layout over the whole text (wrap on, wrap off, and a re-wrap to a
// new width), one paragraph of the whole size laid out at once, the
// Insert and Delete CR/LF walks, Replace All; and the GUI thread's part of
// keeping the recovery file: the tick that copies the whole text for the
// writer (the first one after the text becomes modified) and the tick after
// a keystroke; and what the recovery journal writes per second of typing.
//
// They run on the headless backend: a fake font with fixed advances (10
// pixels a letter, 5 a space, 20 a double-byte character) in a window 800
// pixels wide, the text in Big5. The real font's cost per character is a
// table look-up as well; the Qt program measures the open with it.
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "bench_common.h"
#include "document/recovery_journal.h"
#include "document/vellora_doc.h"
#include "framework/text/dbcs.h"
#include "framework/window/dc.h"
#include "framework/headless/headless_platform.h"
#include "framework/headless/headless_window.h"
#include "view/vellora_view.h"

namespace {
// Narrower than most mail lines, so that nearly every line gets a soft break.
constexpr SHORT WRAP_WIDTH = 640;
constexpr SHORT REWRAP_WIDTH = 800;

// A document and its view in a headless window, the document in Big5.
struct Harness {
    CHeadlessPlatform platform;
    CVelloraDoc doc;
    CVelloraView view;
    std::unique_ptr<CHeadlessWindow> window;

    Harness() {
        doc.m_nEncoding = ENC_BIG5;
        view.SetDocument(&doc);
        window = std::make_unique<CHeadlessWindow>(&view, 800, 600);
        window->Create();
    }
    ~Harness() {
        window.reset();
        view.SetDocument(nullptr);
    }
    BOOL WrapAll(SHORT cxWidth) {
        CClientDC dc(&view);
        view.OnPrepareDC(&dc);
        return view.WrapAll(&dc, cxWidth);
    }
    BOOL WrapParagraph(SHORT cxWidth, DWORD dwPos) {
        CClientDC dc(&view);
        view.OnPrepareDC(&dc);
        return view.WrapParagraph(&dc, cxWidth, dwPos);
    }
};

Harness& GetHarness() {
    static Harness* harness = new Harness;  // lives to the end of the program
    return *harness;
}

// The document counters agree with the text: a pass that ran must leave
// them so. Not timed.
bool CountersAgree(const CVelloraDoc& doc) {
    if (doc.m_dwLength > doc.m_dwCapacity || doc.m_dwCaret > doc.m_dwLength)
        return false;
    const std::vector<BYTE> text = GetDocumentText(doc);
    const DWORD breaks = static_cast<DWORD>(
        std::count_if(text.begin(), text.end(), [](BYTE b) { return b == '\n' || b == '\r'; }));
    return doc.m_dwLineCount == breaks + 1;
}

// Inputs and the texts made from them, kept for the process's life.
const std::vector<BYTE>& Mail(const InputSize& size) {
    static std::map<std::string, std::vector<BYTE>> cache;
    const std::string name = InputName("mail", size, ".txt");
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.emplace(name, ReadInput(name)).first;
    return it->second;
}

// The same mail in UTF-8 (scripts/bench_inputs.py: each Big5 character as
// itself, the bytes Big5 does not read kept as they are).
const std::vector<BYTE>& Utf8Mail(const InputSize& size) {
    static std::map<std::string, std::vector<BYTE>> cache;
    const std::string name = InputName("mail-utf8", size, ".txt");
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.emplace(name, ReadInput(name)).first;
    return it->second;
}

// The mail as wrapped at WRAP_WIDTH: the text a re-wrap or Insert CR/LF
// finds in a wrapped document.
const std::vector<BYTE>& WrappedMail(const InputSize& size) {
    static std::map<std::string, std::vector<BYTE>> cache;
    auto it = cache.find(size.label);
    if (it == cache.end()) {
        Harness& h = GetHarness();
        SetDocumentText(h.doc, Mail(size));
        h.view.m_bWrap = 1;
        h.WrapAll(WRAP_WIDTH);
        it = cache.emplace(size.label, GetDocumentText(h.doc)).first;
    }
    return it->second;
}

// The wrapped mail after Insert CR/LF: what Delete CR/LF undoes.
const std::vector<BYTE>& CrlfMail(const InputSize& size) {
    static std::map<std::string, std::vector<BYTE>> cache;
    auto it = cache.find(size.label);
    if (it == cache.end()) {
        Harness& h = GetHarness();
        SetDocumentText(h.doc, WrappedMail(size));
        DWORD anchor = 0;
        h.doc.InsertCrlfAll(anchor);
        it = cache.emplace(size.label, GetDocumentText(h.doc)).first;
    }
    return it->second;
}

// The mail as one paragraph: every LF a space.
const std::vector<BYTE>& OneParagraph(const InputSize& size) {
    static std::map<std::string, std::vector<BYTE>> cache;
    auto it = cache.find(size.label);
    if (it == cache.end()) {
        std::vector<BYTE> text = Mail(size);
        std::replace(text.begin(), text.end(), BYTE('\n'), BYTE(' '));
        it = cache.emplace(size.label, std::move(text)).first;
    }
    return it->second;
}

// A Big5 text as large as the mail with one match of "cat" in every 64
// bytes: a million matches in 64 MiB, for Replace All.
const std::vector<BYTE>& CatText(const InputSize& size) {
    static std::map<std::string, std::vector<BYTE>> cache;
    auto it = cache.find(size.label);
    if (it == cache.end()) {
        static constexpr char kLine[] = "Dear \xA4\xA4\xA4\xE5 reader, the cat sat on the mat all the long day, too.\n";
        static_assert(sizeof kLine - 1 == 64);
        const size_t n = Mail(size).size() / 64;
        std::vector<BYTE> text;
        text.reserve(n * 64);
        for (size_t i = 0; i < n; ++i)
            text.insert(text.end(), kLine, kLine + 64);
        it = cache.emplace(size.label, std::move(text)).first;
    }
    return it->second;
}

// One timed pass per iteration over a fresh copy of the text.
template <typename Text, typename Pass>
void RunPass(benchmark::State& state, Text text, Pass pass) {
    Harness& h = GetHarness();
    const std::vector<BYTE>& input = text();
    double cpu = 0;
    for (auto _ : state) {
        SetDocumentText(h.doc, input);
        h.view.m_dwAnchor = 0;
        StopWatch watch;
        pass(h);
        state.SetIterationTime(watch.Seconds());
        cpu += watch.CpuSeconds();
        if (!CountersAgree(h.doc)) {
            state.SkipWithError("the document counters disagree with the text after the pass");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
    state.counters["bytes"] = static_cast<double>(input.size());
    // CPU seconds of one pass: the growth figures use it, being less
    // disturbed than wall time by other work on the machine.
    const auto passes = std::max<benchmark::IterationCount>(state.iterations(), 1);
    state.counters["cpu_seconds"] = cpu / double(passes);
}

// Undo of Insert CR/LF: the pass runs untimed, its undo is timed (its
// changes applied in one pass in the text's block, then re-wrapped by the
// document's hints).
void RunUndoOfInsertCrlf(benchmark::State& state, const std::vector<BYTE>& input) {
    Harness& h = GetHarness();
    CUndoHistory& history = h.doc.GetUndoHistory();
    for (auto _ : state) {
        SetDocumentText(h.doc, input);
        history.Clear();
        h.view.m_dwAnchor = 0;
        h.doc.InsertCrlfAll(h.view.m_dwAnchor);
        StopWatch watch;
        UndoPlacement placement;
        const bool bUndone = history.Undo(placement);
        state.SetIterationTime(watch.Seconds());
        if (!bUndone || !CountersAgree(h.doc)) {
            state.SkipWithError("the undo failed or left the counters wrong");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
    state.counters["bytes"] = static_cast<double>(input.size());
}

// Replace All of a 7-byte word in 200 MB of mail (one match a kilobyte),
// then its Undo and Redo, each timed; with the process's peak resident
// memory over the three against the text's size. The text is made in the
// document's own block, so that nothing else of its size lives meanwhile.
void RunReplaceAllUndoRedo(benchmark::State& state) {
    // The smoke run only checks that it works, on 2 MB.
    const std::size_t kTextBytes = std::size_t(BenchSmoke() ? 2 : 200) << 20;
    static constexpr char kPlain[] = "the figures for the second quarter are in the sheet attached, see you!\n";
    static constexpr char kMatch[] = "notes from the Meeting on the budget follow below, as agreed on Monday\n";
    static_assert(sizeof kPlain == sizeof kMatch);
    constexpr std::size_t kLine = sizeof kPlain - 1;
    Harness& h = GetHarness();
    CUndoHistory& history = h.doc.GetUndoHistory();
    double undo = 0, redo = 0, ratio = 0;
    for (auto _ : state) {
        {
            std::vector<BYTE> none;
            SetDocumentText(h.doc, none);
        }
        history.Clear();
        const std::size_t nLines = kTextBytes / kLine;
        if (!h.doc.MakeRoom(DWORD(nLines * kLine))) {
            state.SkipWithError("no memory for the text");
            break;
        }
        {
            BYTE* p = GlobalLock(h.doc.m_hText);
            for (std::size_t i = 0; i < nLines; ++i)
                std::memcpy(p + i * kLine, i % 14 == 0 ? kMatch : kPlain, kLine);
            GlobalUnlock(h.doc.m_hText);
            h.doc.m_dwLength = DWORD(nLines * kLine);
            h.doc.m_dwLineCount = DWORD(nLines + 1);
            h.doc.m_dwCaret = 0;
            h.doc.m_dwCaretLine = 0;
        }
        h.view.m_bWrap = 0;
        h.view.m_bSelection = FALSE;
        h.view.m_strFindWhat = "Meeting";
        h.view.m_strReplaceWith = "MEET";
        h.view.m_bFindMatchCase = TRUE;
        ResetPeakResident();
        StopWatch replacing;
        h.view.ReplaceAllMatches();
        state.SetIterationTime(replacing.Seconds());
        StopWatch undoing;
        UndoPlacement placement;
        const bool bUndone = history.Undo(placement);
        undo = undoing.Seconds();
        StopWatch redoing;
        const bool bRedone = history.Redo(placement);
        redo = redoing.Seconds();
        ratio = double(PeakResidentBytes()) / double(nLines * kLine);
        if (!bUndone || !bRedone || !CountersAgree(h.doc)) {
            state.SkipWithError("the undo or redo failed or left the counters wrong");
            break;
        }
    }
    state.counters["bytes"] = double(kTextBytes);
    state.counters["undo_seconds"] = undo;
    state.counters["redo_seconds"] = redo;
    state.counters["peak_over_text"] = ratio;
    std::vector<BYTE> none;
    SetDocumentText(h.doc, none);
    history.Clear();
}

// The longest tick of the recovery journal on the GUI thread; the writer's
// work (applying the change, writing the file) is another thread's and
// waited for untimed. bCopy: the text must be copied whole (the first ticks
// after the text becomes modified, a slice each); else one keystroke came
// since the last.
void RunRecoveryTick(benchmark::State& state, const std::vector<BYTE>& input, bool bCopy) {
    GetHarness();  // the headless platform
    char folder[] = "/tmp/vellora-bench-XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        CVelloraDoc doc;
        doc.EnableRecovery(folder);
        CRecoveryJournal* pJournal = doc.GetRecovery();
        SetDocumentText(doc, input);
        doc.SetModifiedFlag(TRUE);
        do
            pJournal->Tick();
        while (pJournal->IsCopying());
        pJournal->Flush();
        double writer = 0;
        int nTicks = 0;
        for (auto _ : state) {
            if (bCopy)
                pJournal->Discard();
            else
                doc.InsertChars('x', 1);
            // The longest tick: a copy comes in slices, one a tick.
            double longest = 0;
            do {
                StopWatch watch;
                pJournal->Tick();
                longest = std::max(longest, watch.Seconds());
                ++nTicks;
            } while (pJournal->IsCopying());
            state.SetIterationTime(longest);
            StopWatch writing;
            pJournal->Flush();
            writer += writing.Seconds();
        }
        pJournal->Discard();
        // How long the writer still worked after the tick: the file is this
        // much more behind the text.
        const double passes = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["writer_seconds"] = writer / passes;
        state.counters["ticks"] = nTicks / passes;
    }
    ::rmdir(folder);
    state.counters["bytes"] = static_cast<double>(input.size());
}

// The bytes this process has written so far (/proc/self/io: wchar, every
// write call's bytes, whatever the file), or -1.
long long BytesWrittenSoFar() {
    FILE* f = std::fopen("/proc/self/io", "r");
    if (!f)
        return -1;
    char line[128];
    long long n = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "wchar: %lld", &n) == 1)
            break;
    std::fclose(f);
    return n;
}

// What the recovery journal writes per second of typing once its base is
// written: eight keystrokes, then the tick that hands them on, then the
// writer's append and flush. The counter is the bytes written per such
// second (the text is written whole only when the record outgrows it), and
// the resident memory the journal added, over the text's size.
void RunRecoveryTyping(benchmark::State& state, const std::vector<BYTE>& input) {
    GetHarness();  // the headless platform
    char folder[] = "/tmp/vellora-bench-XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        CVelloraDoc doc;
        doc.EnableRecovery(folder);
        CRecoveryJournal* pJournal = doc.GetRecovery();
        SetDocumentText(doc, input);
        doc.SetModifiedFlag(TRUE);
        const long rssBefore = CurrentResidentBytes();
        do
            pJournal->Tick();
        while (pJournal->IsCopying());
        pJournal->Flush();
        const long long before = BytesWrittenSoFar();
        long long seconds = 0;
        for (auto _ : state) {
            StopWatch watch;
            for (int second = 0; second < 10; ++second, ++seconds) {
                for (int k = 0; k < 8; ++k)
                    doc.InsertChars(BYTE('a' + k), 1);
                pJournal->Tick();
                pJournal->Flush();
            }
            state.SetIterationTime(watch.Seconds());
        }
        const long long after = BytesWrittenSoFar();
        if (before >= 0 && after >= 0 && seconds > 0)
            state.counters["written_per_typing_second"] = double(after - before) / double(seconds);
        // What the journal holds beyond the text, in texts: no second copy.
        state.counters["journal_rss_per_text"] =
            double(CurrentResidentBytes() - rssBefore) / double(std::max<size_t>(input.size(), 1));
        pJournal->Discard();
    }
    ::rmdir(folder);
    state.counters["bytes"] = static_cast<double>(input.size());
}

void RegisterAll() {
    WholeText(benchmark::RegisterBenchmark("ReplaceAll/undo_redo/200MB", RunReplaceAllUndoRedo));
    for (const InputSize& size : kInputSizes) {
        const std::string s = size.label;
        WholeText(benchmark::RegisterBenchmark(("WrapAll/wrap_on/" + s).c_str(), [size](benchmark::State& st) {
            RunPass(st, [size]() -> const std::vector<BYTE>& { return Mail(size); }, [](Harness& h) {
                h.view.m_bWrap = 1;
                h.WrapAll(WRAP_WIDTH);
            });
        }));
        // Side by side with wrap_on: the same mail in UTF-8, whose clusters
        // and wide characters the wrap finds through ICU.
        WholeText(benchmark::RegisterBenchmark(("WrapAll/wrap_on_utf8/" + s).c_str(), [size](benchmark::State& st) {
            RunPass(st, [size]() -> const std::vector<BYTE>& { return Utf8Mail(size); }, [](Harness& h) {
                h.doc.m_nEncoding = ENC_UTF8;
                h.view.m_bWrap = 1;
                h.WrapAll(WRAP_WIDTH);
                h.doc.m_nEncoding = ENC_BIG5;
            });
        }));
        WholeText(benchmark::RegisterBenchmark(("WrapAll/wrap_off/" + s).c_str(), [size](benchmark::State& st) {
            RunPass(st, [size]() -> const std::vector<BYTE>& { return Mail(size); }, [](Harness& h) {
                h.view.m_bWrap = 0;
                h.WrapAll(WRAP_WIDTH);
            });
        }));
        WholeText(benchmark::RegisterBenchmark(("WrapAll/rewrap/" + s).c_str(), [size](benchmark::State& st) {
            RunPass(st, [size]() -> const std::vector<BYTE>& { return WrappedMail(size); }, [](Harness& h) {
                h.view.m_bWrap = 1;
                h.WrapAll(REWRAP_WIDTH);
            });
        }));
        WholeText(benchmark::RegisterBenchmark(("WrapParagraph/one_paragraph/" + s).c_str(), [size](benchmark::State& st) {
            RunPass(st, [size]() -> const std::vector<BYTE>& { return OneParagraph(size); }, [](Harness& h) {
                h.view.m_bWrap = 1;
                h.WrapParagraph(WRAP_WIDTH, 0);
            });
        }));
        WholeText(benchmark::RegisterBenchmark(("InsertCrlf/" + s).c_str(), [size](benchmark::State& st) {
            RunPass(st, [size]() -> const std::vector<BYTE>& { return WrappedMail(size); }, [](Harness& h) {
                h.doc.InsertCrlfAll(h.view.m_dwAnchor);
            });
        }));
        WholeText(benchmark::RegisterBenchmark(("ReplaceAll/million/" + s).c_str(), [size](benchmark::State& st) {
            RunPass(st, [size]() -> const std::vector<BYTE>& { return CatText(size); }, [](Harness& h) {
                h.view.m_bWrap = 0;
                h.view.m_strFindWhat = "cat";
                h.view.m_strReplaceWith = "tiger";
                h.view.ReplaceAllMatches();
            });
        }));
        WholeText(benchmark::RegisterBenchmark(("UndoInsertCrlf/" + s).c_str(), [size](benchmark::State& st) {
            RunUndoOfInsertCrlf(st, WrappedMail(size));
        }));
        WholeText(benchmark::RegisterBenchmark(("RecoveryTick/copy/" + s).c_str(), [size](benchmark::State& st) {
            RunRecoveryTick(st, Mail(size), true);
        }));
        WholeText(benchmark::RegisterBenchmark(("RecoveryTick/keystroke/" + s).c_str(), [size](benchmark::State& st) {
            RunRecoveryTick(st, Mail(size), false);
        }));
        WholeText(benchmark::RegisterBenchmark(("RecoveryTyping/" + s).c_str(), [size](benchmark::State& st) {
            RunRecoveryTyping(st, Mail(size));
        }));
        WholeText(benchmark::RegisterBenchmark(("DeleteCrlf/" + s).c_str(), [size](benchmark::State& st) {
            RunPass(st, [size]() -> const std::vector<BYTE>& { return CrlfMail(size); }, [](Harness& h) {
                h.doc.DeleteCrlfAll(h.view.m_dwAnchor);
            });
        }));
    }
}
}  // namespace

int main(int argc, char** argv) {
    // Every text block of a megabyte or more comes straight from mmap, as
    // the 64 MiB ones always do. Left to itself, malloc raises its mmap
    // threshold after the first large block is freed and serves the 16 MiB
    // blocks from the heap instead, where growing them copies: the sizes
    // would then not be timed alike.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    return BenchMain(argc, argv, RegisterAll);
}
