// Field editing, the conversion's hot path: single E15.8, F16.5, F11.4 and
// I8 fields, and whole .CHR record blocks written to a text file.
//
// "allocs/field" counts heap allocations made while editing (it must be 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "recordio/field_edit.h"
#include "recordio/os_files.h"
#include "recordio/record_layer.h"
#include "recordio/text_io.h"

namespace {
std::atomic<std::uint64_t> allocations{0};
}

// Counting replacement of the global allocator; weak, so that another
// benchmark file may bring its own.
__attribute__((weak)) void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
__attribute__((weak)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((weak)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Values spread like geochemical data: many decades, both signs, some zeros.
std::vector<float> sampleValues(std::size_t count) {
  std::mt19937 random(42);
  std::uniform_real_distribution<double> decade(-4.0, 6.0);
  std::vector<float> values(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double v = std::pow(10.0, decade(random));
    values[i] = static_cast<float>(i % 17 == 0 ? 0.0 : (i % 5 == 0 ? -v : v));
  }
  return values;
}

template <class Edit>
void editFields(benchmark::State& state, int width, Edit edit) {
  const std::vector<float> values = sampleValues(4096);
  char field[32];
  std::size_t i = 0;
  const std::uint64_t before = allocations.load();
  for (auto _ : state) {
    edit(field, width, values[i & 4095]);
    benchmark::DoNotOptimize(field);
    benchmark::ClobberMemory();
    ++i;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.counters["allocs/field"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}

void BM_EditE15_8(benchmark::State& state) {
  editFields(state, 15, [](char* out, int w, float v) { vnt::editExponent(out, w, 8, v); });
}
void BM_EditF16_5(benchmark::State& state) {
  editFields(state, 16, [](char* out, int w, float v) { vnt::editFixed(out, w, 5, v); });
}
void BM_EditF11_4(benchmark::State& state) {
  editFields(state, 11, [](char* out, int w, float v) { vnt::editFixed(out, w, 4, v); });
}
void BM_EditI8(benchmark::State& state) {
  editFields(state, 8, [](char* out, int w, float v) { vnt::editInteger(out, w, static_cast<std::int32_t>(v)); });
}
BENCHMARK(BM_EditE15_8);
BENCHMARK(BM_EditF16_5);
BENCHMARK(BM_EditF11_4);
BENCHMARK(BM_EditI8);

// One .CHR data record of 100 columns: the record line and 100 value lines
// (E15.8, ",", A1), written through the record layer to a file.
void BM_ChrRecordToTextFile(benchmark::State& state) {
  using namespace vnt;
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "vnt_bench_chr.txt";
  const std::unique_ptr<OsFiles> os = makePosixOsFiles();
  FileTable files(*os);
  constexpr Unit unit = 11;
  openFile(files, unit, path.string(), FileForm::text, FileStatus::unknown);

  static const Layout recordLine(R"(I5, ",", A8, ",", A8, ",", I8, ",", I8)");
  static const Layout valueLine(R"(E15.8, ",", A1)");
  const std::vector<float> values = sampleValues(100);
  const char codes[] = " BLNGTH*";
  std::vector<Value> pairs;
  for (std::size_t j = 0; j < values.size(); ++j) {
    pairs.emplace_back(values[j]);
    pairs.emplace_back(std::string_view(&codes[j % 8], 1));
  }
  std::int16_t k = 0;
  // Warm the record buffers once.
  writeText(files, unit, valueLine, std::span<const Value>(pairs));
  const std::uint64_t before = allocations.load();
  for (auto _ : state) {
    ++k;
    writeText(files, unit, recordLine, k, "S0001   ", "A       ", std::int32_t{402530}, std::int32_t{1053015});
    writeText(files, unit, valueLine, std::span<const Value>(pairs));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 100);
  state.counters["allocs/field"] =
      static_cast<double>(allocations.load() - before) / (static_cast<double>(state.iterations()) * 100);
  state.SetLabel("items = E15.8 value lines");
  closeAllFiles(files);
  std::filesystem::remove(path);
}
BENCHMARK(BM_ChrRecordToTextFile);

}  // namespace
