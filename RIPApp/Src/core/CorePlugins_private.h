#pragma once
// What start-up and shut-down do with the plug-in loader and the interpreter
// plug-in object. Nothing outside the core includes this header.

#include <cstdint>
#include <string>
#include <vector>

class IHvPostScriptRIP;

// Loads every plug-in of the "Plugins" folder with the server's host-object
// factory; false when none loaded. Each plug-in that failed adds a line to errors.
bool load_plugin_folder(const std::wstring& language, std::vector<std::wstring>& errors);
// The interpreter object of the first "PostScriptRIPType" registration, with
// one reference. Throws osl_runtime_error with text 196 when there is no such
// registration, 197 when its library makes no interpreter object.
IHvPostScriptRIP* create_interpreter_object();
// Execute of text, then EndJob; their answers are not examined.
void run_interpreter_query(IHvPostScriptRIP* interpreter, const char* text, int32_t length);
// Shutdown, then the reference released.
void shut_down_interpreter(IHvPostScriptRIP* interpreter);
// Releases the reference; null is ignored.
void release_interpreter(IHvPostScriptRIP* interpreter);
// Unloads every plug-in library.
void unload_plugin_libraries();
