#pragma once
// Which job-settings pages this server has, by page kind, and how each is
// made. The dialogs register a kind only when a maker for it exists, so a
// page built later slots into every job-settings dialog by adding its maker
// here. The pages this library builds are there from the start; a page of
// another library (and a test's least page) is added with set_job_page_maker.
//
// Set on the user-interface thread before any job-settings dialog opens, or
// by a test between dialogs.

#include <functional>
#include <memory>

class WinRIPPropertyPage;

using JobPageMaker = std::function<std::unique_ptr<WinRIPPropertyPage>()>;

// Kinds 1..9; an empty maker removes the kind's page. Answers the maker
// that was there, so that a caller can put it back.
JobPageMaker set_job_page_maker(int kind, JobPageMaker maker);
bool has_job_page_maker(int kind);
// A new page of the kind; null when there is no maker for it.
std::unique_ptr<WinRIPPropertyPage> make_job_page(int kind);
