// The group InstallableOptions: the options a press may have fitted.
//
//   *OpenUI *Keyword/Text: PickOne      opens the option Keyword
//   *DefaultKeyword: Name               the default choice, for choices after it
//   *Keyword Name/Text: "code"          a choice
//   *CloseUI: *Keyword                  keeps the option
//   *CloseGroup: InstallableOptions     ends the group
//
// Unlike the main keywords, a choice without "/" has an empty text. The
// default name is not cleared between options, so a choice of a later option
// that bears the name of an earlier option's default becomes its default too.

#include "printers/PPDReader_private.h"
#include "printers/PPDText_private.h"

using ppd_text::Missing;
using ppd_text::split_at;
using ppd_text::split_at_blank;

void PPDParser::read_installable_options() {
    PPDInstallableOption option;
    std::string choice_prefix;  // "*Keyword" while an option is open
    std::string default_prefix; // "*DefaultKeyword"
    std::string default_name;
    int32_t choice_count = 0;
    while (const auto next = lines_.next()) {
        const std::string_view line = *next;
        if (line.starts_with("*CloseGroup"))
            return;
        if (line.starts_with("*OpenUI")) {
            const auto [head, text] =
                split_at(split_at(line, ':', Missing::empty).first, '/', Missing::empty);
            std::string_view keyword =
                ppd_text::trim_trailing(split_at_blank(head, Missing::empty).second);
            if (keyword.starts_with('*'))
                keyword.remove_prefix(1);
            // An option opened before the last one closed replaces it, and its
            // choices count from 0 again.
            option = {std::string(keyword), translation(text), -1, {}};
            choice_prefix = "*" + option.keyword;
            default_prefix = "*Default" + option.keyword;
            choice_count = 0;
        } else if (line.starts_with("*CloseUI")) {
            // Only an option that was opened is kept: a stray close adds nothing.
            if (!choice_prefix.empty())
                append(data_.installable_options, std::move(option), "*OpenUI");
            option = {};
            choice_prefix.clear();
            default_prefix.clear();
            choice_count = 0;
        } else if (choice_prefix.empty()) {
            continue;
        } else if (line.starts_with(choice_prefix)) {
            const auto [head, value] = split_at(line, ':', Missing::empty);
            const auto [word, text] = split_at(head, '/', Missing::empty);
            const std::string_view name =
                ppd_text::trim_trailing(split_at_blank(word, Missing::empty).second);
            append(option.choices,
                   PPDOption{std::string(name), translation(text), ppd_text::quoted_value(value)},
                   choice_prefix.c_str());
            if (name == default_name)
                option.default_choice = choice_count;
            ++choice_count;
        } else if (line.starts_with(default_prefix)) {
            const std::string_view value = split_at(line, ':', Missing::empty).second;
            if (!value.empty() && ppd_text::is_blank(value.front()))
                default_name = ppd_text::trim(value);
        }
    }
}
