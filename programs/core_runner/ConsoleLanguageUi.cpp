/*
 * Shows messages on standard error and the numbered language list on standard output, then turns
 * the typed number into an index counted from 0.
 */
#include "ConsoleLanguageUi.h"

#include "platform/Unicode.h"

#include <iostream>
#include <string>

void ConsoleLanguageUi::show_message(const std::wstring& text) {
    std::cerr << platform::to_utf8(text) << '\n';
}

bool ConsoleLanguageUi::choose_language(const std::vector<std::wstring>& names, int32_t& index) {
    std::cout << "Choose a Language:\n";
    for (size_t i = 0; i < names.size(); ++i)
        std::cout << "  " << i + 1 << ". " << platform::to_utf8(names[i]) << '\n';
    std::cout << "Number (empty to cancel): " << std::flush;
    std::string line;
    if (!std::getline(std::cin, line))
        return false;
    try {
        // An empty line or a word makes stol throw, which the catch below turns into a cancel.
        const long number = std::stol(line);
        if (number < 1 || static_cast<size_t>(number) > names.size())
            return false;
        // Typing 2 gives index 1; a cancel leaves index untouched.
        index = static_cast<int32_t>(number - 1);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
