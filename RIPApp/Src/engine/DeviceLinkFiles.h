#pragma once
// The conversion files of the colour folders ("::Color:Conversions"), which
// the RIP's colour chain uses for separations: one per printer type and media
// class, named "<printer type>_<media class>".

#include <string>

// True, and path set to the file's full path, when the conversions folder
// holds the file of first_part + "_" + second_part; false, and path left as
// it was, when it does not. The RIP passes the media class as the second
// part and the printer type's name as the first. Parts come from PPD files:
// a name that would leave the folder (a separator in it: "/", "\" or the
// server's ":") is never looked for. Any thread.
bool find_device_link_file(const std::wstring& second_part, const std::wstring& first_part,
                           std::wstring& path);
