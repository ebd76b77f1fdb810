// SHA-256 throughput of Sha256::hex, the digest every read and every guarded write computes: a short text,
// one page, TeXShop's LaTeX macro file size and a generated 10,000-item file's size.
#include "platform/Sha256.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

void BM_Sha256(benchmark::State& state)
{
    std::string bytes(static_cast<size_t>(state.range(0)), '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 7) & 0xff);
    for (auto _ : state)
        benchmark::DoNotOptimize(Sha256::hex(bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

} // namespace

BENCHMARK(BM_Sha256)
    ->Arg(64)
    ->Arg(4096)
    ->Arg(120 * 1024)
    ->Arg(3 * 1024 * 1024)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
