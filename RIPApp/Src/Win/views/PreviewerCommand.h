#pragma once
// How the server starts the page previewer for a job: the program in the
// program folder's "Previewer" folder, given the language, the job's page
// previews and the page to show first, as an argument vector:
//
//   <program> /L<language> [/V<file name> ... /N<page - 1>] <full path of the page>
//
// The /V and /N parts only when the job has two or more previews: one /V per
// file in page order, the name without its folder. Each part is one argument
// whatever it holds, so no quoting is needed or added.

#include <string>
#include <vector>

std::wstring previewer_program_path();

// page is 1-based and must name one of files.
std::vector<std::wstring> previewer_arguments(const std::wstring& program,
                                              const std::wstring& language,
                                              const std::vector<std::wstring>& files, int page);
