#pragma once
// ColorProcessor: converts runs of interleaved CMYK pixels (8 or 16 bits a
// sample) in place for the interpreter's colour set-up, through either the
// colour engine's link for a chain of profiles or one device-link file, and
// then through the CMYK curves of a colour tweak when one goes with them.
//
// States, all fixed by the constructor: not initialised (mode 0: every
// conversion is a logic error), pass through (modes 1 and 2, or an empty
// device-link name: the pixels stay as they are), device link, engine link.
// A processor never holds both a device link and an engine link.
//
// Ownership and threads: owned by its creator, which deletes it through the
// virtual destructor; one thread at a time. The engine front serialises the
// engine calls of the whole process, so several processors may convert at
// once. A constructor that throws leaves nothing behind.

#include "colour/ColorTweak.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VEKLinker;
class VEKLinkerImp;
class iccDeviceLink;

class ColorProcessor {
public:
    // profiles: names or paths, source first; intent 0 perceptual, 1 relative
    // colorimetric, 2 saturation, 3 absolute colorimetric. The last entry may
    // name a colour tweak, which stands for the profile it records and adds
    // its curves. Raises osl_runtime_error: catalogue text 185 when the
    // engine cannot be loaded, "failed to make transform" when it makes no
    // link.
    ColorProcessor(std::vector<std::wstring> profiles, int32_t intent, int32_t mode);
    // name: a device-link file, or a colour tweak standing for the device
    // link it records and adding its curves. Raises osl_runtime_error with
    // catalogue text 182 or 183 when the link cannot be opened or read.
    ColorProcessor(const std::wstring& name, int32_t mode);
    virtual ~ColorProcessor();
    ColorProcessor(const ColorProcessor&) = delete;
    ColorProcessor& operator=(const ColorProcessor&) = delete;

    // count pixels of C, M, Y, K in place. osl_logic_error "ColorProcessor
    // not initialized" for mode 0; osl_runtime_error with catalogue text 189
    // when the link fails on a pixel.
    void transform_8(int32_t count, uint8_t* pixels);
    void transform_16(int32_t count, uint16_t* pixels);

protected:
    virtual void make_transform(std::vector<std::wstring> profiles, int32_t intent);
    virtual void use_device_link(const std::wstring& link_path,
                                 const std::wstring& adjustment_path);

private:
    // Mode 0, 1 or 2: what they mean whatever the constructor; false for the
    // modes that convert.
    bool set_up_by_mode(int32_t mode);
    void check_initialised() const;

    bool initialised_ = false;
    std::unique_ptr<iccDeviceLink> device_link_;
    std::unique_ptr<VEKLinker> engine_front_;
    std::unique_ptr<VEKLinkerImp> engine_binding_;
    bool adjustment_on_ = false;
    ColorTweak adjustment_;
    bool pass_through_ = false;
    int32_t mode_ = 0;
};
