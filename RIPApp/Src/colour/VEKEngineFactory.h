#pragma once
// How the server makes an instance of the colour engine. The binding to the
// engine library belongs to the platform layer above the job engine
// (Win/platform/WinVEKLinkerImp.h), which installs its factory at start-up;
// the device-link stage and the raster stages below it make their instances
// through make_vek_engine. Installed once, before the first job runs; read
// from any thread.

#include "colour/VEKLinkerImp.h"

#include <functional>
#include <memory>

using VEKEngineFactory = std::function<std::unique_ptr<VEKLinkerImp>()>;

// An empty factory uninstalls.
void set_vek_engine_factory(VEKEngineFactory factory);

// A loaded engine instance. Raises osl_runtime_error with catalogue text 185
// when the engine cannot be loaded, also when no factory is installed.
std::unique_ptr<VEKLinkerImp> make_vek_engine();

// Catalogue text 185: the colour engine could not be loaded.
inline constexpr uint32_t vek_not_loaded_text = 185;
