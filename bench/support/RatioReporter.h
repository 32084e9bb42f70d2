#pragma once
// A console reporter that, at the end, prints every benchmark's rate as a
// fraction of a baseline's: the rate is the counter named by the benchmarks
// (for example "lines_per_second"), the baseline the benchmark that sets the
// limit (one thread copying the same data). A benchmark named "Name/case"
// is held against "Baseline/case" where there is one, so that a benchmark
// over several inputs gives a ratio for each. With repetitions, each
// benchmark's median counts.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace bench_support {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter(std::string counter, std::string baseline)
        : counter_(std::move(counter)), baseline_(std::move(baseline)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions, the median stands for the runs.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            const auto found = run.counters.find(counter_);
            if (found == run.counters.end() || run.error_occurred)
                continue;
            const std::string& name = run.run_name.function_name;
            const auto known = std::find_if(rates_.begin(), rates_.end(),
                                            [&](const auto& rate) { return rate.first == name; });
            if (known != rates_.end())
                known->second = found->second.value;
            else
                rates_.emplace_back(name, found->second.value);
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [name, rate] : rates_) {
            const size_t slash = name.find('/');
            const std::string own =
                slash == std::string::npos ? std::string() : baseline_ + name.substr(slash);
            const double* base = rate_of(own);
            const std::string& against = base != nullptr ? own : baseline_;
            if (base == nullptr)
                base = rate_of(baseline_);
            if (base != nullptr && *base > 0.0)
                std::cout << name << ": " << rate << " " << counter_ << ", " << rate / *base
                          << " of " << against << "\n";
        }
    }

private:
    const double* rate_of(const std::string& name) const {
        const auto found = std::find_if(rates_.begin(), rates_.end(),
                                        [&](const auto& rate) { return rate.first == name; });
        return found != rates_.end() ? &found->second : nullptr;
    }

    std::string counter_;
    std::string baseline_;
    std::vector<std::pair<std::string, double>> rates_;
};

// The main of a benchmark program with the reporter.
inline int run_with_ratios(int argc, char** argv, std::string counter, std::string baseline) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter(std::move(counter), std::move(baseline));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench_support
