#pragma once
// How the page setups hand their PostScript to the interpreter. The sink that
// the interpreter passes to IHvPSPageSetup::AddPageMarks is its interpreter
// object: IHvPostScriptRIP::Execute (slot 6, a narrow text and its length)
// runs the text on the page being marked. Called on the interpreter's thread,
// from inside its own call to the page setup.

#include <string>

class IHvUnknown;

// Runs text through the sink; false when the sink is null, is no interpreter,
// or refuses the text.
bool run_on_page(IHvUnknown* sink, const std::string& text);
