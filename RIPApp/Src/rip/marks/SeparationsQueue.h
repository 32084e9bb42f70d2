#pragma once
// The plate names of a pre-separated job, in the order its DSC comments name
// them, with a page marker between the pages. The PostScript processor pushes
// them as it reads the job; the page setups and the raster outputs pop one
// plate per page they are given. Each queue holds its own lock, so the
// processor's thread and the interpreter's callbacks may use it together.

#include "foundation/CriticalSection.h"
#include "foundation/IHvUnknown.h"

#include <deque>
#include <string>
#include <string_view>

// The entry that separates the plates of one page from the next.
inline constexpr std::string_view separations_page_marker = "\f";

class ISeparationsQueue : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "ISeparationsQueue";
    static constexpr const char* interface_name = interface_name_text;

    // Empties the queue; the job counts as not separated again.
    virtual void Clear() = 0;
    // Appends a plate name or the page marker; a plate name marks the job as
    // separated.
    virtual void Push(const std::string& entry) = 0;
    // True once a plate name was pushed since the last Clear, also after the
    // queue has been emptied by popping.
    virtual bool HasSeparations() = 0;

protected:
    ~ISeparationsQueue() = default;
};

// The queue that objects handed to the interpreter embed as a base; they
// answer "ISeparationsQueue" with it through queue_interface.
class StdSeparationsQueue : public ISeparationsQueue {
public:
    void Clear() override;
    void Push(const std::string& entry) override;
    bool HasSeparations() override;

    // Removes and answers the first entry; "" when the queue is empty.
    std::string PopFront();

protected:
    StdSeparationsQueue() = default;
    ~StdSeparationsQueue() = default;

    // The queue face for the name "ISeparationsQueue", else null.
    void* queue_interface(const char* const& name);

private:
    bool has_separations_ = false;
    std::deque<std::string> entries_;
    CriticalSection lock_;
};
