#pragma once
// A printer list for the core's tests: printers by id with their names, made
// known to the core for the test's lifetime.

#include "core/PrinterListAccess.h"

#include <map>
#include <mutex>
#include <stdexcept>

class FakePrinterList : public IPrinterListAccess {
public:
    FakePrinterList() { set_printer_list_access(this); }
    ~FakePrinterList() { set_printer_list_access(nullptr); }

    void add(int32_t id, PrinterNames names) {
        std::lock_guard lock(mutex_);
        printers_[id] = std::move(names);
    }
    // From then on a copy of that printer fails.
    void break_printer(int32_t id) {
        std::lock_guard lock(mutex_);
        broken_ = id;
    }

    std::vector<int32_t> get_printer_ids() override {
        std::lock_guard lock(mutex_);
        std::vector<int32_t> ids;
        for (const auto& entry : printers_)
            ids.push_back(entry.first);
        return ids;
    }

    bool get_printer_names(int32_t id, PrinterNames& names) override {
        std::lock_guard lock(mutex_);
        if (id == broken_)
            throw std::runtime_error("printer copy failed");
        const auto found = printers_.find(id);
        if (found == printers_.end())
            return false;
        names = found->second;
        return true;
    }

private:
    std::mutex mutex_;
    std::map<int32_t, PrinterNames> printers_;
    int32_t broken_ = 0;
};
