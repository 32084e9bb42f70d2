#include "LocaleGuard.h"

#include "osl_exception.h"

#include <iterator>

namespace {

struct CategoryMask {
    int category;
    int mask;
};

constexpr CategoryMask category_masks[] = {
    {LC_ALL, LC_ALL_MASK},           {LC_CTYPE, LC_CTYPE_MASK},     {LC_NUMERIC, LC_NUMERIC_MASK},
    {LC_TIME, LC_TIME_MASK},         {LC_COLLATE, LC_COLLATE_MASK}, {LC_MONETARY, LC_MONETARY_MASK},
    {LC_MESSAGES, LC_MESSAGES_MASK},
};

int mask_of(int category) {
    for (const auto& entry : category_masks)
        if (entry.category == category)
            return entry.mask;
    throw osl_logic_error(L"LocaleGuard::LocaleGuard : unknown locale category");
}

} // namespace

LocaleGuard::LocaleGuard(int category, const char* locale_name) {
    const int mask = mask_of(category);
    // For one category the new locale starts as a copy of the thread's current
    // one, so that only that category changes. LC_ALL replaces everything and
    // takes no base (glibc also drops a base unfreed when it answers LC_ALL "C"
    // with its built-in C locale).
    locale_t base = static_cast<locale_t>(0);
    if (mask != LC_ALL_MASK) {
        base = duplocale(uselocale(static_cast<locale_t>(0)));
        if (base == static_cast<locale_t>(0))
            return;
    }
    const locale_t switched = newlocale(mask, locale_name, base);
    if (switched == static_cast<locale_t>(0)) {
        if (base != static_cast<locale_t>(0))
            freelocale(base); // newlocale leaves its base alone when it fails
        return;
    }
    own_ = switched;
    previous_ = uselocale(own_);
}

LocaleGuard::~LocaleGuard() {
    restore();
}

void LocaleGuard::restore() {
    if (!own_)
        return;
    uselocale(previous_);
    freelocale(own_);
    own_ = nullptr;
}
