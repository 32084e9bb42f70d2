#pragma once
// Choosing the language of the run. A language is present when the program
// folder holds its catalogue "Strings.<language>" and, for every language but
// English, its resource library "<language>.dll". The choice is the stored
// LanguagePreference, else the language of the user's locale, else the
// operator's pick; it is stored, and the process locale is set for it.
//
// Runs once on the user-interface thread while the application starts,
// before any other thread exists (it sets the process locale). Names are
// compared without case except where a comment says otherwise.

#include <cstdint>
#include <string>
#include <vector>

// What the selection shows the operator.
class LanguageUi {
public:
    virtual ~LanguageUi() = default;
    // A message box with an OK button.
    virtual void show_message(const std::wstring& text) = 0;
    // The "Choose a Language" dialog over names: true with the index of the
    // chosen entry, false when cancelled.
    virtual bool choose_language(const std::vector<std::wstring>& names, int32_t& index) = 0;
};

// The languages present in the program folder, in the order its listing
// gives them, each named as the selection names it ("French" of
// "Strings.FRENCH"). Any thread.
std::vector<std::wstring> find_available_languages();

class LanguageSelector {
public:
    explicit LanguageSelector(LanguageUi& ui);

    // Decides the language; false means the application cannot start.
    bool select();

    // Whether name (the chosen language when null) is English.
    bool is_english(const wchar_t* name = nullptr) const;
    std::wstring get_catalogue_path() const { return catalogue_path_; }
    std::wstring get_library_path() const { return library_path_; }
    std::wstring get_chosen_language() const { return chosen_language_; }
    // In the order the folder listing gave them; filled by the first select.
    const std::vector<std::wstring>& get_found_languages() const { return found_; }

private:
    void find_languages();
    std::wstring get_locale_language();
    bool is_language_found(const std::wstring& name) const;
    bool set_language_files(const std::wstring& name);
    bool check_language_files();
    bool choose_language(std::wstring& name);
    void report_missing(const std::wstring& path);

    LanguageUi& ui_;
    std::wstring locale_language_;
    std::wstring chosen_language_;
    std::wstring library_path_;
    std::wstring catalogue_path_;
    std::vector<std::wstring> found_;
    bool searched_ = false;
};
