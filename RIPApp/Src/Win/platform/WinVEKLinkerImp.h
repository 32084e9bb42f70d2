#pragma once
// WinVEKLinkerImp: the colour engine bound from its shared library,
// "VEK/ZelAPIVEK.so" in the program folder. The library is loaded once per
// process, by the first instance, which binds its 21 entry points and sets
// the engine's defaults; it stays loaded until the process ends, as a colour
// engine is kept, so that no instance's end unloads it while another loads
// it or computes in it. Each instance holds at most one link: a new link
// creation deletes the old link first, and destruction deletes the link.
//
// Used only through VEKLinker, which serialises the calls; one thread at a
// time. The rest of the server makes instances through make_vek_engine once
// its factory is installed: the server's window services carry it, and a
// run without windows (the road tests) installs it with install_vek_engine.

#include "colour/VEKEngineFactory.h"
#include "colour/VEKLinkerImp.h"
#include "colour/engine/VEKEngineApi.h"

#include <array>

class WinVEKLinkerImp : public VEKLinkerImp {
public:
    // Binds the process's engine, which the first instance loads and gives
    // its defaults. Raises osl_runtime_error with catalogue text 185 when the
    // library cannot be loaded or lacks an entry point.
    WinVEKLinkerImp();
    ~WinVEKLinkerImp() override;
    WinVEKLinkerImp(const WinVEKLinkerImp&) = delete;
    WinVEKLinkerImp& operator=(const WinVEKLinkerImp&) = delete;

    // 0 when the engine made a link, 1 when not: the engine made none, the
    // chain holds more than vek::max_profiles profiles, or a failure came on
    // the way. Clears vek_cancel_flag and vek_progress_stage at the end.
    int32_t create_link(std::vector<std::wstring> profiles, int32_t intent,
                        StdPoG* progress_stage) override;
    bool transform_colors_16(const uint16_t* source, uint16_t* destination, int32_t count,
                             int32_t input_channels, int32_t output_channels) override;
    bool transform_colors_8(const uint8_t* source, uint8_t* destination, int32_t count,
                            int32_t input_channels, int32_t output_channels) override;
    bool is_loaded() override { return loaded_; }

private:
    template <typename Function>
    Function entry(vek::EntryPoint point) const {
        return reinterpret_cast<Function>(entry_points_[point]);
    }
    void delete_link();
    bool transform(const void* source, void* destination, int32_t count, int format);

    std::array<void*, vek::entry_point_count> entry_points_{};
    bool loaded_ = false;
    VekLinkHandle link_ = nullptr;
};

// The factory of WinVEKLinkerImp instances.
VEKEngineFactory win_vek_engine_factory();
// Makes make_vek_engine answer WinVEKLinkerImp instances.
void install_vek_engine();
