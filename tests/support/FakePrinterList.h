#pragma once
// A printer list for the tests: printers by id with their names, their
// plug-in instances (FakePrinter) and the job each prints, made known to the
// core for the test's lifetime. Any thread may ask it.

#include "core/PrinterListAccess.h"
#include "support/FakePrinter.h"

#include <map>
#include <mutex>
#include <stdexcept>

class FakePrinterList : public IPrinterListAccess {
public:
    FakePrinterList() { set_printer_list_access(this); }
    ~FakePrinterList() { set_printer_list_access(nullptr); }

    void add(int32_t id, PrinterNames names,
             InterfacePtr<test_support::FakePrinter> instance = {}) {
        std::lock_guard lock(mutex_);
        printers_[id] = {std::move(names), std::move(instance), 0, {}};
    }
    // What the printer has loaded in its input slots.
    void set_slots(int32_t id, PrinterSlots slots) {
        std::lock_guard lock(mutex_);
        printers_[id].slots = std::move(slots);
    }
    // The job the printer prints; 0 for an idle printer.
    void set_printing_job(int32_t id, int32_t job_id) {
        std::lock_guard lock(mutex_);
        printers_[id].job_id = job_id;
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
        names = found->second.names;
        return true;
    }

    bool get_printer_slots(int32_t id, PrinterSlots& slots) override {
        std::lock_guard lock(mutex_);
        const auto found = printers_.find(id);
        if (found == printers_.end() || id == broken_)
            return false;
        slots = found->second.slots;
        return true;
    }

    InterfacePtr<IHvPrinter> get_printer_instance(int32_t id) override {
        std::lock_guard lock(mutex_);
        const auto found = printers_.find(id);
        if (found == printers_.end() || !found->second.instance)
            return {};
        return InterfacePtr<IHvPrinter>(found->second.instance.get());
    }

    int32_t get_printer_job_id(int32_t id) override {
        std::lock_guard lock(mutex_);
        const auto found = printers_.find(id);
        return found != printers_.end() ? found->second.job_id : 0;
    }

private:
    struct Entry {
        PrinterNames names;
        InterfacePtr<test_support::FakePrinter> instance;
        int32_t job_id = 0;
        PrinterSlots slots;
    };
    std::mutex mutex_;
    std::map<int32_t, Entry> printers_;
    int32_t broken_ = 0;
};
